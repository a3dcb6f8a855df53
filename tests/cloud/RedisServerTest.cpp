// The online server itself: what the game's user may and may not do, how the
// functions take bad requests, and what a crash or a dropped connection costs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudCodec.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "platform/cloud/ServerLibrary.h"
#include "tests/cloud/server/RedisTestServer.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// Gives each test its own server process and a list of clients to pump. Nothing a test stores or
// breaks on its server can reach the next test.
class RedisServerThreads : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.Ready()) << server.Error(); }

    // The fixture keeps a reference to every client it hands out, because PumpUntil can only pump
    // the clients in this list.
    std::shared_ptr<RedisCloudDatabase> Client(const CloudCredentials& credentials) {
        return clients.emplace_back(std::make_shared<RedisCloudDatabase>(server.Endpoint(), credentials,
                                                                         RedisCloudDatabase::Options{}));
    }
    std::shared_ptr<RedisCloudDatabase> Client() { return Client(server.GameCredentials()); }

    // Pumps every client until `done` holds; false when it still does not after 30 s.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (true) {
            // Callbacks and waiting log lines are delivered before the condition is tested, since
            // conditions look at both. The condition also comes before the deadline, so a result
            // that arrives in the last round still counts.
            for (auto& client : clients) client->Pump();
            Log::DeliverPending();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Needs at least one client. Only the first one is waited for, but the wait is so
            // short that callbacks of the others are picked up in the next round.
            clients.front()->WaitForCallbacks(std::chrono::milliseconds(2));
        }
    }

    // Sends a write and pumps until it is answered. A refusal and a missing answer both give
    // false.
    bool Write(CloudDatabase& database, const DocumentPath& path, CloudMap fields) {
        // Empty means not answered yet, which a plain bool could not tell from a refusal.
        std::optional<bool> ok;
        database.Set(path, std::move(fields), [&](bool result) { ok = result; });
        return PumpUntil([&] { return ok.has_value(); }) && *ok;
    }

    // Members are destroyed in reverse order: the clients let go first, then the server stops, and
    // the log capture outlives both.
    test::LogCapture log;
    test::RedisTestServer server;
    std::vector<std::shared_ptr<RedisCloudDatabase>> clients;
};

const DocumentPath kDocument{"open_M7", "round001"};

TEST_F(RedisServerThreads, TheGamesUserMayRunTheGamesFunctionsAndNothingElse) {
    const std::string key = RedisCloudDatabase::DocumentKey(kDocument);
    // Server administration and whole-database commands, loading or running other scripts, and
    // lastly commands aimed at keys or channels the game's user has no right to.
    const std::vector<std::vector<std::string>> refused{
        {"CONFIG", "GET", "*"},
        {"CONFIG", "SET", "dir", "/tmp"},
        {"FLUSHALL"},
        {"FLUSHDB"},
        {"KEYS", "*"},
        {"SCAN", "0"},
        {"DEBUG", "SLEEP", "0"},
        {"MODULE", "LIST"},
        {"ACL", "LIST"},
        {"ACL", "SETUSER", "game", "+@all"},
        {"FUNCTION", "LOAD", "REPLACE", ServerLibrary::Source()},
        {"FUNCTION", "DELETE", "gearsprint"},
        {"FUNCTION", "FLUSH"},
        {"EVAL", "return redis.call('FLUSHALL')", "0"},
        {"SHUTDOWN"},
        {"CLIENT", "LIST"},
        {"MONITOR"},
        // Keys and channels outside the game's prefixes, and the administrator's settings.
        {"SET", "other:key", "1"},
        {"GET", "other:key"},
        {"HSET", "gsconf:title", "versionReq", "0"},
        {"SUBSCRIBE", "other-channel"},
        {"PSUBSCRIBE", "gs:*"},
        {"FCALL", "gs_doc_set", "2", "other:key", "gs:clock", "open_M7", "round001", "{}"},
    };
    // AsGame opens a new connection for each command, so one such as MONITOR or SUBSCRIBE cannot
    // affect the command after it.
    for (const auto& argv : refused) {
        const RedisReply reply = server.AsGame(argv);
        EXPECT_TRUE(reply.IsError()) << argv[0] << " " << (argv.size() > 1 ? argv[1] : "");
    }
    // With an empty user name, As skips the login and sends the command unauthenticated.
    EXPECT_EQ(server.As("", "", {"FCALL_RO", "gs_version", "0"}).ErrorCode(), "NOAUTH")
        << "nobody gets in without an account";
    EXPECT_EQ(server.As("game", "wrong", {"PING"}).ErrorCode(), "WRONGPASS");
    // The counterpart to the refusals: the same account can call the functions, so the errors
    // above come from its rights and not from a broken login or server.
    EXPECT_EQ(server.AsGame({"FCALL_RO", "gs_version", "0"}).integer, ServerLibrary::Version());
    EXPECT_EQ(server.AsGame({"FCALL_RO", "gs_doc_get", "2", key, "gs:clock", "open_M7", "round001"}).type,
              RedisReply::Type::ARRAY);
    // Comes last because it empties the whole database.
    EXPECT_EQ(server.Admin({"FLUSHALL"}).type, RedisReply::Type::STATUS) << "the administrator may";
}

