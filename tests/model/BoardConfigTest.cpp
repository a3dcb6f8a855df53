/*
 * Checks how a board layout written as short text codes is read by position and how faulty layouts
 * are refused. Grids are written far edge first while positions count z from the near edge, so
 * each lookup turns the row order round. There is one more vertical wall line than tile columns
 * and one more horizontal line than tile rows, because walls lie between tiles and along the
 * edges. Most tests read one small shared layout; others build a single row of tiles and leave the
 * walls out, since tile queries work without them. A bad read logs an error and gives nothing.
 */
#include "model/BoardConfig.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "model/ClassicBoard.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// A grid written as the layouts are: one text line per row, far edge first.
CodeGrid Grid(std::initializer_list<const char*> rows) {
    CodeGrid grid;
    for (const char* row : rows) {
        std::istringstream in(row);
        // The row is added before its codes, so the loop below has a last row to append to. Codes
        // are split at white space, so the number of spaces between them does not matter.
        grid.emplace_back();
        for (std::string code; in >> code;) grid.back().push_back(code);
    }
    return grid;
}

// A 3 x 4 board whose corners, belts, gears and walls the tests read.
BoardConfig SmallLayout() {
    BoardConfig config("SmallLayout", "a test board", -1.0f, -1, "");
    // Three rows of four tiles, with the far row, z 2, written first. Several tests depend on
    // exact cells, so changing a code here changes their expected values.
    config.tiles = Grid({
        "K1_ 2fR 1lL C12",
        "GR_ ___ p__ v__",
        "s3_ A__ s6_ s6_",
    });
    // Five codes for each tile row. Code x is the wall on the left of column x, so code 0 is the
    // left edge of the board and code 4 the right edge.
    config.verticalWalls = Grid({
        "w__ w1l w1r wpR w__",
        "___ wPl ___ ___ ___",
        "w__ ___ ___ ___ w__",
    });
    // Four lines for three tile rows, written from z 3 at the far edge down to z 0 at the near
    // edge. The code w1b_ has a fourth character on purpose, to show that reading stops after
    // three.
    config.horizontalWalls = Grid({
        "w__ w1b_ w2f wPb",
        "___ w1l wpf ___",
        "___ ___ ___ ___",
        "w__ ___ ___ w3b",
    });
    return config;
}

TEST(BoardConfig, GridsAreReadFarEdgeFirst) {
    BoardConfig config = SmallLayout();
    // The checks below assume well-formed grids, so a refused layout ends the test here.
    ASSERT_TRUE(config.Validate());
    EXPECT_EQ(config.GetTileSizeX(), 4);
    EXPECT_EQ(config.GetTileSizeZ(), 3);
    EXPECT_EQ(config.GetWallSize_V_X(), 5);
    EXPECT_EQ(config.GetWallSize_V_Z(), 3);
    EXPECT_EQ(config.GetWallSize_H_X(), 4);
    EXPECT_EQ(config.GetWallSize_H_Z(), 4);

    // (0, 0) is the last row's first cell, (C - 1, R - 1) the first row's last cell.
    EXPECT_EQ(config.GetTileString({0, 0}), "s3_");
    EXPECT_EQ(config.GetTileString({3, 0}), "s6_");
    EXPECT_EQ(config.GetTileString({0, 2}), "K1_");
    EXPECT_EQ(config.GetTileString({3, 2}), "C12");
    EXPECT_EQ(config.GetWallType_V({4, 2}), "w__");
    // The row index is the number of rows minus 1 minus z. Here 3 - 1 - 2 is 0, the first row
    // written, whose fourth code is wpR.
    EXPECT_EQ(config.GetWallType_V({3, 2}), "wpR");
    EXPECT_EQ(config.GetWallType_V({1, 1}), "wPl");
    EXPECT_EQ(config.GetWallType_H({3, 0}), "w3b");
    EXPECT_EQ(config.GetWallType_H({3, 3}), "wPb");
    // The horizontal grid has four rows, so z 2 is row 4 - 1 - 2 = 1, where the vertical grid
    // would read row 0 for the same z.
    EXPECT_EQ(config.GetWallType_H({2, 2}), "wpf");
}

