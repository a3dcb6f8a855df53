/*
 * Unit tests for the core helpers: logging across threads, replaceable clocks, a registry that
 * builds objects by name, random ids, tick counts, link escaping, worker threads and a map that
 * remembers insertion order. The log, the current clock and the link opener are shared by the
 * whole process, so the clock is swapped through a scoped object and the opener is cleared at the
 * end of its test. Tests that read the log name the main thread first, then start a capture, and
 * call DeliverPending after joining a worker to receive what it wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Url.h"
#include "platform/core/UtcTicks.h"
#include "platform/core/WorkerThread.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

TEST(LogThreads, WorkerLinesWaitForTheMainThread) {
    Log::SetMainThread();
    test::LogCapture capture;
    Log::Warning("Main: direct");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].level, Log::Level::WARNING);

    std::thread worker([] {
        for (int i = 0; i < 100; ++i) Log::Info("Worker: line " + std::to_string(i));
    });
    // Joined before counting, so all 100 lines are already waiting. The capture still holds only
    // the direct line; delivery then makes it 1 + 100 = 101, with the worker's own order kept.
    worker.join();
    EXPECT_EQ(capture.lines.size(), 1u) << "worker lines must not reach subscribers off the main thread";
    Log::DeliverPending();
    ASSERT_EQ(capture.lines.size(), 101u);
    EXPECT_EQ(capture.lines.back().text, "Worker: line 99");
}

TEST(Log, SubscriberMayLogAndUnsubscribeWhileCalled) {
    Log::SetMainThread();
    test::LogCapture capture;
    // Declared before the subscription because the callback captures it by reference. Subscribe
    // has returned and filled it in by the time the first line is logged.
    int id = 0;
    id = Log::Subscribe([&](const Log::Line& line) {
        if (line.text == "A: first") {
            // The subscriber removes itself and logs again while the log is still calling it, so
            // the log must allow both a changed subscriber list and a nested line.
            Log::Unsubscribe(id);
            Log::Info("A: second");
        }
    });
    Log::Info("A: first");
    EXPECT_TRUE(capture.Contains("A: second"));
}

TEST(Clock, ManualClockDrivesEveryTimeSource) {
    ManualClock clock(0.5);
    ScopedClock scope(clock);
    EXPECT_EQ(&Clock::Current(), &clock);
    clock.BeginFrame();
    clock.BeginFrame();
    EXPECT_EQ(clock.FrameCount(), 2);
    EXPECT_DOUBLE_EQ(clock.RealTime(), 1.0);
    // A frame of 0.5 s is capped at a third of a second of game time.
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 3.0f);
    // The cap applies to game time alone; the unscaled step stays at the full 0.5 s.
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.5f);
    clock.step = 0.1;
    clock.timeScale = 0.0f;
    clock.BeginFrame();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(clock.RealTime(), 1.1);
    // Two capped frames give 2/3 s of game time and the third, at scale 0, adds nothing, while
    // real time still grows from 1.0 to 1.1.
    EXPECT_NEAR(clock.Time(), 2.0 / 3.0, 1e-6);
    EXPECT_GE(clock.SmoothDeltaTime(), 0.0f);
}

TEST(Clock, ASteppedRealClockMovesGameTimeByItsStepWhateverTheFramesTake) {
    // Taken before the clock is built and compared after its last frame, so the span covers all
    // four frames and bounds the real time they can report.
    const auto start = std::chrono::steady_clock::now();
    SteppedRealClock clock(0.25);
    for (int i = 0; i < 4; ++i) clock.BeginFrame();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(clock.FrameCount(), 4);
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0) << "four steps of game time";
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25f);
    EXPECT_GE(clock.RealTime(), 0.0);
    EXPECT_LE(clock.RealTime(), elapsed) << "real time is the wall clock's, however little passed";
}

TEST(Clock, ScopedClockRestoresThePreviousOne) {
    Clock* before = &Clock::Current();
    {
        ManualClock clock;
        // Declared after the clock it installs, so it is destroyed first and the previous clock is
        // back before this one is gone.
        ScopedClock scope(clock);
        EXPECT_NE(&Clock::Current(), before);
    }
    EXPECT_EQ(&Clock::Current(), before);
}

struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Square : Shape {
    int Corners() const override { return 4; }
};
struct Triangle : Shape {
    int Corners() const override { return 3; }
};

TEST(ClassRegistry, CreatesByNameAndAnswersUnknownNamesWithNothing) {
    ClassRegistry<Shape> registry;
    registry.Add<Square>("Square");
    registry.Add<Triangle>("Triangle");
    ASSERT_TRUE(registry.Has("Square"));
    EXPECT_EQ(registry.Create("Triangle")->Corners(), 3);
    EXPECT_EQ(registry.Create("Circle"), nullptr);
    EXPECT_FALSE(registry.Has("square")) << "names are case sensitive";
    // This form of Add takes a factory. It must return the base pointer type, hence the explicit
    // conversion; the corner count going from 4 to 3 shows which factory ran.
    registry.Add("Square", [] { return std::unique_ptr<Shape>(std::make_unique<Triangle>()); });
    EXPECT_EQ(registry.Create("Square")->Corners(), 3) << "a second registration replaces the first";
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Square", "Triangle"}));
}

TEST(Guid, TextFormIsLowercaseGroupsAndValuesDiffer) {
    std::set<std::string> seen;
    // The fixed 4 is the UUID version for random ids, and 8, 9, a or b opens the fourth group
    // because its top two bits are the variant, binary 10.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 100; ++i) {
        std::string text = Guid::NewGuid().ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(UtcTicks, CountsHundredNanosecondsSinceYearOne) {
    using namespace std::chrono;
    // From 0001-01-01 to the Unix epoch is 719162 days; times 86400 s and 10,000,000 ticks per
    // second, that gives this number.
    EXPECT_EQ(UtcTicks::FromTimePoint(system_clock::time_point{}), 621355968000000000LL);
    // 2000-01-01 00:00:00 UTC is 946684800 s after the Unix epoch.
    EXPECT_EQ(UtcTicks::FromTimePoint(system_clock::time_point{seconds{946684800}}), 630822816000000000LL);
    EXPECT_GT(UtcTicks::Now(), 630822816000000000LL);
}

// A space becomes a plus sign, so a real plus has to become %2B to stay distinct. Other text is
// escaped byte by byte: the two UTF-8 bytes of é give two escapes.
TEST(Url, EscapesFormStyle) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"abc-XYZ_0.9~", "abc-XYZ_0.9~"}, {"a b", "a+b"},         {"a+b&c=d?", "a%2Bb%26c%3Dd%3F"},
        {"line\nnext", "line%0Anext"},    {"\xC3\xA9", "%C3%A9"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Url::Escape(c.text), c.escaped) << c.text;
}

TEST(Url, OpenUsesTheInstalledOpener) {
    std::string opened;
    Url::SetOpener([&](std::string_view link) {
        opened = link;
        return true;
    });
    EXPECT_TRUE(Url::Open("mailto:x@example.org"));
    EXPECT_EQ(opened, "mailto:x@example.org");
    // The opener holds a reference to the local string, so it must be removed before the test
    // returns.
    Url::SetOpener(nullptr);
}

// Linux allows a thread name 15 bytes and a terminator. "AiThread-" takes 9, so "Player" just
// fits. In the third case é would fill bytes 15 and 16 and is dropped whole; in the last it ends
// exactly at byte 15 and stays.
TEST(WorkerThread, SystemNameKeepsFifteenBytesWithoutSplittingCharacters) {
    EXPECT_EQ(WorkerThread::SystemName("AiThread"), "AiThread");
    EXPECT_EQ(WorkerThread::SystemName("AiThread-Player-Seven"), "AiThread-Player");
    // "é" is two bytes; a cut inside it backs up to the character before.
    EXPECT_EQ(WorkerThread::SystemName("AiThread-Playeé"), "AiThread-Playe");
    EXPECT_EQ(WorkerThread::SystemName("AiThread-Playé-x"), "AiThread-Playé");
}

TEST(WorkerThreadThreads, StopRequestEndsTheWorkAndJoinPublishesItsResult) {
    WorkerThread worker;
    std::atomic<bool> started{false};
    // A plain int is enough: the worker writes it before ending and the test reads it only after
    // Join, which orders the two. The started flag is read while both threads run, so it must be
    // atomic.
    int result = 0;
    worker.Start("AiThread for a long name", [&](std::stop_token token) {
        started = true;
        while (!token.stop_requested()) std::this_thread::yield();
        result = 42;
    });
    while (!started) std::this_thread::yield();
    EXPECT_TRUE(worker.IsAlive());
    EXPECT_EQ(worker.Name(), "AiThread for a long name");
    worker.RequestStop();
    worker.Join();
    EXPECT_FALSE(worker.IsAlive());
    EXPECT_EQ(result, 42);
}

TEST(WorkerThreadThreads, AnExceptionIsLoggedAndEndsTheWorker) {
    Log::SetMainThread();
    test::LogCapture capture;
    WorkerThread worker;
    // An exception that leaves a thread's function would end the whole process through
    // std::terminate, so the worker has to catch it and turn it into a log line.
    worker.Start("Thrower", [](std::stop_token) { throw std::runtime_error("boom"); });
    worker.Join();
    EXPECT_FALSE(worker.IsAlive());
    Log::DeliverPending();
    EXPECT_TRUE(capture.Contains("Thrower ended with an exception: boom"));
}

TEST(OrderedMap, KeepsInsertionOrderThroughUpdatesAndErases) {
    OrderedMap<std::string, int> map;
    map["c"] = 1;
    map["a"] = 2;
    map.insert_or_assign("b", 3);
    map["c"] = 4;  // keeps its place
    // The key exists, so this reports false and 9 is not stored.
    EXPECT_FALSE(map.try_emplace("a", 9));
    EXPECT_TRUE(map.erase("a"));
    EXPECT_FALSE(map.erase("a"));
    map["a"] = 5;  // goes to the end again
    std::vector<std::pair<std::string, int>> order(map.begin(), map.end());
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"c", 4}, {"b", 3}, {"a", 5}}));
    EXPECT_EQ(*map.get("b"), 3);
    EXPECT_EQ(map.get("z"), nullptr);
}

}  // namespace
}  // namespace gs