TEST_F(RedisServerThreads, MalformedOrOversizedArgumentsAreRefusedAndTheServerGoesOn) {
    auto reader = Client();
    auto writer = Client();
    std::vector<DocumentSnapshot> heard;
    reader->Listen(kDocument, [&](const DocumentSnapshot& s) { heard.push_back(s); });
    // Waits for the initial snapshot, so the listener is known to work before the bad requests
    // start.
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));

    const std::string key = RedisCloudDatabase::DocumentKey(kDocument);
    // Builds a document write whose keys and names are right, so that only the JSON can be the
    // reason for a refusal.
    auto set = [&](const std::string& json) {
        return std::vector<std::string>{"FCALL",    "gs_doc_set", "2",        key,
                                        "gs:clock", "open_M7",    "round001", json};
    };
    // Thirty objects around one valid integer: each level is well formed, and only the depth is
    // wrong.
    std::string deep = "\"i1\"";
    for (int i = 0; i < 30; ++i) deep = "{\"k\":" + deep + "}";
    // First come calls whose keys are too few or do not fit the names in the arguments, then
    // broken, untyped, too deep or too long JSON, then bad arguments to the presence, login,
    // matchmaking and title functions. Open4 is refused with KEY in the very place where Friends2
    // is refused for an empty string.
    const std::vector<std::vector<std::string>> malformed{
        {"FCALL", "gs_doc_set", "1", key, "open_M7", "round001", "{}"},
        {"FCALL", "gs_doc_set", "2", key, "gs:clock", "open_M7", "round002", "{}"},
        {"FCALL", "gs_doc_set", "2", "gs:d:{a/b}/c", "gs:clock", "a/b", "c", "{}"},
        {"FCALL", "gs_doc_set", "2", key, "gs:other", "open_M7", "round001", "{}"},
        set("not json"),
        set("[\"L\",\"i1\"]"),
        set("{\"n\":1}"),
        set("{\"n\":true}"),
        set("{\"n\":\"x1\"}"),
        set("{\"n\":\"i1.5\"}"),
        set("{\"n\":\"t12\"}"),
        set("{\"\":\"i1\"}"),
        set("{\"n\":[\"L\",\"S\"]}"),
        set("{\"n\":[\"i1\"]}"),
        set(deep),
        set("{\"n\":\"s" + std::string(70000, 'x') + "\"}"),
        {"FCALL", "gs_presence_set", "3", "gs:p:{a b}", "gs:p:{a b}:alive", "gs:clock", "a b", "{}", "1000"},
        {"FCALL", "gs_presence_set", "3", "gs:p:{a}", "gs:p:{a}:alive", "gs:clock", "a", "{}", "0"},
        {"FCALL", "gs_presence_set", "3", "gs:p:{a}", "gs:p:{a}:alive", "gs:clock", "a", "{}", "99999999"},
        {"FCALL", "gs_login", "2", "gs:dev:{x/y}", "gs:clock", "x/y", "1"},
        {"FCALL", "gs_login", "2", "gs:dev:{x}", "gs:clock", "x", "yes"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Open5}", "Open5", "p1", "", "1", "120"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Open4}", "Open4", "p1", "KEY", "1", "120"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Friends2}", "Friends2", "p1", "", "1", "120"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Open4}", "Open4", "p1", "", "0", "120"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Open4}", "Open4", "p1", "", "1", "0"},
        {"FCALL", "gs_mm_create", "1", "gs:mm:{Friends2}", "Friends2", "p1", std::string(200, 'k'), "1",
         "120"},
        {"FCALL", "gs_mm_get", "1", "gs:mm:{Open4}", "Open4", "one"},
        {"FCALL", "gs_mm_cancel_all", "1", "gs:mm:{Open4}", "Open4", ""},
        {"FCALL_RO", "gs_title_data", "1", "gs:title"},
    };
    for (const auto& argv : malformed) {
        const RedisReply reply = server.AsGame(argv);
        // The code is the functions' own, so an error raised by Redis itself or by a script that
        // broke halfway would fail here. The message cuts the last argument to 60 characters, as
        // one of them is over 70000 long.
        EXPECT_EQ(reply.ErrorCode(), "GSREFUSED")
            << argv[1] << " " << argv.back().substr(0, 60) << ": " << reply.text;
    }
    // None of it reached the document, and the server and its other clients go on.
    EXPECT_EQ(heard.size(), 1u);
    ASSERT_TRUE(Write(*writer, kDocument, {{"n", 3}}));
    // A pending snapshot would not prove that the server took the write, so the wait asks for a
    // confirmed one.
    ASSERT_TRUE(PumpUntil([&] { return heard.size() >= 2 && !heard.back().hasPendingWrites; }));
    EXPECT_EQ(heard.back().fields, (CloudMap{{"n", 3}}));
}

