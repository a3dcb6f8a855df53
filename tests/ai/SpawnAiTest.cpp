#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "ai/SpawnAi.h"
#include "tests/ai/CourseFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// Three lanes walled apart, open to each other only along the top row, where
// the checkpoint lies: every tile has exactly one cheapest way.
BoardPicture Lanes(bool closeLeftLane = false) {
    return BoardPicture({
        "+----+----+----+",
        " .    c1   .    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " .   |.   |.    ",
        closeLeftLane ? "+----+    +    +" : "+    +    +    +",
        " .   |. A^|.    ",
        "+    +    +    +",
    });
}

// The cost the planner gives the robot standing at `position` facing `heading`,
// measured on a copy after a respawn choice has run its search.
float PoseCost(SpawnAi& ai, const Board& board, Vector position, Vector heading) {
    Board copy = board.Copy();
    Pawn* robot = copy.GetPawn(ai.uid);
    EXPECT_TRUE(copy.RespawnPawn(*robot, position, heading));
    return ai.CalculateCost(copy, *robot);
}

struct Respawn {
    const char* name;
    bool closeLeftLane;
    std::vector<Vector> candidates;
    Vector position;
    Vector orientation;
    float cost;
};

class RespawnChoice : public testing::TestWithParam<Respawn> {};

TEST_P(RespawnChoice, TakesTheCheapestPose) {
    const Respawn& respawn = GetParam();
    BoardPicture picture = Lanes(respawn.closeLeftLane);
    picture.board.KillPawn(picture.Robot('A'));
    SpawnAi ai("Anna", "A");
    SpawnPlanner::SpawnPose pose = ai.SelectSpawnPoint(picture.board, respawn.candidates);
    EXPECT_EQ(pose.position, respawn.position);
    EXPECT_EQ(pose.orientation, respawn.orientation);
    EXPECT_FLOAT_EQ(pose.cost, respawn.cost);
    // The choice is made on copies: the robot is still destroyed here.
    EXPECT_FALSE(picture.Robot('A').IsAlive());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RespawnChoice,
    testing::Values(
        // Up the lane and one step across: 5 tiles; equal in every heading, so the first
        // position facing forward.
        Respawn{"EqualPositionsFirstForward", false, {{0, 0}, {2, 0}}, {0, 0}, Vector::forward(), 15},
        Respawn{"EqualPositionsOtherOrder", false, {{2, 0}, {0, 0}}, {2, 0}, Vector::forward(), 15},
        // Nearer the checkpoint wins; the heading follows the first step of the way.
        Respawn{"NearerWins", false, {{0, 0}, {2, 3}}, {2, 3}, Vector::forward(), 6},
        Respawn{"TopRowFacesAcross", false, {{0, 0}, {0, 4}}, {0, 4}, Vector::right(), 3},
        // A tile walled in on every side has no way at all: it must not pass for free.
        Respawn{"ClosedTileLoses", true, {{0, 0}, {2, 0}}, {2, 0}, Vector::forward(), 15}),
    [](const testing::TestParamInfo<Respawn>& info) { return std::string(info.param.name); });

TEST(SpawnAi, HeadingAgainstTheWayCostsTwoAndAcrossOne) {
    BoardPicture picture = Lanes();
    picture.board.KillPawn(picture.Robot('A'));
    SpawnAi ai("Anna", "A");
    ai.SelectSpawnPoint(picture.board, {{0, 0}});
    const Board& board = picture.board;
    EXPECT_FLOAT_EQ(PoseCost(ai, board, {0, 1}, Vector::forward()), 12);
    EXPECT_FLOAT_EQ(PoseCost(ai, board, {0, 1}, Vector::right()), 13);
    EXPECT_FLOAT_EQ(PoseCost(ai, board, {0, 1}, Vector::back()), 14);
    EXPECT_FLOAT_EQ(PoseCost(ai, board, {0, 1}, Vector::left()), 13);
    // On the checkpoint itself the way has one tile: no heading term.
    EXPECT_FLOAT_EQ(PoseCost(ai, board, {1, 4}, Vector::back()), 0);
}

TEST(SpawnAi, BeltThatCarriesToDeathCostsTheWayFromHome) {
    // The belt at (1, 1) runs left into the pit. Right of it, two steps from the
    // checkpoint, a plain tile; the robot's home is four steps away. No wall
    // closes the far edge.
    BoardPicture picture({
        "+    +    +    +    +",
        " .    c1   .    .    ",
        "+    +    +    +    +",
        " o    b<   .    .    ",
        "+    +    +    +    +",
        " .    .    .    . A^ ",
        "+    +    +    +    +",
    });
    picture.board.KillPawn(picture.Robot('A'));
    SpawnAi ai("Anna", "A");
    SpawnPlanner::SpawnPose pose = ai.SelectSpawnPoint(picture.board, {{1, 1}, {3, 2}});
    EXPECT_EQ(pose.position, Vector(3, 2));
    EXPECT_EQ(pose.orientation, Vector::left());
    EXPECT_FLOAT_EQ(pose.cost, 6);
    // Facing the checkpoint on the belt: 4 to step off it across, plus the way from
    // home (12) times the belt risk (two steps forward fall off the far edge: 0.3).
    EXPECT_FLOAT_EQ(PoseCost(ai, picture.board, {1, 1}, Vector::forward()), 4 + 12 * 0.3f);
    // Facing right, only the step back falls (0.2), but the heading is across the way.
    EXPECT_FLOAT_EQ(PoseCost(ai, picture.board, {1, 1}, Vector::right()), 4 + 12 * 0.2f + 1);
}

TEST(SpawnAi, NoCandidatesGivesTheHomePoseAndAnError) {
    BoardPicture picture = Lanes();
    picture.board.KillPawn(picture.Robot('A'));
    SpawnAi ai("Anna", "A");
    test::LogCapture log;
    SpawnPlanner::SpawnPose pose = ai.SelectSpawnPoint(picture.board, {});
    EXPECT_EQ(pose.position, Vector(1, 0));
    EXPECT_EQ(pose.orientation, Vector::forward());
    EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
}

TEST(SpawnAi, RespawnOnACourseFacesItsWay) {
    auto board = test::CourseBoard("Chess", 4);
    ASSERT_TRUE(board);
    for (const Pawn* pawn : std::vector<Pawn*>(board->playingPawns())) {
        Board local = board->Copy();
        Pawn* robot = local.GetPawn(pawn->uid);
        local.KillPawn(*robot);
        std::vector<Vector> candidates = local.GetClosestNeighbours(robot->homePosition);
        ASSERT_FALSE(candidates.empty());
        SpawnAi ai(pawn->name, pawn->uid);
        SpawnPlanner::SpawnPose pose = ai.SelectSpawnPoint(local, candidates);
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), pose.position), candidates.end());
        // No pose offered is cheaper than the chosen one.
        for (Vector position : candidates)
            for (Vector heading : {Vector::forward(), Vector::right(), Vector::back(), Vector::left()})
                EXPECT_LE(pose.cost, PoseCost(ai, local, position, heading)) << pawn->uid;
    }
}

}  // namespace
}  // namespace gs