TEST(BoardConfig, TileKindsAndNumbers) {
    BoardConfig config = SmallLayout();
    EXPECT_TRUE(config.IsShop({0, 2}));
    // The number is given as written, counted from 1. The board's shop tiles later hold an index
    // that is one lower.
    EXPECT_EQ(config.GetShopIndex({0, 2}), 1);
    EXPECT_TRUE(config.IsGear({0, 1}));
    EXPECT_EQ(config.GetGearRotation({0, 1}), RotationMatrix::right());
    EXPECT_TRUE(config.IsPlain({1, 1}));
    EXPECT_TRUE(config.IsPit({2, 1}));
    EXPECT_TRUE(config.IsVoid({3, 1}));
    EXPECT_TRUE(config.IsAntenna({1, 0}));
    EXPECT_TRUE(config.IsStart({0, 0}));
    EXPECT_EQ(config.GetStartIndex({0, 0}), 3);
    EXPECT_TRUE(config.IsCheckpoint({3, 2}));
    // A checkpoint code may hold two numbers, the candidate and its group, so the result is a
    // list: C12 gives 1 and 2.
    EXPECT_EQ(config.GetCheckpointIndex({3, 2}), (std::vector<int>{1, 2}));
    EXPECT_FALSE(config.IsBelt({1, 1}));
    EXPECT_FALSE(config.IsCheckpoint({1, 1}));
    // Two cells coded s6_ are two start tiles.
    EXPECT_EQ(config.MaxPlayers(), 3);
}