TEST_F(RedisServerThreads, RecordsWrittenAroundTheFunctionsAreCheckedByTheirReaders) {
    auto reader = Client();
    std::vector<DocumentSnapshot> heard;
    reader->Listen(kDocument, [&](const DocumentSnapshot& s) { heard.push_back(s); });
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));
    // The game's user may use the commands the functions use; what it writes that way is refused on reading.
    const std::string key = RedisCloudDatabase::DocumentKey(kDocument);
    const std::string channel = RedisCloudDatabase::DocumentChannel(kDocument);
    // Stores a change whose value is a bare number in a list, under a time far ahead of the real
    // one. The command itself succeeds, since the account may write to this key.
    EXPECT_FALSE(
        server
            .AsGame({"HSET", key, "at", "99999999999.000000000", "base", "{}", "n", "1", "c1", "{\"n\":[1]}"})
            .IsError());
    // A notification is a timestamp, a space and the changed fields as JSON. This one has a proper
    // timestamp but unusable values; the next has neither part.
    EXPECT_FALSE(server.AsGame({"PUBLISH", channel, "99999999999.000000000 {\"n\":[1,2]}"}).IsError());
    EXPECT_FALSE(server.AsGame({"PUBLISH", channel, "garbage"}).IsError());
    std::optional<bool> read;
    reader->Get(kDocument, [&](bool ok, const DocumentSnapshot&) { read = ok; });
    // The read's answer and the complaint about the notification arrive independently, so the wait
    // needs both.
    ASSERT_TRUE(PumpUntil([&] { return read.has_value() && log.Contains("a change notification"); }));
    // One unusable change fails the whole read; the caller is not given the rest of the document
    // as if it were complete.
    EXPECT_FALSE(*read);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(log.Contains("Cloud: read of open_M7/round001 failed"));
}

TEST_F(RedisServerThreads, AListenerWhoseSnapshotWasRefusedAsksAgainOnTheNextChange) {
    const std::string key = RedisCloudDatabase::DocumentKey(kDocument);
    // `base` is not JSON, so the very first snapshot the listener asks for cannot be read.
    ASSERT_FALSE(
        server.Admin({"HSET", key, "at", "1800000000.000000001", "size", "8", "n", "0", "base", "damaged"})
            .IsError());
    auto reader = Client();
    auto writer = Client();
    std::vector<DocumentSnapshot> heard;
    reader->Listen(kDocument, [&](const DocumentSnapshot& s) { heard.push_back(s); });
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Cloud: snapshot of open_M7/round001 refused"); }));
    // The refused snapshot does not reach the callback, not even as an empty or missing document.
    EXPECT_TRUE(heard.empty());
    // Once the document is whole again, its next change brings the listener a snapshot.
    ASSERT_FALSE(server.Admin({"DEL", key}).IsError());
    // Deleting the key sends nothing on the document's channel. It is this write's notification
    // that makes the listener, still registered, ask for a snapshot again.
    ASSERT_TRUE(Write(*writer, kDocument, {{"n", 1}}));
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty() && heard.back().fields == CloudMap{{"n", 1}}; }));
}

