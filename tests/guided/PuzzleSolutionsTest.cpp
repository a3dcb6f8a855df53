#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/guided/GuidedTestSupport.h"
#include "tests/guided/PuzzleSolutions.h"
#include "tests/guided/PuzzleSolver.h"

namespace gs::test {
namespace {

// Each kept solution reaches the checkpoint within the level's cards and
// rounds, in the round and register and with the damage it says, and earns
// the stars those figures give.
TEST(PuzzleSolutions, EveryLevelIsSolvedByItsSolution) {
    LimitsGuard guard;
    ASSERT_EQ(PuzzleSolutions().size(), 25u);
    for (const PuzzleSolution& solution : PuzzleSolutions()) {
        SCOPED_TRACE(solution.level);
        std::unique_ptr<PuzzleLevel> level = MakeLevel(solution.level);
        ASSERT_TRUE(level);
        const PuzzleOutcome outcome = PlayPuzzleProgram(*level, solution.Program());
        EXPECT_TRUE(outcome.solved);
        EXPECT_EQ(outcome.round, solution.round);
        EXPECT_EQ(outcome.phase, solution.phase);
        EXPECT_EQ(outcome.damage, solution.damage);
        EXPECT_EQ(outcome.stars, solution.stars);
    }
}

// The search over every program the level allows finds no better score than
// the kept solution, and finds one as good.
TEST(PuzzleSolutions, TheSearchFindsNoBetterProgram) {
    LimitsGuard guard;
    for (const PuzzleSolution& solution : PuzzleSolutions()) {
        SCOPED_TRACE(solution.level);
        std::unique_ptr<PuzzleLevel> level = MakeLevel(solution.level);
        const std::optional<PuzzleProgram> best = SolvePuzzle(*level);
        ASSERT_TRUE(best);
        const PuzzleOutcome found = PlayPuzzleProgram(*level, *best);
        const PuzzleOutcome kept = PlayPuzzleProgram(*level, solution.Program());
        EXPECT_EQ(found.score, kept.score) << ProgramText(*best);
    }
}

// Programs that break the limits fail: a card the hand does not hold, a
// sixth register, a round more than the level has, a fall into the void.
TEST(PuzzleSolutions, ProgramsOutsideTheLimitsFail) {
    LimitsGuard guard;
    std::unique_ptr<PuzzleLevel> level = MakeLevel("C0_Level2");
    EXPECT_TRUE(PlayPuzzleProgram(*level, {{"uturn"}}).failed);
    EXPECT_TRUE(PlayPuzzleProgram(*level, {{"forward"}, {"forward", "rturn", "forward2"}}).failed);
    EXPECT_TRUE(PlayPuzzleProgram(*level, {{"rturn", "forward"}}).failed);
    std::unique_ptr<PuzzleLevel> corridor = MakeLevel("C0_Level1");
    EXPECT_TRUE(
        PlayPuzzleProgram(*corridor, {{"forward", "forward", "forward", "forward", "forward", "forward"}})
            .failed);
}

}  // namespace
}  // namespace gs::test
