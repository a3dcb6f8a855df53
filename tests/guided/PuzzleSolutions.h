#pragma once

#include <string>
#include <vector>

#include "tests/guided/PuzzleSolver.h"

namespace gs::test {

// A solution of a level found by the search: its program (rounds separated by
// " | ", cards by blanks) and where and how it wins.
struct PuzzleSolution {
    const char* level;
    const char* program;
    int round;
    int phase;
    int damage;
    int stars;

    // The program as card names per round.
    PuzzleProgram Program() const;
};

// The best solution of every level, in collection and level order.
const std::vector<PuzzleSolution>& PuzzleSolutions();

}  // namespace gs::test