TEST_F(RedisServerThreads, ADocumentStoredByTheFirstLibraryVersionIsReadAndWrittenOn) {
    // The first version kept one hash field of JSON per top-level field.
    const std::string key = RedisCloudDatabase::DocumentKey(kDocument);
    // The hash fields are the document's field names with an f in front: `fnote` is `note`. Values
    // start with a type letter, so "sold" is the text "old" and "i1" the integer 1.
    ASSERT_FALSE(server
                     .Admin({"HSET", key, "at", "1800000000.000000001", "size", "40", "finstructions",
                             "{\"alice\":{\"n\":\"i1\"}}", "fnote", "\"sold\""})
                     .IsError());
    auto client = Client();
    const CloudMap stored{{"instructions", CloudMap{{"alice", CloudMap{{"n", 1}}}}}, {"note", "old"}};
    std::optional<DocumentSnapshot> read;
    client->Get(kDocument, [&](bool ok, const DocumentSnapshot& s) {
        EXPECT_TRUE(ok);
        read = s;
    });
    ASSERT_TRUE(PumpUntil([&] { return read.has_value(); }));
    EXPECT_EQ(read->fields, stored);
    // Writes go on from it, also past the point where they are folded into one.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(Write(*client, kDocument, {{"instructions", CloudMap{{"bob", CloudMap{{"n", i}}}}}}));
    // Written once between the two runs of 40, so carol must survive whatever the later writes do
    // to the stored changes, just as alice from the old record must.
    ASSERT_TRUE(Write(*client, kDocument, {{"instructions", CloudMap{{"carol", CloudMap{{"n", 7}}}}}}));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(Write(*client, kDocument, {{"n", i}}));
    // `note` exists only in the old record, so the deletion has to hold against data this client
    // never wrote.
    ASSERT_TRUE(Write(*client, kDocument, {{"note", CloudValue::DeleteField()}}));
    // Without the reset the wait below would end at once on the answer to the first read.
    read.reset();
    client->Get(kDocument, [&](bool, const DocumentSnapshot& s) { read = s; });
    ASSERT_TRUE(PumpUntil([&] { return read.has_value(); }));
    // Both loops end at i = 39, so 39 is what remains in bob's n and in the top-level n.
    EXPECT_EQ(read->fields, (CloudMap{{"instructions", CloudMap{{"alice", CloudMap{{"n", 1}}},
                                                                {"bob", CloudMap{{"n", 39}}},
                                                                {"carol", CloudMap{{"n", 7}}}}},
                                      {"n", 39}}));
}

TEST_F(RedisServerThreads, AKilledServerLosesNoAcknowledgedWriteAndItsTimeGoesOnAfterTheRestart) {
    auto writer = Client();
    auto reader = Client();
    std::vector<DocumentSnapshot> heard;
    reader->Listen(kDocument, [&](const DocumentSnapshot& s) { heard.push_back(s); });
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));

    std::vector<std::string> acknowledged;
    int answered = 0;
    // Each write adds a field of its own, so one lost write shows up as one missing field and
    // cannot be hidden by a later write.
    auto write = [&](int i) {
        const std::string field = "f" + std::to_string(i);
        // `field` is copied into the callback because the local is gone by the time the answer
        // arrives.
        writer->Set(kDocument, {{field, CloudValue::ServerTimestamp()}}, [&, field](bool ok) {
            ++answered;
            if (ok) acknowledged.push_back(field);
        });
    };
    // Writes one by one, then a burst in flight when the server dies.
    for (int i = 0; i < 60; ++i) {
        write(i);
        ASSERT_TRUE(PumpUntil([&] { return answered == i + 1; }));
    }
    // Nothing is pumped between these 340 writes, so the server is killed with answers still
    // outstanding.
    for (int i = 60; i < 400; ++i) write(i);
    server.Kill();
    // Every write must be answered, including those cut off by the crash; they report false
    // instead of staying open.
    ASSERT_TRUE(PumpUntil([&] { return answered == 400; }));
    // The 60 single writes were answered before the crash. How many of the burst got through
    // depends on timing.
    EXPECT_GE(acknowledged.size(), 60u);

    ASSERT_TRUE(server.Restart()) << server.Error();
    // Both clients have to find their way back by themselves; the test only pumps.
    ASSERT_TRUE(PumpUntil([&] { return writer->IsConnected() && reader->IsConnected(); }));
    for (int i = 400; i < 410; ++i) {
        write(i);
        ASSERT_TRUE(PumpUntil([&] { return answered == i + 1; }));
    }
    std::optional<DocumentSnapshot> stored;
    writer->Get(kDocument, [&](bool ok, const DocumentSnapshot& s) {
        EXPECT_TRUE(ok);
        stored = s;
    });
    ASSERT_TRUE(PumpUntil([&] { return stored.has_value(); }));
    // A default timestamp lies before every real one, so the first comparison holds. The
    // acknowledged fields are in the order of their answers, so f400 and later, stamped after the
    // restart, must exceed all stamps from before it. Burst writes that were not acknowledged may
    // be stored or not, and are not checked.
    CloudTimestamp previous;
    for (const std::string& field : acknowledged) {
        const CloudValue* value = CloudValue::Find(stored->fields, field);
        ASSERT_TRUE(value && value->AsTimestamp()) << field << " was acknowledged and is lost";
        EXPECT_LT(previous, *value->AsTimestamp()) << field;
        previous = *value->AsTimestamp();
    }
    // The reader resumed after the restart and holds the final state.
    ASSERT_TRUE(
        PumpUntil([&] { return !heard.back().hasPendingWrites && heard.back().fields == stored->fields; }));
}

