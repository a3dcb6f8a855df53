/*
 * Checks the planner that fills a robot's five registers, from the single cost terms up to the
 * choice of a whole program. Tests of the choice go through Start, which may power down instead of
 * searching, or through CalculatePath, which searches directly; tests of one term fill the
 * planner's path costs to the checkpoint first and then call CalculateCosts on a fixed program.
 * Cards come from a Hand that must outlive the programs made from it. The last test compares the
 * planner with a plain reference search on random boards, with the shared random generators seeded
 * alike for both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/MoveAi.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Utility.h"
#include "tests/ai/ReferenceMovePlanner.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// Cards made by name, kept alive for the test.
class Hand {
public:
    // Programs hold raw pointers, while the Hand owns the cards. Growing the vector moves only the
    // unique_ptrs, so programs from earlier calls stay valid. Equal names still give separate card
    // objects, which lets tests tell them apart by pointer.
    Ai::Program Make(const std::vector<std::string>& names) {
        Ai::Program cards;
        for (const auto& name : names) {
            owned.push_back(Instruction::FromName(name));
            cards.push_back(owned.back().get());
        }
        return cards;
    }

private:
    std::vector<std::unique_ptr<Instruction>> owned;
};

std::shared_ptr<const AiManager::Constants> Defaults() {
    return std::make_shared<AiManager::Constants>();
}

// Restores the checkpoint rule when a test changes it.
struct CheckpointRule {
    // The member saved is initialised before this body runs, so it holds the switches in force
    // before the change. Only checkpointTouch is altered; the other switches keep their values.
    explicit CheckpointRule(bool afterRegister) {
        GameManager::Switches switches = saved;
        switches.checkpointTouch =
            afterRegister ? GameManager::CheckpointTouch::REGISTER : GameManager::CheckpointTouch::TURN;
        GameManager::SetSwitches(switches);
    }
    // The switches are global, so they are put back even when a failed ASSERT leaves the test
    // early; otherwise later tests would run under the wrong rule.
    ~CheckpointRule() { GameManager::SetSwitches(saved); }
    const GameManager::Switches saved = GameManager::switches();
};

// A 3 by 3 room walled on all sides, without pits or belts, so a robot here can't be lost to the
// board. A stands in the middle, c1 in the bottom left corner.
const std::vector<std::string_view> quietRoom = {
    "+----+----+----+", "|.    .    .   |", "+    +    +    +", "|.    . A^ .   |",
    "+    +    +    +", "|c1   .    .   |", "+----+----+----+",
};

TEST(MoveAi, PowersDownWhenTheRepairPays) {
    struct Case {
        int life;
        bool powerDown;
    };
    // The switch lies between life 5 and 6: at 5 the planner repairs, at 6 it plays cards.
    for (const Case& c : std::vector<Case>{{5, true}, {6, false}, {2, true}}) {
        SCOPED_TRACE(c.life);
        BoardPicture picture(quietRoom);
        picture.Robot('A').life = c.life;
        Hand hand;
        MoveAi planner("Robo", "A", Defaults());
        test::LogCapture log;
        planner.Start(picture.board,
                      hand.Make({"Forward", "Back", "LTurn", "RTurn", "UTurn", "Forward2", "Forward3",
                                 "Forward", "Back"}),
                      {});
        ASSERT_TRUE(planner.cardsInRegister);
        ASSERT_EQ(planner.cardsInRegister->size(), 5u);
        EXPECT_EQ(log.Contains("Robo: Doing power down"), c.powerDown);
        // A power down fills all five registers with Repair; a normal turn must contain none.
        for (Instruction* card : *planner.cardsInRegister) EXPECT_EQ(card->name == "Repair", c.powerDown);
        // The life term compares the risk at life 9 with the risk at the present life, whether or
        // not the power down is chosen.
        EXPECT_FLOAT_EQ(planner.powerDownCosts.life,
                        Ai::CalculateLifeRisk(9) - Ai::CalculateLifeRisk(c.life));
        // The power down decision comes before the search, so a robot that repairs has no scores
        // at all.
        EXPECT_EQ(planner.scores().has_value(), !c.powerDown);
    }
}

TEST(MoveAi, NoPowerDownWhenTheBeltsCarryTheRobotToItsDeath) {
    BoardPicture picture({"+----+----+----+", "|.    b>A^ o   |", "+----+----+----+"});
    // Life 2 is enough for a power down in the quiet room, so the refusal here comes from the
    // belt, which carries A right into the pit.
    picture.Robot('A').life = 2;
    Board& board = picture.board;
    MoveAi planner("Robo", "A", Defaults());
    EXPECT_FALSE(planner.PowerDownAi(board));
    // The fatal ride is only tried out: the robot on the real board must still be alive.
    EXPECT_TRUE(picture.Robot('A').IsAlive());
}

TEST(MoveAi, TriesEachDistinctProgramOnce) {
    BoardPicture picture(quietRoom);
    Hand hand;
    MoveAi planner("Robo", "A", Defaults());
    test::LogCapture log;
    // Eight Forwards and one LTurn fill five registers in six distinct ways: LTurn in one of five
    // places, or not at all. Swapping equal Forwards must not count as a new program.
    const Ai::Program cards = hand.Make(
        {"Forward", "Forward", "Forward", "Forward", "LTurn", "Forward", "Forward", "Forward", "Forward"});
    planner.Start(picture.board, cards, {});
    EXPECT_TRUE(log.Contains("Robo: Start calculating move. Hand = 9"));
    EXPECT_TRUE(log.Contains("Robo: Calculated costs are total = "));
    ASSERT_TRUE(planner.scores());
    ASSERT_EQ(planner.scores()->size(), 6u);
    // The order matters, as permutationIndex is checked against it: LTurn moves from the last
    // register to the first, and the program without it comes last.
    const std::vector<std::string> keys = {
        "ForwardForwardForwardForwardLTurn", "ForwardForwardForwardLTurnForward",
        "ForwardForwardLTurnForwardForward", "ForwardLTurnForwardForwardForward",
        "LTurnForwardForwardForwardForward", "ForwardForwardForwardForwardForward"};
    for (size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ((*planner.scores())[k].costs.instructions, keys[k]);
        EXPECT_EQ((*planner.scores())[k].permutationIndex, static_cast<int>(k));
    }
    // The cache must exist after the search but hold no cards.
    ASSERT_TRUE(planner.cardsInCache);
    EXPECT_TRUE(planner.cardsInCache->empty());
    EXPECT_EQ(planner.GetScores()->size(), 6u);
}

TEST(MoveAi, LockedCardsCloseEveryProgram) {
    BoardPicture picture(quietRoom);
    picture.Robot('A').life = 3;
    Hand hand;
    const Ai::Program locked = hand.Make({"UTurn", "Back"});
    MoveAi planner("Robo", "A", Defaults());
    // (At life 3 the planner would power down; the search is asked directly.)
    const Ai::Program program = planner.CalculatePath(
        picture.board, hand.Make({"Forward", "Forward2", "LTurn", "RTurn", "Back", "Forward3"}), locked);
    ASSERT_TRUE(planner.scores());
    // Two locked cards leave three free registers, and six different cards fill them in 6 * 5 * 4
    // = 120 ways.
    EXPECT_EQ(planner.scores()->size(), 120u);
    for (const auto& score : *planner.scores()) EXPECT_TRUE(score.costs.instructions.ends_with("UTurnBack"));
    ASSERT_EQ(program.size(), 5u);
    EXPECT_EQ(program[3], locked[0]);
    // Compares pointers, not names: the hand holds a Back too, and the last register must contain
    // the locked one.
    EXPECT_EQ(program[4], locked[1]);
}

TEST(MoveAi, CheckpointTermFollowsTheCheckpointRule) {
    struct Case {
        bool afterRegister;
        float checkpoint;
    };
    // A reaches c1 in the second register and stays there. Counted after the register, the term is
    // 3 lower than when counted at the end of the turn, matching the three registers in between.
    for (const Case& c : std::vector<Case>{{true, -34.0f}, {false, -31.0f}}) {
        SCOPED_TRACE(c.afterRegister);
        CheckpointRule rule(c.afterRegister);
        BoardPicture picture({"+----+----+----+", "|c1   .    .   |", "+    +    +    +", "|.    .    .   |",
                              "+    +    +    +", "|. A^ .    c2  |", "+----+----+----+"});
        Board& board = picture.board;
        MoveAi planner("Robo", "A", Defaults());
        // CalculateCosts is called without the search around it, so the path costs to c1 have to
        // be computed first.
        planner.dijkstras.CalculatePathTo(board, board.GetCheckPointTileWithIndex(0));
        Hand hand;
        const MoveAi::Costs costs = planner.CalculateCosts(
            board, picture.Robot('A'), hand.Make({"Forward", "Forward", "LTurn", "RTurn", "LTurn"}));
        EXPECT_FLOAT_EQ(costs.checkpoint, c.checkpoint);
        // Ending on the goal: a path of one tile, no distance left.
        EXPECT_FLOAT_EQ(costs.direction, 0.0f);
        EXPECT_FLOAT_EQ(costs.distance, 0.0f);
        EXPECT_EQ(costs.position, Vector(0, 2).ToString());
        // The other terms must add nothing, so the total is just these two.
        EXPECT_FLOAT_EQ(costs.total, costs.checkpoint + costs.life);
    }
}

TEST(MoveAi, PushingAnotherRobotIntoAPitInTheFirstRegister) {
    struct Case {
        const char* what;
        std::string_view farRow;
        std::vector<std::string> program;
        float push;
    };
    // Forward pushes B from (1, 0) into the pit at (2, 0). With the antenna above A, A is 1 step
    // from it and B 2, so A moves first and earns -20. With the antenna in the right corner, A is
    // 4 away and B 3, so A moves second and earns half. The last case keeps the first antenna but
    // pushes only in the third register, which earns nothing.
    const std::vector<Case> cases = {
        {"first in antenna order",
         "|a    .    .    c1  |",
         {"Forward", "Dummy", "Dummy", "Dummy", "Dummy"},
         -20.0f},
        {"second in antenna order",
         "|c1   .    .    a   |",
         {"Forward", "Dummy", "Dummy", "Dummy", "Dummy"},
         -10.0f},
        {"too late to count", "|a    .    .    c1  |", {"LTurn", "RTurn", "Forward", "Dummy", "Dummy"}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardPicture picture({"+----+----+----+----+", c.farRow, "+    +    +    +    +",
                              "|. A> . B^ o    .   |", "+----+----+----+----+"});
        Board& board = picture.board;
        MoveAi planner("Robo", "A", Defaults());
        planner.dijkstras.CalculatePathTo(board, board.GetCheckPointTileWithIndex(0));
        Hand hand;
        const MoveAi::Costs costs = planner.CalculateCosts(board, picture.Robot('A'), hand.Make(c.program));
        EXPECT_FLOAT_EQ(costs.pushEnemy, c.push);
    }
}

TEST(MoveAi, CloseEnemyRiskNeverTurnsTheSurvivalNegative) {
    // Pits left and right of A and three robots within reach: a risk of 3 in every register.
    BoardPicture picture({
        "+----+----+----+----+----+",
        "|. B^ .    .    .    c1  |",
        "+    +    +    +    +    +",
        "|.    o    . A^ o    .   |",
        "+    +    +    +    +    +",
        "|. C^ .    .    .    . D^|",
        "+----+----+----+----+----+",
    });
    Board& board = picture.board;
    // The raw risk has to exceed 1, or the limit checked below would never come into play.
    ASSERT_GT(Ai::CalculateCloseEnemiesRisk(board, picture.Robot('A')), 1.0f);
    MoveAi planner("Robo", "A", Defaults());
    planner.dijkstras.CalculatePathTo(board, board.GetCheckPointTileWithIndex(0));
    // Taken from A's own tile, column 2 and row 1, because five Dummy cards leave the robot where
    // it stands.
    const float homeCost = planner.dijkstras.GetCostFrom(board.Item(2, 1));
    Hand hand;
    const MoveAi::Costs costs = planner.CalculateCosts(
        board, picture.Robot('A'), hand.Make({"Dummy", "Dummy", "Dummy", "Dummy", "Dummy"}));
    // The risk of 3 is cut to 1, and the distance term stays the plain path cost of the tile
    // instead of being turned round by a negative factor.
    EXPECT_FLOAT_EQ(costs.closeEnemies, 1.0f);
    EXPECT_FLOAT_EQ(costs.distance, homeCost);
}

TEST(MoveAi, ChoosesTheClearlyBestProgram) {
    struct Case {
        const char* what;
        std::vector<std::string_view> picture;
        std::vector<std::string> hand;
        std::string firstCard;
    };
    // Each hand has exactly five cards, so the planner chooses only their order. In the first case
    // Forward3 covers the three tiles to c1 at once; in the second A faces up and has to turn
    // right before Forward3 can do the same.
    const std::vector<Case> cases = {
        {"straight to the checkpoint",
         {"+----+----+", "|c1   .   |", "+    +    +", "|.    .   |", "+    +    +", "|.    .   |",
          "+    +    +", "|. A^ .   |", "+----+----+"},
         {"UTurn", "Back", "LTurn", "Forward3", "RTurn"},
         "Forward3"},
        {"turn towards the checkpoint first",
         {"+----+----+----+----+", "|. A^ .    .    c1  |", "+----+----+----+----+"},
         {"Forward", "LTurn", "Forward3", "RTurn", "Back"},
         "RTurn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardPicture picture(c.picture);
        Hand hand;
        MoveAi planner("Robo", "A", Defaults());
        planner.Start(picture.board, hand.Make(c.hand), {});
        ASSERT_TRUE(planner.cardsInRegister);
        ASSERT_EQ(planner.cardsInRegister->size(), 5u);
        // Only the first card is pinned; the order of the rest is left open.
        EXPECT_EQ(planner.cardsInRegister->front()->name, c.firstCard)
            << planner.bestScore.costs.instructions;
    }
}

TEST(MoveAi, AlwaysLeavesAFullProgram) {
    BoardPicture picture(quietRoom);
    Hand hand;
    {
        SCOPED_TRACE("empty hand");
        MoveAi planner("Robo", "A", Defaults());
        planner.Start(picture.board, {}, {});
        ASSERT_EQ(planner.cardsInRegister->size(), 5u);
        for (Instruction* card : *planner.cardsInRegister) EXPECT_EQ(card->name, "Dummy");
        // Without cards there is one possible program, five Dummies, and it is still scored.
        EXPECT_EQ(planner.scores()->size(), 1u);
    }
    {
        SCOPED_TRACE("a hand too small for the free registers");
        const Ai::Program cards = hand.Make({"Forward", "LTurn", "Back"});
        MoveAi planner("Robo", "A", Defaults());
        test::LogCapture log;
        planner.Start(picture.board, cards, {});
        // Three cards can't fill five registers: one error is logged, the cards keep their hand
        // order and Dummies fill the end.
        EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
        ASSERT_EQ(planner.cardsInRegister->size(), 5u);
        EXPECT_EQ(Ai::RegisterToString(*planner.cardsInRegister), "ForwardLTurnBackDummyDummy");
    }
    {
        SCOPED_TRACE("a hand with an empty card");
        Ai::Program cards = hand.Make({"Forward", "LTurn", "Back", "RTurn", "UTurn"});
        // The gap is filled in place, so the cards behind it keep their registers.
        cards[1] = nullptr;
        MoveAi planner("Robo", "A", Defaults());
        test::LogCapture log;
        planner.Start(picture.board, cards, {});
        EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
        EXPECT_EQ(Ai::RegisterToString(*planner.cardsInRegister), "ForwardDummyBackRTurnUTurn");
    }
    {
        SCOPED_TRACE("a hand larger than the rules deal");
        std::vector<std::string> names;
        // One card above the largest hand is enough to be refused. Forward and LTurn alternate, so
        // the fallback of the first five cards is easy to recognise.
        for (int i = 0; i < GameSettings::Get().LargestHand() + 1; ++i)
            names.push_back(i % 2 ? "LTurn" : "Forward");
        const Ai::Program cards = hand.Make(names);
        MoveAi planner("Robo", "A", Defaults());
        test::LogCapture log;
        planner.Start(picture.board, cards, {});
        EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
        EXPECT_TRUE(log.Contains("cards is larger than the rules deal"));
        EXPECT_EQ(Ai::RegisterToString(*planner.cardsInRegister), "ForwardLTurnForwardLTurnForward");
        // No program may be simulated for such a hand; the search is skipped, not shortened.
        EXPECT_EQ(planner.SimulatedPrograms(), 0);
    }
    {
        SCOPED_TRACE("a stopped calculation");
        const Ai::Program cards = hand.Make({"Forward", "LTurn", "Back", "RTurn", "UTurn", "Forward2"});
        const Ai::Program locked = hand.Make({});
        MoveAi planner("Robo", "A", Defaults());
        // The stop is requested before Start, and Start has to respect it rather than reset it.
        // The registers then get the first five cards in hand order, without a log line.
        planner.RequestStop();
        test::LogCapture log;
        planner.Start(picture.board, cards, locked);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(Ai::RegisterToString(*planner.cardsInRegister), "ForwardLTurnBackRTurnUTurn");
        // The stop lasts until it is cleared. The same planner then runs the full search: six
        // different cards in five registers give 6 * 5 * 4 * 3 * 2 = 720 programs.
        planner.ClearStop();
        planner.Start(picture.board, cards, locked);
        EXPECT_EQ(planner.scores()->size(), 720u);
    }
    {
        SCOPED_TRACE("a robot missing from the board");
        MoveAi planner("Robo", "Z", Defaults());
        test::LogCapture log;
        planner.Start(picture.board, hand.Make({"Forward", "LTurn", "Back", "RTurn", "UTurn"}), {});
        // At least one error is enough here, as the exact number is not part of the rule; the full
        // program is.
        EXPECT_GE(log.Count(Log::Level::ERROR), 1);
        EXPECT_EQ(planner.cardsInRegister->size(), 5u);
    }
}

// A random board picture: floor with pits, belts, gears, a workshop and walls,
// two checkpoints and up to four robots.
std::vector<std::string> RandomPicture(std::mt19937& random, int columns, int rows, int robots) {
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Repeats act as weights: plain floor is 7 of the 19 entries, so most tiles can differ while
    // pits stay rare at 1 in 19.
    const char* floors[] = {". ", ". ", ". ", ". ", ". ", ". ", "o ", "b^", "b>", "bv",
                            "b<", "B^", "B<", "gl", "gr", "w1", "l>", "r^", ". "};
    std::vector<std::string> cells(static_cast<size_t>(columns * rows));
    for (auto& cell : cells) cell = floors[random() % std::size(floors)];
    std::vector<int> free;
    for (int i = 0; i < columns * rows; ++i) free.push_back(i);
    // The shuffled list hands out distinct tiles: the first two go to the checkpoints, the next to
    // the robots. The board therefore needs at least robots + 2 tiles. How std::shuffle uses the
    // generator is up to the standard library, so the same seed may give other pictures elsewhere.
    std::shuffle(free.begin(), free.end(), random);
    cells[static_cast<size_t>(free[0])] = "c1";
    cells[static_cast<size_t>(free[1])] = "c2";
    const char headings[] = {'^', '>', 'v', '<'};
    std::vector<std::string> robotAt(cells.size(), "  ");
    for (int r = 0; r < robots; ++r) {
        const size_t at = static_cast<size_t>(free[static_cast<size_t>(2 + r)]);
        // A robot must not start in a pit, so its tile becomes plain floor; belts and other floors
        // stay.
        if (cells[at] == "o ") cells[at] = ". ";
        robotAt[at] = std::string{static_cast<char>('A' + r), headings[random() % 4]};
    }
    std::vector<std::string> lines;
    auto wallLine = [&](bool edge) {
        // Each tile adds five characters, a corner and four for the wall, the same width as the
        // wall sign, floor and robot of a tile row. Outer edges get a wall half of the time, inner
        // ones 12 times in 100.
        std::string line;
        for (int x = 0; x < columns; ++x)
            line += std::string("+") + ((edge ? chance(50) : chance(12)) ? "----" : "    ");
        return line + "+";
    };
    lines.push_back(wallLine(true));
    // Pictures are drawn from the top, so the highest row comes first, and row 0 is followed by
    // the lower outer edge.
    for (int z = rows - 1; z >= 0; --z) {
        std::string line;
        for (int x = 0; x < columns; ++x) {
            const size_t at = static_cast<size_t>(z * columns + x);
            line += (x == 0 ? chance(50) : chance(12)) ? '|' : ' ';
            line += cells[at] + robotAt[at];
        }
        line += chance(50) ? '|' : ' ';
        lines.push_back(line);
        lines.push_back(wallLine(z == 0));
    }
    return lines;
}

TEST(MoveAi, MatchesTheStraightforwardSearch) {
    // One generator with a fixed seed feeds all situations, so an added, removed or moved draw
    // changes every situation after it.
    std::mt19937 random(2024);
    const char* kinds[] = {"Forward", "Forward", "Forward", "Forward2", "Forward3",
                           "Back",    "LTurn",   "RTurn",   "RTurn",    "UTurn"};
    const auto constants = Defaults();
    int ties = 0;
    int kills = 0;
    for (int situation = 0; situation < 240; ++situation) {
        SCOPED_TRACE(situation);
        const int columns = 4 + static_cast<int>(random() % 4);
        const int rows = 4 + static_cast<int>(random() % 4);
        const int robots = 1 + static_cast<int>(random() % 4);
        const std::vector<std::string> text = RandomPicture(random, columns, rows, robots);
        // The views point into text, which has to stay alive while they are used.
        std::vector<std::string_view> lines(text.begin(), text.end());
        BoardPicture picture(lines);
        Board& board = picture.board;
        Pawn& robot = picture.Robot('A');
        robot.life = 2 + static_cast<int>(random() % 8);
        if (random() % 4 == 0) robot.SetCptVisited(0);
        for (int r = 1; r < robots; ++r)
            picture.Robot(static_cast<char>('A' + r)).life = 1 + static_cast<int>(random() % 9);

        Hand hand;
        // Below life 5 each missing point locks a register: life 3 leaves 3 free and 2 locked. The
        // hand has 0 to 2 cards more than the free registers, so it is never too small.
        const int free = std::min(robot.life, 5);
        std::vector<std::string> handNames;
        const int handSize = free + static_cast<int>(random() % 3);
        for (int i = 0; i < handSize; ++i) handNames.push_back(kinds[random() % std::size(kinds)]);
        std::vector<std::string> lockedNames;
        for (int i = free; i < 5; ++i) lockedNames.push_back(kinds[random() % std::size(kinds)]);
        const Ai::Program cards = hand.Make(handNames);
        const Ai::Program locked = hand.Make(lockedNames);
        // Two of three situations count checkpoints after the register, the third at the end of
        // the turn; the rule is restored after each situation.
        CheckpointRule rule(situation % 3 != 0);

        const uint64_t seed = 1000 + static_cast<uint64_t>(situation);
        Utility::SeedSharedGenerators(seed, seed);
        MoveAi planner("Robo", "A", constants);
        const Ai::Program fast = planner.CalculatePath(board, cards, locked);

        // The planner may have drawn from the shared generators, so they are set back to let the
        // reference start from the same random sequence. Without this, the two could pick
        // different programs among equally good ones.
        Utility::SeedSharedGenerators(seed, seed);
        test::ReferenceMovePlanner reference("A", *constants);
        const auto expected = reference.Plan(board, cards, locked);

        ASSERT_EQ(planner.scores()->size(), expected.totals.size()) << test::BoardPicture::Draw(board);
        for (size_t k = 0; k < expected.totals.size(); ++k) {
            // Totals are compared exactly, not within a tolerance, because a tiny rounding
            // difference could make or break a tie and so change the chosen program.
            ASSERT_EQ((*planner.scores())[k].costs.total, expected.totals[k]) << k << "\n"
                                                                              << BoardPicture::Draw(board);
            // Counts programs with a push term, not robots pushed, so one situation can add many.
            if ((*planner.scores())[k].costs.pushEnemy != 0) ++kills;
        }
        // The cards are compared by pointer, so of two equal cards in the hand the same one has to
        // be chosen.
        EXPECT_EQ(fast, expected.program) << BoardPicture::Draw(board);
        EXPECT_EQ(planner.bestScore.permutationIndex, static_cast<int>(expected.best));
        int atBest = 0;
        for (float total : expected.totals) atBest += total == expected.totals[expected.best] ? 1 : 0;
        // The best program counts itself, so a tie needs at least two.
        if (atBest > 1) ++ties;
    }
    // The situations must exercise ties among the best programs and pushes.
    EXPECT_GE(ties, 20);
    EXPECT_GE(kills, 1);
}

}  // namespace
}  // namespace gs
