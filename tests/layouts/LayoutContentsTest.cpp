/*
 * Holds each layout to a table of expected figures and spot-checks single cells. The parameterized
 * test takes one table row, creates that layout by name, validates it, then walks its tile grid
 * and both wall grids through the reader methods, tallies what they report and compares the
 * totals. The cell tests then pin positions and directions, which totals alone can't show.
 * Coordinates are (x, z) with z 0 as the near row, while the raw grids store the far row first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/ClassicBoard.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// What each layout holds, counted by hand. Counting the grids through the
// readers and comparing with these figures catches a slip in a grid.
struct Contents {
    // Serves as the key for CreateLayout, as the expected className and name, and as the suffix of
    // the generated test name, so it has to be unique and made of letters, digits and underscores.
    const char* name;
    const char* info;
    const char* source;  // nullptr for the decor layouts
    int rows;
    int columns;
    const char* starts;       // start codes, sorted
    const char* checkpoints;  // candidate codes with their numbers of cells
    // Number of distinct checkpoint codes, not of cells: Chess has 16 candidate cells but only C1_
    // and C2_, so 2.
    int checkpointCount;
    const char* workshops;
    int antennas;
    int slowBelts;
    int expressBelts;
    int gears;
    int pits;
    // Tiles that are none of the kinds above. The tile figures of a row add up to rows times
    // columns, a quick check after an edit: Chess has 8 starts + 16 checkpoint cells + 6 workshops
    // + 2 antennas + 26 + 36 belts + 0 gears + 4 pits + 94 plain = 192 = 16 x 12.
    int plain;
    // Vertical and horizontal walls together, as are the four figures below.
    int wallSegments;
    int laserWalls;
    // Sum of the lasers on all walls, so it exceeds laserWalls where a wall carries several:
    // ChopChop has 9 beams on 6 walls.
    int beams;
    int oddPushers;
    int evenPushers;
};

// Names the row in test output.
void PrintTo(const Contents& contents, std::ostream* out) {
    *out << contents.name;
}

const char* const kEightStarts = "s1_ s2_ s3_ s4_ s5_ s6_ s7_ s8_";

// clang-format off
const Contents kContents[] = {
    {"Chess", "Easy course. Just take the fast lane around", "Original GS 1994", 16, 12, kEightStarts,
     "C1_ x8, C2_ x8", 2, "K1_ K2_ K3_ K4_ K5_ K6_", 2, 26, 36, 0, 4, 94, 47, 0, 0, 0, 0},
    {"ChopChop", "If you chop chop to much you gonna miss the fun", "Original GS 1994", 16, 12, kEightStarts,
     "C00 x3, C03 x6, C04 x3, C05 x4, C11 x3, C12 x5", 6, "K1_ K2_ K3_ K4_ K5_ K6_ K7_", 4, 36, 12, 7, 5, 89, 47, 6, 9, 0, 0},
    {"Exchange", "Stay on the right belt and you will be finished in no time", "Original GS 1994", 16, 12, kEightStarts,
     "C00 x2, C01 x4, C1_ x5", 3, "K1_ K2_ K3_ K4_ K5_ K6_", 3, 55, 13, 5, 2, 89, 42, 1, 1, 0, 0},
    {"Island", "If it's too crowded, push a bot down a pit", "Original GS 1994", 16, 12, kEightStarts,
     "C00 x1, C01 x1, C02 x2, C1_ x3", 4, "K1_ K2_ K3_ K4_ K5_", 4, 46, 0, 6, 18, 98, 35, 0, 0, 0, 0},
    {"Maelstrom", "Whirlpool with lasers, don't \"push\" your luck.", "Original GS 1994", 16, 12, kEightStarts,
     "C1_ x3, C2_ x1, C3_ x1", 3, "K1_ K2_ K3_ K4_", 2, 54, 52, 0, 4, 63, 39, 4, 4, 8, 8},
    {"PandorasBox", "Gods trial to the robots", "Original GS 1994", 16, 10, "s1_ s2_ s3_ s4_ s6_ s6_",
     "C02 x1, C03 x1, C1_ x2, C20 x1, C21 x1", 5, "K1_ K2_ K3_ K4_ K5_ K6_ K7_ K8_", 2, 54, 0, 6, 6, 72, 41, 4, 6, 10, 0},
    {"SpinZone", "Don't get dizzy and keep away from the lasers", "Original GS 1994", 16, 12, kEightStarts,
     "C00 x1, C03 x1, C11 x1, C12 x1", 4, "K1_ K2_ K3_ K4_ K5_ K6_ K7_ K8_", 2, 0, 48, 16, 0, 106, 39, 4, 4, 0, 0},
    {"Valley", "Many ways down, no way up", "by Edvald 2020", 16, 12, kEightStarts,
     "C00 x1, C01 x1, C3_ x1", 3, "K1_ K2_ K3_", 2, 28, 40, 6, 18, 84, 35, 2, 2, 0, 0},
    {"Valley_0", "Beta test - by Edvald", "by Edvald 2020", 16, 12, kEightStarts,
     "C00 x4, C01 x4", 2, "K1_ K2_ K3_ K4_", 4, 24, 36, 8, 18, 82, 49, 2, 4, 4, 2},
    {"Vault", "Break the vault and become unbreakable.", "Original GS 1994", 16, 12, kEightStarts,
     "C00 x6, C01 x5, C02 x7, C1_ x3", 4, "K1_ K2_ K3_ K4_ K5_ K6_ K7_ K8_", 4, 26, 6, 2, 4, 113, 49, 5, 5, 4, 2},
    {"IconBackground", "Don't get dizzy and keep away from the lasers", nullptr, 16, 12, "",
     "", 0, "", 0, 0, 144, 0, 0, 48, 0, 0, 0, 0, 0},
    {"MainMenuBoard", "Only viewed in main menu", nullptr, 16, 12, "",
     "", 0, "", 0, 0, 192, 0, 0, 0, 24, 3, 3, 0, 0},
    {"StoreIconBoard", "Never played", nullptr, 16, 12, "",
     "", 0, "", 0, 1, 1, 2, 0, 188, 24, 0, 0, 0, 0},
};
// clang-format on

std::string Joined(const std::vector<std::string>& codes) {
    // The separator goes in front of every code but the first, and an empty list gives an empty
    // text, which is what the decor rows expect.
    std::string text;
    for (const std::string& code : codes) text += (text.empty() ? "" : " ") + code;
    return text;
}

// The map hands out its codes in ascending order, so the text doesn't depend on where the cells
// lie. The underscore sorts after the digits, hence C03 before C1_ and C1_ before C20 in the
// PandorasBox row.
std::string CountedCodes(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [code, count] : counts)
        text += (text.empty() ? "" : ", ") + code + " x" + std::to_string(count);
    return text;
}

class LayoutContents : public testing::TestWithParam<Contents> {};

TEST_P(LayoutContents, HoldsItsListedContents) {
    const Contents& expected = GetParam();
    std::unique_ptr<BoardConfig> layout = CreateLayout(expected.name);
    ASSERT_NE(layout, nullptr);
    // Has to exist before Validate and the readers run, because the last check wants to see
    // whatever they log about codes they can't read.
    test::LogCapture log;
    // The counting below relies on a valid layout, so a failure here ends the test for this row.
    ASSERT_TRUE(layout->Validate());

    EXPECT_EQ(layout->className, expected.name);
    EXPECT_EQ(layout->name, expected.name);
    EXPECT_EQ(layout->info, expected.info);
    // Courses derive from ClassicBoard and decor layouts don't, so the cast gives null for the
    // latter. A row's source decides which of the two is expected.
    auto* course = dynamic_cast<ClassicBoard*>(layout.get());
    if (expected.source) {
        ASSERT_NE(course, nullptr);
        EXPECT_EQ(course->source, expected.source);
        EXPECT_EQ(layout->cameraZ, 5.0f);
        EXPECT_EQ(layout->miniMapOffset, 4);
    } else {
        EXPECT_EQ(course, nullptr);
        EXPECT_EQ(layout->cameraZ, -1.0f);
        EXPECT_EQ(layout->miniMapOffset, -1);
    }

    // The loops below use the expected sizes as their bounds, so the actual sizes are asserted
    // first; otherwise a smaller grid would be read past its edge.
    const int rows = expected.rows;
    const int columns = expected.columns;
    ASSERT_EQ(layout->GetTileSizeZ(), rows);
    ASSERT_EQ(layout->GetTileSizeX(), columns);
    ASSERT_EQ(layout->GetWallSize_V_Z(), rows);
    // Walls stand on tile edges, so each grid has one line more than the tiles along the axis it
    // divides: 12 columns have 13 vertical lines, 16 rows have 17 horizontal ones.
    ASSERT_EQ(layout->GetWallSize_V_X(), columns + 1);
    ASSERT_EQ(layout->GetWallSize_H_Z(), rows + 1);
    ASSERT_EQ(layout->GetWallSize_H_X(), columns);

    std::vector<std::string> starts;
    std::vector<std::string> workshops;
    std::map<std::string, int> checkpoints;
    int antennas = 0, slowBelts = 0, expressBelts = 0, gears = 0, pits = 0, voids = 0, plain = 0;
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            const Vector at(x, z);
            const std::string code = layout->GetTileString(at);
            // The checks are independent rather than an else chain, so a tile claimed by two
            // readers is counted twice and shows up as a wrong total.
            if (layout->IsStart(at)) starts.push_back(code);
            if (layout->IsShop(at)) workshops.push_back(code);
            if (layout->IsCheckpoint(at)) ++checkpoints[code];
            if (layout->IsAntenna(at)) ++antennas;
            // The conditional picks the counter itself, which is then incremented. Speed 1 is slow
            // and any other belt speed counts as express.
            if (layout->IsBelt(at)) ++(layout->GetBeltSpeed(at) == 1 ? slowBelts : expressBelts);
            if (layout->IsGear(at)) ++gears;
            if (layout->IsPit(at)) ++pits;
            // The table has no column for voids because each layout is expected to have none.
            if (layout->IsVoid(at)) ++voids;
            if (layout->IsPlain(at)) ++plain;
        }
    }
    // The scan meets the codes in board order, for the common start row s7_ s5_ s3_ s1_ and so on,
    // while the table lists them sorted.
    std::sort(starts.begin(), starts.end());
    std::sort(workshops.begin(), workshops.end());
    EXPECT_EQ(Joined(starts), expected.starts);
    EXPECT_EQ(CountedCodes(checkpoints), expected.checkpoints);
    EXPECT_EQ(layout->CheckpointsCount(), expected.checkpointCount);
    // Counts start tiles, not distinct codes: PandorasBox has s6_ twice and still expects 6
    // players.
    EXPECT_EQ(layout->MaxPlayers(), static_cast<int>(starts.size()));
    EXPECT_EQ(Joined(workshops), expected.workshops);
    EXPECT_EQ(antennas, expected.antennas);
    EXPECT_EQ(slowBelts, expected.slowBelts);
    EXPECT_EQ(expressBelts, expected.expressBelts);
    EXPECT_EQ(gears, expected.gears);
    EXPECT_EQ(pits, expected.pits);
    EXPECT_EQ(voids, 0);
    EXPECT_EQ(plain, expected.plain);

    int wallSegments = 0, laserWalls = 0, beams = 0, oddPushers = 0, evenPushers = 0;
    // Shared by both wall loops, adding to the same five counters. Each flag adds 0 or 1; a wall
    // with two lasers adds 1 to laserWalls and 2 to beams.
    auto countWall = [&](bool isWall, int lasers, bool odd, bool even) {
        wallSegments += isWall;
        laserWalls += lasers > 0;
        beams += lasers;
        oddPushers += odd;
        evenPushers += even;
    };
    // The inclusive bound on x takes in the right edge of the last column; the second loop does
    // the same on z for the far edge of the last row.
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x <= columns; ++x)
            countWall(layout->IsWall_V({x, z}), layout->WallLaserCount_V({x, z}),
                      layout->HasOddWallPusher_V({x, z}), layout->HasEvenWallPusher_V({x, z}));
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x < columns; ++x)
            countWall(layout->IsWall_H({x, z}), layout->WallLaserCount_H({x, z}),
                      layout->HasOddWallPusher_H({x, z}), layout->HasEvenWallPusher_H({x, z}));
    EXPECT_EQ(wallSegments, expected.wallSegments);
    EXPECT_EQ(laserWalls, expected.laserWalls);
    EXPECT_EQ(beams, expected.beams);
    EXPECT_EQ(oddPushers, expected.oddPushers);
    EXPECT_EQ(evenPushers, expected.evenPushers);

    // Every code was readable: nothing was logged.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, LayoutContents, testing::ValuesIn(kContents),
                         [](const testing::TestParamInfo<Contents>& info) {
                             return std::string(info.param.name);
                         });

// The common start area of the twelve-column courses: plain rows z 0 to 3 but
// for the eight start tiles in row z 1.
TEST(LayoutCells, CoursesShareTheStartArea) {
    const std::vector<std::string> startRow = {"s7_", "s5_", "___", "s3_", "___", "s1_",
                                               "s2_", "___", "s4_", "___", "s6_", "s8_"};
    for (const std::string& name : CourseLayoutNames()) {
        // Only ten columns wide and with a start row of its own, so it is checked separately
        // below.
        if (name == "PandorasBox") continue;
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        ASSERT_NE(layout, nullptr);
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(layout->GetTileString({x, z}), z == 1 ? startRow[x] : "___")
                    << Vector(x, z).ToString();
        // With the far row first, index 14 of 16 rows is z 1, the start row (15 - 14 = 1).
        EXPECT_EQ(layout->tiles[14], layout->defaultTiles[14]);
    }

    std::unique_ptr<BoardConfig> pandora = CreateLayout("PandorasBox");
    ASSERT_NE(pandora, nullptr);
    const std::vector<std::string> pandoraStarts = {"___", "s6_", "s3_", "___", "s1_",
                                                    "s2_", "___", "s4_", "s6_", "___"};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pandora->GetTileString({x, 1}), pandoraStarts[x]) << x;
    // Unlike the other courses, this one has gears in row z 3, two of its six.
    int gearsInRow3 = 0;
    for (int x = 0; x < 10; ++x) gearsInRow3 += pandora->IsGear({x, 3});
    EXPECT_EQ(gearsInRow3, 2);
}

TEST(LayoutCells, NotableCellsReadAsIntended) {
    std::unique_ptr<BoardConfig> chess = CreateLayout("Chess");
    ASSERT_NE(chess, nullptr);
    // These two cells are both of the antennas counted for Chess in the table.
    EXPECT_TRUE(chess->IsAntenna({4, 15}));
    EXPECT_TRUE(chess->IsAntenna({11, 12}));

    // The long wall code reads like its three-character twin.
    std::unique_ptr<BoardConfig> valley = CreateLayout("Valley");
    ASSERT_NE(valley, nullptr);
    // The raw grid keeps the four-character code. Its row 0 is the far edge, z 16, so this is cell
    // (2, 16) in the loop below, where the reader returns three characters.
    EXPECT_EQ(valley->horizontalWalls[0][2], "w1b_");
    for (Vector cell : {Vector(2, 16), Vector(9, 16)}) {
        EXPECT_EQ(valley->GetWallType_H(cell), "w1b");
        EXPECT_EQ(valley->WallLaserCount_H(cell), 1);
        EXPECT_EQ(valley->GetWallDirection_H(cell), Vector::back());
    }

    std::unique_ptr<BoardConfig> vault = CreateLayout("Vault");
    ASSERT_NE(vault, nullptr);
    // Vertical wall x 9 is the left edge of tile column 9.
    EXPECT_EQ(vault->GetWallType_V({9, 10}), "wpR");
    EXPECT_TRUE(vault->HasOddWallPusher_V({9, 10}));
    EXPECT_EQ(vault->GetWallDirection_V({9, 10}), Vector::right());
}

TEST(LayoutCells, DecorBeltPatterns) {
    std::unique_ptr<BoardConfig> icon = CreateLayout("IconBackground");
    std::unique_ptr<BoardConfig> menu = CreateLayout("MainMenuBoard");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(menu, nullptr);
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 12; ++x) {
            const Vector at(x, z);
            // The two boards use opposite phases: even columns run forward on the icon board and
            // back on the menu board. The menu pattern also covers rows z 0 to 3, which are plain
            // on the icon board.
            const bool even = x % 2 == 0;
            if (z < 4) {
                EXPECT_TRUE(icon->IsPlain(at)) << at.ToString();
            } else {
                EXPECT_EQ(icon->GetTileString(at), even ? "2fS" : "2bS") << at.ToString();
            }
            EXPECT_EQ(menu->GetTileString(at), even ? "2bS" : "2fS") << at.ToString();
        }
    }

    // Side walls from z 4 up, three single lasers among them facing into the board.
    for (int z = 0; z < 16; ++z) {
        // Comparing with z >= 4 also proves the walls absent below row 4. Twelve rows on two sides
        // make the 24 segments in the table.
        EXPECT_EQ(menu->IsWall_V({0, z}), z >= 4) << z;
        EXPECT_EQ(menu->IsWall_V({12, z}), z >= 4) << z;
    }
    EXPECT_EQ(menu->WallLaserCount_V({0, 9}), 1);
    EXPECT_EQ(menu->GetWallDirection_V({0, 9}), Vector::right());
    for (int z : {12, 4}) {
        EXPECT_EQ(menu->WallLaserCount_V({12, z}), 1);
        EXPECT_EQ(menu->GetWallDirection_V({12, z}), Vector::left());
    }
}

}  // namespace
}  // namespace gs
