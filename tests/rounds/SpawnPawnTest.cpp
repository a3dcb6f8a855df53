/*
 * Checks that placing a robot by name moves the one already on the board and creates one when the
 * name is unknown. The scene gives the play manager a main board with one robot and its model, and
 * a screen that notes which robots are introduced or shown. Each placing runs as a coroutine to
 * its end, after which the tests compare the robot, the board's tile lookup, the model and the
 * screen's notes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Pawn.h"
#include "model/Weapons.h"
#include "platform/scene/SceneObject.h"
#include "rounds/PlayManager.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// A screen that notes the robots added to the player information and shown.
class InfoScreen : public HeadlessScreens {
public:
    void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) override {
        added.emplace_back(pawn.uid, selfieIndex);
    }
    void ActivatePawnInfo(const Pawn& pawn) override { shown.push_back(pawn.uid); }
    std::vector<std::pair<std::string, int>> added;
    std::vector<std::string> shown;
};

// Robot A on the start tile of a 3 x 2 board, with its model, on the play manager's main board.
struct SpawnScene {
    test::LogCapture log;
    // Declared before the fixture and so destroyed after it: the manager in the fixture never
    // outlives the screen it was given.
    InfoScreen screen;
    RoundFixture fixture;
    Board* board = nullptr;

    SpawnScene() {
        // The last robot row is y = 0, so A starts at (0, 0) and the tile above the middle of that
        // row is (1, 1).
        BoardPicture picture({"+----+----+----+", " .    .    .    ", "+    +    +    +", " s1A^ .    .    ",
                              "+----+----+----+"});
        fixture.playManager->SetScreens(screen.Screens());
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        // Taken after the move, because the picture and its emptied board end with this
        // constructor.
        board = fixture.playManager->mainBoard.get();
        fixture.AddModels(*board);
        fixture.runtime.Step();
    }
    // Runs SpawnPawn to its end; the frames it took.
    int Spawn(const std::string& name, Vector position, Vector orientation) {
        // The name serves as the uid too, which is why the tests find the robot again with
        // GetPlayingPawn(name).
        return fixture.RunUntilDone(fixture.playManager->StartRoutine(
            fixture.playManager->SpawnPawn(name, name, position, orientation)));
    }
};

TEST(SpawnPawn, RobotOnTheBoardIsMovedAndShownAndNothingIsCreated) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden robot" : "shown robot");
        SpawnScene scene;
        Pawn& robot = *scene.board->GetPlayingPawn("A");
        SceneObject& model = robot.graphics->Object();
        // Hiding the model leaves the robot in play on the board; it decides whether the screen is
        // told to show it.
        if (hidden) model.SetActive(false);
        EXPECT_EQ(scene.Spawn("A", Vector(2, 1), Vector::left()), 1);

        EXPECT_EQ(scene.board->allPawns().size(), 1u);
        EXPECT_EQ(robot.position, Vector(2, 1));
        EXPECT_EQ(robot.orientation, Vector::left());
        // The tile lookup has to follow the move: the new tile finds the robot and the old one is
        // free again.
        EXPECT_EQ(scene.board->GetPawn(Vector(2, 1)), &robot);
        EXPECT_EQ(scene.board->GetPawn(Vector(0, 0)), nullptr);
        // The model stands on the new pose at once, shown again when it was hidden.
        EXPECT_TRUE(model.ActiveSelf());
        EXPECT_EQ(Vector(model.Position()), robot.position);
        EXPECT_EQ(scene.screen.shown, hidden ? std::vector<std::string>{"A"} : std::vector<std::string>{});
        EXPECT_TRUE(scene.screen.added.empty());
    }
}

TEST(SpawnPawn, UnknownNameCreatesAnUnequippedRobotOfNoPlayerThatLaterPlacingsMove) {
    SpawnScene scene;
    EXPECT_EQ(scene.Spawn("Helper", Vector(1, 1), Vector::back()), 1);
    Pawn* created = scene.board->GetPlayingPawn("Helper");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, "Helper");
    EXPECT_EQ(created->position, Vector(1, 1));
    EXPECT_EQ(created->orientation, Vector::back());
    EXPECT_EQ(created->holster.Count(), 0);
    EXPECT_EQ(scene.board->GetPawn(Vector(1, 1)), created);
    // The new robot stands on the board without a player being made for it.
    EXPECT_EQ(scene.fixture.playManager->players.size(), 0u);
    EXPECT_EQ(scene.screen.added, (std::vector<std::pair<std::string, int>>{{"Helper", 2}}));

    // Placing it again moves the same robot.
    EXPECT_EQ(scene.Spawn("Helper", Vector(2, 0), Vector::right()), 1);
    // A and Helper: the second placing found the robot by its name and added none.
    EXPECT_EQ(scene.board->allPawns().size(), 2u);
    EXPECT_EQ(created->position, Vector(2, 0));
    // Still the one entry from its creation, as moving does not introduce the robot to the screen
    // again.
    EXPECT_EQ(scene.screen.added.size(), 1u);
}

}  // namespace
}  // namespace gs
