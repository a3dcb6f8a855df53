/*
 * Steps scenes by hand and checks how props, robots, lamps and effects behave in motion.
 * SceneryFixture builds the shared board under a manual clock and offers helpers that lay a
 * one-row board and place props or robots; a test then runs frames and compares poses, velocities,
 * log lines or recorded sounds. Moves and shots are routines, so the Driver component has to start
 * them before frames can advance them. The sound hooks and the animation speed are global, so the
 * fixture resets them when it goes. The last two tests build runtimes of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "model/Pawn.h"
#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LightComponent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/AnimationSpeed.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/BoardTemplates.h"
#include "view/FallingObject.h"
#include "view/FlickeringLight.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/SceneryProps.h"
#include "view/SpawnDissolveEffect2.h"
#include "view/SvingingLight.h"
#include "view/ViewSounds.h"

namespace gs {
namespace {

using test::SmallLayout;

// Starts routines on behalf of a test.
class Driver : public Component {};

// How many captured lines contain `text`.
int Lines(const test::LogCapture& log, const std::string& text) {
    // A line counts once however often the text occurs in it, since the comparison adds either 0
    // or 1.
    int count = 0;
    for (const Log::Line& line : log.lines) count += line.text.find(text) != std::string::npos;
    return count;
}

// The shared board scene on a manual clock whose frames are one physics step
// long, with the sounds the view asks for written down.
struct SceneryFixture : ::testing::Test {
    // There are 50 such frames to the second, so 100 frames make the two seconds of the lamp test.
    static constexpr float FRAME = Clock::fixedDeltaTime;
    // The clock, its scope and the runtime are declared in this order so that they are destroyed
    // in reverse: the runtime goes first, while the clock is still in place.
    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    // Owned by the runtime, like the board below; the fixture just keeps the pointers.
    Driver* driver = nullptr;
    std::unique_ptr<SmallLayout> layout;
    SceneObject* board = nullptr;
    std::vector<std::string> sounds;

    SceneryFixture() {
        BoardScenes::BuildSharedBoard(runtime);
        driver = &runtime.CreateObject("Driver").AddComponent<Driver>();
        // The generator is static and would carry on from where an earlier test left it. The fixed
        // seed gives each test the same draws.
        FallingObject::random = Utility::RandomFloat(7);
        ViewSounds::Hooks hooks;
        hooks.playOneShot = [this](SceneObject& object, ViewSounds::Effect effect, float volume) {
            // One sound becomes one line of object name, effect number and volume with three
            // decimals, so a volume of 0.3 ends the line as 0.300. snprintf cuts off a line that
            // does not fit, which would lose the volume first.
            char text[96];
            std::snprintf(text, sizeof text, "%s %d %.3f", object.Name().c_str(), static_cast<int>(effect),
                          volume);
            sounds.push_back(text);
        };
        ViewSounds::Install(std::move(hooks));
        runtime.Step();
    }
    ~SceneryFixture() override {
        // The hook writes to this fixture's sounds, which are destroyed before the runtime is. It
        // has to be gone before the members are torn down.
        ViewSounds::Uninstall();
        AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL);
    }

    // A board of one row of tiles (codes from x = 0), with no walls and no frame.
    SceneObject& Board(std::vector<std::string> row) {
        // Read before the row is moved into the layout, after which its size could no longer be
        // relied on.
        const size_t columns = row.size();
        // A row of n tiles has n + 1 wall places across it and two lines of n along it. Three
        // tiles give one row of four and two rows of three, all blank.
        layout = std::make_unique<SmallLayout>(CodeGrid{std::move(row)},
                                               CodeGrid{std::vector<std::string>(columns + 1, "___")},
                                               CodeGrid(2, std::vector<std::string>(columns, "___")));
        board = BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false);
        return *board;
    }

    // The yaw is in degrees. The name must belong to a known template, because the result is
    // dereferenced unchecked.
    SceneObject& Prop(const char* name, const glm::vec3& at, float yaw = 0.0f) {
        SceneObject& prop = *runtime.Instantiate(name);
        prop.SetPositionAndRotation(at, Yaw(yaw));
        return prop;
    }

    // A robot model standing on the robot's board pose.
    PawnGraphics& Robot(const Pawn& pawn) {
        // Without a board the model gets no parent and stands free in the scene.
        SceneObject* pawns = board ? board->FindChild("Pawns") : nullptr;
        SceneObject& model = *runtime.Instantiate(BoardAssets::PAWN_GRAPHICS + std::string("0"), pawns);
        model.SetName(pawn.uid);
        PawnGraphics& graphics = *model.GetComponent<PawnGraphics>();
        graphics.Teleport(pawn);
        return graphics;
    }

    // Adds a half before cutting to a whole number, so the count is rounded. 1.1 seconds make 55
    // frames even if the division comes out a little under 55.
    void Seconds(float seconds) { runtime.Run(static_cast<int>(seconds / FRAME + 0.5f)); }

    static glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
    // The turn about the vertical of a rotation, in degrees (-180..180].
    static float YawOf(const glm::quat& rotation) {
        // Turns the +z axis and measures where it points: 0 for +z and 90 for +x, so Yaw(90) gives
        // 90 back. The value jumps at a half turn, so differences hold only while the yaw stays
        // clear of 180.
        const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(SceneryFixture, ABeltCarriesABoxAlongItAndOffItsEnd) {
    // Three belts running towards +x, then nothing.
    Board({"1rS", "1rS", "1rS"});
    SceneObject& box = Prop(BoardAssets::CARDBOARD_BOX, {0.0f, 0.0f, 0.0f});
    Handle<SceneObject> alive(box);
    Seconds(2.0f);
    // Half a unit a second, straight along the belt.
    EXPECT_NEAR(box.Position().x, 1.0f, 0.06f);
    EXPECT_NEAR(box.Position().z, 0.0f, 0.01f);
    EXPECT_NEAR(box.Position().y, 0.0f, 0.02f);
    // The last belt is centred on x = 2 and ends at 2.5. At half a unit a second the box gets
    // there after about five seconds, which leaves it one more to tip and fall.
    Seconds(4.0f);
    // Past the last belt it tips off the board and falls.
    EXPECT_GT(box.Position().x, 2.5f);
    EXPECT_LT(box.Position().y, -1.0f);
    // Far below the board the prop leaves the scene.
    Seconds(3.0f);
    // The prop is switched off, not destroyed, so the reference can still be read here.
    EXPECT_FALSE(box.ActiveSelf());
}

TEST_F(SceneryFixture, CurvedBeltsTurnPropsRoundTheirCornerBothWays) {
    struct Case {
        const char* code;
        float turn;  // sign of the yaw change
    };
    for (const Case& c : {Case{"1fR", 1.0f}, Case{"1fL", -1.0f}}) {
        SCOPED_TRACE(c.code);
        Board({c.code});
        // Starts a quarter of a unit off the tile's centre, on the side towards -z.
        SceneObject& box = Prop(BoardAssets::CARDBOARD_BOX, {0.0f, 0.0f, -0.25f});
        SceneObject* centre = board->FindChild("Tiles")->Child(0).FindChild("TurnCentre");
        ASSERT_NE(centre, nullptr);
        // Measured before the belt moves the box, as the distance to compare with after the turn.
        const float radius = glm::length(box.Position() - centre->Position());
        Seconds(0.5f);
        const float yaw = YawOf(box.Rotation());
        // Multiplying by the expected sign lets one bound serve both curves: a yaw of -20 on the
        // left curve becomes 20 and passes, while a turn the wrong way comes out negative.
        EXPECT_GT(yaw * c.turn, 5.0f);
        // It keeps its distance from the corner it turns round.
        EXPECT_NEAR(glm::length(box.Position() - centre->Position()), radius, 0.03f);
        // The next case lays its board in the same place, so the old box and board must be gone
        // first.
        runtime.DestroyImmediate(box);
        runtime.DestroyImmediate(*board);
        runtime.Step();
    }
}

TEST_F(SceneryFixture, GearsTurnTheBoxesOnThemTheirWay) {
    for (const auto& [code, sign] : {std::pair{"GR_", 1.0f}, std::pair{"GL_", -1.0f}}) {
        SCOPED_TRACE(code);
        Board({code});
        SceneObject& box = Prop(BoardAssets::CARDBOARD_BOX, {0.1f, 0.05f, 0.0f});
        // Gives the box time to drop onto the gear and be taken along before the measurement
        // starts.
        Seconds(0.5f);
        const float before = YawOf(box.Rotation());
        Seconds(1.0f);
        // Nearly the gear's 45 degrees a second (the box slips a little as it starts).
        EXPECT_NEAR((YawOf(box.Rotation()) - before) * sign, 45.0f, 8.0f);
        runtime.DestroyImmediate(box);
        runtime.DestroyImmediate(*board);
        runtime.Step();
    }
}

TEST_F(SceneryFixture, ABurstThrowsThePropsInItsReachAndLeavesTheOthers) {
    Board({"___", "___", "___", "___", "___", "___"});
    // The burst goes off at x = 0.5, midway between this box at 1 and the barrel at 0, so the two
    // must fly apart. The far box is 4.5 units from it.
    SceneObject& near = Prop(BoardAssets::CARDBOARD_BOX, {1.0f, 0.0f, 0.0f});
    SceneObject& barrel = Prop(BoardAssets::PLASTIC_BARREL, {0.0f, 0.0f, 0.0f});
    SceneObject& far = Prop(BoardAssets::CARDBOARD_BOX, {5.0f, 0.0f, 0.0f});
    // Lets the props come to rest, so that later movement can be put down to the burst.
    Seconds(1.0f);
    const glm::vec3 nearBefore = near.Position(), barrelBefore = barrel.Position(),
                    farBefore = far.Position();
    runtime.Instantiate(*runtime.FindTemplate(BoardTemplates::LASER_EXPLOSION), nullptr, {0.5f, 0.3f, 0.0f},
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Velocities are read after a few frames, while the throw still shows; the distances further
    // down need the longer run.
    runtime.Run(5);
    // Up and away from the burst.
    EXPECT_GT(near.GetComponent<RigidBody>()->Velocity().x, 0.5f);
    EXPECT_GT(near.GetComponent<RigidBody>()->Velocity().y, 0.5f);
    EXPECT_LT(barrel.GetComponent<RigidBody>()->Velocity().x, -0.1f);
    Seconds(2.0f);
    EXPECT_GT(near.Position().x - nearBefore.x, 0.3f);
    EXPECT_LT(barrel.Position().x - barrelBefore.x, -0.05f);
    EXPECT_LT(glm::length(far.Position() - farBefore), 1e-4f);
}

TEST_F(SceneryFixture, ARobotDrivenOffTheEdgeFallsAndItsTriggerFiresOnce) {
    Board({"___", "___"});
    Pawn pawn("Robot", "leaver", Vector(1, 0), Vector::right());
    PawnGraphics& robot = Robot(pawn);
    Seconds(0.2f);
    // While it stands on the board the robot is kinematic, moved by its graphics and not by
    // physics. The trigger at the edge hands it over to physics.
    ASSERT_TRUE(robot.IsKinematic());
    test::LogCapture log;
    // The model position changes first, to a cell beyond the two tiles; Move then gets the pawn
    // with its goal already set.
    pawn.position = Vector(2, 0);
    MovePawn* move = robot.Move(pawn, "none");
    driver->StartRoutine(move->AnimateGraphics());
    // The limit of 100 frames makes a trigger that does not fire fail the assertion below and not
    // hang the test.
    int frames = 0;
    while (robot.IsKinematic() && frames++ < 100) runtime.Step();
    ASSERT_FALSE(robot.IsKinematic());
    // Pushed along +x with 30 to 50 units: a robot of 40 units of mass goes off at about 1 a second.
    runtime.Step();
    const glm::vec3 velocity = robot.Body()->Velocity();
    // Push divided by mass gives the speed: 30 / 40 = 0.75 and 50 / 40 = 1.25. With the margins,
    // 0.65 to 1.45 is accepted.
    EXPECT_GT(velocity.x, 30.0f / 40.0f - 0.1f);
    EXPECT_LT(velocity.x, 50.0f / 40.0f + 0.2f);
    Seconds(2.0f);
    // The move is cut short when physics takes over; it must not go on steering a falling body.
    EXPECT_FALSE(move->AnimationIsRunning());
    EXPECT_TRUE(log.Contains("Stopping move sound early"));
    EXPECT_LT(robot.Object().Position().y, -3.0f);
    EXPECT_GT(robot.Object().Position().x, 2.0f);
    // The robot goes on falling for two seconds after the trigger, and in that time no second push
    // may be logged.
    EXPECT_EQ(Lines(log, "OffBoardTrigger: Adding ("), 1);
    EXPECT_TRUE(log.Contains(" to leaver"));
}

TEST_F(SceneryFixture, ARobotDrivenIntoAPitTumblesInAndOneThatAppearsThereOnlyDrops) {
    Board({"___", "p__", "v__"});
    test::LogCapture log;
    // Driven in: its move ends as the pit takes it.
    Pawn pawn("Robot", "diver", Vector(0, 0), Vector::right());
    PawnGraphics& diver = Robot(pawn);
    Seconds(0.2f);
    pawn.position = Vector(1, 0);
    MovePawn* move = diver.Move(pawn, "none");
    driver->StartRoutine(move->AnimateGraphics());
    Seconds(2.0f);
    EXPECT_FALSE(diver.IsKinematic());
    EXPECT_FALSE(move->AnimationIsRunning());
    EXPECT_TRUE(log.Contains("InPitTrigger: Adding ("));
    // The push high on the robot tumbles it forward over into the hole.
    EXPECT_LT(diver.Object().Up().y, 0.5f);
    EXPECT_GT(diver.Object().Up().x, 0.5f);

    // Put straight over the void, it drops with no push.
    SceneObject& model =
        runtime.Instantiate(*runtime.FindTemplate(BoardAssets::PAWN_GRAPHICS + std::string("0")),
                            board->FindChild("Pawns"), {2.0f, 0.0f, 0.0f}, Vector::forward().AsRotationY());
    // This robot has no Pawn behind it: it is made straight from the template, so no move is
    // running when the pit takes it.
    model.SetName("dropper");
    PawnGraphics& dropper = *model.GetComponent<PawnGraphics>();
    Seconds(1.0f);
    EXPECT_FALSE(dropper.IsKinematic());
    // The diver's line is in the same log, so the zero vector is what marks a drop without a push.
    EXPECT_TRUE(log.Contains("InPitTrigger: Adding (0.00, 0.00, 0.00)"));
    EXPECT_NEAR(dropper.Object().Position().x, 2.0f, 0.05f);
    // Comes to rest below the board's level and does not fall on out of the scene.
    EXPECT_NEAR(dropper.Object().Position().y, -0.6f, 0.05f);
}

TEST_F(SceneryFixture, PropsKnockAsLoudAsTheirKindAndImpactSay) {
    Board({"___", "___", "___"});
    struct Case {
        const char* prop;
        float speed;
        // Whether the prop has been in the scene for a while before it is hit.
        bool settled;
        const char* expected;  // volume, or null for silence
    };
    // The first and third cases differ only in that wait: the same barrel at the same speed is
    // heard once settled and silent when new. The second is settled but too slow to be heard.
    const std::vector<Case> cases = {
        {BoardAssets::METALLIC_BARREL, 2.2f, true, "0.300"},
        {BoardAssets::METALLIC_BARREL, 0.15f, true, nullptr},
        {BoardAssets::METALLIC_BARREL, 2.2f, false, nullptr},
        {BoardAssets::WINDOW, 6.0f, true, "1.000"},
        {BoardAssets::CARDBOARD_BOX, 1.2f, true, "0.075"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " at " + std::to_string(c.speed));
        SceneObject& prop = Prop(c.prop, {2.0f, 0.0f, 0.0f});
        FallingObject& falling = *prop.GetComponent<FallingObject>();
        // Long enough for the prop to count as settled; without the wait it stays silent.
        if (c.settled) Seconds(1.1f);
        // Landing may already have made a sound, and the count below must cover just the one
        // collision.
        sounds.clear();
        // As a collision of that speed would have it.
        Collision collision;
        collision.relativeVelocity = {0.0f, c.speed, 0.0f};
        // Calls the handler directly with a collision that has nothing but its speed set, so the
        // volume depends on an exact number and not on what a physics step happens to give.
        static_cast<PhysicsListener&>(falling).OnCollisionEnter(collision);
        if (c.expected) {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_NE(sounds[0].find(c.expected), std::string::npos) << sounds[0];
        } else
            EXPECT_TRUE(sounds.empty());
        // The next prop appears at the same spot and would otherwise start inside this one.
        runtime.DestroyImmediate(prop);
    }
}

TEST_F(SceneryFixture, ARobotBumpingACardboardBoxMakesItKnockFaintlyAndHop) {
    Board({"___", "___", "___"});
    SceneObject& box = Prop(BoardAssets::CARDBOARD_BOX, {1.0f, 0.0f, 0.0f});
    Pawn pawn("Robot", "bumper", Vector(0, 0), Vector::right());
    PawnGraphics& robot = Robot(pawn);
    // Past the settling time, so the box is ready to be heard when the robot reaches it.
    Seconds(1.2f);
    sounds.clear();
    // The robot glides into the box at half a unit a second.
    for (int step = 0; step < 80; ++step) {
        // 0.01 units per frame at 50 frames a second; the 80 frames take the robot from x = 0 to
        // 0.8.
        robot.Object().Translate({0.01f, 0.0f, 0.0f});
        runtime.Step();
    }
    ASSERT_FALSE(sounds.empty());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // added space keeps a longer name that begins the same way from passing.
    EXPECT_EQ(sounds[0].rfind(box.Name() + " ", 0), 0u) << sounds[0];
    // It was pushed along and hopped.
    EXPECT_GT(box.Position().x, 1.2f);
}

TEST_F(SceneryFixture, LampsFlickerInBatchesAndSwingToAndFro) {
    SceneObject& tube = *runtime.Instantiate(BoardAssets::FLICKERING_LAMP);
    FlickeringLight& flicker = *tube.GetComponent<FlickeringLight>();
    Light& light = flicker.light->light;
    const float steady = light.intensity;
    float lowest = steady;
    int dims = 0, batches = 0;
    bool dim = false, flickering = false;
    // Thirty seconds of frames, enough for several batches.
    for (int frame = 0; frame < 50 * 30; ++frame) {
        runtime.Step();
        // Here dim still holds the last frame's state, so a dim is counted when it begins: one
        // that lasts three frames adds 1, not 3. The update of dim has to stay after this line.
        if (light.intensity < steady - 1e-4f && !dim) ++dims;
        dim = light.intensity < steady - 1e-4f;
        lowest = std::min(lowest, light.intensity);
        // Was flickering a frame ago and is not now, so the batch has just ended and its count can
        // be checked and cleared.
        if (flickering && !flicker.isFlickering) {
            // Every batch ends bright, after 1 to 9 dims.
            EXPECT_FLOAT_EQ(light.intensity, steady);
            EXPECT_GE(dims, 1);
            EXPECT_LE(dims, 9);
            dims = 0;
            ++batches;
        }
        flickering = flicker.isFlickering;
    }
    EXPECT_GE(batches, 4);
    EXPECT_NEAR(lowest, steady * 0.2f, 1e-4f);
    // Switched off in the middle of a batch, the lamp is left bright.
    while (!flicker.isFlickering || !dim) {
        runtime.Step();
        dim = light.intensity < steady - 1e-4f;
    }
    // No frame is run after this, so switching the lamp off must itself put the brightness back.
    tube.SetActive(false);
    EXPECT_FLOAT_EQ(light.intensity, steady);

    SceneObject& hanging = *runtime.Instantiate(BoardAssets::SWINGING_LAMP);
    SvingingLight& swing = *hanging.GetComponent<SvingingLight>();
    // A swing of 10 degrees about x at half a turn a second, starting from t = 0. One full swing
    // takes two seconds, the 100 frames sampled below.
    swing.amp = {10.0f, 0.0f, 0.0f};
    swing.freq = {0.5f, 0.0f, 0.0f};
    swing.t = 0.0f;
    float high = -1e9f, low = 1e9f;
    for (int frame = 0; frame < 100; ++frame) {
        runtime.Step();
        // Tipped about x: the lamp's down axis leans towards z.
        const glm::vec3 down = hanging.Rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
        // At rest the down axis is (0, -1, 0) and the angle is 0. Tipped 10 degrees about x it
        // becomes (0, -cos 10, -sin 10), which gives +10.
        const float angle = glm::degrees(std::atan2(-down.z, -down.y));
        high = std::max(high, angle);
        low = std::min(low, angle);
    }
    EXPECT_NEAR(high, 10.0f, 0.1f);
    EXPECT_NEAR(low, -10.0f, 0.1f);
    // Two seconds on, the swing is back where it was.
    const glm::quat now = hanging.Rotation();
    runtime.Run(100);
    // A quaternion and its negative stand for the same rotation, so the sign of the product is
    // dropped; a size of 1 means equal.
    EXPECT_GT(std::abs(glm::dot(hanging.Rotation(), now)), 1.0f - 1e-6f);
}

TEST_F(SceneryFixture, TheShowcaseAlternatesAppearingAndDissolving) {
    SceneObject& stand = runtime.CreateObject("Showcase");
    // Kept inactive while it is put together, so that the effect does not start before its
    // renderer, particle systems and materials are set.
    stand.SetActive(false);
    MeshRenderer& renderer =
        stand.AddChild("Robot").AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Standard()));
    ParticleSystemComponent& spawn = stand.AddChild("Spawn").AddComponent<ParticleSystemComponent>();
    ParticleSystemComponent& dissolve = stand.AddChild("Dissolve").AddComponent<ParticleSystemComponent>();
    SpawnDissolveEffect2& showcase = stand.AddComponent<SpawnDissolveEffect2>();
    showcase._renderer = &renderer;
    showcase.spawnPs = &spawn;
    showcase.dissolvePs = &dissolve;
    showcase.spawnMaterial = std::make_shared<Material>(Shader::Standard(), "spawn");
    showcase.dissolveMaterial = std::make_shared<Material>(Shader::Standard(), "dissolve");
    stand.SetActive(true);
    runtime.Step();
    EXPECT_TRUE(spawn.system.IsPlaying());
    EXPECT_EQ(spawn.system.duration, 2.0f);
    EXPECT_EQ(showcase.systemRunning, "Spawn");
    // Half way through the effect the threshold is half way.
    Seconds(1.0f);
    EXPECT_NEAR(renderer.PropertyBlock().GetFloat("_cutoff"), 0.5f, 0.02f);
    // After effect and rest (3 s) the dissolve phase begins, then the appearance again.
    Seconds(2.1f);
    // About 3.1 seconds after the start, just past the first phase of two seconds of effect and
    // one of rest. Three more seconds lead past the second phase in the same way.
    EXPECT_EQ(showcase.systemRunning, "Dissolve");
    EXPECT_TRUE(dissolve.system.IsPlaying());
    EXPECT_FALSE(spawn.system.IsPlaying());
    EXPECT_EQ(renderer.SharedMaterial(), showcase.dissolveMaterial);
    Seconds(3.0f);
    EXPECT_EQ(showcase.systemRunning, "Spawn");
    EXPECT_EQ(renderer.SharedMaterial(), showcase.spawnMaterial);
}

TEST_F(SceneryFixture, MagneticBeamsPullOrPushThePropsRoundWhatTheyHit) {
    Board({"___", "___", "___", "___", "___", "___", "___"});
    for (const auto& [weapon, sign] : std::vector<std::pair<std::shared_ptr<Weapon>, float>>{
             {std::make_shared<Weapon_TractorBeam>(), -1.0f},
             {std::make_shared<Weapon_PressorBeam>(), 1.0f}}) {
        SCOPED_TRACE(weapon->GetShotPrefab());
        Pawn shooterPawn("Robot", "shooter", Vector(0, 0), Vector::right());
        // The target faces the shooter four units away, so the beam ends there.
        Pawn targetPawn("Robot", "target", Vector(4, 0), Vector::left());
        PawnGraphics& shooter = Robot(shooterPawn);
        PawnGraphics& target = Robot(targetPawn);
        // Stands one unit short of the target and a little to the side of the beam. The other box
        // is two units behind the target, out of reach.
        SceneObject& near = Prop(BoardAssets::CARDBOARD_BOX, {3.0f, 0.0f, 0.6f});
        SceneObject& outside = Prop(BoardAssets::CARDBOARD_BOX, {6.0f, 0.0f, 0.0f});
        Seconds(0.5f);
        const glm::vec3 nearBefore = near.Position(), outsideBefore = outside.Position();
        // Shoot returns an optional; value() throws if there is no shot, which fails the test.
        std::vector<ShortAnimation*> shots = shooter.Shoot(*weapon).value();
        ASSERT_EQ(shots.size(), 1u);
        driver->StartRoutine(shots[0]->AnimateGraphics());
        Seconds(1.5f);
        // The tractor beam draws the box towards -x, back to the shooter, and the pressor beam
        // drives it towards +x. A shift of -0.3 times -1 is 0.3 and passes.
        EXPECT_GT((near.Position().x - nearBefore.x) * sign, 0.2f);
        EXPECT_LT(glm::length(outside.Position() - outsideBefore), 1e-4f);
        // The board stays for the second weapon, but robots and props are made anew at their
        // starting places.
        for (SceneObject* object : {&shooter.Object(), &target.Object(), &near, &outside})
            runtime.DestroyImmediate(*object);
        runtime.Step();
    }
}

// The poses of a course's props after `frames` physics steps of a fresh scene, bit for bit.
std::vector<float> CourseAfter(int frames) {
    // Clock, scope and runtime are local, so nothing of one run's scene carries over into the
    // next.
    ManualClock clock(Clock::fixedDeltaTime);
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    BoardScenes::BuildCourse("Valley_0");
    runtime.Run(frames);
    std::vector<float> poses;
    SceneObject* props = runtime.FindObject(SceneryProps::BoxesGroup("Valley_0"));
    // If the group is missing the loop is skipped and the list stays empty, which the size check
    // in the test below then catches.
    for (int i = 0; props && i < props->ChildCount(); ++i) {
        const glm::vec3 p = props->Child(i).Position();
        const glm::quat q = props->Child(i).Rotation();
        // Each prop adds seven floats, three for position and four for rotation.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(SceneryDeterminism, ACourseSteppedTwiceFromItsStartGivesTheSamePoses) {
    const std::vector<float> first = CourseAfter(200);
    const std::vector<float> second = CourseAfter(200);
    // At least ten props of seven floats each; two empty lists would otherwise count as equal.
    ASSERT_GE(first.size(), 7u * 10);
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 would differ here. The
    // sizes are checked first because both buffers are read to the first one's length.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The belts and gears did carry some of them.
    EXPECT_NE(first, CourseAfter(0));
}

TEST(SceneryLifetime, ACourseSceneUnloadedAmidCollisionsTakesItsWorldAlong) {
    ManualClock clock(Clock::fixedDeltaTime);
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    runtime.RegisterScene(BoardScenes::SHARED_BOARD, [&](Scene&) { BoardScenes::BuildSharedBoard(runtime); });
    BoardScenes::Register(runtime);
    runtime.RegisterScene("Menu", [](Scene&) {});
    runtime.LoadScene(BoardScenes::SHARED_BOARD);
    // Loaded on top of the shared board, which stays; the later plain load of Menu replaces both.
    runtime.LoadScene("Valley_0", LoadMode::ADDITIVE);
    // Props landing on each other and on the board while the scene goes.
    SceneObject* props = runtime.FindObject(SceneryProps::BoxesGroup("Valley_0"));
    ASSERT_NE(props, nullptr);
    // Handles, not pointers, so that the test can ask after the unload whether the objects are
    // gone.
    Handle<SceneObject> prop(&props->Child(0));
    // Lifts the props one unit, so that they are falling and colliding in the frames that follow.
    for (int i = 0; i < props->ChildCount(); ++i) props->Child(i).Translate({0.0f, 1.0f, 0.0f});
    Handle<PhysicsWorld> world(PhysicsWorld::Find(*runtime.FindScene("Valley_0")));
    ASSERT_TRUE(world);
    runtime.Run(20);
    runtime.LoadScene("Menu");
    EXPECT_FALSE(world);
    EXPECT_FALSE(prop);
    // Frames after the unload would bring out anything that still reached for the old world or its
    // props.
    runtime.Run(20);
}

}  // namespace
}  // namespace gs
