/*
 * Checks where destroyed robots come back and in which order robots act, on boards drawn as text.
 * In a drawing the column gives the first coordinate and the row the second, counted upwards from
 * the bottom row. The respawn tests go from the tile search up to ReSpawnKilledPawns, which acts
 * on robots that KillPawn has destroyed. The antenna tests hand lists of pawns to
 * SortPawnsByPriority and compare the resulting pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/Board.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// The search grows one ring of steps at a time and returns the whole first ring that holds a free
// tile. Occupied tiles are walked through, while walls and pits end a path: with A on (0, 0), B on
// (1, 0) and a pit on (0, 1), the answer is (1, 1), reached past B.
TEST(Respawn, ClosestFreeTilesRingByRing) {
    struct Case {
        const char* what;
        std::vector<std::string_view> picture;
        Vector start;
        // The order counts: (1, 2) ahead of (2, 1) means forward is tried before right.
        std::vector<Vector> expected;
    } cases[] = {
        {"the start itself when free",
         {"+    +    +    +", " .    .    .", "+    +    +    +", " .    .    .", "+    +    +    +"},
         {1, 0},
         {{1, 0}}},
        {"the free neighbours in slot order; walls and robots keep others out",
         {"+    +    +    +", " .    .    .", "+    +    +    +", " .   |. A^ .", "+    +    +    +",
          " .    . B^ .", "+    +    +    +"},
         {1, 1},
         {{1, 2}, {2, 1}}},
        {"a crowded corner: the first free ring, spreading round pits",
         {"+    +    +    +    +", " .    .    .    .", "+    +    +    +    +", " . B^ o    . C^ .",
          "+    +    +    +    +", " . A^ . D^ .    .", "+    +    +    +    +"},
         {0, 0},
         {{0, 2}, {2, 0}}},
        {"a pit is never a result",
         {"+    +    +", " o    .", "+    +    +", " . A^ . B^", "+    +    +"},
         {0, 0},
         {{1, 1}}},
        {"every reachable tile taken: nothing, however far the board goes",
         {"+    +    +    +    +", " . A^ . B^ o    .", "+    +    +    +    +"},
         {0, 0},
         {}},
        {"a taken start walled in", {"+    +    +", " . A^|.", "+    +    +"}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        BoardPicture picture(c.picture);
        EXPECT_EQ(picture.board.GetClosestNeighbours(c.start), c.expected) << c.what;
    }
}

TEST(Respawn, NeighboursAreTheEnterableTiles) {
    BoardPicture picture({
        "+    +    +    +",
        " .    o    .",
        "+    +    +    +",
        " .   |. A^ .",
        "+    +----+    +",
        " .    .    .",
        "+    +    +    +",
    });
    const Board& board = picture.board;
    // Forward is a pit, back a wall, left a wall; a robot does not count.
    const Board::TileNeighbours neighbours = board.GetNeighbours(*board.Item(1, 1));
    ASSERT_EQ(neighbours.size(), 1u);
    EXPECT_EQ(neighbours[0]->position, Vector(2, 1));
    // The board edge cuts off back and left here, which leaves forward, then right.
    const Board::TileNeighbours corner = board.GetNeighbours(*board.Item(0, 0));
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0]->position, Vector(0, 1));
    EXPECT_EQ(corner[1]->position, Vector(1, 0));
}

TEST(Respawn, PlannerRespawnsNearHome) {
    test::LogCapture log;
    BoardPicture picture({"+    +    +    +", " . A^ s1   . B^", "+    +    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    // Both robots share one home and face away from the home orientation, so a respawn that kept
    // the old orientation would show.
    for (Pawn* pawn : {&a, &b}) {
        board.KillPawn(*pawn);
        pawn->SetHomePosition({1, 0});
        pawn->homeOrientation = Vector::right();
        pawn->orientation = Vector::left();
    }
    // The first takes the home tile; the second then lands next to it.
    EXPECT_EQ(board.ReSpawnKilledPawns(), (std::vector<Pawn*>{&a, &b}));
    EXPECT_EQ(a.position, Vector(1, 0));
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(a.orientation, Vector::right());
    // Both tiles are one step from the home tile, so either is accepted.
    EXPECT_TRUE(b.position == Vector(0, 0) || b.position == Vector(2, 0)) << b.position.ToString();
    EXPECT_EQ(b.orientation, Vector::right());
    EXPECT_EQ(board.GetPawn(b.position), &b);
    EXPECT_TRUE(board.ReSpawnKilledPawns().empty());
}

TEST(Respawn, NoFreeTileInReachLeavesTheRobotDestroyed) {
    test::LogCapture log;
    BoardPicture picture({"+    +    +    +    +", " . A^ . B^ o    . C^", "+    +    +    +    +"});
    Board& board = picture.board;
    Pawn& c = picture.Robot('C');
    // Killing C empties (3, 0), but the pit cuts that tile off from the home at (0, 0), and A and
    // B hold the tiles before it.
    board.KillPawn(c);
    c.SetHomePosition({0, 0});
    EXPECT_TRUE(board.ReSpawnKilledPawns().empty());
    EXPECT_FALSE(c.IsAlive());
    EXPECT_EQ(board.GetPawn(Vector(3, 0)), nullptr);
    EXPECT_TRUE(log.Contains("to respawn C"));
}

// Distance counts steps along rows and columns, so (1, 1) ties with (2, 0). Ties go anticlockwise,
// starting just after straight behind: (1, -1), (2, 0), (1, 1), (0, 2) and so on round to (0, -2).
// Robots that tie in both keep their input order.
TEST(AntennaPriority, NearestFirstThenSweepingRound) {
    // A 5 x 5 board with the antenna in the middle.
    std::vector<std::string_view> lines;
    for (int row = 0; row < 5; ++row) {
        lines.push_back("+    +    +    +    +    +");
        lines.push_back(row == 2 ? " .    .    a    .    ." : " .    .    .    .    .");
    }
    lines.push_back("+    +    +    +    +    +");
    BoardPicture picture(lines);
    const Vector antenna(2, 2);

    struct Case {
        const char* what;
        std::vector<Vector> offsets;  // from the antenna, in input order
        std::vector<int> expected;    // input indices in priority order
    } cases[] = {
        {"one tile away: right, in front, left, behind", {{0, -1}, {-1, 0}, {0, 1}, {1, 0}}, {3, 2, 1, 0}},
        {"right acts before in front, behind after both", {{0, 1}, {0, -1}, {1, 0}}, {2, 0, 1}},
        {"two tiles away, all round",
         {{0, -2}, {-1, -1}, {-2, 0}, {-1, 1}, {0, 2}, {1, 1}, {2, 0}, {1, -1}},
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"the nearer robot first", {{2, 0}, {0, -1}}, {1, 0}},
        {"equal keys keep their order", {{1, 1}, {1, 1}, {0, -1}}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        std::vector<Pawn> robots;
        robots.reserve(c.offsets.size());
        for (size_t i = 0; i < c.offsets.size(); ++i)
            robots.emplace_back(std::to_string(i), std::to_string(i), antenna + c.offsets[i],
                                Vector::forward());
        // Pointers are taken once the vector is full, because growing it could move the pawns.
        std::vector<Pawn*> input;
        for (Pawn& robot : robots) input.push_back(&robot);
        std::vector<Pawn*> expected;
        for (int index : c.expected) expected.push_back(&robots[static_cast<size_t>(index)]);
        EXPECT_EQ(picture.board.SortPawnsByPriority(input), expected) << c.what;
    }
}

TEST(AntennaPriority, WithoutAnAntennaTheInputOrder) {
    BoardPicture picture({"+    +    +", " . A^ . B^", "+    +    +"});
    // B stands first, so an order by name or by column would fail here.
    const std::vector<Pawn*> input{&picture.Robot('B'), &picture.Robot('A')};
    EXPECT_EQ(picture.board.SortPawnsByPriority(input), input);
}

}  // namespace
}  // namespace gs
