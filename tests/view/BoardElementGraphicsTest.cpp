/*
 * Plays the short animations of board parts in a scene that is stepped by hand, and checks the
 * looks that other parts take on. An animation is a routine: the fixture starts it on a bare
 * component and steps the scene until it reports its end, so a number of frames stands for a
 * duration at 0.1 s each. The remaining tests call a part directly and read back its spinner,
 * material or mesh. The animation speed is shared by all parts, which is why the fixture puts it
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "assets/BoardAssets.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/AnimationSpeed.h"
#include "view/AntennaGraphics.h"
#include "view/ChangeTexture.h"
#include "view/ChangeUVCoord.h"
#include "view/FlagPoleGraphics.h"
#include "view/Pusher.h"
#include "view/TileGraphics.h"
#include "widgets/UiObjectSpinner.h"

namespace gs {
namespace {

// Adds nothing to Component; it is there to have an object on which routines can be started.
class Driver : public Component {};

class BoardElementGraphicsTest : public ::testing::Test {
protected:
    // The scene is declared before the driver and is therefore ready when the driver's object is
    // created in it. Swapping the two members would break this.
    BoardElementGraphicsTest() : driver(&scene.runtime.CreateObject("Driver").AddComponent<Driver>()) {}
    // Runs even when an ASSERT ends a test early, so a speed set to OFF or FAST cannot leak into
    // the next test.
    ~BoardElementGraphicsTest() override { AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL); }

    // Runs an animation to its end; the frames it took.
    int RunToEnd(ShortAnimation& animation, const std::function<void()>& everyFrame = {}) {
        driver->StartRoutine(animation.AnimateGraphics());
        int frames = 0;
        // The limit of 1000 frames, 100 s on this clock, keeps an animation that does not end from
        // hanging the run; the upper bounds in the tests then fail.
        while (animation.AnimationIsRunning() && frames < 1000) {
            // Called before the step, so it sees the state right after the start but not the one
            // after the last step.
            if (everyFrame) everyFrame();
            scene.runtime.Step();
            ++frames;
        }
        return frames;
    }

    test::BoardViewScene scene;
    Driver* driver;
};

TEST_F(BoardElementGraphicsTest, PusherStrokesOutAndBackToRestAtEachSpeed) {
    struct Case {
        Settings::AnimationSpeed speed;
        bool full;
        float peak;
        int minFrames;
        int maxFrames;
    };
    // The clock steps 0.1 s a frame: 0.7 s out and 0.7 s back at NORMAL.
    const Case cases[] = {
        {Settings::AnimationSpeed::NORMAL, true, 1.0f, 14, 16},
        {Settings::AnimationSpeed::FAST, true, 1.0f, 7, 9},
        {Settings::AnimationSpeed::OFF, true, 1.0f, 2, 2},
        {Settings::AnimationSpeed::NORMAL, false, 0.2f, 10, 12},
    };
    // At 0.1 s a frame the full stroke at NORMAL takes 7 + 7 = 14 frames, with up to two more
    // allowed. FAST needs about half of that, and OFF exactly two frames, in which the full reach
    // must still be seen. The small push goes a fifth as far but still takes 10 to 12 frames, so
    // its time does not shrink with its reach.
    for (const Case& c : cases) {
        // Puts speed and kind of push into one number, so the two NORMAL cases can be told apart
        // in a failure.
        SCOPED_TRACE(int(c.speed) * 10 + c.full);
        AnimationSpeed::Set(c.speed);
        SceneObject* object = scene.runtime.Instantiate(BoardAssets::WALL_MOUNTED_PUSHER);
        ASSERT_NE(object, nullptr);
        Pusher* pusher = object->GetComponent<Pusher>();
        ASSERT_NE(pusher, nullptr);
        scene.runtime.Step();  // starts: at rest
        EXPECT_NEAR(pusher->CurrentPosition(), Pusher::REST_POSITION, 1e-4f);

        // Both calls return the pusher itself as the animation and have set the volume for their
        // kind of push by the time they return.
        ShortAnimation* push = c.full ? pusher->FullPush() : pusher->SmallPush();
        EXPECT_EQ(push, pusher);
        EXPECT_FLOAT_EQ(pusher->volumeScale, c.full ? 0.7f : 0.05f);
        float peak = 0.0f;
        // The peak has to be collected on the way, because the pusher is back at rest when the
        // animation ends.
        int frames = RunToEnd(*push, [&] { peak = std::max(peak, pusher->CurrentPosition()); });
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_NEAR(peak, c.peak, 1e-4f);
        EXPECT_NEAR(pusher->CurrentPosition(), Pusher::REST_POSITION, 1e-4f);
        scene.runtime.DestroyImmediate(*object);
    }
}

TEST_F(BoardElementGraphicsTest, AntennaTurnsItsDishToEachLiveRobotInTurn) {
    SceneObject* tower = scene.runtime.Instantiate(BoardAssets::ANTENNA_TOWER);
    ASSERT_NE(tower, nullptr);
    tower->SetPosition({5.0f, 0.0f, 5.0f});
    AntennaGraphics* antenna = tower->GetComponent<AntennaGraphics>();
    ASSERT_NE(antenna, nullptr);
    // The dish starts facing forward (+Z).
    const float forward = Vector::forward().Angle() + BoardAssets::FACING_YAW;
    // The difference is brought into the range of half a turn either way, so whole turns do not
    // count.
    EXPECT_NEAR(Utility::AngleInterval180(antenna->DishAngle() - forward), 0.0f, 1e-3f);

    Pawn behind("Behind", "behind", Vector(5, 2), Vector::forward());
    Pawn alsoBehind("AlsoBehind", "also", Vector(5, 1), Vector::forward());
    Pawn sleeping("Sleeping", "sleeping", Vector(9, 5), Vector::forward());
    sleeping.isPoweredDown = true;
    // All three are alive, which leaves being powered down as the only reason to pass over the
    // sleeping robot.
    for (Pawn* pawn : {&behind, &alsoBehind, &sleeping}) pawn->life = 5;

    // Straight behind: half a turn at 180 degrees a second, then 0.5 s on the
    // robot; the second robot lies the same way and takes no turn.
    antenna->Setup(180.0f, 0.5f, 5.0f, {&behind, &alsoBehind, &sleeping});
    SceneObject* dish = tower->FindChild(BoardAssets::DISH);
    ASSERT_NE(dish, nullptr);
    // The ray hangs on the dish as an extra child while it is shown. This count from before the
    // run tells the frames with a ray, and at the end that the ray is gone.
    const int dishParts = dish->ChildCount();
    // Between runs the dish turns slowly on its own; it stops while it points.
    ASSERT_TRUE(antenna->dishBaseSpinner);
    EXPECT_TRUE(antenna->dishBaseSpinner->Enabled());
    int rayFrames = 0, spinningFrames = 0;
    int frames = RunToEnd(*antenna, [&] {
        rayFrames += dish->ChildCount() > dishParts;
        spinningFrames += antenna->dishBaseSpinner->Enabled();
    });
    // The first sample is taken before any step, so the spinner must already be off when the
    // routine has started.
    EXPECT_EQ(spinningFrames, 0);
    EXPECT_TRUE(antenna->dishBaseSpinner->Enabled());
    EXPECT_GE(rayFrames, 9);  // 0.5 s on each of the two robots
    EXPECT_EQ(dish->ChildCount(), dishParts);
    // Half a turn at 180 degrees a second is 1 s or 10 frames, and twice 0.5 s on a robot is 10
    // more. The range around 20 leaves no room for a second turn or for a stop at the sleeping
    // robot.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 22);
    EXPECT_NEAR(Utility::AngleInterval180(antenna->DishAngle() - forward - 180.0f), 0.0f, 1e-3f);

    // Nobody alive and powered up: the dish stays put.
    antenna->Setup(180.0f, 0.5f, 5.0f, {&sleeping});
    // With no robot left to point at, the run ends within one frame and the dish keeps the
    // direction of the last run.
    EXPECT_LE(RunToEnd(*antenna), 1);
    EXPECT_NEAR(Utility::AngleInterval180(antenna->DishAngle() - forward - 180.0f), 0.0f, 1e-3f);
}

TEST_F(BoardElementGraphicsTest, AntennaTakesTheRobotsInTheBoardsPriorityOrder) {
    test::BoardPicture picture({
        "+    +    +    +    +",
        " . A^ a    .    . B^ ",
        "+    +    +    +    +",
        " .    . C^ .    .    ",
        "+    +    +    +    +",
    });
    SceneObject* tower = scene.runtime.Instantiate(BoardAssets::ANTENNA_TOWER);
    AntennaGraphics* antenna = tower->GetComponent<AntennaGraphics>();
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    Pawn& c = picture.Robot('C');
    // The robots are handed over as B, A, C with B first, although it comes last by priority;
    // keeping the given order would fail below.
    antenna->Setup(540.0f, 0.4f, 5.0f, {&b, &a, &c}, picture.board);
    // The board's own sorting gives the expected order, so the antenna is held to the same rule as
    // the game, ties between robots at equal distance included.
    const std::vector<Pawn*> expected = picture.board.SortPawnsByPriority({&b, &a, &c});
    EXPECT_EQ(antenna->Pawns(), std::vector<const Pawn*>(expected.begin(), expected.end()));
    // B is two tiles from the antenna, the others one.
    EXPECT_EQ(antenna->Pawns().back(), &b);
    EXPECT_FLOAT_EQ(antenna->rotationSpeed, 540.0f);
}

TEST_F(BoardElementGraphicsTest, AMirroredTilesSpinnersTurnTheOtherWay) {
    for (const float mirror : {1.0f, -1.0f}) {
        SceneObject& object = scene.runtime.CreateObject("tile");
        object.SetLocalScale({mirror, 1.0f, 1.0f});
        UiObjectSpinner& spinner = object.AddChild("Roller").AddComponent<UiObjectSpinner>();
        spinner.steps = 4;
        // Comes after the scale and the spinner are in place, since it looks at both: a negative x
        // scale turns 4 steps into -4.
        object.AddComponent<TileGraphics>().InitObjects();
        EXPECT_EQ(spinner.steps, mirror > 0 ? 4 : -4);
    }
}

TEST_F(BoardElementGraphicsTest, FlagPoleShowsTheLookOfItsCheckpointAndRefusesOneItHasNot) {
    SceneObject* pole = scene.runtime.Instantiate(BoardAssets::CHECKPOINT_FLAG_POLE);
    ASSERT_NE(pole, nullptr);
    FlagPoleGraphics& flag = *pole->GetComponent<FlagPoleGraphics>();
    ChangeTexture& looks = *pole->GetComponent<ChangeTexture>();
    // Each call makes new materials, so the flag's material cannot be found in this list by
    // pointer. The checks below go by name and texture instead.
    const std::vector<std::shared_ptr<Material>> materials = looks.GetMaterials();
    ASSERT_EQ(materials.size(), BoardAssets::FlagTextures().size());
    EXPECT_NE(looks.GetMaterials()[2], materials[2]) << "a new set on every call";
    flag.SetFlagTextureByIndex(2);
    EXPECT_EQ(flag.FlagIndex(), 2);
    const std::shared_ptr<Material> shown = looks.renderer->SharedMaterial();
    // The names differ in their last character, the index, so swapping the 0 of the first name for
    // a 2 gives the expected one.
    EXPECT_EQ(shown->name, materials[0]->name.substr(0, materials[0]->name.size() - 1) + "2");
    EXPECT_EQ(shown->GetTexture("_MainTex"), BoardAssets::FlagTextures()[2]);

    test::LogCapture log;
    // The size is one past the last index, the smallest one that has no flag. The call must log
    // and leave both the index and the very same material in place.
    flag.SetFlagTextureByIndex(int(materials.size()));
    EXPECT_TRUE(log.Contains("no flag"));
    EXPECT_EQ(flag.FlagIndex(), 2);
    EXPECT_EQ(looks.renderer->SharedMaterial(), shown);
}

TEST_F(BoardElementGraphicsTest, TileSheetCellGivesTheModelItsOwnTextureCoordinates) {
    auto shared = std::make_shared<Mesh>("Quad");
    // Four corners and a fifth vertex in the middle, which shows what happens to a vertex beyond
    // the corners.
    shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.5f}});
    shared->SetUVs({{1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 0.5f}});
    SceneObject& object = scene.runtime.CreateObject("Tile");
    MeshFilter& filter = object.AddComponent<MeshFilter>(shared);
    ChangeUVCoord& sheet = object.AddComponent<ChangeUVCoord>();
    sheet.SetUVCoordinates({0.25f, 0.5f}, {0.25f, 0.25f});
    ASSERT_NE(filter.SharedMesh(), shared);
    // The cell starts at (0.25, 0.5) and is 0.25 wide and high. The corner (1, 1) thus lands on
    // (0.5, 0.75) and (0, 0) on (0.25, 0.5). The fifth vertex is not placed in the cell and ends
    // at (0, 0).
    const std::vector<glm::vec2> expected = {
        {0.5f, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.75f}, {0, 0}};
    EXPECT_EQ(filter.SharedMesh()->UVs(), expected);
    // The shared mesh keeps its coordinates, so other models that use it do not change with this
    // tile.
    EXPECT_EQ(shared->UVs()[0], glm::vec2(1, 1));
}

}  // namespace
}  // namespace gs
