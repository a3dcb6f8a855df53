/*
 * Exercises an in-process document store through clients that stand for separate devices. A write
 * changes the shared store at once, merged field by field, while listeners hear of it only when
 * their own client's Pump runs. The tests therefore write first, pump second and compare last, so
 * the recorded snapshots show the order in which a client's queue was filled. The clock of the
 * two-device tests is a plain variable, which makes server times exact, and the threaded test at
 * the end builds its own store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// A store whose clock stands still unless a test moves it, and two devices on it.
struct TwoDevices {
    // Seconds and nanoseconds. The order of the members matters: the store's clock reads `time`,
    // and both clients are built from `store`.
    CloudTimestamp time{1'800'000'000, 0};
    // The clock captures `this`, so a copied or moved TwoDevices would still read the time of the
    // original object.
    std::shared_ptr<InProcessCloudStore> store =
        std::make_shared<InProcessCloudStore>([this] { return time; });
    InProcessCloudClient a{store};
    InProcessCloudClient b{store};
};

const DocumentPath kRound{"_match1", "round003"};

// Records every snapshot a listener receives.
struct Recorded {
    std::vector<DocumentSnapshot> snapshots;
    // The callback holds a pointer to this object, which has to stay in place for as long as a
    // pump may still call it.
    CloudDatabase::SnapshotCallback Callback() {
        return [this](const DocumentSnapshot& s) { snapshots.push_back(s); };
    }
};

TEST(CloudStore, MergedWritesKeepOtherFieldsAndMergeNestedMaps) {
    TwoDevices d;
    d.a.Set(kRound, {{"instructions", CloudMap{{"alice", CloudMap{{"n", 1}}}}}, {"note", "first"}});
    d.b.Set(kRound, {{"instructions", CloudMap{{"bob", CloudMap{{"n", 2}}}}}});
    // alice already holds n = 1. This write names only m, so the merge has to reach the third
    // level of maps to keep n beside it.
    d.a.Set(kRound, {{"instructions", CloudMap{{"alice", CloudMap{{"m", 3}}}}}});
    // A delete marker removes only its own key; a plain value replaces a map.
    d.b.Set(kRound,
            {{"note", CloudValue::DeleteField()}, {"extra", CloudMap{{"x", CloudValue::DeleteField()}}}});

    const CloudMap stored = *d.store->Read(kRound);
    // `note` is gone. `extra` remains as an empty map, because the marker inside it had nothing to
    // delete but the map around it was still written.
    const CloudMap expected{
        {"instructions", CloudMap{{"alice", CloudMap{{"m", 3}, {"n", 1}}}, {"bob", CloudMap{{"n", 2}}}}},
        {"extra", CloudMap{}},
    };
    EXPECT_EQ(stored, expected);

    d.a.Set(kRound, {{"instructions", CloudMap{{"bob", CloudValue::DeleteField()}}}});
    d.a.Set(kRound, {{"extra", "flat"}});
    const CloudMap after = *d.store->Read(kRound);
    // The additional parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(*CloudValue::Find(after, "instructions"),
              (CloudValue(CloudMap{{"alice", CloudMap{{"m", 3}, {"n", 1}}}})));
    EXPECT_EQ(*CloudValue::Find(after, "extra"), CloudValue("flat"));
}

TEST(CloudStore, ServerTimestampsStrictlyIncreaseEvenWhenTheClockStandsStillOrGoesBack) {
    TwoDevices d;
    std::vector<CloudTimestamp> stamps;
    // Reads the store directly, so no pump is needed between the write and the reading of its
    // stamp.
    auto stampOnce = [&](InProcessCloudClient& client) {
        client.Set(kRound, {{"serverTime", CloudValue::ServerTimestamp()}});
        stamps.push_back(*d.store->Read(kRound)->at("serverTime").AsTimestamp());
    };
    stampOnce(d.a);
    stampOnce(d.b);               // same clock reading
    d.time = {1'700'000'000, 5};  // the clock went back
    stampOnce(d.a);
    // The clock is now ahead of the last stamp and one nanosecond short of a full second. The next
    // stamp, on the same reading, must carry: 1'900'000'000 s and 999'999'999 ns become
    // 1'900'000'001 s and 0 ns.
    d.time = {1'900'000'000, 999'999'999};
    stampOnce(d.b);
    stampOnce(d.a);  // rolls over into the next second

    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_LT(stamps[i - 1], stamps[i]) << i;
    EXPECT_EQ(stamps.back(), (CloudTimestamp{1'900'000'001, 0}));
}

TEST(CloudStore, ListenersFireOnlyOnThePumpWithTheMergedDocument) {
    TwoDevices d;
    Recorded onA, onB;
    d.a.Listen(kRound, onA.Callback());
    d.b.Listen(kRound, onB.Callback());
    d.a.Set(kRound, {{"one", 1}, {"serverTime", CloudValue::ServerTimestamp()}});
    d.b.Set(kRound, {{"two", 2}});
    EXPECT_TRUE(onA.snapshots.empty());
    EXPECT_TRUE(onB.snapshots.empty());

    d.a.Pump();
    // A: the initial (missing) state, its own write pending, then confirmed, then B's write.
    ASSERT_EQ(onA.snapshots.size(), 4u);
    EXPECT_FALSE(onA.snapshots[0].exists);
    EXPECT_TRUE(onA.snapshots[1].hasPendingWrites);
    // While the write is pending, its server time is not known yet and reads as null; the
    // confirmed snapshot after it carries the real timestamp.
    EXPECT_TRUE(onA.snapshots[1].fields.at("serverTime").IsNull());
    EXPECT_FALSE(onA.snapshots[2].hasPendingWrites);
    EXPECT_NE(onA.snapshots[2].fields.at("serverTime").AsTimestamp(), nullptr);
    // The three fields are `one`, `serverTime` and `two`: a snapshot holds the whole merged
    // document, not just the latest change.
    EXPECT_EQ(onA.snapshots[3].fields.size(), 3u);
    EXPECT_EQ(onA.snapshots[3].fields.at("one"), CloudValue(1));
    EXPECT_EQ(onA.snapshots[3].fields.at("two"), CloudValue(2));
    EXPECT_TRUE(onB.snapshots.empty()) << "each device pumps its own queue";

    d.b.Pump();
    // B never sees A's pending state: missing, A's confirmed write, its own pending and confirmed.
    ASSERT_EQ(onB.snapshots.size(), 4u);
    EXPECT_FALSE(onB.snapshots[1].hasPendingWrites);
    EXPECT_EQ(onB.snapshots[1].fields.at("one"), CloudValue(1));
    EXPECT_TRUE(onB.snapshots[2].hasPendingWrites);
    EXPECT_EQ(onB.snapshots[3].fields, onA.snapshots[3].fields);
    EXPECT_EQ(d.a.Pump(), 0);
}

TEST(CloudStore, DeletesReachListenersAndReads) {
    TwoDevices d;
    Recorded onB;
    d.a.Set(kRound, {{"one", 1}});
    d.b.Listen(kRound, onB.Callback());
    d.a.Delete(kRound);
    // Expectations inside a callback prove nothing if it never runs, hence the flag checked after
    // the pump.
    bool read = false;
    d.b.Get(kRound, [&](bool ok, const DocumentSnapshot& s) {
        read = true;
        EXPECT_TRUE(ok);
        // Reading a missing document succeeds: ok is true and `exists` is false.
        EXPECT_FALSE(s.exists);
    });
    d.b.Pump();
    EXPECT_TRUE(read);
    ASSERT_EQ(onB.snapshots.size(), 2u);
    // The first snapshot was fixed when Listen was called, so it still shows the document although
    // the delete came before the pump.
    EXPECT_TRUE(onB.snapshots[0].exists);
    EXPECT_FALSE(onB.snapshots[1].exists);
    EXPECT_EQ(d.store->DocumentCount(), 0u);
}

TEST(CloudStore, StoppedListenersReceiveNothingAlreadyQueued) {
    TwoDevices d;
    Recorded first, second;
    const auto id = d.b.Listen(kRound, first.Callback());
    d.b.Listen(kRound, second.Callback());
    d.a.Set(kRound, {{"one", 1}});
    // By now both the initial state and A's write are queued for the two listeners. Stopping one
    // takes effect on those entries too, while the other still receives both.
    d.b.StopListening(id);
    d.b.Pump();
    EXPECT_TRUE(first.snapshots.empty());
    EXPECT_EQ(second.snapshots.size(), 2u);
    EXPECT_EQ(d.b.ListenerCount(), 1);
}

TEST(CloudStore, CallbacksMayWriteAndListenWhileThePumpRuns) {
    TwoDevices d;
    Recorded later;
    int seen = 0;
    d.a.Listen(kRound, [&](const DocumentSnapshot& s) {
        ++seen;
        // Only B's one-field document passes this test. The reply makes it two fields, so the
        // callback does not set itself off again.
        if (s.exists && s.fields.size() == 1) {
            d.a.Set(kRound, {{"reply", true}});
            d.a.Listen(kRound, later.Callback());
        }
    });
    d.b.Set(kRound, {{"one", 1}});
    d.a.Pump();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(later.snapshots.empty()) << "what a callback causes waits for the next pump";
    d.a.Pump();
    // The first pump delivered the missing state and B's write (2). The second adds the reply,
    // once pending and once confirmed (4).
    EXPECT_EQ(seen, 4);
    ASSERT_FALSE(later.snapshots.empty());
    EXPECT_EQ(later.snapshots.back().fields.size(), 2u);
}

TEST(CloudStore, RefusesUnusablePathsAndWritesWithALogLine) {
    test::LogCapture log;
    TwoDevices d;
    const std::vector<DocumentPath> badPaths = {
        {"", "doc"},
        {"_lobbies", ""},
        {"_lobbies", "../_register"},
        {"_lobbies", "a/b"},
        {"..", "doc"},
        {"_lobbies", std::string("a\nb")},
        {"_lobbies", std::string(1501, 'k')},
    };
    for (const DocumentPath& path : badPaths) {
        // okSeen starts as true, so a false can only have come from the callback.
        bool done = false, okSeen = true;
        d.a.Set(path, {{"x", 1}}, [&](bool ok) { done = true, okSeen = ok; });
        EXPECT_EQ(d.a.Listen(path, [](const DocumentSnapshot&) {}), 0u) << path.ToString();
        d.a.Pump();
        EXPECT_TRUE(done);
        EXPECT_FALSE(okSeen) << path.ToString();
    }

    // Wraps a number in maxDepth maps; the map of the write itself adds one more and takes the
    // nesting over the limit.
    CloudValue deep = 1;
    for (int i = 0; i < InProcessCloudStore::maxDepth; ++i) deep = CloudMap{{"k", deep}};
    // Markers inside a list, empty keys at the top and further down, and too deep a value.
    const std::vector<CloudMap> badWrites = {
        {{"list", CloudList{CloudValue::ServerTimestamp()}}},
        {{"list", CloudList{CloudMap{{"gone", CloudValue::DeleteField()}}}}},
        {{"", 1}},
        {{"map", CloudMap{{"", 1}}}},
        {{"deep", deep}},
    };
    for (const CloudMap& write : badWrites) {
        bool okSeen = true;
        d.a.Set(kRound, write, [&](bool ok) { okSeen = ok; });
        d.a.Pump();
        EXPECT_FALSE(okSeen);
    }
    EXPECT_EQ(d.store->DocumentCount(), 0u);
    // Each bad path warns twice, for Set and for Listen, and each bad write once: 2 * 7 + 5 = 19.
    EXPECT_EQ(log.Count(Log::Level::WARNING), static_cast<int>(2 * badPaths.size() + badWrites.size()));
    EXPECT_TRUE(log.Contains("Cloud: write of _lobbies/a/b refused"));
}

TEST(CloudStore, ADisconnectedClientMissesChangesAndCatchesUpOnReconnecting) {
    test::LogCapture log;
    TwoDevices d;
    Recorded onB;
    d.b.Listen(kRound, onB.Callback());
    d.b.Pump();
    d.b.SetConnected(false);
    bool okSeen = true;
    d.b.Set(kRound, {{"mine", 1}}, [&](bool ok) { okSeen = ok; });
    d.a.Set(kRound, {{"one", 1}});
    d.a.Set(kRound, {{"two", 2}});
    d.b.Pump();
    EXPECT_FALSE(okSeen);
    EXPECT_EQ(onB.snapshots.size(), 1u);

    d.b.SetConnected(true);
    d.b.Pump();
    ASSERT_EQ(onB.snapshots.size(), 2u);
    // Two missed writes arrive as one snapshot of the current state. `mine` is absent: a write
    // made while disconnected fails and is not sent later.
    EXPECT_EQ(onB.snapshots[1].fields, (CloudMap{{"one", 1}, {"two", 2}}));
}

TEST(CloudValues, TypedAccessAndFieldPathsNeverMistakeOneTypeForAnother) {
    const CloudValue doc = CloudMap{
        {"shooting", CloudMap{{"phase001", CloudMap{{"bob", CloudMap{{"weapon", 7}}}}}}}, {"flat", "text"}};
    const CloudValue* weapon = doc.Find("shooting.phase001.bob.weapon");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->AsText(), nullptr);
    EXPECT_EQ(*weapon->AsInteger(), 7);
    EXPECT_EQ(weapon->AsDouble(), nullptr);
    EXPECT_EQ(doc.Find("shooting.phase002"), nullptr);
    EXPECT_EQ(doc.Find("flat.deeper"), nullptr);
    EXPECT_EQ(doc.Find("shooting..bob"), nullptr);
    EXPECT_EQ(CloudValue(1).Find("a"), nullptr);
    // Four nested maps and the integer inside them make five levels.
    EXPECT_EQ(doc.Depth(), 5);
    EXPECT_NE(CloudValue(), CloudValue(0));
    EXPECT_NE(CloudValue(true), CloudValue(1));
}

TEST(CloudStoreThreads, WritesFromAnotherThreadArriveOnTheMainThreadPumpInOrder) {
    auto store = std::make_shared<InProcessCloudStore>();
    InProcessCloudClient main(store);
    std::vector<int64_t> seen;
    main.Listen(kRound, [&](const DocumentSnapshot& s) {
        // The initial snapshot of the missing document has no `n` and is skipped. `seen` needs no
        // lock, as callbacks run in Pump on this thread.
        if (const CloudValue* n = CloudValue::Find(s.fields, "n")) seen.push_back(*n->AsInteger());
    });
    constexpr int writes = 200;
    std::thread writer([&] {
        InProcessCloudClient other(store);
        for (int i = 1; i <= writes; ++i) other.Set(kRound, {{"n", i}});
    });
    while (seen.size() < static_cast<size_t>(writes)) {
        main.Pump();
        // Stops at the last value even if fewer than 200 snapshots came; the test asks for rising
        // order and the final value, not for every step.
        if (!seen.empty() && seen.back() == writes) break;
        std::this_thread::yield();
    }
    writer.join();
    main.Pump();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), writes);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
}

}  // namespace
}  // namespace gs
