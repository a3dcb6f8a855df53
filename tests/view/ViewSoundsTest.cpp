/*
 * Checks which sounds the board's view requests, in what order and at what volume, while robots
 * move, die and respawn, pushers push and the antenna shines. A recorder installs itself as the
 * sound callbacks and turns each request into a line of text. Tests run an animation with
 * RunToEnd() or step it by hand, then call Take() and compare the lines with the expected list.
 * Take() also empties the recorder, so sounds from the set-up have to be dropped before the part
 * under test begins.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "model/Pawn.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "tests/support/LogCapture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/AnimationSpeed.h"
#include "view/AntennaGraphics.h"
#include "view/KillPawn.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/Pusher.h"
#include "view/RespawnPawn.h"
#include "view/ViewSounds.h"

namespace gs {
namespace {

using Effect = ViewSounds::Effect;

// Adds no behaviour of its own; the fixture needs a component to start routines on.
class Driver : public Component {};

// An effect without a name here becomes "other", so an unexpected one shows up as a mismatch in
// the compared lines.
std::string Name(Effect effect) {
    switch (effect) {
        case Effect::PAWN_MOVEMENT:
            return "move";
        case Effect::TELEPORT:
            return "teleport";
        case Effect::DESINTEGRATE:
            return "desintegrate";
        case Effect::CHECKPOINT:
            return "checkpoint";
        case Effect::WORKSHOP:
            return "workshop";
        case Effect::ANTENNA_RAY:
            return "ray";
        case Effect::PUSHER:
            return "pusher";
        default:
            return "other";
    }
}

std::string Number(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Installs callbacks that write down every sound the view asks for, one line each.
struct SoundRecorder {
    // The callbacks hold `this`, so a recorder has to stay where it was built until its destructor
    // uninstalls them.
    SoundRecorder() {
        ViewSounds::Hooks hooks;
        hooks.playOneShot = [this](SceneObject& object, Effect effect, float volume) {
            played.push_back("once " + Name(effect) + " on " + object.Name() + " at " + Number(volume));
        };
        hooks.playLoop = [this](SceneObject& object, Effect effect) {
            played.push_back("loop " + Name(effect) + " on " + object.Name());
        };
        hooks.stop = [this](SceneObject& object) { played.push_back("stop " + object.Name()); };
        hooks.playRepeatedly = [this](SceneObject& object, Effect effect, const std::string& key, float pause,
                                      float volume) {
            played.push_back("repeat " + Name(effect) + " on " + object.Name() + " as " + key + " every " +
                             Number(pause) + " at " + Number(volume));
        };
        // Only the key is known here, so an "end" line names the key, such as "r0_move", and not
        // the object.
        hooks.stopRepeated = [this](const std::string& key) { played.push_back("end " + key); };
        ViewSounds::Install(std::move(hooks));
    }
    ~SoundRecorder() { ViewSounds::Uninstall(); }
    // Hands over the lines and leaves the list empty, so each check sees only what came since the
    // last call.
    std::vector<std::string> Take() { return std::exchange(played, {}); }
    std::vector<std::string> played;
};

using Sounds = std::vector<std::string>;

class ViewSoundsTest : public ::testing::Test {
protected:
    // The driver is made from `scene`, which therefore has to be declared before it.
    ViewSoundsTest() : driver(&scene.runtime.CreateObject("Driver").AddComponent<Driver>()) {}
    ~ViewSoundsTest() override { AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL); }

    // Runs an animation to its end (at most 1000 frames).
    void RunToEnd(ShortAnimation& animation, const std::function<void()>& everyFrame = {}) {
        // Starting the routine and stepping happen here; the animation has to stay alive until the
        // loop has seen it stop.
        driver->StartRoutine(animation.AnimateGraphics());
        // Reaching the limit raises no failure by itself; the checks after the call have to notice
        // an animation that never finished.
        for (int frame = 0; animation.AnimationIsRunning() && frame < 1000; ++frame) {
            // Runs before each step and so never sees the state after the last one; a caller that
            // needs it has to look once more.
            if (everyFrame) everyFrame();
            scene.runtime.Step();
        }
    }
    // A robot model with its three animations, named after the robot's uid.
    PawnGraphics& MakeRobot(const Pawn& pawn) {
        // Recorded lines carry the object's name, so naming the model after the uid makes them
        // predictable.
        SceneObject& model = scene.runtime.CreateObject(pawn.uid);
        model.AddComponent<MovePawn>();
        model.AddComponent<KillPawn>();
        model.AddComponent<RespawnPawn>();
        model.AddChild("Body").AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Standard()));
        PawnGraphics& graphics = model.AddComponent<PawnGraphics>();
        // Puts the model on the pawn's square, which is where the first move then starts.
        graphics.Teleport(pawn);
        return graphics;
    }

    test::BoardViewScene scene;
    Driver* driver;
    // Declared last and so destroyed first: the callbacks are gone before the scene is torn down,
    // and sounds requested then reach nobody.
    SoundRecorder recorder;
};

// Takes one robot per speed through a walk, a push, the checkpoint and workshop sounds,
// destruction and respawn, and checks the sounds after each stage.
TEST_F(ViewSoundsTest, RobotModelSoundsAtEachPlaySpeed) {
    struct Case {
        Settings::AnimationSpeed speed;
        Sounds walk;
        // Begins with the end of the motor sound, which destruction requests even though no motor
        // is running at that point.
        Sounds destruction;
    };
    const Case cases[] = {
        {Settings::AnimationSpeed::NORMAL,
         {"repeat move on r0 as r0_move every 0.4 at 0.6", "end r0_move"},
         {"end r0_move", "once desintegrate on r0 at 1"}},
        {Settings::AnimationSpeed::FAST,
         {"repeat move on r1 as r1_move every 0.3 at 0.6", "end r1_move"},
         {"end r1_move", "once desintegrate on r1 at 1"}},
        // No motor and no dissolving at OFF; the respawn still sounds.
        {Settings::AnimationSpeed::OFF, {}, {"end r2_move"}},
    };
    for (const Case& c : cases) {
        const int speed = static_cast<int>(c.speed);
        SCOPED_TRACE(speed);
        AnimationSpeed::Set(c.speed);
        // The speed's number goes into the uid, giving r0, r1 and r2. The models of earlier cases
        // stay in the scene, so each robot needs a name and sound key of its own.
        Pawn pawn("Robot", "r" + std::to_string(speed), Vector(1, 1), Vector::forward());
        PawnGraphics& graphics = MakeRobot(pawn);
        scene.runtime.Step();
        // Drops whatever was requested while the robot was being set up.
        recorder.Take();

        // The pawn's position is changed first, because Move() is handed the pawn to learn where
        // the model should go.
        pawn.position = Vector(1, 2);
        RunToEnd(*graphics.Move(pawn, "walk"));
        EXPECT_EQ(recorder.Take(), c.walk);
        // A pushed robot glides without its motor.
        pawn.position = Vector(1, 3);
        RunToEnd(*graphics.Move(pawn, "none"));
        EXPECT_EQ(recorder.Take(), Sounds{});

        graphics.PlayAudioCheckpoint();
        graphics.PlayAudioWorkshop();
        EXPECT_EQ(recorder.Take(), (Sounds{"once checkpoint on " + pawn.uid + " at 1",
                                           "once workshop on " + pawn.uid + " at 1"}));
        RunToEnd(*graphics.KillPawn());
        EXPECT_EQ(recorder.Take(), c.destruction);
        RunToEnd(*graphics.RespawnPawn(pawn));
        EXPECT_EQ(recorder.Take(), Sounds{"once teleport on " + pawn.uid + " at 1"});
    }
}

// Starts a walk of three squares, interrupts it after two frames and expects the motor sound to be
// ended all the same.
TEST_F(ViewSoundsTest, MotorStopsWhenTheWalkEndsEarly) {
    test::LogCapture log;
    struct Case {
        const char* what;
        std::function<void(PawnGraphics&)> interrupt;
    };
    const Case cases[] = {
        {"the robot starts to fall", [](PawnGraphics& graphics) { graphics.SetKinematic(false); }},
        {"the model is destroyed",
         [this](PawnGraphics& graphics) { scene.runtime.Destroy(graphics.Object()); }},
    };
    // Gives each case its own uid, so the keys "walker0_move" and "walker1_move" cannot be mixed
    // up.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pawn pawn("Robot", "walker" + std::to_string(index++), Vector(0, 0), Vector::forward());
        PawnGraphics& graphics = MakeRobot(pawn);
        scene.runtime.Step();
        pawn.position = Vector(0, 3);
        MovePawn& move = *graphics.Move(pawn, "walk");
        driver->StartRoutine(move.AnimateGraphics());
        scene.runtime.Run(2);
        // Removes the line that started the motor, so only the reaction to the interruption is
        // left to compare.
        recorder.Take();
        c.interrupt(graphics);
        scene.runtime.Run(2);
        // Exactly one line is expected: an end requested twice would fail just as a missing one
        // would.
        EXPECT_EQ(recorder.Take(), Sounds{"end " + pawn.uid + "_move"});
    }
}

// Each push sounds twice, once going out and once coming back, with animation switched off as
// well. A full push plays at 0.7 and a small one at 0.05.
TEST_F(ViewSoundsTest, PusherSoundsGoingOutAndComingBackAtItsStrokeVolume) {
    struct Case {
        Settings::AnimationSpeed speed;
        bool full;
        // Kept as text in the form Number() writes, so it can be joined directly into the expected
        // line.
        const char* volume;
    };
    const Case cases[] = {{Settings::AnimationSpeed::NORMAL, true, "0.7"},
                          {Settings::AnimationSpeed::NORMAL, false, "0.05"},
                          {Settings::AnimationSpeed::OFF, true, "0.7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.volume) + " at " + std::to_string(static_cast<int>(c.speed)));
        AnimationSpeed::Set(c.speed);
        SceneObject* object = scene.runtime.Instantiate(BoardAssets::WALL_MOUNTED_PUSHER);
        ASSERT_NE(object, nullptr);
        Pusher& pusher = *object->GetComponent<Pusher>();
        scene.runtime.Step();
        RunToEnd(c.full ? *pusher.FullPush() : *pusher.SmallPush());
        const std::string line = "once pusher on " + object->Name() + " at " + c.volume;
        EXPECT_EQ(recorder.Take(), (Sounds{line, line}));
        // Removed at once, so the next case does not share the scene with this pusher.
        scene.runtime.DestroyImmediate(*object);
    }
}

// Watches the antenna frame by frame and merges its sounds and the visible rays into one timeline.
TEST_F(ViewSoundsTest, AntennaRaySoundsWhileEachRayShines) {
    SceneObject* tower = scene.runtime.Instantiate(BoardAssets::ANTENNA_TOWER);
    ASSERT_NE(tower, nullptr);
    tower->SetPosition({5.0f, 0.0f, 5.0f});
    AntennaGraphics& antenna = *tower->GetComponent<AntennaGraphics>();
    Pawn left("Left", "left", Vector(2, 5), Vector::forward());
    Pawn right("Right", "right", Vector(8, 5), Vector::forward());
    for (Pawn* pawn : {&left, &right}) pawn->life = 5;
    // The robots stand three squares to either side of the tower, so the run shows two rays, one
    // after the other.
    antenna.Setup(180.0f, 0.5f, 5.0f, {&left, &right});
    SceneObject& dish = *tower->FindChild(BoardAssets::DISH);
    // A ray appears as an extra child of the dish, so any count above this one means that a ray is
    // shining.
    const int dishParts = dish.ChildCount();
    scene.runtime.Step();
    recorder.Take();

    // Each ray line shines exactly while its sound repeats: both begin and end in the same frame.
    std::vector<std::string> timeline;
    bool shining = false;
    // Sounds are written down before the change of the ray, so a frame that has both always gives
    // them in that order. Only changes are noted, not every frame of a shining ray.
    auto observe = [&] {
        for (std::string& sound : recorder.Take()) timeline.push_back(std::move(sound));
        const bool now = dish.ChildCount() > dishParts;
        if (now != shining) timeline.push_back(now ? "ray on" : "ray off");
        shining = now;
    };
    RunToEnd(antenna, observe);
    // RunToEnd() calls the observer before each step, so this last look picks up what the final
    // step did.
    observe();
    const std::string repeat = "repeat ray on " + tower->Name() + " as antennaRay every 0.4 at 1";
    // Both rays use the same sound key, so the first sound has to end before the second begins.
    EXPECT_EQ(timeline, (Sounds{repeat, "ray on", "end antennaRay", "ray off", repeat, "ray on",
                                "end antennaRay", "ray off"}));
}

// Runs a walk, a push and a destruction with no callbacks installed and expects the animations to
// finish as usual.
TEST_F(ViewSoundsTest, BoardIsSilentWithoutCallbacks) {
    // The fixture has already installed its recorder, so it is taken out again here.
    ViewSounds::Uninstall();
    Pawn pawn("Robot", "quiet", Vector(0, 0), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    SceneObject* object = scene.runtime.Instantiate(BoardAssets::WALL_MOUNTED_PUSHER);
    ASSERT_NE(object, nullptr);
    scene.runtime.Step();
    pawn.position = Vector(0, 1);
    RunToEnd(*graphics.Move(pawn, "walk"));
    graphics.PlayAudioCheckpoint();
    RunToEnd(*object->GetComponent<Pusher>()->FullPush());
    RunToEnd(*graphics.KillPawn());
    EXPECT_EQ(recorder.Take(), Sounds{});
    // The inactive model shows that the destruction ran to its end, so the empty list above does
    // not come from animations that never played.
    EXPECT_EQ(graphics.Object().ActiveSelf(), false);
}

}  // namespace
}  // namespace gs
