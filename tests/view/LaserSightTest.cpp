#include <gtest/gtest.h>

#include <memory>

#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/RenderFixture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardSceneConstruction.h"
#include "view/LaserSight.h"
#include "view/LaserTurret.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/SceneBoardBinding.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

// Starts routines on behalf of a test.
class Driver : public Component {};

// A strip of three by six tiles with a laser on the near edge of the middle
// column aiming forward and a plain wall across the far edge of that column.
class LaserSightTest : public test::RenderFixture {
protected:
    LaserSightTest()
        : layout({{"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"s1_", "___", "s2_"}},
                 {{"___", "___", "___", "___"},
                  {"___", "___", "___", "___"},
                  {"___", "___", "___", "___"},
                  {"___", "___", "___", "___"},
                  {"___", "___", "___", "___"},
                  {"___", "___", "___", "___"}},
                 {{"___", "w__", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "___", "___"},
                  {"___", "w1f", "___"}}) {}

    void SetUp() override {
        RenderFixture::SetUp();
        savedLife = GameSettings::Get().startLife;
        GameSettings::Get().startLife = 9;
        ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(layout, false, false), nullptr);
        board = construction.ConfigureBoard(layout);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->wallShooters().size(), 1u);
        WallGraphics* wall = board->wallShooters().front()->graphics.Get();
        ASSERT_NE(wall, nullptr);
        ASSERT_EQ(wall->Turrets().size(), 1u);
        sight = wall->Turrets().front()->laserSight.Get();
        ASSERT_NE(sight, nullptr);
        driver = &scene.runtime.CreateObject("Driver").AddComponent<Driver>();
        scene.runtime.Step();
    }
    void TearDown() override { GameSettings::Get().startLife = savedLife; }

    // How far along the middle column the beam reaches.
    float Reach() const { return sight->End().z; }

    test::BoardViewScene scene;
    test::SmallLayout layout;
    SceneBoardBinding binding{&scene.runtime};
    BoardConstruction construction{&binding};
    std::unique_ptr<Board> board;
    LaserSight* sight = nullptr;
    Driver* driver = nullptr;
    int savedLife = 0;
};

TEST_F(LaserSightTest, TheBeamEndsAtTheFirstRobotOrWallOnItsLineAndFollowsARobotMovingIntoIt) {
    // The far wall stands on the edge behind the last row.
    EXPECT_NEAR(Reach(), 5.5f, 0.1f);
    EXPECT_NEAR(sight->End().x, 1.0f, 1e-3f);

    // A robot beside the line changes nothing; one on it stops the beam at its near side.
    Pawn& robot = *construction.SpawnPawn(*board, "Robot", "robot", 0, 0xFF0000FFu, Vector(0, 3));
    Pawn& blocker = *construction.SpawnPawn(*board, "Blocker", "blocker", 1, 0xFF00FF00u, Vector(1, 4));
    scene.runtime.Step();
    const float atBlocker = Reach();
    EXPECT_GT(atBlocker, 3.4f);
    EXPECT_LT(atBlocker, 4.0f);

    // Nothing moves: the beam is not cast again.
    const int casts = sight->CastCount();
    scene.runtime.Run(5);
    EXPECT_EQ(sight->CastCount(), casts);
    // Something else put on the board asks every beam to look again, once.
    LaserSight::InvalidateAll();
    scene.runtime.Run(3);
    EXPECT_EQ(sight->CastCount(), casts + 1);

    // The robot walks in front of the blocker: the beam follows it there, frame by frame.
    board->PawnMove_Custom(robot, Vector(1, 3), Vector::right());
    MovePawn* move = robot.graphics->Move(robot, "walk");
    ASSERT_NE(move, nullptr);
    driver->StartRoutine(move->AnimateGraphics());
    float reach = Reach();
    for (int frame = 0; frame < 40 && move->AnimationIsRunning(); ++frame) {
        scene.runtime.Step();
        EXPECT_LE(Reach(), reach + 1e-3f) << "frame " << frame;
        reach = Reach();
    }
    EXPECT_FALSE(move->AnimationIsRunning());
    EXPECT_GT(Reach(), 2.4f);
    EXPECT_LT(Reach(), 3.0f);

    // The blocker is taken off the board and the robot leaves: the beam reaches the wall again.
    blocker.graphics->DeActivate();
    robot.graphics->Teleport(robot);
    robot.graphics->Object().SetLocalPosition({2.0f, 0.0f, 3.0f});
    scene.runtime.Step();
    EXPECT_NEAR(Reach(), 5.5f, 0.1f);

    // Hidden beams draw nothing and cast nothing.
    sight->Enable(false);
    const int hidden = sight->CastCount();
    robot.graphics->Object().SetLocalPosition({1.0f, 0.0f, 2.0f});
    scene.runtime.Run(2);
    EXPECT_EQ(sight->CastCount(), hidden);
    ASSERT_TRUE(sight->line1);
    EXPECT_FALSE(sight->line1->Object().ActiveSelf());
}

TEST_F(LaserSightTest, TheBeamShowsUpToWhereItEnds) {
    Context()->SetSize(400, 400);
    SceneRenderer renderer(scene.runtime);
    renderer.presentAfterFrame = false;
    renderer.Attach();
    SceneObject& eye = scene.runtime.CreateObject("Camera");
    CameraComponent& camera = eye.AddComponent<CameraComponent>();
    camera.camera.orthographic = true;
    camera.camera.orthographicSize = 3.2f;
    camera.camera.backgroundColor = {0, 0, 0, 1};
    eye.SetPosition({1.0f, 10.0f, 2.5f});
    eye.SetEulerAngles({90.0f, 0.0f, 0.0f});
    construction.SpawnPawn(*board, "Robot", "robot", 0, 0xFF00FF00u, Vector(1, 3));
    scene.runtime.Run(2);
    const Image image = ScreenCapture::ReadScreen();
    // How much redder the middle column's line is than the floor a third of a tile aside.
    auto redness = [&](float x, float z) {
        const glm::vec3 at = camera.WorldToScreenPoint({x, 0.4f, z});
        int red = -255;
        for (int dx = -3; dx <= 3; ++dx) {
            const glm::u8vec4 p = image.Pixel(int(at.x) + dx, int(at.y));
            red = std::max(red, int(p.r) - int(std::max(p.g, p.b)));
        }
        return red;
    };
    auto beam = [&](float z) { return redness(1.0f, z) - redness(1.33f, z); };
    EXPECT_GT(beam(1.0f), 25) << "between the laser and the robot";
    EXPECT_GT(beam(2.0f), 25);
    EXPECT_LT(beam(4.5f), 10) << "beyond the robot";
}

}  // namespace
}  // namespace gs
