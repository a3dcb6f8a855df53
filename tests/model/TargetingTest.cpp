/*
 * Checks how a board searches along a straight line for a robot, decides whether a position is in
 * sight, and books damage. Each test builds its own picture from the shared row, so the damage
 * done in one test cannot reach another. The two query tests walk tables of cases through a const
 * board, while the damage test changes the board step by step and depends on the order of its
 * calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/Board.h"
#include "model/Equipment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// A row of five tiles: A on the first, B on the third, a wall before the last tile, C on it.
const std::vector<std::string_view> row = {
    "+    +    +    +    +    +",
    " . A> .    . B< .   |. C<",
    "+    +    +    +    +    +",
};

TEST(Targeting, FindsTheFirstRobotWithinRange) {
    BoardPicture picture(row);
    const Board& board = picture.board;
    Pawn* a = &picture.Robot('A');
    Pawn* b = &picture.Robot('B');
    struct Case {
        const char* what;
        // Selects the search variant. The starting tile does not use up range: with it included,
        // range 0 still finds A on (0, 0), and range 1 from the empty (3, 0) still reaches B on
        // (2, 0).
        bool includeStart;
        Vector from;
        Vector direction;
        int range;
        // Compared by address, so the very pawn in the picture must be returned; nullptr means
        // nobody is hit.
        Pawn* hit;
    } cases[] = {
        {"range 1 reaches the next tile only", false, {0, 0}, Vector::right(), 1, nullptr},
        {"range 2 reaches two tiles on", false, {0, 0}, Vector::right(), 2, b},
        {"a weapon never hits its own tile", false, {2, 0}, Vector::left(), 1, nullptr},
        {"the adjacent robot", false, {1, 0}, Vector::left(), 1, a},
        {"the first robot shields the one behind it", false, {3, 0}, Vector::left(), Weapon::infinite, b},
        {"a wall ends the search", false, {2, 0}, Vector::right(), Weapon::infinite, nullptr},
        {"the board edge ends the search", false, {2, 0}, Vector::forward(), Weapon::infinite, nullptr},
        {"range 0 looks at nothing", false, {1, 0}, Vector::left(), 0, nullptr},
        {"a laser's own tile first", true, {2, 0}, Vector::right(), Weapon::infinite, b},
        {"from an empty own tile, the line", true, {3, 0}, Vector::left(), 1, b},
        {"the robot on its own tile with range 0", true, {0, 0}, Vector::right(), 0, a},
    };
    for (const auto& c : cases) {
        Pawn* found = c.includeStart ? board.FindTarget_includeStart(c.from, c.direction, c.range)
                                     : board.FindTarget_excludeStart(c.from, c.direction, c.range);
        EXPECT_EQ(found, c.hit) << c.what;
    }
}

TEST(Targeting, LineOfSightRunsToTheFirstWall) {
    // Must exist before the off-board query at the end, whose log message is checked.
    test::LogCapture log;
    BoardPicture picture(row);
    const Board& board = picture.board;
    struct Case {
        const char* what;
        Vector from;
        Vector direction;
        Vector target;
        bool seen;
    } cases[] = {
        {"the own tile", {2, 0}, Vector::right(), {2, 0}, true},
        {"through robots", {0, 0}, Vector::right(), {3, 0}, true},
        {"not beyond a wall", {0, 0}, Vector::right(), {4, 0}, false},
        {"not behind", {2, 0}, Vector::right(), {1, 0}, false},
        {"not off the line", {0, 0}, Vector::forward(), {1, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board.IsPositionInLineOfSight(c.from, c.direction, c.target), c.seen) << c.what;
    // A start outside the board is refused and logged, although the target (0, 0) is the next tile
    // in that direction.
    EXPECT_FALSE(board.IsPositionInLineOfSight({-1, 0}, Vector::right(), {0, 0}));
    EXPECT_TRUE(log.Contains("lies off board"));
}

TEST(Targeting, LethalDamageEmptiesTheVictimsCell) {
    BoardPicture picture(row);
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    // Two hits of 1 are needed: the first leaves life 1 and B in its cell, the second brings life
    // to 0 and clears the cell.
    b.life = 2;
    board.DamagePawn(a, &b, 1);
    EXPECT_EQ(board.GetPawn(Vector(2, 0)), &b);
    board.DamagePawn(a, &b, 1);
    EXPECT_FALSE(b.IsAlive());
    EXPECT_EQ(board.GetPawn(Vector(2, 0)), nullptr);
    EXPECT_EQ(b.destroyedIndex, 0);
    EXPECT_EQ(a.kills, 1);
    EXPECT_EQ(a.damageGiven, 2);
    // A null victim is accepted and adds nothing to the attacker's damage, which stays at 2.
    board.DamagePawn(a, nullptr, 3);
    EXPECT_EQ(a.damageGiven, 2);

    // A victim that fell off the board is hit without touching any cell.
    Pawn& c = picture.Robot('C');
    board.Move(c, Vector::forward());
    // Stops here if C is not past the edge, since the hit below would then test an ordinary victim
    // on a tile.
    ASSERT_EQ(c.position, Vector(4, 1));
    board.DamagePawn(a, &c, 1);
    EXPECT_EQ(board.GetPawn(Vector(4, 0)), nullptr);
}

}  // namespace
}  // namespace gs
