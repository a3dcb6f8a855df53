/*
 * Checks how object trees are copied from templates and how registered scenes are loaded, held
 * back, swapped and abandoned. Each test owns its runtime, advances frames by hand and then looks
 * at two things: what object lookups find, and a journal where recorder components log their
 * lifecycle calls as "name.Event". Since the journal keeps order and is often compared whole, an
 * unexpected wake-up or a wrong teardown order fails a test too. Scenes are registered as builder
 * callbacks, and a later load by name runs them.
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
using test::Recorder;

// Holds handles into its own tree and out of it.
class Linker : public CopyableComponent<Linker> {
public:
    Handle<Recorder> inside;
    Handle<SceneObject> insideObject;
    Handle<SceneObject> outside;
    // Plain data that travels with the component copy and needs no remapping.
    int setting = 0;

    // Called on the copy with a map from originals to their clones. A handle whose target was
    // cloned is redirected to the clone and one whose target was not keeps it, so each handle can
    // be passed without knowing which subtree is being copied. A handle left out here would go on
    // naming the original.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(inside);
        map.Remap(insideObject);
        map.Remap(outside);
    }
};

// Derives from Component directly and not from CopyableComponent, so copying a template logs it
// and leaves it out.
class NotCopyable : public Component {};

TEST(Templates, CopiesAreDeepWithComponentsChildrenAndInnerReferences) {
    test::SceneFixture f;
    test::LogCapture log;
    SceneObject& world = f.runtime.CreateObject("world");
    SceneObject& board = f.runtime.CreateObject("board");
    // The parent sits away from the origin so that world and local positions of the copy differ.
    board.SetLocalPosition({10, 0, 0});

    SceneObject& robot = f.runtime.CreateTemplate("Robot");
    robot.tag = "Pawn";
    robot.layer = 3;
    Recorder& body = robot.AddComponent<Recorder>(&f.journal, "body");
    body.recordUpdates = false;
    SceneObject& turret = robot.AddChild("turret");
    turret.SetLocalPosition({0, 1, 0});
    turret.SetLocalScale({-1, 1, 1});
    Linker& linker = turret.AddComponent<Linker>();
    // Both inner links point up the tree from the turret. Copying the whole robot clones their
    // targets, while copying the turret alone leaves those targets behind.
    linker.inside = Handle<Recorder>(body);
    linker.insideObject = Handle<SceneObject>(robot);
    linker.outside = Handle<SceneObject>(world);
    linker.setting = 7;
    SceneObject& lamp = turret.AddChild("lamp");
    // An inactive child proves two things: the copy keeps the flag, and the recorder on it stays
    // silent.
    lamp.SetActive(false);
    lamp.AddComponent<Recorder>(&f.journal, "lamp");
    robot.AddComponent<NotCopyable>();

    EXPECT_FALSE(robot.ActiveInHierarchy());
    EXPECT_EQ(f.runtime.FindObject("Robot"), nullptr);  // templates are in no scene

    // The position is in world space even with a parent given: x = 12 under a board at x = 10
    // gives a local x of 2.
    SceneObject& copy = f.runtime.Instantiate(robot, &board, {12, 0, 3}, EulerRotation({0, 90, 0}));
    EXPECT_TRUE(log.Contains("Scene: a component of Robot cannot be copied"));
    EXPECT_EQ(copy.Parent(), &board);
    EXPECT_EQ(copy.Name(), "Robot");
    EXPECT_EQ(copy.tag, "Pawn");
    EXPECT_EQ(copy.layer, 3);
    EXPECT_NEAR(copy.Position().x, 12, 1e-5);
    EXPECT_NEAR(copy.LocalPosition().x, 2, 1e-5);
    ASSERT_EQ(copy.ChildCount(), 1);
    SceneObject& turretCopy = copy.Child(0);
    EXPECT_EQ(turretCopy.LocalScale(), glm::vec3(-1, 1, 1));
    ASSERT_EQ(turretCopy.ChildCount(), 1);
    EXPECT_FALSE(turretCopy.Child(0).ActiveSelf());

    Recorder* bodyCopy = copy.GetComponent<Recorder>();
    Linker* linkerCopy = turretCopy.GetComponent<Linker>();
    ASSERT_NE(bodyCopy, nullptr);
    ASSERT_NE(linkerCopy, nullptr);
    EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
    EXPECT_NE(bodyCopy, &body);
    EXPECT_EQ(linkerCopy->setting, 7);
    EXPECT_EQ(linkerCopy->inside.Get(), bodyCopy);
    EXPECT_EQ(linkerCopy->insideObject.Get(), &copy);
    EXPECT_EQ(linkerCopy->outside.Get(), &world);
    // Only the active part of the copy woke; the template never does.
    EXPECT_EQ(f.journal, (Journal{"body.Awake", "body.OnEnable"}));

    // By name and by component; a missing name is logged.
    SceneObject* second = f.runtime.Instantiate("Robot");
    ASSERT_NE(second, nullptr);
    // With no parent given, the copy lands in the active scene.
    EXPECT_EQ(second->GetScene(), f.runtime.ActiveScene());
    // Instantiating through a component copies the object that carries it with its subtree, and
    // returns the matching component of the copy.
    Linker* third = f.runtime.Instantiate(linker, &world);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Object().Name(), "turret");
    EXPECT_EQ(third->inside.Get(), &body);  // its target lies outside the copied subtree
    EXPECT_EQ(f.runtime.Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Scene: no template named Nothing"));
}

// Builds a scene of one object carrying a recorder named after the scene.
SceneBuilder RecordedScene(Journal* journal, std::string name) {
    // The journal is captured by pointer, so it must outlive the registered builder and the
    // objects built; the name is captured by value.
    return [journal, name](Scene& scene) {
        SceneObject& object = scene.CreateObject(name + "-object");
        // Updates are left out of the journal so that comparisons don't depend on how many frames
        // ran.
        object.AddComponent<Recorder>(journal, name).recordUpdates = false;
        // Objects made through the runtime while building land in the same scene.
        scene.Runtime().CreateObject(name + "-extra");
    };
}

TEST(Scenes, AdditiveLoadWithDeferredActivation) {
    test::SceneFixture f;
    f.runtime.RegisterScene("SharedBoard", RecordedScene(&f.journal, "shared"));
    f.runtime.RegisterScene("Course", RecordedScene(&f.journal, "course"));
    ASSERT_TRUE(f.runtime.LoadScene("SharedBoard"));
    EXPECT_EQ(f.runtime.ActiveScene()->Name(), "SharedBoard");
    EXPECT_EQ(f.runtime.LoadedSceneCount(), 1);  // the start-up scene is gone

    std::shared_ptr<SceneLoad> load = f.runtime.LoadSceneAsync("Course", LoadMode::ADDITIVE);
    // Must come before the first frame, because a load that is free to activate completes within
    // one.
    load->SetAllowActivation(false);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(load->Progress(), 0.0f);
    f.runtime.Run(3);
    EXPECT_FALSE(load->IsDone());
    // A held load waits at 0.9: its objects can't be found yet and none of its components have
    // logged anything.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(f.runtime.FindObject("course-object"), nullptr);
    EXPECT_EQ(f.journal, (Journal{"shared.Awake", "shared.OnEnable", "shared.Start"}));

    load->SetAllowActivation(true);
    f.runtime.Run(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(f.runtime.LoadedSceneCount(), 2);
    EXPECT_NE(f.runtime.FindObject("shared-object"), nullptr);
    SceneObject* course = f.runtime.FindObject("course-object");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->GetScene()->Name(), "Course");
    EXPECT_EQ(f.runtime.FindObject("course-extra")->GetScene()->Name(), "Course");
    EXPECT_EQ(f.runtime.ActiveScene()->Name(), "SharedBoard");
    EXPECT_TRUE(f.runtime.SetActiveScene("Course"));
    // Objects made through the runtime go to the active scene, which the additive load left alone
    // until SetActiveScene changed it.
    EXPECT_EQ(f.runtime.CreateObject("late").GetScene()->Name(), "Course");
    // The scene wakes in the frame that activates it, but Start has not run by the end of that
    // frame.
    EXPECT_EQ(f.journal.back(), "course.OnEnable");
}

TEST(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    test::SceneFixture f;
    f.runtime.RegisterScene("Boot", [&](Scene& scene) {
        SceneObject& manager = scene.CreateObject("manager");
        manager.AddComponent<Recorder>(&f.journal, "manager").recordUpdates = false;
        manager.AddChild("child");
        scene.Runtime().KeepAcrossLoads(manager.Child(0));  // keeps the whole tree of its root
        scene.CreateObject("boot-only").AddComponent<Recorder>(&f.journal, "boot").recordUpdates = false;
    });
    f.runtime.RegisterScene("Menu", RecordedScene(&f.journal, "menu"));
    f.runtime.LoadScene("Boot");
    // One frame lets the manager get through its Start before the journal is cleared, so later
    // entries can only come from the load.
    f.runtime.Run(1);
    f.journal.clear();

    auto load = f.runtime.LoadSceneAsync("Menu");
    f.runtime.Run(1);
    ASSERT_TRUE(load->IsDone());
    // The old scene is torn down before the new one wakes. The manager has no entry at all, so
    // being kept does not disable or re-enable it.
    EXPECT_EQ(f.journal, (Journal{"boot.OnDisable", "boot.OnDestroy", "menu.Awake", "menu.OnEnable"}));
    SceneObject* manager = f.runtime.FindObject("manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetScene(), &f.runtime.PersistentScene());
    EXPECT_EQ(f.runtime.FindObject("boot-only"), nullptr);
    EXPECT_EQ(f.runtime.ActiveScene()->Name(), "Menu");
}

TEST(Scenes, UnknownAndFailingScenesLoadAsNothing) {
    test::SceneFixture f;
    test::LogCapture log;
    f.runtime.RegisterScene("Broken", [&](Scene& scene) {
        // The object is made before the throw, so a half-built scene has to be thrown away without
        // waking.
        scene.CreateObject("half").AddComponent<Recorder>(&f.journal, "half");
        throw std::runtime_error("missing part");
    });
    EXPECT_FALSE(f.runtime.LoadScene("Nowhere"));
    auto unknown = f.runtime.LoadSceneAsync("Nowhere");
    // An unknown name is settled at once, with no frame run. IsDone means finished, not succeeded,
    // so callers need Failed as well.
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_TRUE(unknown->Failed());
    auto broken = f.runtime.LoadSceneAsync("Broken");
    f.runtime.Run(1);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_TRUE(log.Contains("Scene: building Broken failed: missing part"));
    EXPECT_EQ(f.runtime.FindObject("half"), nullptr);
    EXPECT_TRUE(f.journal.empty());
    // Neither failure cost the runtime its current scene, although these loads would have replaced
    // it.
    EXPECT_EQ(f.runtime.ActiveScene()->Name(), "Startup");
}

TEST(Scenes, AHeldLoadOutlivingItsRuntimeEndsAsFailed) {
    // The load and the journal are declared outside the block so they are still there after the
    // runtime is destroyed.
    std::shared_ptr<SceneLoad> load;
    Journal journal;
    {
        ManualClock clock;
        ScopedClock scoped(clock);
        // Declared after the scoped clock, so it is destroyed first, while that clock is still
        // installed.
        SceneRuntime runtime;
        runtime.RegisterScene("Menu", RecordedScene(&journal, "menu"));
        load = runtime.LoadSceneAsync("Menu");
        load->SetAllowActivation(false);
        runtime.Step();
        EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(journal.empty());  // the staged scene never woke
}

TEST(Scenes, TagsAndNamesAreFoundAcrossLoadedScenes) {
    test::SceneFixture f;
    f.runtime.RegisterScene("Extra", [](Scene& scene) { scene.CreateObject("smoke").tag = "BoardSmoke"; });
    SceneObject& here = f.runtime.CreateObject("here");
    here.tag = "BoardSmoke";
    SceneObject& off = f.runtime.CreateObject("off");
    off.tag = "BoardSmoke";
    off.SetActive(false);
    // An additive load keeps the start-up scene, where the other two tagged objects live.
    f.runtime.LoadScene("Extra", LoadMode::ADDITIVE);
    std::vector<std::string> names;
    for (SceneObject* object : f.runtime.FindObjectsWithTag("BoardSmoke")) names.push_back(object->Name());
    // The inactive object is skipped by the tag search, as it is by the name search below.
    EXPECT_EQ(names, (std::vector<std::string>{"here", "smoke"}));
    EXPECT_EQ(f.runtime.FindObject("off"), nullptr);
}

}  // namespace
}  // namespace gs