TEST_F(RedisServerThreads, ListenersStartOverWithAFreshSnapshotWhenTheServerDropsTheirConnection) {
    auto reader = Client();
    auto writer = Client();
    std::vector<DocumentSnapshot> heard;
    std::vector<bool> states;
    reader->ListenConnection([&](bool on) { states.push_back(on); });
    reader->Listen(kDocument, [&](const DocumentSnapshot& s) { heard.push_back(s); });
    ASSERT_TRUE(Write(*writer, kDocument, {{"n", 1}}));
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty() && heard.back().exists; }));
    // The document does not change during the drop, so a fresh snapshot looks like the old one;
    // only the count tells them apart.
    const size_t before = heard.size();

    // Closes every connection of the game's account, the writer's as well as the reader's.
    EXPECT_FALSE(server.Admin({"CLIENT", "KILL", "USER", "game"}).IsError());
    ASSERT_TRUE(PumpUntil([&] { return states.size() >= 3 && states.back() && heard.size() > before; }));
    // (A state of false may come first, while the client is still connecting.)
    EXPECT_TRUE(std::find(states.begin() + 1, states.end(), false) != states.end()) << "the drop was seen";
    EXPECT_EQ(heard.back().fields, (CloudMap{{"n", 1}})) << "the fresh snapshot";
    // A later change must arrive too, which shows that the listener is subscribed again and did
    // not merely fetch one snapshot.
    ASSERT_TRUE(Write(*writer, kDocument, {{"n", 2}}));
    ASSERT_TRUE(PumpUntil([&] { return heard.back().fields == CloudMap{{"n", 2}}; }));
}

TEST_F(RedisServerThreads, AClientWithTheAdministratorsPasswordLoadsAMissingOrOlderLibrary) {
    // A second server beside the fixture's, started without the function library.
    test::RedisTestServer bare(false);
    ASSERT_TRUE(bare.Ready()) << bare.Error();
    RedisCloudDatabase admin(bare.Endpoint(), bare.Credentials(), {});
    RedisCloudDatabase player(bare.Endpoint(), bare.GameCredentials(), {});
    // These two clients are not in the fixture's list, so PumpUntil would not reach them and the
    // helpers pump on their own. Five seconds without a callback end the wait, and the fallback
    // status matches none of the expected ones.
    auto check = [&](RedisCloudDatabase& database) {
        std::optional<CloudDependencyStatus> status;
        database.CheckDependencies([&](CloudDependencyStatus s, const std::string&) { status = s; });
        while (!status && database.WaitForCallbacks(std::chrono::seconds(5))) database.Pump();
        return status.value_or(CloudDependencyStatus::UNAVAILABLE_OTHER);
    };
    auto fix = [&](RedisCloudDatabase& database) {
        std::optional<bool> fixed;
        database.FixDependencies([&](bool f, const std::string&) { fixed = f; });
        while (!fixed && database.WaitForCallbacks(std::chrono::seconds(5))) database.Pump();
        return fixed.value_or(false);
    };
    EXPECT_EQ(check(player), CloudDependencyStatus::UNAVAILABLE_MISSING);
    EXPECT_FALSE(fix(player)) << "the game's user cannot load functions";
    EXPECT_TRUE(fix(admin));
    EXPECT_EQ(check(player), CloudDependencyStatus::AVAILABLE);

    std::string older = ServerLibrary::Source();
    const std::string version = "local VERSION = " + std::to_string(ServerLibrary::Version());
    // Only the version number changes, so the library still loads and differs in nothing else. The
    // source must contain the text `local VERSION = ` with the current number; if it is not found,
    // replace throws.
    older.replace(older.find(version), version.size(), "local VERSION = 0");
    ASSERT_FALSE(bare.Admin({"FUNCTION", "LOAD", "REPLACE", older}).IsError());
    EXPECT_EQ(check(player), CloudDependencyStatus::UNAVAILABLE_OUTDATED);
    EXPECT_TRUE(fix(admin));
    EXPECT_EQ(check(player), CloudDependencyStatus::AVAILABLE);
}

}  // namespace
}  // namespace gs
