/*
 * Fills in seven puzzle boards as literal data. A constructor hands the level's name and settings
 * to PuzzleLevel, then assigns the inherited grids, the hand of cards and, in some levels, the
 * intro steps; PuzzleSetup sets the numeric limits in a separate call. The three grids of a level
 * depend on each other: R rows by C columns of tiles go with R by C + 1 vertical wall slots and R
 * + 1 by C horizontal ones. Adding a row or column to a board therefore means changing all three.
 */
#include "guided/C1_Levels.h"

namespace gs {

// The grids are kept as the board pictures they are, one grid row per line.
// clang-format off

C1_Level1::C1_Level1() : PuzzleLevel("C1_Level1", 1, 45.0f, true) {
    // The value differs in each of the seven levels, so a level begun as a copy of another needs a
    // fresh one to stay distinct.
    identifier = "9ddbd828-c7d9-4f5b-ab9b-24f923035dcc";
    // Seven rows of five tiles. Codes are three characters wide, filled up with underscores, which
    // keeps the columns aligned so that the literal can be read as a picture.
    tiles = {
        {"GR_", "2fR", "2rS", "2rR", "2fL"},
        {"___", "2fS", "C1_", "2bS", "2fS"},
        {"1fR", "2lR", "2lS", "2bR", "2fS"},
        {"1fS", "___", "p__", "___", "2fS"},
        {"1lR", "1lS", "1lS", "___", "2fS"},
        {"___", "___", "2rS", "2rS", "2rL"},
        {"GR_", "___", "s1_", "___", "___"},
    };
    // One slot more per row than there are tiles, because the slots are the column borders
    // including both outer edges. With five tiles, slot 0 is the left edge, slot 1 lies between
    // the first and second tile and slot 5 is the right edge, where the first row has its "wpl".
    verticalWalls = {
        {"___", "___", "___", "___", "___", "wpl"},
        {"___", "w__", "___", "___", "w__", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
    };
    // One row more than the tiles, because these are the borders between rows including the top
    // and bottom edges. Row 0 is the top edge, row 3 lies between the third and fourth tile rows,
    // and row 7 closes the board below the seventh.
    horizontalWalls = {
        {"___", "___", "w__", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "w__", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
    };
    // A list of steps, where a step is itself a list, hence the double braces even around a single
    // text. The two texts are separate steps rather than two entries of one. The 2.0f matches the
    // middle of five columns counted from zero, as 3.0f does for the seven columns of C1_Level4.
    introSteps = {
        {AtPoint(2.0f, 1.0f, "xxl", "normal", "On larger levels you may have more than 1 round to program your robot", false)},
        {AtPoint(2.0f, 1.0f, "xxl", "normal", "Any instructions left from the previous round are carried over to the next", false)},
    };
    // A card is named once per copy: three forward, two back, two rturn, two lturn and one
    // forward2 make ten, the same ten that PuzzleSetup passes to SetLimits.
    cardNames = {"forward", "forward", "forward", "back", "back", "rturn", "rturn", "lturn", "lturn", "forward2"};
}

void C1_Level1::PuzzleSetup() {
    // The 2 and the 10 are the rounds and the cards, the same in all seven levels, so a change to
    // the length of cardNames has to be matched here. The third and fourth numbers vary by level,
    // and the third is the smaller one each time, here 5 against 6.
    SetLimits(2, 10, 5, 6, false);
}

// The third base argument follows the board's size: 45 for the boards five columns wide, 50 for
// the two of seven by seven and 55 for the one of eight rows by seven columns.
C1_Level2::C1_Level2() : PuzzleLevel("C1_Level2", 0, 45.0f, true) {
    identifier = "f5fcaa0b-e35d-4f2f-bfe2-52e4d8d7ef22";
    // A checkerboard: counted from zero, a tile whose row and column add up to an even number is
    // "GR_", otherwise "GL_". Only the third column breaks the pattern, with "C1_" in the second
    // row and "s1_" in the last.
    tiles = {
        {"GR_", "GL_", "GR_", "GL_", "GR_"},
        {"GL_", "GR_", "C1_", "GR_", "GL_"},
        {"GR_", "GL_", "GR_", "GL_", "GR_"},
        {"GL_", "GR_", "GL_", "GR_", "GL_"},
        {"GR_", "GL_", "GR_", "GL_", "GR_"},
        {"GL_", "GR_", "GL_", "GR_", "GL_"},
        {"GR_", "GL_", "s1_", "GL_", "GR_"},
    };
    // The arguments are rows, then slots per row: seven tile rows, and five columns plus one. A
    // wider board needs a larger second number here.
    verticalWalls = NoWalls(7, 6);
    horizontalWalls = {
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "w__", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "w__", "___", "w__", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
    };
    introSteps = {
        {AtPoint(2.0f, 1.0f, "large", "normal", "longest route yet?", false)},
    };
    cardNames = {"forward", "forward", "forward", "back", "back", "back", "rturn", "lturn", "forward2", "forward2"};
}

void C1_Level2::PuzzleSetup() {
    SetLimits(2, 10, 8, 9, false);
}

C1_Level3::C1_Level3() : PuzzleLevel("C1_Level3", 0, 45.0f, true) {
    identifier = "eda44319-48f2-4e09-956d-2769d6c30542";
    tiles = {
        {"v__", "v__", "v__", "v__", "C1_"},
        {"v__", "v__", "2fR", "2rS", "___"},
        {"v__", "v__", "2fS", "v__", "v__"},
        {"v__", "v__", "2fS", "v__", "v__"},
        {"2fR", "2rS", "2rL", "v__", "v__"},
        {"2fS", "v__", "v__", "v__", "v__"},
        {"___", "v__", "v__", "v__", "v__"},
        {"s1_", "v__", "v__", "v__", "v__"},
    };
    verticalWalls = {
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "wPl"},
        {"___", "___", "___", "wPl", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "wPl", "___", "___"},
        {"___", "wPl", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
    };
    // Nine rows for eight rows of tiles. The two "wpb" entries in row 1 sit on the border above
    // the tiles "2fR" and "2rS" of the second tile row.
    horizontalWalls = {
        {"___", "___", "___", "___", "___"},
        {"___", "___", "wpb", "wpb", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"wpb", "wpb", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
    };
    // The first hand of this collection with a uturn; the ten cards still hold two turns each way.
    cardNames = {"forward", "forward", "forward2", "back", "back", "rturn", "rturn", "uturn", "lturn", "lturn"};
}

void C1_Level3::PuzzleSetup() {
    SetLimits(2, 10, 6, 8, false);
}

C1_Level4::C1_Level4() : PuzzleLevel("C1_Level4", 0, 50.0f, true) {
    identifier = "beb344f9-664a-46fd-a972-ff4d30e47cec";
    tiles = {
        {"v__", "C1_", "v__", "v__", "1fR", "1rS", "1rR"},
        {"___", "GL_", "___", "1rS", "1fS", "v__", "1bS"},
        {"v__", "___", "v__", "v__", "1lR", "1lS", "1bR"},
        {"v__", "1fS", "v__", "v__", "v__", "1bS", "v__"},
        {"2fR", "2rS", "2rR", "v__", "v__", "___", "v__"},
        {"2fS", "v__", "2bS", "1lS", "___", "s1_", "___"},
        {"2lR", "2lS", "2bR", "v__", "v__", "___", "v__"},
    };
    verticalWalls = NoWalls(7, 8);
    horizontalWalls = {
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "wpb", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
    };
    introSteps = {
        {AtPoint(3.0f, 1.0f, "large", "normal", "WOW - a tripple move instruction", false)},
    };
    cardNames = {"forward", "forward", "forward2", "forward2", "forward3", "rturn", "rturn", "uturn", "lturn", "lturn"};
}

void C1_Level4::PuzzleSetup() {
    SetLimits(2, 10, 6, 8, false);
}

// Nearly a twin of C1_Level4: walls and cards are equal, and the tiles differ only in "C1_", which
// moves from the first row's second column to the second row's first column. The limits drop from
// 6 and 8 to 5 and 7. A change meant for both boards has to be made twice, since they share no
// data.
C1_Level5::C1_Level5() : PuzzleLevel("C1_Level5", 0, 50.0f, true) {
    identifier = "a20aa8af-dbcb-444a-926d-aedc4c1d39a9";
    tiles = {
        {"v__", "___", "v__", "v__", "1fR", "1rS", "1rR"},
        {"C1_", "GL_", "___", "1rS", "1fS", "v__", "1bS"},
        {"v__", "___", "v__", "v__", "1lR", "1lS", "1bR"},
        {"v__", "1fS", "v__", "v__", "v__", "1bS", "v__"},
        {"2fR", "2rS", "2rR", "v__", "v__", "___", "v__"},
        {"2fS", "v__", "2bS", "1lS", "___", "s1_", "___"},
        {"2lR", "2lS", "2bR", "v__", "v__", "___", "v__"},
    };
    verticalWalls = NoWalls(7, 8);
    horizontalWalls = {
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "wpb", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
    };
    cardNames = {"forward", "forward", "forward2", "forward2", "forward3", "rturn", "rturn", "uturn", "lturn", "lturn"};
}

void C1_Level5::PuzzleSetup() {
    SetLimits(2, 10, 5, 7, false);
}

C1_Level6::C1_Level6() : PuzzleLevel("C1_Level6", 0, 55.0f, true) {
    identifier = "f780598e-0fe7-467b-8116-de80b660dbbe";
    // Apart from the middle column, the board is its own mirror image with the letters for left
    // and right exchanged: "1lL" in the first row answers "1rR", and "2lS" answers "2rS". The
    // horizontal walls are symmetric too, so an edit on one side needs its counterpart on the
    // other to keep this.
    tiles = {
        {"v__", "1lL", "1lS", "C1_", "1rS", "1rR", "v__"},
        {"1lL", "1bR", "GR_", "___", "GL_", "1bL", "1rR"},
        {"1bS", "1bS", "1bS", "1bS", "1bS", "1bS", "1bS"},
        {"1fS", "1fS", "1fS", "1fS", "1fS", "1fS", "1fS"},
        {"2lS", "2lS", "2lS", "GL_", "2rS", "2rS", "2rS"},
        {"v__", "___", "1fS", "GR_", "1fS", "___", "v__"},
        {"v__", "v__", "___", "___", "___", "v__", "v__"},
        {"v__", "v__", "v__", "s1_", "v__", "v__", "v__"},
    };
    verticalWalls = NoWalls(8, 8);
    horizontalWalls = {
        {"___", "w1b", "___", "w__", "___", "w1b", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "w1b", "w__", "w1b", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "w__", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
        {"___", "w__", "___", "___", "___", "w__", "___"},
        {"___", "___", "w__", "___", "w__", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___"},
    };
    cardNames = {"forward", "forward", "forward2", "forward2", "forward3", "rturn", "forward3", "uturn", "lturn", "forward2"};
}

void C1_Level6::PuzzleSetup() {
    SetLimits(2, 10, 12, 13, false);
}

C1_Level7::C1_Level7() : PuzzleLevel("C1_Level7", 0, 45.0f, true) {
    identifier = "22f2fc3c-3737-4d9e-b15d-1306b3503056";
    tiles = {
        {"GR_", "1fS", "C1_", "2fS", "GL_"},
        {"2fS", "1fS", "GL_", "2fS", "1fS"},
        {"2lR", "2fL", "___", "1fR", "1rL"},
        {"1fS", "2fS", "GR_", "1fS", "2fS"},
        {"1fS", "2fS", "s1_", "1fS", "2fS"},
    };
    // Five rows of six slots, for the smallest board here. The third row has entries on both outer
    // edges, "wPr" on the left and "wPl" on the right.
    verticalWalls = {
        {"w1r", "___", "___", "___", "___", "w__"},
        {"___", "___", "___", "___", "___", "___"},
        {"wPr", "___", "___", "___", "___", "wPl"},
        {"___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___"},
    };
    horizontalWalls = {
        {"___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "wPb", "___", "wPb", "___"},
        {"___", "___", "w__", "___", "___"},
        {"___", "___", "___", "___", "___"},
        {"___", "w1f", "___", "w1f", "___"},
    };
    // The one hand in this collection without rturn or lturn: its only turning cards are the two
    // uturns, so a quarter turn cannot come from a card.
    cardNames = {"forward", "forward", "forward", "forward", "back", "back", "uturn", "uturn", "forward2", "forward2"};
}

void C1_Level7::PuzzleSetup() {
    SetLimits(2, 10, 8, 9, false);
}

// clang-format on

}  // namespace gs