TEST(BoardConfig, BeltCodesGiveSpeedEntryAndExit) {
    struct Case {
        const char* code;
        int speed;
        Vector entry;
        RotationMatrix turn;
        Vector exit;
    };
    // The first character is the speed, the second the direction in which a robot travels onto the
    // belt, and the third the turn. With 1lL a robot travels left, turns left and so leaves
    // towards back.
    const Case cases[] = {
        {"2fR", 2, Vector::forward(), RotationMatrix::right(), Vector::right()},
        {"1lL", 1, Vector::left(), RotationMatrix::left(), Vector::back()},
        {"1bS", 1, Vector::back(), RotationMatrix::forward(), Vector::back()},
        {"2rL", 2, Vector::right(), RotationMatrix::left(), Vector::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        BoardConfig config("OneBelt", "", -1.0f, -1, "");
        config.tiles = {{c.code}};
        ASSERT_TRUE(config.IsBelt({0, 0}));
        EXPECT_EQ(config.GetBeltSpeed({0, 0}), c.speed);
        // This check and the next must stop the test on failure, because the line after them reads
        // both optional values.
        ASSERT_EQ(config.GetBeltDirection({0, 0}), c.entry);
        ASSERT_EQ(config.GetBeltCurvature({0, 0}), c.turn);
        // The turn is applied to the entry direction. For 2fR, forward turned right is right.
        EXPECT_EQ(*config.GetBeltCurvature({0, 0}) * *config.GetBeltDirection({0, 0}), c.exit);
    }
}

TEST(BoardConfig, BadParametersAreLoggedAndGiveNothing) {
    BoardConfig config("Broken", "", -1.0f, -1, "");
    // Six cells in one row at x 0 to 5, each with a known kind but a parameter that cannot be
    // read.
    config.tiles = Grid({"1xQ GX_ sA_ KB_ CxY C1Z"});
    test::LogCapture log;
    EXPECT_EQ(config.GetBeltDirection({0, 0}), std::nullopt);
    EXPECT_TRUE(log.Contains("belt direction is null"));
    EXPECT_EQ(config.GetBeltCurvature({0, 0}), std::nullopt);
    EXPECT_TRUE(log.Contains("belt curvature is null"));
    EXPECT_EQ(config.GetGearRotation({1, 0}), std::nullopt);
    EXPECT_TRUE(log.Contains("No valid gear rotation"));
    EXPECT_EQ(config.GetStartIndex({2, 0}), std::nullopt);
    EXPECT_EQ(config.GetShopIndex({3, 0}), std::nullopt);
    // The gear code is read as if it were a belt. Its first character is the letter G, which is no
    // speed.
    EXPECT_EQ(config.GetBeltSpeed({1, 0}), std::nullopt);
    EXPECT_TRUE(config.GetCheckpointIndex({4, 0}).empty());
    // Here the first number is readable and only the group is not. The result is still empty, not
    // a list with the 1 alone.
    EXPECT_TRUE(config.GetCheckpointIndex({5, 0}).empty());
    EXPECT_TRUE(
        log.Contains("BoardConfig: Broken: start number of tile code \"sA_\" at 02:00 is not a number"));
    // Eight reads failed above, and each logged one error. The count would show a read that stays
    // silent or reports twice.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 8);
}

TEST(BoardConfig, PositionsOutsideTheGridAreLoggedAndReadAsNothing) {
    BoardConfig config = SmallLayout();
    test::LogCapture log;
    // One position beyond each side of the 4 x 3 grid: left, right, far and near.
    for (Vector outside : {Vector(-1, 0), Vector(4, 0), Vector(0, 3), Vector(0, -1)}) {
        SCOPED_TRACE(outside.ToString());
        EXPECT_EQ(config.GetTileString(outside), "");
        EXPECT_FALSE(config.IsPlain(outside));
        EXPECT_EQ(config.GetStartIndex(outside), std::nullopt);
        EXPECT_EQ(config.GetBeltDirection(outside), std::nullopt);
    }
    // Vertical wall lines run from x 0 to 4, so 5 is the first one outside, although 4 is already
    // outside for tiles. In the same way horizontal lines end at z 3.
    EXPECT_FALSE(config.IsWall_V({5, 0}));
    EXPECT_FALSE(config.IsWall_H({0, 4}));
    EXPECT_EQ(config.WallLaserCount_H({0, -1}), 0);
    EXPECT_TRUE(log.Contains("BoardConfig: SmallLayout: position 04:00 is outside the tile grid"));
    EXPECT_TRUE(log.Contains("position 05:00 is outside the vertical wall grid"));
}

TEST(BoardConfig, WallLasersPushersAndFacings) {
    BoardConfig config = SmallLayout();
    struct Case {
        bool vertical;
        Vector cell;
        int lasers;
        bool oddPusher;
        bool evenPusher;
        Vector facing;
    };
    // A digit gives the number of lasers, a small p an odd pusher and a capital P an even one. The
    // last letter gives the facing. A plain wall has no such letter, so on an edge it faces into
    // the board: right at x 0, left at x 4, forward at z 0 and back at z 3.
    const Case cases[] = {
        {true, {1, 2}, 1, false, false, Vector::left()},      // w1l
        {true, {2, 2}, 1, false, false, Vector::right()},     // w1r
        {true, {3, 2}, 0, true, false, Vector::right()},      // wpR: any letter but l faces right
        {true, {1, 1}, 0, false, true, Vector::left()},       // wPl
        {true, {0, 2}, 0, false, false, Vector::right()},     // plain wall on the left edge
        {true, {4, 2}, 0, false, false, Vector::left()},      // plain wall on the right edge
        {false, {1, 3}, 1, false, false, Vector::back()},     // w1b_ reads as w1b
        {false, {2, 3}, 2, false, false, Vector::forward()},  // w2f
        {false, {3, 3}, 0, false, true, Vector::back()},      // wPb
        {false, {1, 2}, 1, false, false, Vector::back()},     // w1l: any letter but f faces back
        {false, {2, 2}, 0, true, false, Vector::forward()},   // wpf
        {false, {3, 0}, 3, false, false, Vector::back()},     // w3b on the near edge
        {false, {0, 0}, 0, false, false, Vector::forward()},  // plain wall on the near edge
        {false, {0, 3}, 0, false, false, Vector::back()},     // plain wall on the far edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.vertical ? "V " : "H ") + c.cell.ToString());
        if (c.vertical) {
            EXPECT_TRUE(config.IsWall_V(c.cell));
            EXPECT_EQ(config.WallLaserCount_V(c.cell), c.lasers);
            EXPECT_EQ(config.HasOddWallPusher_V(c.cell), c.oddPusher);
            EXPECT_EQ(config.HasEvenWallPusher_V(c.cell), c.evenPusher);
            // The general question must agree with the two specific ones: true if either kind is
            // there, false for lasers and plain walls.
            EXPECT_EQ(config.HasWallPusher_V(c.cell), c.oddPusher || c.evenPusher);
            EXPECT_EQ(config.GetWallDirection_V(c.cell), c.facing);
        } else {
            EXPECT_TRUE(config.IsWall_H(c.cell));
            EXPECT_EQ(config.WallLaserCount_H(c.cell), c.lasers);
            EXPECT_EQ(config.HasOddWallPusher_H(c.cell), c.oddPusher);
            EXPECT_EQ(config.HasEvenWallPusher_H(c.cell), c.evenPusher);
            EXPECT_EQ(config.HasWallPusher_H(c.cell), c.oddPusher || c.evenPusher);
            EXPECT_EQ(config.GetWallDirection_H(c.cell), c.facing);
        }
    }
    EXPECT_EQ(config.GetWallType_H({1, 3}), "w1b");
    // These two lines inside the board hold blank codes, which count as no wall.
    EXPECT_FALSE(config.IsWall_V({2, 1}));
    EXPECT_FALSE(config.IsWall_H({0, 2}));
}

TEST(BoardConfig, ShootingDirectionStartsOnTheFacingSide) {
    // Wall line x lies between columns x - 1 and x. A wall at 3 that faces left therefore starts
    // in column 2, and one that faces back starts one row nearer. Facing right or forward, the
    // start is the cell with the wall's own numbers.
    EXPECT_EQ(BoardConfig::GetPositionInShootingDirection({3, 5}, Vector::left()), Vector(2, 5));
    EXPECT_EQ(BoardConfig::GetPositionInShootingDirection({3, 5}, Vector::back()), Vector(3, 4));
    EXPECT_EQ(BoardConfig::GetPositionInShootingDirection({3, 5}, Vector::forward()), Vector(3, 5));
    EXPECT_EQ(BoardConfig::GetPositionInShootingDirection({3, 5}, Vector::right()), Vector(3, 5));
}

TEST(BoardConfig, CheckpointsCountAddsUngroupedNumbersAndGroups) {
    struct Case {
        const char* row;
        int count;
    };
    // The count is the number of different ungrouped numbers plus the number of different groups.
    // In C02 C03 C1_ C20 C21 the groups 2, 3, 0 and 1 give four and the ungrouped 1 adds one, so
    // five. The number of a grouped candidate adds nothing, and repeated codes count once.
    const Case cases[] = {
        {"C1_ C2_ C1_ C2_ ___ ___", 2},
        {"C00 C01 C1_ C1_ ___ ___", 3},
        {"C00 C03 C04 C05 C11 C12", 6},
        {"C02 C03 C1_ C20 C21 ___", 5},
        {"___ s1_ K1_ A__ 1fS GL_", 0},
        // A candidate numbered 0 without a group can never become a checkpoint.
        {"C0_ C1_ ___ ___ ___ ___", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        BoardConfig config("Checkpoints", "", -1.0f, -1, "");
        config.tiles = Grid({c.row});
        EXPECT_EQ(config.CheckpointsCount(), c.count);
    }
}

TEST(BoardConfig, NamesAndSettings) {
    BoardConfig unnamed("DecorLike", "info", -1.0f, -1, "");
    EXPECT_EQ(unnamed.className, "DecorLike");
    EXPECT_EQ(unnamed.name, "DecorLike");
    EXPECT_EQ(unnamed.info, "info");
    // The last argument sets the name that is shown, while the class name keeps the first
    // argument.
    BoardConfig named("C0_Level1", "", -1.0f, -1, "First steps");
    EXPECT_EQ(named.className, "C0_Level1");
    EXPECT_EQ(named.name, "First steps");

    // This constructor takes no camera or map values, so the ones checked below come from the
    // class itself.
    ClassicBoard course("SomeCourse", "a course", "Original GS 1994");
    EXPECT_EQ(course.name, "SomeCourse");
    EXPECT_EQ(course.cameraZ, 5.0f);
    EXPECT_EQ(course.miniMapOffset, 4);
    EXPECT_EQ(course.source, "Original GS 1994");

    // The reference board: plain but for the eight start tiles in row z 1.
    ASSERT_EQ(course.defaultTiles.size(), 16u);
    // With 16 rows written far edge first, index 14 is row 16 - 1 - 14 = 1.
    EXPECT_EQ(course.defaultTiles[14], (std::vector<std::string>{"s7_", "s5_", "___", "s3_", "___", "s1_",
                                                                 "s2_", "___", "s4_", "___", "s6_", "s8_"}));
    EXPECT_EQ(course.defaultTiles[0], std::vector<std::string>(12, "___"));
}

TEST(BoardConfig, ValidateRefusesBadCodesAndSizes) {
    struct Case {
        const char* what;
        void (*spoil)(BoardConfig&);
        const char* logged;
    };
    // Each entry spoils one thing in the valid small layout. The logged positions are board cells,
    // not grid indices: tiles[0][0] is reported as 00:02, because the first row written has z 2.
    const Case cases[] = {
        {"unknown tile kind", [](BoardConfig& c) { c.tiles[1][1] = "X__"; }, "tile code \"X__\" at 01:01"},
        {"short tile code", [](BoardConfig& c) { c.tiles[0][0] = "s1"; }, "tile code \"s1\" at 00:02"},
        {"belt without a turn", [](BoardConfig& c) { c.tiles[0][1] = "2f_"; }, "tile code \"2f_\""},
        {"belt speed 3", [](BoardConfig& c) { c.tiles[0][1] = "3fS"; }, "tile code \"3fS\""},
        {"workshop 0", [](BoardConfig& c) { c.tiles[0][0] = "K0_"; }, "tile code \"K0_\""},
        {"checkpoint group letter", [](BoardConfig& c) { c.tiles[0][3] = "C1x"; }, "tile code \"C1x\""},
        {"gear letter", [](BoardConfig& c) { c.tiles[1][0] = "Gr_"; }, "tile code \"Gr_\""},
        {"start digit", [](BoardConfig& c) { c.tiles[2][0] = "sx_"; }, "tile code \"sx_\""},
        {"wall kind", [](BoardConfig& c) { c.verticalWalls[0][0] = "w4r"; },
         "vertical wall code \"w4r\" at 00:02"},
        {"laser without a wall", [](BoardConfig& c) { c.horizontalWalls[3][0] = "_1b"; },
         "horizontal wall code \"_1b\" at 00:00"},
        {"empty wall code", [](BoardConfig& c) { c.horizontalWalls[0][0] = ""; },
         "horizontal wall code \"\" at 00:03"},
        {"vertical walls one column short",
         [](BoardConfig& c) {
             // All rows are shortened alike, so the grid stays rectangular and only its width is
             // wrong: 4 where four tile columns need 5.
             for (auto& row : c.verticalWalls) row.pop_back();
         },
         "the vertical wall grid must be 3 x 5"},
        {"horizontal walls one row short", [](BoardConfig& c) { c.horizontalWalls.pop_back(); },
         "the horizontal wall grid must be 4 x 4"},
        {"ragged tile row", [](BoardConfig& c) { c.tiles[1].push_back("___"); },
         "the tile grid must be 3 x 4"},
        {"no tiles", [](BoardConfig& c) { c.tiles.clear(); }, "the tile grid is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh layout for each case keeps the damage of one from reaching the next.
        BoardConfig config = SmallLayout();
        c.spoil(config);
        test::LogCapture log;
        EXPECT_FALSE(config.Validate());
        // If the check fails, the first logged line is printed to show what was reported. The test
        // for an empty log keeps front() from being called on an empty list.
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines.empty() ? "" : log.lines.front().text);
        // One fault must give one error. A second would mean that the check went on and reported
        // consequences of the first.
        EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
    }
}

}  // namespace
}  // namespace gs
