/*
 * Steps robot animations frame by frame on a manual clock and checks their length, their end state
 * and the look of the model, its markers and its shots. A test gives the animation its target
 * through PawnGraphics, lets the driver start the routine and then steps the runtime until
 * AnimationIsRunning falls. The start already runs the routine up to its first wait, so some
 * effects are checked before a step. Animation speed and game settings are global: the fixture
 * sets the speed back to NORMAL, and the test that edits the settings restores them itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "view/AnimationSpeed.h"
#include "view/BoardTemplates.h"
#include "view/Graphics.h"
#include "view/KillPawn.h"
#include "view/Marker.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/PrefabManager.h"
#include "view/RespawnPawn.h"
#include "view/ShotStartLocation.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

// Starts routines on behalf of a test.
class Driver : public Component {};

// An animation that runs until told to stop.
class HeldAnimation : public ShortAnimation {
public:
    bool release = false;
    // Counts how often the body was entered, so a start that was ignored leaves it unchanged.
    int runs = 0;

protected:
    // Looks at the flag once a frame, so the animation ends in the step after release is set.
    Routine AnimateGraphics_local() override {
        ++runs;
        while (!release) co_await NextFrame();
    }
};

// A runtime on a manual clock of 1/16 s frames (exact in binary), with a driver.
struct AnimationFixture : ::testing::Test {
    static constexpr float FRAME = 1.0f / 16.0f;
    // The order of these members matters: the runtime is destroyed first, while the clock it runs
    // on still exists.
    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    // Owned by its scene object in the runtime; this is only a pointer to it.
    Driver* driver = nullptr;

    AnimationFixture() {
        // Routines are started on this separate object and not on the animated one, because some
        // tests and the kill animation deactivate the animated object.
        driver = &runtime.CreateObject("Driver").AddComponent<Driver>();
        runtime.Step();
    }
    ~AnimationFixture() override { AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL); }

    // Frames until the animation stops running (at most `limit`).
    int FramesUntilDone(const ShortAnimation& animation, int limit = 1000) {
        int frames = 0;
        while (animation.AnimationIsRunning() && frames < limit) {
            runtime.Step();
            ++frames;
        }
        return frames;
    }

    // A robot model with its three animations and a body that has a renderer.
    PawnGraphics& MakeRobot(const Pawn& pawn) {
        SceneObject& pawns = runtime.CreateObject("Pawns");
        SceneObject& model = pawns.AddChild(pawn.uid);
        model.AddComponent<MovePawn>();
        model.AddComponent<KillPawn>();
        model.AddComponent<RespawnPawn>();
        SceneObject& body = model.AddChild("Body");
        body.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Standard()));
        PawnGraphics& graphics = model.AddComponent<PawnGraphics>();
        // Puts the model at the pawn's present pose, so that a later change to the pawn gives Move
        // a distance to cover.
        graphics.Teleport(pawn);
        return graphics;
    }
};

using ShortAnimationTest = AnimationFixture;

TEST_F(ShortAnimationTest, BaseAnimationRunsExactlyOneFrame) {
    ShortAnimation& animation = runtime.CreateObject("Plain").AddComponent<ShortAnimation>();
    driver->StartRoutine(animation.AnimateGraphics());
    EXPECT_TRUE(animation.AnimationIsRunning());  // raised in the frame of the start
    runtime.Step();
    EXPECT_FALSE(animation.AnimationIsRunning());
}

TEST_F(ShortAnimationTest, SecondStartWhileRunningIsIgnored) {
    HeldAnimation& animation = runtime.CreateObject("Held").AddComponent<HeldAnimation>();
    driver->StartRoutine(animation.AnimateGraphics());
    // Lets the first run get well under way before the second start.
    runtime.Run(3);
    RoutineHandle second = driver->StartRoutine(animation.AnimateGraphics());
    // The second start ends at once: a caller waiting on it does not wait for the first.
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(animation.runs, 1);
    EXPECT_TRUE(animation.AnimationIsRunning());
    animation.release = true;
    runtime.Step();
    EXPECT_FALSE(animation.AnimationIsRunning());
    EXPECT_EQ(animation.runs, 1);
}

TEST_F(ShortAnimationTest, AnimationGoesOnWhenItsObjectDeactivates) {
    HeldAnimation& animation = runtime.CreateObject("Held").AddComponent<HeldAnimation>();
    driver->StartRoutine(animation.AnimateGraphics());
    // The routine belongs to the driver, which stays active, so it keeps receiving frames.
    animation.Object().SetActive(false);
    runtime.Run(2);
    EXPECT_TRUE(animation.AnimationIsRunning());
    animation.release = true;
    runtime.Step();
    EXPECT_FALSE(animation.AnimationIsRunning());
}

TEST(ShortAnimation, ShootingMaskLeavesOutPropsAndIgnoredObjects) {
    // The mask has one bit per layer, so shifting 1 by the layer number picks out that layer.
    const uint32_t mask = ShortAnimation::ShootingMask();
    EXPECT_FALSE(mask & (1u << BoardLayers::BOXES));
    EXPECT_FALSE(mask & (1u << BoardLayers::IGNORE_RAYCAST));
    EXPECT_TRUE(mask & (1u << BoardLayers::DEFAULT));
    EXPECT_TRUE(mask & (1u << BoardLayers::WINDOWS));
}

using MovePawnTest = AnimationFixture;

TEST_F(MovePawnTest, EndsExactlyOnTargetPoseAfterTheTimesOfEachSpeed) {
    const Settings::AnimationSpeed speeds[] = {Settings::AnimationSpeed::NORMAL,
                                               Settings::AnimationSpeed::FAST, Settings::AnimationSpeed::OFF};
    for (Settings::AnimationSpeed speed : speeds) {
        SCOPED_TRACE(static_cast<int>(speed));
        AnimationSpeed::Set(speed);
        // The runtime is kept through the loop and earlier models stay in it, so the speed goes
        // into the uid to keep the robots apart.
        Pawn pawn("Robot", "robot" + std::to_string(static_cast<int>(speed)), Vector(1, 1),
                  Vector::forward());
        PawnGraphics& graphics = MakeRobot(pawn);
        // Two tiles ahead and a quarter turn, in one move.
        pawn.position = Vector(1, 3);
        pawn.orientation = Vector::right();
        // Only the pawn has changed so far. The model still stands at (1, 1), and the move leads
        // from there to the pawn's new pose.
        MovePawn* move = graphics.Move(pawn, "walk");
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->SoundName(), pawn.uid + "_move");
        driver->StartRoutine(move->AnimateGraphics());
        EXPECT_TRUE(move->IsWalking());

        const Settings::AnimationTimes times = Settings::GetAnimationTimes(speed);
        // The whole frames that fit into the move time. With animation off there may be none, so
        // the check halfway is made only if at least two fit.
        const int moveFrames = static_cast<int>(times.move / FRAME);
        if (moveFrames > 1) {
            runtime.Run(moveFrames - 1);
            EXPECT_TRUE(move->AnimationIsRunning());
            EXPECT_NE(graphics.Object().LocalPosition(), pawn.position.AsVector3());
        }
        const int rest = FramesUntilDone(*move);
        // Allows for the frame held back above, for a rounded move time and for the frame that
        // ends the routine.
        EXPECT_LE(rest, 3);
        if (speed == Settings::AnimationSpeed::OFF) {
            EXPECT_EQ(rest, 1);  // snaps after one frame
        }
        // Compared exactly, so the last frame must set the target pose itself and not stop a
        // rounding error short of it. Tile (1, 3) lies at x = 1, z = 3.
        EXPECT_EQ(graphics.Object().Position(), glm::vec3(1.0f, 0.0f, 3.0f));
        EXPECT_EQ(graphics.Object().Rotation(), Vector::right().AsRotationY());
        EXPECT_FALSE(move->IsWalking());
    }
}

TEST_F(MovePawnTest, UnmovedRobotEndsAtOnceUnlessItWalks) {
    Pawn pawn("Robot", "still", Vector(2, 2), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    MovePawn* glide = graphics.Move(pawn, "none");
    driver->StartRoutine(glide->AnimateGraphics());
    // With nowhere to go and no walk to show, the routine ends after a single frame.
    EXPECT_EQ(FramesUntilDone(*glide), 1);

    // A walking robot that could not move still walks for the minimum time (0.5 s).
    MovePawn* walk = graphics.Move(pawn, "walk");
    driver->StartRoutine(walk->AnimateGraphics());
    // 6 frames are 0.375 s, still within the minimum of 0.5 s, which is reached after 8. The bound
    // below allows one frame more.
    runtime.Run(6);
    EXPECT_TRUE(walk->IsWalking());
    EXPECT_LE(FramesUntilDone(*walk), 3);
}

TEST_F(MovePawnTest, FallingRobotStopsWhereItIs) {
    test::LogCapture log;
    Pawn pawn("Robot", "faller", Vector(0, 0), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    pawn.position = Vector(0, 1);
    MovePawn* move = graphics.Move(pawn, "none");
    driver->StartRoutine(move->AnimateGraphics());
    // 4 frames are 0.25 s, so the robot is between the two tiles when it starts to fall.
    runtime.Run(4);
    // A body that is not kinematic is moved by physics. The animation takes this as a fall and
    // must let go of the position.
    graphics.SetKinematic(false);
    EXPECT_EQ(FramesUntilDone(*move), 1);
    EXPECT_TRUE(log.Contains("Stopping move sound early"));
    // The move must not snap the robot to its target when it is cut short.
    EXPECT_NE(graphics.Object().Position(), glm::vec3(0.0f, 0.0f, 1.0f));
}

using KillAndRespawnTest = AnimationFixture;

TEST_F(KillAndRespawnTest, DestructionDissolvesTheWholeModelThenHidesIt) {
    Pawn pawn("Robot", "victim", Vector(0, 0), Vector::forward());
    // Built by hand because this test needs two renderers with different materials, to see that
    // each gets back its own and not the other's.
    SceneObject& pawns = runtime.CreateObject("Pawns");
    SceneObject& model = pawns.AddChild(pawn.uid);
    MeshRenderer& body =
        model.AddChild("Body").AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Standard()));
    auto treadLook = std::make_shared<Material>(Shader::Standard());
    MeshRenderer& tread = model.AddChild("Tread").AddComponent<MeshRenderer>(treadLook);
    PawnGraphics& graphics = model.AddComponent<PawnGraphics>();
    auto standard = body.SharedMaterial();
    auto dissolve = std::make_shared<Material>(Shader::Standard());
    // Must be set before the start, since the materials are swapped within it.
    graphics.KillPawn()->materials.dissolve = dissolve;

    gs::KillPawn* kill = graphics.KillPawn();
    driver->StartRoutine(kill->AnimateGraphics());
    // No step has run yet: the swap happens before the routine first waits.
    EXPECT_EQ(body.SharedMaterial(), dissolve);
    EXPECT_EQ(tread.SharedMaterial(), dissolve) << "the model's other parts dissolve too";
    runtime.Run(32);  // 2 s of the 4 s effect
    EXPECT_TRUE(graphics.Object().ActiveSelf());
    // Half of the time gives half of the cutoff. One frame is 1/64 of the effect, about 0.016, so
    // the tolerance covers being one frame off.
    EXPECT_NEAR(body.PropertyBlock().GetFloat("_cutoff"), 0.5f, 0.02f);
    EXPECT_NEAR(tread.PropertyBlock().GetFloat("_cutoff"), 0.5f, 0.02f);
    // 32 frames remain of the 64, plus one for the end of the routine.
    EXPECT_LE(FramesUntilDone(*kill), 33);
    EXPECT_FALSE(graphics.Object().ActiveSelf());
    // The model is only hidden and can be shown again by a respawn, so its materials have to be
    // put back.
    EXPECT_EQ(body.SharedMaterial(), standard);
    EXPECT_EQ(tread.SharedMaterial(), treadLook) << "each part gets its own look back";
    EXPECT_EQ(body.PropertyBlock().GetFloat("_cutoff"), 0.0f) << "shown again, nothing is cut away";
}

TEST_F(KillAndRespawnTest, WithAnimationOffDestructionHidesAtOnceButRespawnStillTakesItsTime) {
    AnimationSpeed::Set(Settings::AnimationSpeed::OFF);
    Pawn pawn("Robot", "phoenix", Vector(0, 0), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    gs::KillPawn* kill = graphics.KillPawn();
    driver->StartRoutine(kill->AnimateGraphics());
    // Checked without a step, so the model is hidden within the start itself.
    EXPECT_FALSE(graphics.Object().ActiveSelf());

    // Leaves the robot as after a fall. RespawnPawn has to make it kinematic again, and does so
    // before its routine is started.
    graphics.SetKinematic(false);
    pawn.position = Vector(3, 4);
    pawn.orientation = Vector::left();
    gs::RespawnPawn* respawn = graphics.RespawnPawn(pawn);
    EXPECT_TRUE(graphics.IsKinematic());
    driver->StartRoutine(respawn->AnimateGraphics());
    // The start shows the model and places it at its new pose; the frames after that are only the
    // effect.
    EXPECT_TRUE(graphics.Object().ActiveSelf());
    EXPECT_EQ(graphics.Object().Position(), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(graphics.Object().Rotation(), Vector::left().AsRotationY());
    const int frames = FramesUntilDone(*respawn);
    // 48 frames of 1/16 s are 3 s. Turning animation off does not shorten this.
    EXPECT_GE(frames, 48);  // 3 s
    EXPECT_LE(frames, 49);
    EXPECT_TRUE(graphics.Object().ActiveSelf());
}

using PawnGraphicsTest = AnimationFixture;

TEST_F(PawnGraphicsTest, ColourIsKeptPerRendererAndReadsBack) {
    Pawn pawn("Robot", "painted", Vector(0, 0), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    MeshRenderer* body = graphics.Object().GetComponentInChildren<MeshRenderer>();
    auto shared = body->SharedMaterial();
    // The four bytes all differ, so a mix-up of two channels would show when the colour is read
    // back.
    graphics.SetColor(0x80FF4010u);
    EXPECT_EQ(graphics.GetColor(), 0x80FF4010u);
    // The colour lives in the renderer's property block. Written to the shared material instead,
    // it would paint everything that uses that material.
    EXPECT_EQ(body->SharedMaterial(), shared);
    EXPECT_NE(shared->GetColor("_Color"), body->PropertyBlock().GetColor("_Color"));
}

TEST_F(PawnGraphicsTest, DamageEffectsFollowLife) {
    Settings& settings = GameSettings::Get();
    // The settings are shared by the whole process, so the old value is kept for the end of the
    // test.
    const int savedLife = settings.startLife;
    settings.startLife = 10;
    Pawn pawn("Robot", "damaged", Vector(0, 0), Vector::forward());
    PawnGraphics& graphics = MakeRobot(pawn);
    // MakeRobot leaves the model without effects, so the test attaches its own.
    graphics.electricalSparks = &graphics.Object().AddChild("Sparks").AddComponent<ParticleSystemComponent>();
    graphics.smoke = &graphics.Object().AddChild("Smoke").AddComponent<ParticleSystemComponent>();

    struct Case {
        int life;
        bool sparks;
        float rate;
        bool smoke;
    };
    // Sparks grow by 5 for each life lost and stop growing at 30: life 5 gives 5 * 5 = 25, while
    // life 0 would give 50 and stays at 30. Smoke is still off at life 5 and on at life 4.
    const Case cases[] = {{10, false, 0, false},
                          {9, true, 5, false},
                          {5, true, 25, false},
                          {4, true, 30, true},
                          {0, true, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        graphics.SetDamageLevel(c.life);
        EXPECT_EQ(graphics.electricalSparks->system.IsPlaying(), c.sparks);
        // At full life no sparks play, so their rate says nothing and is not compared.
        if (c.sparks) {
            EXPECT_EQ(graphics.electricalSparks->system.emissionRate, c.rate);
        }
        EXPECT_EQ(graphics.smoke->system.IsPlaying(), c.smoke);
    }
    // Low-quality graphics leave the effects as they are.
    settings.lowQualityGraphics = true;
    // The last case left the sparks playing at life 0. Full life would normally stop them, so
    // their going on shows that the call changed nothing.
    graphics.SetDamageLevel(10);
    EXPECT_TRUE(graphics.electricalSparks->system.IsPlaying());
    // A failed EXPECT does not leave the function, so these lines are reached even when a check
    // above fails.
    settings.lowQualityGraphics = false;
    settings.startLife = savedLife;
}

TEST_F(PawnGraphicsTest, MarkersAreMadeOnTheRobotsCanvasAndReplacedOrRemovedAsAsked) {
    // Templates and registry must be there before the model is made, as it takes its marker canvas
    // and effects from them.
    BoardTemplates::Register(runtime);
    runtime.CreateObject("Registries").AddComponent<PrefabManager>();
    // A symbol template the way the interface will register them.
    SceneObject& symbol = runtime.CreateTemplate("ForwardTextPrefab");
    symbol.AddComponent<RectTransform>();
    symbol.AddComponent<CardSymbol>();
    SceneObject& model = *runtime.Instantiate("pawnGraphics_0", &runtime.CreateObject("Pawns"));
    // A quarter turn, so that a marker which ignored the robot's heading would show.
    model.SetRotation(Vector::right().AsRotationY());
    PawnGraphics& graphics = *model.GetComponent<PawnGraphics>();
    ASSERT_TRUE(graphics.markerCanvas);
    EXPECT_TRUE(graphics.electricalSparks && graphics.smoke);

    // The player marker keeps the colour it was made with, at alpha 150, turned with the robot.
    graphics.PawnMarker(true, 0xFF0000FFu);
    // Hides the marker and offers another colour, which must not replace the first.
    graphics.PawnMarker(false, 0xFF00FF00u);
    ASSERT_TRUE(graphics.pawnMarker);
    EXPECT_FALSE(graphics.pawnMarker->Object().ActiveSelf());
    // Only the top byte changes: 150 is 0x96, so 0xFF0000FF becomes 0x960000FF.
    EXPECT_EQ(graphics.pawnMarker->Color(), 0x960000FFu);
    EXPECT_NEAR(std::abs(glm::dot(graphics.pawnMarker->Heading(), model.Rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(&graphics.pawnMarker->Object().Root(), &model.Root());

    // Hiding a power-down marker that is not there does nothing; showing twice leaves one.
    graphics.ShutdownMarker(false);
    EXPECT_FALSE(graphics.shutdownMarker);
    graphics.ShutdownMarker(true);
    // Kept to compare addresses: showing the marker again must leave this very object in place.
    const Marker* shutdown = graphics.shutdownMarker.Get();
    graphics.ShutdownMarker(true);
    EXPECT_EQ(graphics.shutdownMarker.Get(), shutdown);
    EXPECT_EQ(shutdown->Color(), GeneralColors::superWhite);
    // It hovers over the robot.
    EXPECT_GT(shutdown->WorldPosition().y, 0.5f);
    graphics.ShutdownMarker(false);
    EXPECT_FALSE(graphics.shutdownMarker);

    // The move marker shows the card's symbol, white and small; none only removes it.
    graphics.MoveMarker("ForwardTextPrefab");
    ASSERT_TRUE(graphics.moveMarker);
    // The symbol hangs under the marker's first child, not under the marker itself.
    SceneObject& face = graphics.moveMarker->Object().Child(0);
    ASSERT_EQ(face.ChildCount(), 1);
    EXPECT_EQ(face.Child(0).LocalScale(), glm::vec3(0.03f));
    EXPECT_EQ(face.Child(0).GetComponent<CardSymbol>()->defaultColor, GeneralColors::superWhite);
    graphics.MoveMarker(std::nullopt);
    // The reference is empty right after the call, before a frame has run.
    EXPECT_FALSE(graphics.moveMarker);
    runtime.Step();
}

TEST_F(PawnGraphicsTest, WithoutARegistryTheModelHasNoMarkersOrDamageEffects) {
    Pawn pawn("Robot", "bare", Vector(0, 0), Vector::forward());
    // This test registers no templates and no PrefabManager, so the calls below have nothing to
    // make markers from and must simply do nothing.
    PawnGraphics& graphics = MakeRobot(pawn);
    graphics.PawnMarker(true, 0xFF0000FFu);
    graphics.ShutdownMarker(true);
    graphics.MoveMarker("ForwardTextPrefab");
    EXPECT_FALSE(graphics.markerCanvas || graphics.pawnMarker || graphics.shutdownMarker ||
                 graphics.moveMarker);
    graphics.SetDamageLevel(0);
    EXPECT_FALSE(graphics.electricalSparks || graphics.smoke);
}

using ShootTest = AnimationFixture;

TEST_F(ShootTest, OneShotPerMuzzleOfTheWeaponsDirection) {
    test::LogCapture log;
    // The only shot template here, and both the forward and the rear laser resolve to it.
    SceneObject& shot = runtime.CreateTemplate("Laser1");
    shot.AddComponent<ShortAnimation>();
    // The shooter need not be a robot: Graphics and a muzzle are enough. The name turns up in the
    // logged error.
    SceneObject& wall = runtime.CreateObject("Wall");
    Graphics& graphics = wall.AddComponent<Graphics>();
    Weapon_Laser forward;
    Weapon_RearLaser rear;

    // No muzzle: an empty list and a logged error.
    auto none = graphics.Shoot(forward);
    // An empty list means there was no muzzle. A missing template gives no value at all, as the
    // next test shows.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(log.Contains("no shot start locations in Wall"));

    // Two forward muzzles, one marked by component and one by name; one back muzzle.
    wall.AddChild("Left").AddComponent<ShotForwardStartLocation>();
    wall.AddChild("ShotForwardStartLocation");
    SceneObject& back = wall.AddChild("Back");
    back.AddComponent<ShotBackStartLocation>();
    auto shots = graphics.Shoot(forward);
    ASSERT_TRUE(shots.has_value());
    ASSERT_EQ(shots->size(), 2u);
    // Shots come in the order of the children, and each hangs under its own muzzle.
    EXPECT_EQ((*shots)[0]->Object().Parent()->Name(), "Left");
    auto rearShots = graphics.Shoot(rear);
    ASSERT_TRUE(rearShots.has_value());
    // The two forward muzzles are still there, so a count of one shows that the rear laser passes
    // them over.
    ASSERT_EQ(rearShots->size(), 1u);
    EXPECT_EQ((*rearShots)[0]->Object().Parent(), &back);
}

TEST_F(ShootTest, MissingShotTemplateGivesNothing) {
    test::LogCapture log;
    Graphics& graphics = runtime.CreateObject("Robot").AddComponent<Graphics>();
    Weapon_TwinLaser twin;
    // No template was made for this weapon. The robot has no muzzle either, but the result is no
    // value and not an empty list.
    EXPECT_FALSE(graphics.Shoot(twin).has_value());
    EXPECT_TRUE(log.Contains("no prefab"));
}

}  // namespace
}  // namespace gs
