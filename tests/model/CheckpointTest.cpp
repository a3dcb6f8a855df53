/*
 * Puts robots on checkpoint and workshop tiles of a two-row board and checks race progress,
 * workshop visits and repairs. Moving a robot with Place settles nothing by itself; a test then
 * calls the matching resolution, which returns the robots that gained something new. Progress is
 * kept between calls, so the steps inside a test build on each other and can't be reordered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/Board.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// Checkpoints 1 to 3 in race order, two workshops, a start tile.
const std::vector<std::string_view> course = {
    "+    +    +    +    +", " c1   c2   c3   .",     "+    +    +    +    +",
    " w1   w2   s1   .",     "+    +    +    +    +",
};

// Puts a robot on a tile by hand, the way it would end a register there.
void Place(Board& board, Pawn& pawn, Vector position) {
    board.PawnMove_Custom(pawn, position, std::nullopt);
}

TEST(Checkpoints, ReachedInOrderWithArrivalOrders) {
    test::LogCapture log;
    BoardPicture picture({
        "+    +    +    +    +",
        " c1   c2A^ c3   .",
        "+    +    +    +    +",
        " w1   w2   s1B^ .",
        "+    +    +    +    +",
    });
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    // The picture's upper row is y = 1 and its lower row y = 0, so checkpoint 1 is at (0, 1) and
    // the second workshop at (1, 0).
    const Vector c1(0, 1), c2(1, 1), c3(2, 1);

    // Checkpoint 2 before checkpoint 1 counts for nothing.
    EXPECT_TRUE(board.CheckPointResolution().empty());
    EXPECT_EQ(a.NextCptIndex(), 0);

    Place(board, a, c1);
    EXPECT_EQ(board.CheckPointResolution(), std::vector<Pawn*>{&a});
    EXPECT_EQ(a.CptVisitedOrder(0), 0);
    EXPECT_EQ(a.homePosition, c1);
    EXPECT_EQ(a.homeOrientation, Vector::forward());
    EXPECT_TRUE(log.Contains("Updating home position for A to 00:01"));
    // Still standing there: nothing new.
    EXPECT_TRUE(board.CheckPointResolution().empty());

    Place(board, a, c2);
    // A has left checkpoint 1 by now, so the tile is free for B. In the result B comes first,
    // standing on the lower checkpoint, though A was moved first.
    Place(board, b, c1);
    EXPECT_EQ(board.CheckPointResolution(), (std::vector<Pawn*>{&b, &a}));
    EXPECT_EQ(b.CptVisitedOrder(0), 1);
    EXPECT_EQ(a.CptVisitedOrder(1), 0);

    // The last checkpoint finishes the robot, which is still among those returned.
    Place(board, a, c3);
    EXPECT_EQ(board.CheckPointResolution(), std::vector<Pawn*>{&a});
    EXPECT_EQ(board.finishedPawns(), std::vector<Pawn*>{&a});
    // The finished robot is off its tile, which leaves checkpoint 3 free for B below.
    EXPECT_EQ(board.GetPawn(c3), nullptr);

    // A later arrival is second at the checkpoints the finished robot reached first.
    Place(board, b, c2);
    board.CheckPointResolution();
    Place(board, b, c3);
    EXPECT_EQ(board.CheckPointResolution(), std::vector<Pawn*>{&b});
    EXPECT_EQ(b.CptVisitedOrder(1), 1);
    EXPECT_EQ(b.CptVisitedOrder(2), 1);
    // A had order 0 at all three checkpoints and B order 1, so only A has firsts. Places count
    // from 1, unlike the orders.
    EXPECT_EQ(a.FirstToCptCount(), 3);
    EXPECT_EQ(b.FirstToCptCount(), 0);
    const OrderedMap<Pawn*, int> placement = board.PawnPlacement();
    EXPECT_EQ(placement.find(&a)->second, 1);
    EXPECT_EQ(placement.find(&b)->second, 2);
}

TEST(Checkpoints, LookupByRaceIndex) {
    test::LogCapture log;
    BoardPicture picture(course);
    const Board& board = picture.board;
    ASSERT_NE(board.GetCheckPointTileWithIndex(2), nullptr);
    EXPECT_EQ(board.GetCheckPointTileWithIndex(2)->position, Vector(2, 1));
    EXPECT_EQ(board.GetCheckPointTileWithIndex(3), nullptr);
    EXPECT_TRUE(log.Contains("Returning null checkpoint: index = 3"));
}

TEST(Workshops, OnlyTheFirstVisitOfEachCounts) {
    BoardPicture picture({
        "+    +    +    +    +",
        " c1   c2   c3   .",
        "+    +    +    +    +",
        " w1A^ w2   s1B^ .",
        "+    +    +    +    +",
    });
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    EXPECT_EQ(board.GetShopIndex(a), 0);
    EXPECT_EQ(board.GetShopIndex(b), -1);
    EXPECT_EQ(board.ShopResolution(), std::vector<Pawn*>{&a});
    EXPECT_TRUE(board.ShopResolution().empty());

    Place(board, a, {1, 0});
    Place(board, b, {0, 0});
    // B is listed first, for the workshop with the lower index; each robot keeps its visited
    // indexes in order of arrival.
    EXPECT_EQ(board.ShopResolution(), (std::vector<Pawn*>{&b, &a}));
    EXPECT_EQ(a.visitedShops, (std::vector<int>{0, 1}));
    EXPECT_EQ(b.visitedShops, std::vector<int>{0});
}

TEST(Repair, OnCheckpointsAndWorkshopsUpToStartLife) {
    BoardPicture picture({
        "+    +    +    +    +",
        " c1A^ c2   c3   . C^",
        "+    +    +    +    +",
        " w1B^ w2D^ s1   .",
        "+    +    +    +    +",
    });
    Board& board = picture.board;
    const int full = picture.Robot('A').life;
    // Three points down leaves room to tell one repaired point from a full repair. D stays at full
    // life on a workshop, which shows that repair stops there, and C stands on a plain tile and
    // gains nothing.
    for (char robot : {'A', 'B', 'C'}) picture.Robot(robot).life = full - 3;
    board.RepairPawns();
    EXPECT_EQ(picture.Robot('A').life, full - 2);
    EXPECT_EQ(picture.Robot('B').life, full - 2);
    EXPECT_EQ(picture.Robot('C').life, full - 3);
    EXPECT_EQ(picture.Robot('D').life, full);
}

}  // namespace
}  // namespace gs
