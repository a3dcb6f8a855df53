/*
 * Checks path costs, movement and the risk figures the AI weighs on small boards drawn as text.
 * BoardPicture turns a drawing into a board and finds its robots by letter; the tests hand that
 * board to Dijkstras or to the static functions of Ai. A Dijkstras object keeps the result of its
 * last CalculatePathTo, so the search has to run before costs or trails are read. The last tests
 * cover how card programs become text keys and how stored boards are found by them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "ai/Dijkstras.h"
#include "model/Instructions.h"
#include "model/Utility.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// The path costs of every tile, one line per row from the far edge down; "--" for no entry.
std::string CostMap(const Board& board, const Dijkstras& dijkstras) {
    std::ostringstream out;
    for (int z = board.GetTileSizeZ() - 1; z >= 0; --z) {
        for (int x = 0; x < board.GetTileSizeX(); ++x) {
            const Tile* tile = board.Item(x, z);
            if (x > 0) out << ' ';
            // A tile that cannot reach the goal has no entry, while the goal has one with cost 0,
            // so the two print differently.
            if (dijkstras.HasCost(tile))
                out << dijkstras.GetCostFrom(tile);
            else
                out << "--";
        }
        out << '\n';
    }
    return out.str();
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

struct PathCase {
    const char* what;
    std::vector<std::string_view> picture;
    // Counts z from the near edge, whereas the cost rows start at the far edge: on a board two
    // tiles wide, goal {1, 0} is the last number of the last row.
    Vector goal;
    std::vector<std::string> costs;
};

TEST(Dijkstras, CostsFromEveryTile) {
    // A step is priced by the tile it leaves: a belt running into the checkpoint reads 2, a gear
    // beside it 4, a pit beside it 100. The tile left of that pit reads 12, four plain steps of 3
    // around by the upper row, since going straight through would come to 103.
    const std::vector<PathCase> cases = {
        {"open floor costs 3 a step",
         {"+----+----+----+", "|.   .    .    |", "+    +    +    +", "|.   .    .    |", "+    +    +    +",
          "|c1   .    .   |", "+----+----+----+"},
         {0, 0},
         {"6 9 12", "3 6 9", "0 3 6"}},
        {"riding a belt is cheap",
         {"+----+----+----+", "|b>   b>   c1  |", "+----+----+----+"},
         {2, 0},
         {"4 2 0"}},
        {"riding an express belt is cheaper",
         {"+----+----+----+", "|B>   B>   c1  |", "+----+----+----+"},
         {2, 0},
         {"2 1 0"}},
        {"walking against a belt is dear",
         {"+----+----+----+", "|b<   b<   c1  |", "+----+----+----+"},
         {2, 0},
         {"10 5 0"}},
        {"walking against an express belt is dearer",
         {"+----+----+----+", "|B<   B<   c1  |", "+----+----+----+"},
         {2, 0},
         {"12 6 0"}},
        {"crossing a belt and a gear cost 4",
         {"+----+----+----+", "|b^   gl   c1  |", "+----+----+----+"},
         {2, 0},
         {"8 4 0"}},
        {"a pit is entered but dearly",
         {"+----+----+----+", "|.   .    .    |", "+    +    +    +", "|.    o    c1  |", "+----+----+----+"},
         {2, 0},
         {"9 6 3", "12 100 0"}},
        {"walls are not crossed",
         {"+----+----+", "|.   .    |", "+    +    +", "|.   |c1  |", "+----+----+"},
         {1, 0},
         {"6 3", "9 0"}},
        {"a walled-in tile has no entry",
         {"+----+----+----+", "|.   |.   |c1  |", "+----+----+----+"},
         {2, 0},
         {"-- -- 0"}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoardPicture picture(c.picture);
        Dijkstras dijkstras;
        dijkstras.CalculatePathTo(picture.board, picture.board.Item(c.goal));
        EXPECT_EQ(CostMap(picture.board, dijkstras), Lines(c.costs));
    }
}

TEST(Dijkstras, TrailsRunAlongCheapestWaysAndCostsNeverVary) {
    BoardPicture picture({"+----+----+----+", "|.   .    .    |", "+    +    +    +", "|.   .    .    |",
                          "+    +    +    +", "|c1   .    .   |", "+----+----+----+"});
    const Board& board = picture.board;
    Dijkstras dijkstras;
    Utility::SeedSharedGenerators(5, 5);
    std::string firstMap;
    // From corner to corner there are six ways of four steps, all costing 12, and the search may
    // settle on a different one each run. So the loop checks what holds for each of them (length,
    // cost, ends, unbroken steps) and not one given trail.
    for (int run = 0; run < 20; ++run) {
        dijkstras.CalculatePathTo(board, board.Item(0, 0));
        if (run == 0) firstMap = CostMap(board, dijkstras);
        EXPECT_EQ(CostMap(board, dijkstras), firstMap);
        const Dijkstras::Path path = dijkstras.GetPathFrom(board.Item(2, 2));
        // Stops the test on a wrong length, because the lines below read the front, the back and
        // index 1.
        ASSERT_EQ(path.trail.size(), 5u);
        EXPECT_EQ(path.cost, 12.0f);
        EXPECT_EQ(path.trail.front()->position, Vector(2, 2));
        EXPECT_EQ(path.trail.back()->position, Vector(0, 0));
        for (size_t i = 1; i < path.trail.size(); ++i)
            EXPECT_EQ((path.trail[i]->position - path.trail[i - 1]->position).ManhattanDistance(), 1);
        EXPECT_EQ(dijkstras.GetFirstStepFrom(board.Item(2, 2)), path.trail[1]);
    }
    const Dijkstras::Path goalPath = dijkstras.GetPathFrom(board.Item(0, 0));
    EXPECT_EQ(goalPath.trail.size(), 1u);
    EXPECT_EQ(dijkstras.GetFirstStepFrom(board.Item(0, 0)), nullptr);

    // An absent goal keeps the last results.
    dijkstras.CalculatePathTo(board, nullptr);
    EXPECT_EQ(CostMap(board, dijkstras), firstMap);
}

TEST(Dijkstras, PathTexts) {
    BoardPicture picture({"+----+----+----+", "|.    b>   c1  |", "+----+----+----+"});
    Dijkstras dijkstras;
    dijkstras.CalculatePathTo(picture.board, picture.board.Item(2, 0));
    const Dijkstras::Path path = dijkstras.GetPathFrom(picture.board.Item(0, 0));
    EXPECT_EQ(path.TrailToString(), "0:0, 1:0, 2:0, ");
    // Each tile is charged for the step onto it: the belt is crossed along (2), the checkpoint is floor (3).
    EXPECT_EQ(path.CostToString(), "2, 3, ");
    EXPECT_EQ(path.cost, 5.0f);
    // Without a search the cost is 0, just as it is at the goal, so hasTrail and not the cost
    // shows that no way was found.
    const Dijkstras::Path none = Dijkstras().GetPathFrom(picture.board.Item(0, 0));
    EXPECT_FALSE(none.hasTrail);
    EXPECT_EQ(none.cost, 0.0f);
}

TEST(AiSimulation, OneRegisterPlaysCardThenBeltGearAndWallLaser) {
    BoardPicture picture({"+----+----+", "|b>   gr  |", "+    +    +", "|. A^ .   |", "+----+----+"});
    picture.AddWallLaser({1, 1}, Vector::back(), 1);
    Pawn& robot = picture.Robot('A');
    Instruction_Forward forward;
    // The card takes the robot from (0, 0) up onto the belt at (0, 1), the belt carries it to (1,
    // 1), and the gear there turns it right. Were the gear to act before the belt, the robot would
    // still face forward.
    Ai::MovePawn(picture.board, robot, &forward, 0);
    EXPECT_EQ(robot.position, Vector(1, 1));
    EXPECT_EQ(robot.orientation, Vector::right());
    EXPECT_EQ(robot.life, 8);
}

TEST(AiRisk, DeathByBeltWeighsTheFailedEscapes) {
    struct Case {
        const char* what;
        std::vector<std::string_view> picture;
        float risk;
    };
    // Each escape that fails adds its weight: 0.5 for one step forward, 0.3 for two, 0.2 for one
    // back. In the third case one step lands on plain floor, two end in the upper pit and the step
    // back leaves the open near edge, giving 0.3 + 0.2 = 0.5. Facing the pit, both forward moves
    // fail: 0.5 + 0.3 = 0.8.
    const std::vector<Case> cases = {
        {"off the belts", {"+----+----+----+", "|.    . A^ o   |", "+----+----+----+"}, 0.0f},
        {"a belt into safety", {"+----+----+----+", "|.    b>A^ .   |", "+----+----+----+"}, 0.0f},
        {"only one step forward saves it",
         {"+----+----+----+", "|.    o    .   |", "+    +    +    +", "|.   .    .    |", "+    +    +    +",
          "|.    b>A^ o   |", "+    +    +    +"},
         0.5f},
        {"only the step back saves it", {"+----+----+----+", "|.    b>A> o   |", "+----+----+----+"}, 0.8f},
        {"nothing saves it: stepping against a wall stays in place",
         {"+----+----+----+", "|.    b>A^ o   |", "+----+----+----+"},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardPicture picture(c.picture);
        const Board& board = picture.board;
        EXPECT_FLOAT_EQ(Ai::CalculateDeathByBeltRisk(board, picture.Robot('A')), c.risk);
        Board scratch = board.Copy();
        EXPECT_FLOAT_EQ(Ai::CalculateDeathByBeltRisk(board, picture.Robot('A'), scratch), c.risk);
        // The board measured is left alone.
        EXPECT_TRUE(picture.Robot('A').IsAlive());
    }
}

TEST(AiRisk, NeighbourDangerByDistanceToPitsAndEdges) {
    // Walled left edge and far edge; open right edge and near edge; a wall between x 3 and x 4.
    BoardPicture picture({"+----+----+----+----+----+----+", "|.    .    o    .   |.    .    ",
                          "+    +    +    +    +    +    +"});
    const Board& board = picture.board;
    struct Case {
        int x;
        Vector direction;
        float risk;
    };
    // The risk is 1 / d for a pit or missing tile d steps away. From x 0 going right the pit is at
    // step 2, so 0.5; from x 4 the second step leaves the board, also 0.5. A wall met first gives
    // 0, as from x 3 going right.
    const std::vector<Case> cases = {
        {0, Vector::right(), 0.5f}, {1, Vector::right(), 1.0f},   {3, Vector::right(), 0.0f},
        {4, Vector::right(), 0.5f}, {5, Vector::right(), 1.0f},   {0, Vector::left(), 0.0f},
        {3, Vector::left(), 1.0f},  {0, Vector::forward(), 0.0f}, {0, Vector::back(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(Ai::CalculateNeighbourRisk(board, board.Item(c.x, 0), c.direction, 3, 1), c.risk);
    }
    // Three safe tiles come first.
    BoardPicture wide(
        {"+----+----+----+----+----+", "|.    .    .    .    o   |", "+----+----+----+----+----+"});
    EXPECT_FLOAT_EQ(Ai::CalculateNeighbourRisk(wide.board, wide.board.Item(0, 0), Vector::right(), 3, 1),
                    0.0f);
    EXPECT_FLOAT_EQ(Ai::CalculateNeighbourRisk(wide.board, wide.board.Item(1, 0), Vector::right(), 3, 1),
                    1.0f / 3.0f);
}

TEST(AiRisk, CloseEnemiesCountAndPushDanger) {
    // A: pit ahead (forward) only; B within 5, C within 5, D too far.
    BoardPicture picture({
        "+----+----+----+----+----+----+----+----+----+",
        "|.    .    .    o    .    .    .    .    .   |",
        "+    +    +    +    +    +    +    +    +    +",
        "|.    .    .    . A^ .    .    .    .    . D^|",
        "+    +    +    +    +    +    +    +    +    +",
        "|.    .    .    .    .    .    .    .    .   |",
        "+    +    +    +    +    +    +    +    +    +",
        "|.    .    .    .    .    .    .    .    .   |",
        "+    +    +    +    +    +    +    +    +    +",
        "|. B^ .    .    . C^ .    .    .    .    .   |",
        "+----+----+----+----+----+----+----+----+----+",
    });
    const Board& board = picture.board;
    const Pawn& a = picture.Robot('A');
    EXPECT_EQ(Ai::NumberOfCloseEnemies(board, a, board.Item(a.position), 5), 2);
    // Lowering the last argument from 5 to 3 drops one of the two robots, so it bounds how far the
    // count reaches.
    EXPECT_EQ(Ai::NumberOfCloseEnemies(board, a, board.Item(a.position), 3), 1);
    EXPECT_FLOAT_EQ(Ai::CalculateCloseEnemiesRisk(board, a), std::sqrt(0.5f) * std::sqrt(2.0f));
    // D has no one near.
    EXPECT_FLOAT_EQ(Ai::CalculateCloseEnemiesRisk(board, picture.Robot('D')), 0.0f);
}

TEST(AiRisk, LifeRisk) {
    // The index is the life. From 9 down to 5 each lost life adds 1; below that each adds 5, so
    // life 4 gives 9 and life 0 gives 29.
    const float expected[] = {29, 24, 19, 14, 9, 4, 3, 2, 1, 0};
    for (int life = 0; life <= 9; ++life) EXPECT_EQ(Ai::CalculateLifeRisk(life), expected[life]) << life;
}

TEST(AiPrograms, KeysAndDistinctPrograms) {
    Instruction_Forward a;
    Instruction_Forward b;
    Instruction_Back back;
    Instruction_LTurn left;
    EXPECT_EQ(Ai::RegisterToString({&a, &left, &back}), "ForwardLTurnBack");
    EXPECT_EQ(Ai::RegisterToString({}), "");

    // a and b are different cards with one name, so the first and third programs share the key
    // ForwardBack. The later one replaces the earlier but takes over its place in the list.
    // Programs hold pointers, so the comparison below can tell b from a.
    const auto unique = Ai::CalculateUniquePermutations({{&a, &back}, {&back, &a}, {&b, &back}});
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0], (Ai::Program{&b, &back}));
    EXPECT_EQ(unique[1], (Ai::Program{&back, &a}));
}

TEST(AiBoardStore, FindsTheLongestStoredPrefix) {
    BoardPicture picture({"+----+----+", "|. A^ .   |", "+----+----+"});
    Instruction_Forward forward;
    Instruction_LTurn left;
    Instruction_Back back;

    Ai::BoardStore store(picture.board);
    // With nothing stored yet, the result is a copy of the starting board with no card played:
    // empty key, index 0.
    store.CalculateBoard({&forward, &left});
    EXPECT_EQ(store.key, "");
    EXPECT_EQ(store.index, 0);
    ASSERT_TRUE(store.board);
    EXPECT_EQ(BoardPicture::Draw(*store.board), BoardPicture::Draw(picture.board));
    EXPECT_NE(store.board->BoardId(), picture.board.BoardId());

    Board moved = picture.board.Copy();
    // The turn is a mark, not what the cards in the keys would do: A starts facing forward, so
    // facing right later proves the board came from the store.
    moved.PawnMove_RTURN(*moved.GetPawn("A"));
    store.Add("Forward", moved);
    store.Add("ForwardLTurn", moved);
    store.CalculateBoard({&forward, &left, &back});
    EXPECT_EQ(store.key, "ForwardLTurn");
    // The index counts the cards already played on the board found, so play would resume at the
    // third card, Back. For the shorter program below, 2 is its full length and nothing is left to
    // play.
    EXPECT_EQ(store.index, 2);
    EXPECT_EQ(store.board->GetPawn("A")->orientation, Vector::right());

    store.CalculateBoard({&forward, &left});
    EXPECT_EQ(store.index, 2);

    test::LogCapture log;
    store.Add("Forward", picture.board);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
}

}  // namespace
}  // namespace gs
