/*
 * Sets up eighteen guided puzzles, each a PuzzleLevel whose constructor fills the board grids and
 * the hand of cards, and whose PuzzleSetup passes two limits to SetLimits. Every grid cell is a
 * three-character code, and the tiles and both wall grids of a level must agree in size. Hints
 * point into the same board but count rows from the bottom, so a changed grid means checking the
 * hints too. Some levels reuse an earlier board with other cards, belts or walls: 5 has the board
 * of 4, 8 that of 7, and 18 the tiles of 12.
 */
#include "guided/C0_Levels.h"

namespace gs {

// The grids are kept as the board pictures they are, one grid row per line.
// clang-format off

C0_Level1::C0_Level1() : PuzzleLevel("C0_Level1", 0, 45.0f, true) {
    identifier = "adb490ee-060c-4fd7-868a-3f3b17cdaeec";
    tiles = {
        {"C1_"},
        {"___"},
        {"___"},
        {"___"},
        {"___"},
        {"s1_"},
    };
    // R rows of C tiles need R rows of C + 1 vertical edges, since both outer edges count: 6 by 1
    // tiles give NoWalls(6, 2). Entry c is the edge left of tile c, and the last entry is the
    // right edge of the board.
    verticalWalls = NoWalls(6, 2);
    // Horizontal edges are R + 1 rows of C, here 7 by 1. Row r lies above tile line r, and the
    // last row is the bottom edge of the board.
    horizontalWalls = NoWalls(7, 1);
    // OnTile takes the column, then the row counted from the bottom, against the order of the
    // lines above: (0, 0) is s1_ on the last line, and (0, 5) is C1_ on the first. A line added at
    // the bottom of the grid therefore shifts the target of every hint.
    introSteps = {
        {OnTile(0, 0, "large", "high", "This is your robot")},
        {OnTile(0, 5, "large", "normal", "Guide it to the checkpoint")},
        {OnTile(0, 0, "large", "high", "Start programming!")},
    };
    cardNames = {"forward", "forward", "forward", "forward", "forward", "forward2"};
}

// The 4 is the shortest program this hand allows: forward2 and three forwards cover the five tiles
// from s1_ to C1_.
void C0_Level1::PuzzleSetup() {
    SetLimits(4, unbounded);
}

C0_Level2::C0_Level2() : PuzzleLevel("C0_Level2", 0, 45.0f, true) {
    identifier = "edc899f3-f5dd-4567-b24b-98cd92f3481d";
    tiles = {
        {"___", "___", "C1_"},
        {"___", "v__", "v__"},
        {"s1_", "v__", "v__"},
    };
    verticalWalls = NoWalls(3, 4);
    horizontalWalls = NoWalls(4, 3);
    introSteps = {
        {OnTile(0, 2, "large", "normal", "Good tile to turn your robot on")},
    };
    cardNames = {"forward", "forward", "rturn", "lturn", "forward", "forward2"};
}

// Again the shortest program: forward2 up to the corner, rturn, then two forwards to C1_ make 4
// cards.
void C0_Level2::PuzzleSetup() {
    SetLimits(4, unbounded);
}

C0_Level3::C0_Level3() : PuzzleLevel("C0_Level3", 0, 45.0f, true) {
    identifier = "811b7f9f-5498-47b2-9160-b9315d71772e";
    tiles = {
        {"GR_", "___", "C1_"},
        {"___", "v__", "v__"},
        {"s1_", "v__", "v__"},
    };
    verticalWalls = NoWalls(3, 4);
    horizontalWalls = NoWalls(4, 3);
    introSteps = {
        {OnTile(0, 2, "large", "normal", "Your robot will here be rotated automatically by the gear")},
    };
    cardNames = {"forward", "forward", "rturn", "lturn", "forward", "forward2"};
}

// The gear in the corner saves the rturn of level 2, so forward2, forward, forward is enough and
// the first limit drops to 3. Wherever both limits are numbers, the second is one above the first.
void C0_Level3::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level4::C0_Level4() : PuzzleLevel("C0_Level4", 0, 45.0f, true) {
    identifier = "4a7fc142-9777-4318-9a3f-e7184938940e";
    tiles = {
        {"C1_", "v__"},
        {"GR_", "GL_"},
        {"GR_", "GL_"},
        {"s1_", "v__"},
    };
    verticalWalls = NoWalls(4, 3);
    horizontalWalls = {
        {"___", "___"},
        {"___", "w__"},
        {"w__", "___"},
        {"___", "___"},
        {"___", "___"},
    };
    introSteps = {
        {AtPoint(0.0f, 1.5f, "large", "normal", "Your robot cannot travel through walls", true)},
    };
    cardNames = {"forward", "forward", "forward", "forward", "forward", "lturn"};
}

void C0_Level4::PuzzleSetup() {
    SetLimits(unbounded, unbounded);
}

C0_Level5::C0_Level5() : PuzzleLevel("C0_Level5", 0, 45.0f, true) {
    identifier = "5065e10d-aa38-47d7-810a-1da49be83eff";
    tiles = {
        {"C1_", "v__"},
        {"GR_", "GL_"},
        {"GR_", "GL_"},
        {"s1_", "v__"},
    };
    verticalWalls = NoWalls(4, 3);
    horizontalWalls = {
        {"___", "___"},
        {"___", "w__"},
        {"w__", "___"},
        {"___", "___"},
        {"___", "___"},
    };
    introSteps = {
        {AtPoint(0.0f, 1.5f, "large", "normal", "Make use of the walls if necessary", true)},
    };
    // Two of level 4's forwards become forward2 on the same board. The walls cut such a move
    // short: from s1_ it ends after one tile, on the first gear.
    cardNames = {"forward2", "forward2", "forward", "forward", "forward", "lturn"};
}

void C0_Level5::PuzzleSetup() {
    SetLimits(unbounded, unbounded);
}

C0_Level6::C0_Level6() : PuzzleLevel("C0_Level6", 0, 45.0f, true) {
    identifier = "3b8b06a2-79d0-4cb5-92d2-36b30982ce97";
    tiles = {
        {"C1_"},
        {"1fS"},
        {"1fS"},
        {"1fS"},
        {"1fS"},
        {"s1_"},
    };
    verticalWalls = NoWalls(6, 2);
    horizontalWalls = NoWalls(7, 1);
    // The four belts fill rows 1 to 4 from the bottom, so their middle is row 2.5.
    introSteps = {
        {AtPoint(0.0f, 2.5f, "large", "normal", "This type of belt will push your robot 1 tile", true)},
    };
    cardNames = {"lturn", "rturn", "forward", "forward", "forward", "back"};
}

// Three forwards suffice, because each of the first two steps lands on a belt that adds a tile:
// row 0 to 1 and on to 2, then to 3 and on to 4, then to C1_ in row 5.
void C0_Level6::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level7::C0_Level7() : PuzzleLevel("C0_Level7", 0, 45.0f, true) {
    identifier = "b3b84ee6-a5fe-4720-b013-c6bb83bae1e2";
    // In a belt code the second letter is the direction of entry and the third the bend: 1fR is
    // entered going up and leaves to the right, 1rR is entered going right and leaves downwards,
    // and S runs straight on. A neighbour has to continue the direction in which a belt leaves, or
    // the track breaks.
    tiles = {
        {"1fR", "1rS", "1rR"},
        {"1fS", "v__", "1bS"},
        {"s1_", "v__", "C1_"},
    };
    verticalWalls = NoWalls(3, 4);
    horizontalWalls = NoWalls(4, 3);
    introSteps = {
        {OnTile(0, 2, "large", "normal", "If pushed here by another belt your robot will be rotated")},
    };
    cardNames = {"lturn", "rturn", "forward", "forward", "forward", "back"};
}

void C0_Level7::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level8::C0_Level8() : PuzzleLevel("C0_Level8", 0, 45.0f, true) {
    identifier = "8ab2bbb3-adf7-4e48-a676-8e072b633192";
    tiles = {
        {"1fR", "1rS", "1rR"},
        {"1fS", "v__", "1bS"},
        {"s1_", "v__", "C1_"},
    };
    verticalWalls = NoWalls(3, 4);
    horizontalWalls = NoWalls(4, 3);
    introSteps = {
        {OnTile(0, 2, "large", "normal", "Your robot will not be rotated if you move here by a programmed instruction")},
    };
    cardNames = {"lturn", "rturn", "forward2", "forward2", "forward2", "back"};
}

// The shortest program shows the rule in the hint: forward2 reaches the corner unturned and the
// belt carries the robot on to the top middle, rturn is followed by a push round the next corner
// that turns it to face down, and forward2 ends on C1_.
void C0_Level8::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level9::C0_Level9() : PuzzleLevel("C0_Level9", 0, 45.0f, true) {
    identifier = "42bc5de8-2792-4911-a84a-500b24ae7264";
    // The track winds from the left of the middle line right, down, right, up twice and then left
    // along the top line to C1_.
    tiles = {
        {"C1_", "1lS", "1fL"},
        {"1fR", "1rR", "1fS"},
        {"s1_", "1bL", "1rL"},
    };
    verticalWalls = NoWalls(3, 4);
    // The two walls of row 1 shut the short cuts from the middle line up to C1_ and to the belt
    // beside it.
    horizontalWalls = {
        {"___", "___", "w__"},
        {"w__", "w__", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
    };
    cardNames = {"lturn", "rturn", "forward", "forward2", "forward2", "back"};
}

void C0_Level9::PuzzleSetup() {
    SetLimits(4, unbounded);
}

C0_Level10::C0_Level10() : PuzzleLevel("C0_Level10", 0, 45.0f, true) {
    identifier = "91bd697f-fa28-450b-9b0e-4bb81887dc69";
    tiles = {
        {"C1_", "2lS", "2fL"},
        {"2fR", "2rR", "2fS"},
        {"s1_", "2bL", "2rL"},
    };
    verticalWalls = NoWalls(3, 4);
    horizontalWalls = {
        {"___", "___", "w__"},
        {"w__", "w__", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
    };
    introSteps = {
        {OnTile(1, 1, "large", "normal", "This type of belts will push your robot 2 tiles")},
    };
    cardNames = {"lturn", "rturn", "forward", "forward2", "forward2", "uturn"};
}

void C0_Level10::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level11::C0_Level11() : PuzzleLevel("C0_Level11", 0, 45.0f, true) {
    identifier = "6b6e1aaa-4243-42ba-8521-51dfa3fdcfaf";
    tiles = {
        {"___", "C1_", "___"},
        {"2lR", "2lS", "2fL"},
        {"2fR", "2rR", "2fS"},
        {"2fS", "2bL", "2rL"},
        {"s1_", "p__", "p__"},
    };
    verticalWalls = NoWalls(5, 4);
    horizontalWalls = NoWalls(6, 3);
    // Column 1.5 lies midway between the two p__ tiles of the bottom line, so one hint covers
    // both.
    introSteps = {
        {AtPoint(1.5f, 0.0f, "large", "normal", "Your robot does not fancy these", true)},
    };
    cardNames = {"back", "uturn", "forward2", "forward2", "forward2", "back"};
}

void C0_Level11::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level12::C0_Level12() : PuzzleLevel("C0_Level12", 0, 45.0f, true) {
    identifier = "9f9a7309-6de8-4571-becf-f6ae96f360e1";
    tiles = {
        {"1fS", "C1_", "2fS"},
        {"1fS", "GL_", "2fS"},
        {"1fS", "___", "1fS"},
        {"2fS", "GR_", "1fS"},
        {"2fS", "s1_", "1fS"},
    };
    verticalWalls = NoWalls(5, 4);
    horizontalWalls = {
        {"___", "___", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
        {"___", "w__", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
    };
    cardNames = {"forward", "back", "forward2", "uturn", "forward", "back"};
}

void C0_Level12::PuzzleSetup() {
    SetLimits(4, 5);
}

C0_Level13::C0_Level13() : PuzzleLevel("C0_Level13", 1, 45.0f, true) {
    identifier = "e7bdf4c0-98e2-44cf-a600-8631143341c1";
    tiles = {
        {"___", "C1_"},
        {"___", "___"},
        {"___", "___"},
        {"___", "___"},
        {"___", "___"},
        {"s1_", "___"},
    };
    // Pushers sit in wall cells, and their last letter is the way they push: wpr on the left edge
    // pushes right, wPl on the right edge pushes left. Small p works on odd moves and capital P on
    // even ones, as the hints below say.
    verticalWalls = {
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "___"},
    };
    horizontalWalls = NoWalls(7, 2);
    // The outer list is the steps and each inner list the hints of one step, so the second step
    // holds two.
    introSteps = {
        {AtPoint(0.5f, 1.0f, "large", "normal", "A pusher works almost like a belt", false)},
        {OnTile(0, 1, "large", "normal", "Activated on odd numbered moves"), OnTile(1, 4, "large", "normal", "Activated on even numbered moves")},
    };
    cardNames = {"forward", "forward", "forward", "forward", "forward2", "forward2"};
}

// Three cards do it: forward2 and forward2 climb to row 4 in column 0, then forward enters the top
// line on move 3, an odd one, and its pusher shoves the robot onto C1_.
void C0_Level13::PuzzleSetup() {
    SetLimits(3, 4);
}

C0_Level14::C0_Level14() : PuzzleLevel("C0_Level14", 1, 45.0f, true) {
    identifier = "65e700a5-8077-4baa-bd28-1c7434b196e2";
    // Below the top line, each gear is the tile its line's pusher shoves onto. Since pushers act
    // before gears, the robot is turned in the same move.
    tiles = {
        {"___", "C1_"},
        {"GR_", "___"},
        {"___", "GL_"},
        {"GR_", "___"},
        {"___", "GL_"},
        {"s1_", "___"},
    };
    verticalWalls = {
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "___"},
    };
    horizontalWalls = NoWalls(7, 2);
    introSteps = {
        {AtPoint(0.5f, 1.0f, "large", "normal", "pushers are activated before gears", false)},
    };
    cardNames = {"forward", "forward", "forward3", "forward2", "rturn", "lturn", "back"};
}

void C0_Level14::PuzzleSetup() {
    SetLimits(4, 5);
}

C0_Level15::C0_Level15() : PuzzleLevel("C0_Level15", 1, 45.0f, true) {
    identifier = "eaa0fce9-058d-4767-8028-80bcfdddfc1b";
    // The belts take the places of level 14's gears but act before the pushers, so a robot shoved
    // onto one is not carried by it in that move.
    tiles = {
        {"___", "C1_"},
        {"1bS", "___"},
        {"___", "1bS"},
        {"1bS", "___"},
        {"___", "1bS"},
        {"s1_", "___"},
    };
    verticalWalls = {
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "wPl"},
        {"wpr", "___", "___"},
        {"___", "___", "___"},
    };
    horizontalWalls = NoWalls(7, 2);
    introSteps = {
        {AtPoint(0.5f, 1.0f, "large", "normal", "belts are activated before pushers", false)},
    };
    cardNames = {"forward", "forward", "forward", "forward2", "forward", "lturn", "rturn"};
}

void C0_Level15::PuzzleSetup() {
    SetLimits(4, 5);
}

C0_Level16::C0_Level16() : PuzzleLevel("C0_Level16", 1, 45.0f, true) {
    identifier = "5725dd55-8929-4525-8516-806c827bf4ed";
    tiles = {
        {"1fR", "1rS", "C1_"},
        {"1fS", "___", "___"},
        {"1fS", "___", "GL_"},
        {"___", "s1_", "___"},
    };
    // The laser on the left edge of column 1 faces the wall on that tile's right edge, so its beam
    // covers just the middle tile of the second line, on the straight way up from s1_.
    verticalWalls = {
        {"___", "___", "___", "___"},
        {"___", "w1r", "w__", "___"},
        {"___", "___", "___", "___"},
        {"___", "___", "___", "___"},
    };
    horizontalWalls = NoWalls(5, 3);
    introSteps = {
        {AtPoint(1.0f, 1.0f, "xl", "normal", "Ending a move in the line of sight of a laser will damage your robot", false)},
        {AtPoint(1.0f, 1.0f, "xxl", "normal", "Each point of damage will affect your score as if you have used an extra instruction", false)},
    };
    cardNames = {"forward", "forward", "forward", "forward", "lturn", "rturn", "uturn"};
}

void C0_Level16::PuzzleSetup() {
    SetLimits(4, 5);
}

C0_Level17::C0_Level17() : PuzzleLevel("C0_Level17", 1, 45.0f, true) {
    identifier = "8b1f57e9-c4a0-4ac8-8036-9d19ac7ec34a";
    tiles = {
        {"1fR", "1rS", "C1_"},
        {"1fS", "___", "___"},
        {"1fS", "___", "GL_"},
        {"___", "s1_", "___"},
    };
    // A second laser replaces the plain wall and the wall moves to the outer edge, so columns 1
    // and 2 of this line are both under fire. The belt in column 0 lies behind the lasers.
    verticalWalls = {
        {"___", "___", "___", "___"},
        {"___", "w3r", "w1r", "w__"},
        {"___", "___", "___", "___"},
        {"___", "___", "___", "___"},
    };
    horizontalWalls = NoWalls(5, 3);
    cardNames = {"forward", "forward", "forward", "forward", "lturn", "rturn", "uturn"};
}

void C0_Level17::PuzzleSetup() {
    SetLimits(5, 6);
}

C0_Level18::C0_Level18() : PuzzleLevel("C0_Level18", 0, 45.0f, true) {
    identifier = "9f9a7309-6de8-4571-becf-f6ae96f360e1";
    tiles = {
        {"1fS", "C1_", "2fS"},
        {"1fS", "GL_", "2fS"},
        {"1fS", "___", "1fS"},
        {"2fS", "GR_", "1fS"},
        {"2fS", "s1_", "1fS"},
    };
    // Added to the board of level 12: a pusher for even moves on the second line, and a laser that
    // fires along the whole start line towards the wall on its right edge.
    verticalWalls = {
        {"___", "___", "___", "___"},
        {"wPr", "___", "___", "___"},
        {"___", "___", "___", "___"},
        {"___", "___", "___", "___"},
        {"w1r", "___", "___", "w__"},
    };
    // The laser in row 0 sits above C1_ and fires down column 1 towards the wall kept from level
    // 12, so the checkpoint itself is in its line.
    horizontalWalls = {
        {"___", "w3b", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
        {"___", "w__", "___"},
        {"___", "___", "___"},
        {"___", "___", "___"},
    };
    cardNames = {"forward", "back", "forward2", "uturn", "forward", "back", "forward3"};
}

void C0_Level18::PuzzleSetup() {
    SetLimits(8, 9);
}

// clang-format on

}  // namespace gs
