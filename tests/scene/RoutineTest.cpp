/*
 * Checks how the runtime drives coroutines: when each kind of wait resumes, in which order
 * routines go on, how a nested result reaches its parent and what ends a routine early. Small
 * coroutines write to the journal or through a passed pointer, while a test starts them on a Host
 * component and advances the frames. StartRoutine runs a routine at once up to its first wait, so
 * what it does before the first Run belongs to frame 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/scene/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using Journal = std::vector<std::string>;

// Routines need an owning component, and they stop when it is disabled or destroyed; this one adds
// no behaviour of its own.
class Host : public Component {};

// The name is taken by value because the coroutine frame outlives the caller's argument; a
// reference would dangle after the first wait.
Routine Ticker(Journal* journal, std::string name, int times) {
    for (int i = 0; i < times; ++i) {
        journal->push_back(name + std::to_string(i));
        // It waits after the last entry too, so a ticker with 4 entries writes in frames 0 to 3
        // and ends in frame 4. With 0 entries it ends without waiting at all.
        co_await NextFrame();
    }
}

Routine Spawner(Component* host, Journal* journal) {
    journal->push_back("A0");
    co_await NextFrame();
    journal->push_back("A1");
    host->StartRoutine(Ticker(journal, "C", 3));
    co_await NextFrame();
    journal->push_back("A2");
}

TEST(Routines, ResumeInStartOrderIncludingRoutinesStartedDuringAFrame) {
    test::SceneFixture f;
    Host& host = f.runtime.CreateObject("host").AddComponent<Host>();
    host.StartRoutine(Spawner(&host, &f.journal));
    host.StartRoutine(Ticker(&f.journal, "B", 3));
    f.runtime.Run(3);
    // C starts inside A's step of frame 1, runs to its first wait at once, and is
    // next resumed in frame 2 after the routines started before it.
    EXPECT_EQ(f.journal, (Journal{"A0", "B0", "A1", "C0", "B1", "A2", "B2", "C1", "C2"}));
}

// With 0 frames it returns its value without ever waiting, which lets the parent finish inside
// StartRoutine.
RoutineOf<int> Answer(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

Routine Asker(SceneRuntime* runtime, int frames, int value, Journal* journal, int* seen) {
    int got = co_await Answer(frames, value);
    *seen = got;
    journal->push_back(std::to_string(got) + "@" + std::to_string(runtime->FrameCount()));
}

// Zero stands for "nothing yet", so the awaited value must not be 0 or the watcher would wait
// forever.
Routine Watcher(SceneRuntime* runtime, int* seen, Journal* journal) {
    while (*seen == 0) co_await NextFrame();
    journal->push_back("watcher saw " + std::to_string(*seen) + "@" + std::to_string(runtime->FrameCount()));
}

TEST(Routines, ParentReceivesNestedResultInTheFrameTheChildEnds) {
    test::SceneFixture f;
    Host& host = f.runtime.CreateObject("host").AddComponent<Host>();
    int immediate = 0;
    int later = 0;
    host.StartRoutine(Asker(&f.runtime, 0, 7, &f.journal, &immediate));
    EXPECT_EQ(f.journal, (Journal{"7@0"}));  // a child without waits returns at once

    // The child waits in frames 0 and 1 and returns in frame 2, so after one frame the result is
    // still missing.
    host.StartRoutine(Asker(&f.runtime, 2, 42, &f.journal, &later));
    host.StartRoutine(Watcher(&f.runtime, &later, &f.journal));
    f.runtime.Run(1);
    EXPECT_EQ(later, 0);
    f.runtime.Run(1);
    // The parent goes on in frame 2, so a routine started after it sees the value in frame 2 too.
    EXPECT_EQ(f.journal, (Journal{"7@0", "42@2", "watcher saw 42@2"}));
}

// Takes a function that makes the wait, not the wait itself, so that each wait is created when its
// routine starts.
Routine Record(std::function<routine_detail::WaitAwaiter()> wait, SceneRuntime* runtime, int64_t* frame) {
    co_await wait();
    *frame = runtime->FrameCount();
}

TEST(Routines, WaitsResumeInTheFirstFrameThatMeetsThem) {
    test::SceneFixture f;  // 0.1 s frames
    Host& host = f.runtime.CreateObject("host").AddComponent<Host>();
    bool flag = false;
    RoutineHandle longRunning = host.StartRoutine(Ticker(&f.journal, "t", 4));
    RoutineHandle ended = host.StartRoutine(Ticker(&f.journal, "e", 0));
    ASSERT_FALSE(ended.IsRunning());

    struct Case {
        const char* name;
        std::function<routine_detail::WaitAwaiter()> wait;
        int64_t expectedFrame;
    };
    // With frames of 0.1 s, 0.15 s is first covered in frame 2. The wait of 0.25 s has 0.2 s after
    // frame 2, gains nothing in the paused frames 3 to 5 and ends in frame 6. Real time ignores
    // the pause and passes 0.45 s in frame 5.
    const std::vector<Case> cases = {
        {"next frame", [] { return NextFrame(); }, 1},
        {"game seconds", [] { return WaitSeconds(0.15); }, 2},
        {"game seconds held by a pause", [] { return WaitSeconds(0.25); }, 6},
        {"real seconds go on in a pause", [] { return WaitRealSeconds(0.45); }, 5},
        {"condition", [&flag] { return WaitUntil([&flag] { return flag; }); }, 3},
        {"running routine", [longRunning] { return longRunning.operator co_await(); }, 4},
        {"ended routine", [ended] { return ended.operator co_await(); }, 0},
    };
    // Sized before the routines start, because they keep pointers to its elements. The value -1
    // marks a wait that never resumed, as 0 is a valid frame.
    std::vector<int64_t> frames(cases.size(), -1);
    for (size_t i = 0; i < cases.size(); ++i)
        host.StartRoutine(Record(cases[i].wait, &f.runtime, &frames[i]));

    f.runtime.Run(2);
    flag = true;            // seen in frame 3
    f.clock.timeScale = 0;  // frames 3 to 5 take no game time
    f.runtime.Run(3);
    f.clock.timeScale = 1;
    f.runtime.Run(3);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(frames[i], cases[i].expectedFrame) << cases[i].name;
}

// Writes into the journal when the frame that holds it is destroyed.
struct Guard {
    Journal* journal;
    const char* name;
    // A stopped routine never reaches the end of its body, so the destructor of a local is what
    // shows that its frame was freed.
    ~Guard() { journal->push_back(std::string(name) + " released"); }
};

Routine Inner(Journal* journal) {
    Guard guard{journal, "inner"};
    for (;;) co_await NextFrame();
}

Routine Outer(Journal* journal) {
    Guard guard{journal, "outer"};
    co_await Inner(journal);
    // Reached only if the endless child returned, so this entry would reveal a parent that was
    // resumed by mistake while being stopped.
    journal->push_back("outer went on");
}

TEST(Routines, StopWithTheirOwnerAndReleaseNestedFrames) {
    struct Case {
        const char* name;
        std::function<void(SceneRuntime&, SceneObject&, Host&)> stop;
    };
    const std::vector<Case> cases = {
        {"owner disabled", [](SceneRuntime&, SceneObject&, Host& host) { host.SetEnabled(false); }},
        {"object deactivated", [](SceneRuntime&, SceneObject& object, Host&) { object.SetActive(false); }},
        {"object destroyed",
         [](SceneRuntime& runtime, SceneObject& object, Host&) { runtime.Destroy(object); }},
        {"component destroyed",
         [](SceneRuntime& runtime, SceneObject&, Host& host) { runtime.Destroy(host); }},
        {"stop all", [](SceneRuntime&, SceneObject&, Host& host) { host.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        test::SceneFixture f;
        SceneObject& object = f.runtime.CreateObject("host");
        Host& host = object.AddComponent<Host>();
        Host& other = f.runtime.CreateObject("other").AddComponent<Host>();
        RoutineHandle owned = host.StartRoutine(Outer(&f.journal));
        // Long enough to be still running after the four frames, as a check that stopping one
        // owner leaves the routines of others alone.
        RoutineHandle unrelated = other.StartRoutine(Ticker(&f.journal, "u", 100));
        f.runtime.Run(2);
        c.stop(f.runtime, object, host);
        // Destroy takes effect at the end of a frame, so the two destroy cases need these frames
        // before the routine is gone.
        f.runtime.Run(2);
        EXPECT_FALSE(owned.IsRunning()) << c.name;
        EXPECT_TRUE(unrelated.IsRunning()) << c.name;
        const Journal released{"inner released", "outer released"};
        Journal tail;
        for (const auto& line : f.journal)
            if (line.find("released") != std::string::npos || line == "outer went on") tail.push_back(line);
        // The nested frame has to be released before the one that awaits it.
        EXPECT_EQ(tail, released) << c.name;
        // The one left is the unrelated ticker; a stopped routine must leave the runtime's list
        // and not just report that it no longer runs.
        EXPECT_EQ(f.runtime.Routines().Count(), 1) << c.name;
    }
}

Routine StopsItself(RoutineHandle* self, Journal* journal) {
    // The handle behind self is assigned when StartRoutine returns, which happens at this wait. A
    // stop before it would act on a handle that is still empty.
    co_await NextFrame();
    self->Stop();
    journal->push_back("after stop");  // runs on to the next wait
    co_await NextFrame();
    journal->push_back("never");
}

TEST(Routines, StopByHandleIncludingFromInside) {
    test::SceneFixture f;
    Host& host = f.runtime.CreateObject("host").AddComponent<Host>();
    RoutineHandle ticker = host.StartRoutine(Ticker(&f.journal, "t", 10));
    // Declared ahead of the start so that its address can be passed to the routine it will refer
    // to.
    RoutineHandle self;
    self = host.StartRoutine(StopsItself(&self, &f.journal));
    f.runtime.Run(1);
    host.StopRoutine(ticker);
    ticker.Stop();  // a second stop is harmless
    f.runtime.Run(3);
    EXPECT_FALSE(ticker.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(f.journal, (Journal{"t0", "t1", "after stop"}));
    EXPECT_EQ(f.runtime.Routines().Count(), 0);
}

Routine Thrower(Journal* journal) {
    journal->push_back("before");
    co_await NextFrame();
    // Thrown after a wait, so the exception comes up while the runtime resumes the routine and not
    // inside StartRoutine.
    throw std::runtime_error("gear jammed");
}

RoutineOf<int> ThrowingChild() {
    co_await NextFrame();
    throw std::runtime_error("child broke");
}

Routine SurvivesChild(Journal* journal) {
    // The child's exception is logged but not passed on to the parent, which receives 0 in place
    // of a result. A parent that must tell a failure from a real 0 needs another sign.
    int value = co_await ThrowingChild();
    journal->push_back("parent went on with " + std::to_string(value));
}

Routine BadCondition(Journal* journal) {
    // The condition throws while it is being checked, not in the body of the routine. It gets a
    // log text of its own, and the routine ends instead of being asked again.
    co_await WaitUntil([]() -> bool { throw std::runtime_error("sensor fault"); });
    journal->push_back("never");
}

TEST(Routines, ExceptionsAreLoggedAndEndOnlyTheirRoutine) {
    test::SceneFixture f;
    test::LogCapture log;
    Host& host = f.runtime.CreateObject("host").AddComponent<Host>();
    RoutineHandle thrower = host.StartRoutine(Thrower(&f.journal));
    RoutineHandle ticker = host.StartRoutine(Ticker(&f.journal, "t", 3));
    RoutineHandle parent = host.StartRoutine(SurvivesChild(&f.journal));
    RoutineHandle condition = host.StartRoutine(BadCondition(&f.journal));
    f.runtime.Run(3);
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_FALSE(condition.IsRunning());
    // In frame 1 the thrower ends, the ticker writes t1 and the parent goes on after its child's
    // failure; in frame 2 the ticker still writes t2.
    EXPECT_EQ(f.journal, (Journal{"before", "t0", "t1", "parent went on with 0", "t2"}));
    EXPECT_TRUE(log.Contains("Routine: uncaught exception: gear jammed"));
    EXPECT_TRUE(log.Contains("Routine: uncaught exception: child broke"));
    EXPECT_TRUE(log.Contains("Routine: uncaught exception in a wait condition: sensor fault"));
    // One error for each exception; the parent of the broken child adds none.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 3);
}

TEST(Routines, AnInactiveComponentStartsNothing) {
    test::SceneFixture f;
    test::LogCapture log;
    SceneObject& object = f.runtime.CreateObject("sleeper");
    object.SetActive(false);
    Host& host = object.AddComponent<Host>();
    // The call still returns a handle that can be queried. Not even the part before the first wait
    // runs, or t0 would be in the journal.
    RoutineHandle handle = host.StartRoutine(Ticker(&f.journal, "t", 3));
    f.runtime.Run(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(f.journal.empty());
    EXPECT_TRUE(log.Contains("Routine: not started"));
}

}  // namespace
}  // namespace gs
