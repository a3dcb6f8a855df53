/*
 * Keeps a known winning program for each puzzle level as text, next to the figures it wins with,
 * and splits that text into rounds of card names. The tests replay a row through PlayPuzzleProgram
 * and compare the outcome with its round, phase, damage and stars, so a changed program needs its
 * figures changed with it.
 */
#include "tests/guided/PuzzleSolutions.h"

#include <sstream>

namespace gs::test {

// Starts with one open round, and each bar opens another: "forward | back" gives {forward} and
// {back}. Empty text gives one empty round, not zero rounds.
PuzzleProgram PuzzleSolution::Program() const {
    PuzzleProgram rounds(1);
    std::istringstream words(program);
    for (std::string word; words >> word;) {
        // The bar must stand between blanks; one joined to a card name would be read as part of
        // that name.
        if (word == "|")
            rounds.emplace_back();
        else
            rounds.back().push_back(word);
    }
    return rounds;
}

const std::vector<PuzzleSolution>& PuzzleSolutions() {
    // Built on the first call and shared afterwards. Rounds count from 1 and phases from 0, so "2,
    // 2" for C1_Level2 means the third card of the second round.
    static const std::vector<PuzzleSolution> solutions = {
        {"C0_Level1", "forward forward forward forward2", 1, 3, 0, 3},
        {"C0_Level2", "forward forward rturn forward2", 1, 3, 0, 3},
        {"C0_Level3", "forward forward forward2", 1, 2, 0, 3},
        {"C0_Level4", "forward forward forward forward forward", 1, 4, 0, 3},
        {"C0_Level5", "forward2 forward forward2 forward forward", 1, 4, 0, 3},
        {"C0_Level6", "forward forward lturn", 1, 2, 0, 3},
        {"C0_Level7", "forward forward forward", 1, 2, 0, 3},
        {"C0_Level8", "forward2 lturn back", 1, 2, 0, 3},
        {"C0_Level9", "rturn forward forward2 lturn", 1, 3, 0, 3},
        {"C0_Level10", "rturn forward forward2", 1, 2, 0, 3},
        {"C0_Level11", "uturn back forward2", 1, 2, 0, 3},
        {"C0_Level12", "forward back uturn back", 1, 3, 0, 3},
        {"C0_Level13", "forward forward2 forward2", 1, 2, 0, 3},
        {"C0_Level14", "forward3 lturn back forward2", 1, 3, 0, 3},
        {"C0_Level15", "forward forward forward forward2", 1, 3, 0, 3},
        {"C0_Level16", "forward forward forward", 1, 2, 1, 3},
        {"C0_Level17", "forward lturn forward rturn forward", 1, 4, 0, 3},
        {"C0_Level18", "forward forward uturn forward2 back", 1, 4, 3, 3},
        {"C1_Level1", "forward rturn forward back forward", 1, 4, 0, 3},
        {"C1_Level2", "forward forward forward2 back forward | back forward2 back", 2, 2, 0, 3},
        {"C1_Level3", "forward forward forward2 rturn lturn | back", 2, 0, 0, 3},
        {"C1_Level4", "forward forward2 uturn forward3 lturn | forward", 2, 0, 0, 3},
        {"C1_Level5", "forward3 forward rturn forward2 forward2", 1, 4, 0, 3},
        {"C1_Level6", "forward2 forward2 lturn forward3 forward3 | forward2 rturn forward", 2, 2, 4, 3},
        {"C1_Level7", "forward forward back uturn forward2 | back", 2, 0, 2, 3},

    };
    return solutions;
}

}  // namespace gs::test
