/*
 * Pins down the order in which the scene runtime calls Awake, OnEnable, Start, the update phases,
 * OnDisable and OnDestroy, also when objects are created, switched off or destroyed in the middle
 * of it. Components write into the fixture's journal, the runtime runs a number of frames, and the
 * whole journal is compared, so that an extra, missing or reordered call fails. Handles tell
 * whether an object still exists. The last test checks when log lines from another thread are
 * delivered.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using Journal = std::vector<std::string>;
using test::Recorder;

// Creates a recorded child object during its first Update.
class Spawner : public Component {
public:
    explicit Spawner(Journal* journal) : journal(journal) {}
    Journal* journal;
    bool spawned = false;

protected:
    void Update() override {
        // Without this guard every frame would create one more child.
        if (spawned) return;
        spawned = true;
        journal->push_back("spawn");
        Object().AddChild("new").AddComponent<Recorder>(journal, "new");
    }
};

TEST(Lifecycle, ObjectsCreatedDuringUpdateWakeAtOnceAndStartBeforeTheirFirstUpdate) {
    test::SceneFixture f;
    f.runtime.CreateObject("spawner").AddComponent<Spawner>(&f.journal);
    f.runtime.Run(1);
    // The child wakes inside AddComponent but joins too late for the phases of the running frame:
    // not even its LateUpdate runs there. Start opens the next frame.
    EXPECT_EQ(f.journal, (Journal{"spawn", "new.Awake", "new.OnEnable"}));
    f.journal.clear();
    f.runtime.Run(1);
    EXPECT_EQ(f.journal, (Journal{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST(Lifecycle, AwakeWaitsForTheFirstActivationInHierarchyOrder) {
    test::SceneFixture f;
    SceneObject& parent = f.runtime.CreateObject("parent");
    parent.SetActive(false);
    parent.AddComponent<Recorder>(&f.journal, "parent").recordUpdates = false;
    SceneObject& child = parent.AddChild("child");
    child.AddComponent<Recorder>(&f.journal, "child").recordUpdates = false;
    // The child's own switch was never turned off; the inactive parent alone keeps it from waking.
    EXPECT_FALSE(child.ActiveInHierarchy());
    f.runtime.Run(1);
    EXPECT_TRUE(f.journal.empty());

    parent.SetActive(true);
    f.runtime.Run(1);
    parent.SetActive(false);
    parent.SetActive(true);
    f.runtime.Run(1);
    // Awake and Start appear once for each component. Switching off and on again adds just
    // OnDisable and OnEnable, with the parent ahead of the child each time.
    EXPECT_EQ(f.journal, (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable",
                                  "parent.Start", "child.Start", "parent.OnDisable", "child.OnDisable",
                                  "parent.OnEnable", "child.OnEnable"}));
}

TEST(Lifecycle, ADisabledComponentStartsWhenFirstEnabled) {
    test::SceneFixture f;
    Recorder& recorder = f.runtime.CreateObject("o").AddComponent<Recorder>(&f.journal, "r");
    // Awake and OnEnable have already run inside AddComponent, so this brings OnDisable. Start is
    // still owed, and the frame spent disabled must not run it.
    recorder.SetEnabled(false);
    f.runtime.Run(1);
    recorder.SetEnabled(true);
    f.runtime.Run(1);
    EXPECT_EQ(f.journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start", "r.Update",
                                  "r.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndSafeTwice) {
    test::SceneFixture f;
    SceneObject& object = f.runtime.CreateObject("doomed");
    object.AddComponent<Recorder>(&f.journal, "parent").recordUpdates = false;
    SceneObject& child = object.AddChild("child");
    Recorder& childRecorder = child.AddComponent<Recorder>(&f.journal, "child");
    childRecorder.recordUpdates = false;
    Handle<SceneObject> handle(object);
    Handle<SceneObject> childHandle(child);
    Handle<Recorder> componentHandle(childRecorder);
    f.runtime.Run(1);
    f.journal.clear();

    // Three requests overlap here: the object twice, and a component inside its child. Each
    // component must still get a single OnDisable and OnDestroy.
    f.runtime.Destroy(object);
    f.runtime.Destroy(object);
    f.runtime.Destroy(childRecorder);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(object.IsDestroyPending());
    f.runtime.Run(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(handle.Get(), nullptr);
    // Teardown goes from the child up to the parent, the reverse of waking, so a parent's
    // OnDestroy runs after its children are gone.
    EXPECT_EQ(f.journal,
              (Journal{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_EQ(f.runtime.FindObject("doomed"), nullptr);
    f.runtime.Run(1);
}

TEST(Lifecycle, ImmediateDestroyAndObjectsThatNeverWoke) {
    test::SceneFixture f;
    SceneObject& sleeper = f.runtime.CreateObject("sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(&f.journal, "sleeper");
    Handle<SceneObject> handle(sleeper);
    f.runtime.DestroyImmediate(sleeper);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(f.journal.empty());  // never woke, so no OnDestroy

    SceneObject& awake = f.runtime.CreateObject("awake");
    Recorder& recorder = awake.AddComponent<Recorder>(&f.journal, "awake");
    f.runtime.Destroy(awake);  // asked for, then done at once
    // The component goes now, while its object still waits for the end of the frame. That later
    // step must not call OnDisable or OnDestroy again, and Start never comes because no frame ran
    // before.
    f.runtime.DestroyImmediate(recorder);
    f.runtime.Run(1);
    EXPECT_EQ(f.journal, (Journal{"awake.Awake", "awake.OnEnable", "awake.OnDisable", "awake.OnDestroy"}));
}

// Higher layers hold handles to view classes they only declare; this one is
// completed only after the test that uses the holder.
struct LaterView;
// Copying, testing and comparing the handle has to compile while LaterView is incomplete, so a
// Handle member must not need the full type for these operations.
struct ViewHolder {
    Handle<LaterView> view;
    bool Shows() const { return static_cast<bool>(view); }
};
// Defined below LaterView, because adding the component needs the complete type.
void Bind(ViewHolder& holder, SceneObject& object);

TEST(Lifecycle, HandlesToDeclaredOnlyTypesReadEmptyAfterDestruction) {
    test::SceneFixture f;
    ViewHolder holder;
    EXPECT_FALSE(holder.Shows());
    SceneObject& object = f.runtime.CreateObject("view");
    Bind(holder, object);
    // Both handles refer to the same component, so both must read empty after its destruction
    // although neither is reset.
    ViewHolder copy = holder;
    EXPECT_TRUE(copy.Shows());
    EXPECT_TRUE(copy.view == holder.view);
    f.runtime.DestroyImmediate(object);
    EXPECT_FALSE(copy.Shows());
    EXPECT_TRUE(holder.view == nullptr);
}

struct LaterView : Component {};
void Bind(ViewHolder& holder, SceneObject& object) {
    holder.view = &object.AddComponent<LaterView>();
}

// Destroys its own object as soon as it wakes.
class ShortLived : public Component {
protected:
    // Control returns from here into the runtime's waking code with the component already
    // destroyed, so that code has to notice this before it goes on to OnEnable.
    void Awake() override { Runtime().DestroyImmediate(Object()); }
    void OnEnable() override { ADD_FAILURE() << "enabled after its destruction"; }
};

TEST(Lifecycle, DestroyingItselfWhileWakingIsSafe) {
    test::SceneFixture f;
    SceneObject& object = f.runtime.CreateObject("brief");
    Handle<SceneObject> handle(object);
    object.AddComponent<ShortLived>();
    EXPECT_FALSE(handle);
    // The same destruction, now while the runtime walks the children of an object being activated.
    // Losing a child during the walk must not skip the sibling behind it.
    SceneObject& parent = f.runtime.CreateObject("parent");
    parent.SetActive(false);
    parent.AddChild("child").AddComponent<ShortLived>();
    parent.AddChild("sibling").AddComponent<Recorder>(&f.journal, "sibling").recordUpdates = false;
    parent.SetActive(true);
    EXPECT_EQ(parent.ChildCount(), 1);
    f.runtime.Run(1);
    EXPECT_EQ(f.journal, (Journal{"sibling.Awake", "sibling.OnEnable", "sibling.Start"}));
}

// Destroys its own object and a sibling at once in Update, then keeps reading its fields.
class SelfDestroyer : public Component {
public:
    // A handle and not a pointer, so that Update can tell whether the other object still exists.
    Handle<SceneObject> sibling;
    int updates = 0;

protected:
    void Update() override {
        if (SceneObject* other = sibling.Get()) Runtime().DestroyImmediate(*other);
        Runtime().DestroyImmediate(Object());
        // Writes to a field after the object was destroyed, so the component's memory has to last
        // at least until its running call returns.
        ++updates;
    }
};

TEST(Lifecycle, ImmediateDestroyInsideAPhaseSkipsTheDestroyedComponents) {
    test::SceneFixture f;
    SceneObject& first = f.runtime.CreateObject("first");
    SceneObject& second = f.runtime.CreateObject("second");
    SelfDestroyer& destroyer = first.AddComponent<SelfDestroyer>();
    destroyer.sibling = Handle<SceneObject>(second);
    second.AddComponent<Recorder>(&f.journal, "second");
    f.runtime.Run(2);
    // Every Start precedes the first Update, so second.Start is recorded. Then the destroyer's
    // Update removes the second object before its own turn, and no second.Update appears in either
    // frame.
    EXPECT_EQ(f.journal, (Journal{"second.Awake", "second.OnEnable", "second.Start", "second.OnDisable",
                                  "second.OnDestroy"}));
    EXPECT_EQ(f.runtime.FindObject("first"), nullptr);
}

class FrameProbe : public Component {
public:
    explicit FrameProbe(Journal* journal) : journal(journal) {}
    Journal* journal;
    int fixedSteps = 0;

protected:
    void Start() override {
        // The journal is passed as an argument and not captured: the closure is a temporary that
        // dies at the end of this statement, while the coroutine frame keeps its own copy of the
        // parameter.
        StartRoutine([](Journal* j) -> Routine {
            for (;;) {
                j->push_back("routine");
                co_await NextFrame();
            }
        }(journal));
    }
    void FixedUpdate() override {
        ++fixedSteps;
        journal->push_back("fixed");
    }
    void Update() override { journal->push_back("update"); }
    void LateUpdate() override { journal->push_back("late"); }
};

TEST(Lifecycle, OneFrameRunsItsPhasesInOrder) {
    test::SceneFixture f;
    f.clock.step = 0.03;
    f.runtime.inputHook = [&] { f.journal.push_back("input"); };
    f.runtime.renderHook = [&] { f.journal.push_back("render"); };
    FrameProbe& probe = f.runtime.CreateObject("probe").AddComponent<FrameProbe>(&f.journal);
    f.runtime.Run(1);
    // Start runs the routine up to its first wait, which puts "routine" ahead of "fixed" here.
    // From the next frame on it resumes between Update and LateUpdate. Of the 0.03 s, one fixed
    // step of 0.02 s is due and 0.01 s is carried over.
    EXPECT_EQ(f.journal, (Journal{"input", "routine", "fixed", "update", "late", "render"}));

    f.journal.clear();
    f.runtime.Run(1);  // 0.06 s: two fixed steps due
    EXPECT_EQ(f.journal, (Journal{"input", "fixed", "fixed", "update", "routine", "late", "render"}));

    // 100 frames of 1/60 s hold 83 whole fixed steps of 0.02 s.
    test::SceneFixture g;
    g.clock.step = 1.0 / 60.0;
    FrameProbe& counted = g.runtime.CreateObject("probe").AddComponent<FrameProbe>(&g.journal);
    g.runtime.Run(100);
    EXPECT_EQ(counted.fixedSteps, 83);
    // One step in the first frame and two in the second; the 100 frames of the other runtime add
    // none.
    EXPECT_EQ(probe.fixedSteps, 3);
}

// Logs one line from a worker thread in every Update.
class WorkerLogger : public Component {
protected:
    void Update() override {
        // Joining here makes sure the line was logged before the render phase, so its late arrival
        // comes from the delivery and not from thread timing.
        std::thread([] { Log::Info("Probe: from a worker"); }).join();
    }
};

TEST(SceneThreads, WorkerLogLinesReachSubscribersAtTheEndOfTheFrame) {
    test::SceneFixture f;
    test::LogCapture log;
    // A start value other than 0, so that the check below fails if the render hook never runs.
    size_t seenWhileRendering = 99;
    f.runtime.renderHook = [&] { seenWhileRendering = log.lines.size(); };
    f.runtime.CreateObject("logger").AddComponent<WorkerLogger>();
    f.runtime.Run(1);
    EXPECT_EQ(seenWhileRendering, 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("Probe: from a worker"));
}

}  // namespace
}  // namespace gs
