#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gs {
class PuzzleLevel;
}

namespace gs::test {

// A program sequence for a puzzle level: the card names laid in each round,
// in register order.
using PuzzleProgram = std::vector<std::vector<std::string>>;

// How a program sequence ends when played on a level's board.
struct PuzzleOutcome {
    // The robot touched the checkpoint.
    bool solved = false;
    // The robot was destroyed, or the rounds ran out.
    bool failed = false;
    // Where the win was found: the round (from 1) and the register (0-based).
    int round = 0;
    int phase = -1;
    int damage = 0;
    // phase + damage + 5 x (round - 1).
    int score = 0;
    int stars = 0;
};

// Plays `program` on the level's board as the puzzle mode runs it: one robot
// on the start tile facing forward, each round's cards one register each, the
// board elements after every card and the checkpoint after every register, on
// the computer players' simulation of a register. The level's limits are set
// first (PuzzleSetup). A card the hand does not hold fails the program.
PuzzleOutcome PlayPuzzleProgram(PuzzleLevel& level, const PuzzleProgram& program);

// The program sequence with the lowest score among all that the level's cards
// and rounds allow (at most five cards a round, at least one), found by an
// exhaustive search with bounds; the first found in the level's card order
// among equal scores. None when no sequence reaches the checkpoint.
std::optional<PuzzleProgram> SolvePuzzle(PuzzleLevel& level);

// The program as text: rounds separated by " | ", cards by blanks.
std::string ProgramText(const PuzzleProgram& program);

}  // namespace gs::test
