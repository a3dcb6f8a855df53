/*
 * Checks how a layout becomes a board ready to play, from tiles, links and walls to robots, boosts
 * and the view objects of the scene. Tests write a layout as text, change single walls and hand it
 * to the construction, which returns no board and logs a reason if something does not fit. The
 * antenna and the checkpoints are drawn at random from shared generators, so tests of these
 * choices set the seeds just before the build. A record of saved choices takes the place of the
 * draw. Robots are spawned only after the board exists, and start boosts come after the robots.
 */
#include "model/BoardConstruction.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/BoardSceneBinding.h"
#include "model/GameSettings.h"
#include "model/Utility.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// A grid written as the layouts are: one text line per row, far edge first.
CodeGrid Grid(std::initializer_list<const char*> rows) {
    CodeGrid grid;
    for (const char* row : rows) {
        std::istringstream in(row);
        grid.emplace_back();
        for (std::string code; in >> code;) grid.back().push_back(code);
    }
    return grid;
}

// A layout of the given tiles with no walls at all.
BoardConfig Layout(std::initializer_list<const char*> tileRows) {
    BoardConfig config("TestLayout", "", -1.0f, -1, "");
    config.tiles = Grid(tileRows);
    // The wall grids take their size from the tiles, so the tiles must be set first and have at
    // least one row. Tiles of 3 x 4 get vertical walls of 3 x 5 and horizontal walls of 4 x 4.
    const size_t rows = config.tiles.size();
    const size_t columns = config.tiles.front().size();
    config.verticalWalls.assign(rows, std::vector<std::string>(columns + 1, "___"));
    config.horizontalWalls.assign(rows + 1, std::vector<std::string>(columns, "___"));
    return config;
}

// Puts a code on the vertical wall line on the left of cell (x, z), or the horizontal one behind it.
void SetWallV(BoardConfig& config, Vector cell, const char* code) {
    // Rows are stored far edge first, so z is counted from the end: with two tile rows, z 0 is row
    // 1. An x equal to the number of columns is valid and means the right edge of the board.
    config.verticalWalls[config.verticalWalls.size() - 1 - cell.z][cell.x] = code;
}
void SetWallH(BoardConfig& config, Vector cell, const char* code) {
    // Line z lies on the near side of row z. A z equal to the number of tile rows is valid and
    // means the far edge.
    config.horizontalWalls[config.horizontalWalls.size() - 1 - cell.z][cell.x] = code;
}

// The four links of a tile, forward, back, left, right: 'm' moveable, 'o' obstructed, 'v' void.
std::string Links(const Board& board, Vector position) {
    std::string text;
    const Tile* tile = board.Item(position);
    if (!tile) return "no tile";
    // The order of this list fixes the order of the letters that tests compare. A corner tile with
    // neighbours only ahead and to the right reads mvvm.
    for (Vector direction : {Vector::forward(), Vector::back(), Vector::left(), Vector::right()}) {
        const Tile::Neighbour& link = tile->GetNeighbour(direction);
        // A link in none of the three states shows as a question mark, so it appears in a failed
        // comparison instead of passing for one of them.
        text += link.IsMoveable() ? 'm' : link.IsObstructed() ? 'o' : link.IsVoid() ? 'v' : '?';
    }
    return text;
}

template <class T>
std::vector<Vector> Positions(const std::vector<const T*>& tiles) {
    std::vector<Vector> positions;
    // The order of the tiles is kept, because the tests compare the order of the board's lists as
    // well as their content.
    for (const T* tile : tiles) positions.push_back(tile->position);
    return positions;
}

// Robots are made alive only with a start life, which the game manager sets in a game.
void EnsureStartLife() {
    // The settings are shared by the whole process, so a value that is already positive is left as
    // it is.
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
}

// Without data the construction draws the antenna and checkpoints itself; with data it uses the
// recorded ones.
std::unique_ptr<Board> Build(const BoardConfig& config, const BoardConstruction::BoardData* data = nullptr) {
    EnsureStartLife();
    BoardConstruction construction;
    // The construction object ends with this call while the board lives on, so the board returned
    // must not depend on it.
    return construction.ConfigureBoard(config, data);
}

TEST(BoardConstruction, TilesOfEveryKindAndListsInScanOrder) {
    // Scan order runs x outward, z upward inside each column: the gears come out
    // (1, 2) before (2, 0), the belts of column 2 from the bottom up.
    const BoardConfig config = Layout({
        "K2_ GL_ 1fR C1_",
        "p__ v__ 2lS 1lL",
        "s2_ K1_ GR_ A__",
    });
    auto board = Build(config);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->name, "TestLayout");
    EXPECT_EQ(board->GetTileSizeX(), 4);
    EXPECT_EQ(board->GetTileSizeZ(), 3);

    ASSERT_EQ(board->startPositions().size(), 1u);
    // A start tile keeps the number of its code: s2_ gives 2, although it is the only start on the
    // board.
    EXPECT_EQ(board->startPositions()[0]->index, 2);
    EXPECT_EQ(Positions(board->shopTiles()), (std::vector<Vector>{{0, 2}, {1, 0}}));
    // Shop indices count from 0, one lower than the code: K2_ becomes 1 and K1_ becomes 0. Scan
    // order puts K2_ first because it lies in column 0.
    EXPECT_EQ(board->shopTiles()[0]->index, 1);
    EXPECT_EQ(board->shopTiles()[1]->index, 0);
    EXPECT_EQ(Positions(board->pitTiles()), (std::vector<Vector>{{0, 1}, {1, 1}}));
    EXPECT_EQ(Positions(board->gearTiles()), (std::vector<Vector>{{1, 2}, {2, 0}}));
    EXPECT_EQ(board->gearTiles()[0]->gearRotation, RotationMatrix::left());
    EXPECT_EQ(board->gearTiles()[1]->gearRotation, RotationMatrix::right());
    EXPECT_EQ(Positions(board->beltTiles()), (std::vector<Vector>{{2, 1}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(board->Item(3, 0)->Is<AntennaTile>());
    // With a single antenna candidate the draw has only one possible result, so no seed is needed
    // here. The same holds for the one checkpoint.
    EXPECT_EQ(board->antennaTile(), board->Item(3, 0));
    ASSERT_EQ(board->checkPoints().size(), 1u);
    EXPECT_EQ(board->checkPoints()[0]->position, Vector(3, 2));

    struct BeltCase {
        Vector cell;
        int speed;
        Vector in;
        Vector out;
        std::optional<Vector> left;
        std::optional<Vector> right;
    };
    // On a curve the entry direction is stored under the side it turns to. The belt 1fR is entered
    // forward and turns right, so right holds forward and left stays empty. The straight belt 2lS
    // has neither.
    const BeltCase belts[] = {
        {{2, 1}, 2, Vector::left(), Vector::left(), std::nullopt, std::nullopt},
        {{2, 2}, 1, Vector::forward(), Vector::right(), std::nullopt, Vector::forward()},
        {{3, 1}, 1, Vector::left(), Vector::back(), Vector::left(), std::nullopt},
    };
    for (const BeltCase& expected : belts) {
        const BeltTile* belt = board->Item(expected.cell)->As<BeltTile>();
        // The cast gives null for a tile of another kind, so this stops the test before the fields
        // are read.
        ASSERT_TRUE(belt) << expected.cell.ToString();
        EXPECT_EQ(belt->speed, expected.speed) << expected.cell.ToString();
        EXPECT_EQ(belt->inDirection, expected.in) << expected.cell.ToString();
        EXPECT_EQ(belt->outDirection, expected.out) << expected.cell.ToString();
        EXPECT_EQ(belt->left, expected.left) << expected.cell.ToString();
        EXPECT_EQ(belt->right, expected.right) << expected.cell.ToString();
    }
    // Every tile knows its own cell.
    for (int x = 0; x < 4; ++x) {
        for (int z = 0; z < 3; ++z) EXPECT_EQ(board->Item(x, z)->position, Vector(x, z));
    }
}

TEST(BoardConstruction, LinksWithoutWallsOpenOntoTheVoid) {
    auto board = Build(Layout({"___ ___"}));
    ASSERT_TRUE(board);
    // The letters stand for forward, back, left and right. This tile is at the left end of a
    // single row, so only its right link leads to a tile and the other three open into the void.
    EXPECT_EQ(Links(*board, {0, 0}), "vvvm");
    EXPECT_EQ(Links(*board, {1, 0}), "vvmv");
    EXPECT_EQ(board->Item(0, 0)->GetNeighbour(Vector::right()).position, Vector(1, 0));
}

TEST(BoardConstruction, WallsBlockBothTilesInsideAndLeavingAtTheEdge) {
    // 3 x 2: an inner vertical wall between (0, 0) and (1, 0), an inner horizontal
    // wall between (2, 0) and (2, 1), a wall on the left edge at (0, 1), on the
    // right edge at (2, 0), on the far edge at (1, 1) and on the near edge at (0, 0).
    BoardConfig config = Layout({
        "___ ___ ___",
        "___ ___ ___",
    });
    // Line x 1 at z 0 lies between columns 0 and 1, so it must show on the right of one tile and
    // on the left of the other.
    SetWallV(config, {1, 0}, "w__");
    SetWallH(config, {2, 1}, "w__");
    SetWallV(config, {0, 1}, "w__");
    // An x of 3 is the number of columns, which makes this the right edge.
    SetWallV(config, {3, 0}, "w__");
    // Here z is 2, the number of rows, which makes this the far edge.
    SetWallH(config, {1, 2}, "w__");
    SetWallH(config, {0, 0}, "w__");
    auto board = Build(config);
    ASSERT_TRUE(board);
    // Forward is open, back has the near edge wall, left leads into the void because no wall was
    // set there, and right has the inner wall.
    EXPECT_EQ(Links(*board, {0, 0}), "movo");
    EXPECT_EQ(Links(*board, {1, 0}), "mvom");
    EXPECT_EQ(Links(*board, {2, 0}), "ovmo");
    EXPECT_EQ(Links(*board, {0, 1}), "vmom");
    EXPECT_EQ(Links(*board, {1, 1}), "ommm");
    // This corner has no wall on its outer sides, so forward and right are void, while back is
    // blocked by the inner horizontal wall.
    EXPECT_EQ(Links(*board, {2, 1}), "vomv");
    // Plain walls carry nothing.
    EXPECT_TRUE(board->wallShooters().empty());
    EXPECT_TRUE(board->wallPushers().empty());
}

TEST(BoardConstruction, LasersBecomeShootersAndPushersPushers) {
    BoardConfig config = Layout({
        "___ ___ ___ ___ ___ ___",
        "___ ___ ___ ___ ___ ___",
        "___ ___ ___ ___ ___ ___",
        "___ ___ ___ ___ ___ ___",
        "___ ___ ___ ___ ___ ___",
    });
    // The four walls cover both line directions and all four facings. One that faces forward or
    // right belongs to the cell it was set on. One that faces left or back belongs to the
    // neighbour it faces, so the pusher set at (5, 2) ends up with position (4, 2) and the one at
    // (1, 2) with (1, 1).
    SetWallH(config, {3, 4}, "w2f");
    SetWallH(config, {1, 2}, "wPb");
    SetWallV(config, {5, 2}, "wpl");
    SetWallV(config, {4, 1}, "w3r");
    auto board = Build(config);
    ASSERT_TRUE(board);

    // Vertical cells first, then horizontal ones, whatever their columns.
    ASSERT_EQ(board->wallShooters().size(), 2u);
    // The vertical wall in column 4 comes before the horizontal one in column 3, so this list is
    // not sorted by column across both kinds.
    const Wall& triple = *board->wallShooters()[0];
    EXPECT_EQ(triple.name, "Wall04:01");
    EXPECT_EQ(triple.uid, "Wall04:01");
    EXPECT_EQ(triple.position, Vector(4, 1));
    EXPECT_EQ(triple.orientation, Vector::right());
    ASSERT_TRUE(triple.GetWeapon());
    // The damage is the digit in the code: w3r gives 3 and w2f gives 2.
    EXPECT_EQ(triple.GetWeapon()->damage, 3);
    const Wall& twin = *board->wallShooters()[1];
    EXPECT_EQ(twin.name, "Wall03:04");
    EXPECT_EQ(twin.position, Vector(3, 4));
    EXPECT_EQ(twin.orientation, Vector::forward());
    ASSERT_TRUE(twin.GetWeapon());
    EXPECT_EQ(twin.GetWeapon()->damage, 2);

    ASSERT_EQ(board->wallPushers().size(), 2u);
    const Wall& odd = *board->wallPushers()[0];
    EXPECT_EQ(odd.position, Vector(4, 2));
    EXPECT_EQ(odd.orientation, Vector::left());
    EXPECT_TRUE(odd.hasOddPusher);
    EXPECT_FALSE(odd.hasEvenPusher);
    // A pusher carries no weapon, so code that takes a wall from the pusher list must not expect
    // one.
    EXPECT_FALSE(odd.GetWeapon());
    const Wall& even = *board->wallPushers()[1];
    EXPECT_EQ(even.position, Vector(1, 1));
    EXPECT_EQ(even.orientation, Vector::back());
    EXPECT_TRUE(even.hasEvenPusher);
    EXPECT_FALSE(even.hasOddPusher);
    // The pusher's wall blocks both tiles it separates.
    EXPECT_TRUE(board->Item(4, 2)->GetNeighbour(Vector::right()).IsObstructed());
    EXPECT_TRUE(board->Item(5, 2)->GetNeighbour(Vector::left()).IsObstructed());
}

TEST(BoardConstruction, StartTilesSortStablyAndRobotsTakeThemInOrder) {
    // Two s6 cells and no s5: the s6 cells come after s4, in scan order.
    const BoardConfig config = Layout({
        "s6_ s2_ ___",
        "s4_ ___ s6_",
        "s3_ s1_ ___",
    });
    // The starts are ordered by number: s1, s2, s3, s4 and then the two s6. The scan meets column
    // 0 first, so (0, 2) comes before (2, 1). Without a stable sort these two could change places.
    const std::vector<Vector> expected = {{1, 0}, {1, 2}, {0, 0}, {0, 1}, {0, 2}, {2, 1}};
    EXPECT_EQ(BoardConstruction::GetStartPositions(config), expected);
    auto board = Build(config);
    ASSERT_TRUE(board);
    // The board must list its starts in the same order as the reader, since robots take them in
    // this order.
    EXPECT_EQ(Positions(board->startPositions()), expected);

    BoardConstruction construction;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string uid(1, static_cast<char>('A' + i));
        // No location is given, so the robot takes the first free start tile. The uids run from A
        // to F for the six tiles.
        Pawn* pawn = construction.SpawnPawn(*board, "Robot" + uid, uid, 0, 0xFFFFFFFFu);
        ASSERT_TRUE(pawn);
        EXPECT_EQ(pawn->position, expected[i]);
        EXPECT_EQ(pawn->orientation, Vector::forward());
        EXPECT_EQ(pawn->startPosition, expected[i]);
        // The robot is also entered at its cell, so it can be found by position as well as through
        // the returned pointer.
        EXPECT_EQ(board->GetPawn(expected[i]), pawn);
    }
    test::LogCapture log;
    // All six starts are taken, so the seventh robot is refused and gets no other free tile
    // instead.
    EXPECT_FALSE(construction.SpawnPawn(*board, "Extra", "X", 0, 0));
    EXPECT_TRUE(log.Contains("every start tile"));
    EXPECT_EQ(board->playingPawns().size(), expected.size());
}

TEST(BoardConstruction, SpawnWithLocationOrientationOrOnTheNextFreeStart) {
    auto board = Build(Layout({"s2_ ___ ___", "s1_ ___ ___"}));
    ASSERT_TRUE(board);
    BoardConstruction construction;
    // A robot with an explicit location does not need a start tile there: (2, 1) is plain.
    Pawn* placed = construction.SpawnPawn(*board, "Placed", "P", 1, 0, Vector(2, 1), Vector::left());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->position, Vector(2, 1));
    EXPECT_EQ(placed->orientation, Vector::left());
    // The orientation given at the spawn is also kept as the home orientation.
    EXPECT_EQ(placed->homeOrientation, Vector::left());

    // The first start is taken, so the next robot takes the second.
    ASSERT_TRUE(construction.SpawnPawn(*board, "First", "F", 0, 0, Vector(0, 0)));
    Pawn* second = construction.SpawnPawn(*board, "Second", "S", 0, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->position, Vector(0, 1));
    EXPECT_EQ(second->orientation, Vector::forward());

    test::LogCapture log;
    // Three reasons to refuse a robot: the cell is taken, it lies off the board, or the
    // orientation is diagonal.
    EXPECT_FALSE(construction.SpawnPawn(*board, "Onto", "O", 0, 0, Vector(2, 1)));
    EXPECT_FALSE(construction.SpawnPawn(*board, "Outside", "Q", 0, 0, Vector(7, 7)));
    EXPECT_FALSE(construction.SpawnPawn(*board, "Askew", "K", 0, 0, Vector(1, 1), Vector(1, 1)));
    // Only the three accepted robots are on the board, so a refusal adds nothing to the list.
    EXPECT_EQ(board->playingPawns().size(), 3u);

    // Robots of a saved game come back as they were.
    auto saved = std::make_unique<Pawn>("Saved", "V", Vector(1, 1), Vector::back());
    // Ownership of the robot moves to the board, and the pointer that comes back only refers to
    // it. The cell is free because the robot aimed at it above was refused.
    Pawn* restored = BoardConstruction::SpawnPawnWithoutGraphics(*board, std::move(saved));
    ASSERT_TRUE(restored);
    EXPECT_EQ(board->GetPawn(Vector(1, 1)), restored);
}

TEST(BoardConstruction, NoStartTilesNoRobot) {
    auto board = Build(Layout({"___ A__"}));
    ASSERT_TRUE(board);
    BoardConstruction construction;
    test::LogCapture log;
    EXPECT_FALSE(construction.SpawnPawn(*board, "Robot", "R", 0, 0));
    // An explicit location does not help here. A board without any start tile refuses robots even
    // for a cell that is free.
    EXPECT_FALSE(construction.SpawnPawn(*board, "Robot", "R", 0, 0, Vector(0, 0)));
    EXPECT_TRUE(log.Contains("Start position locations must be greater than zero"));
    EXPECT_TRUE(board->playingPawns().empty());
}

// The chosen checkpoints of one build as (candidate, group) of each, first checkpoint first.
std::vector<std::pair<int, int>> ChosenKinds(const Board& board) {
    std::vector<std::pair<int, int>> kinds;
    // The tiles are read by candidate and group instead of position, since these stay the same for
    // every seed when the position does not.
    for (const CheckpointTile* tile : board.checkPoints())
        kinds.emplace_back(tile->data.candidate, tile->data.group);
    return kinds;
}

TEST(BoardConstruction, CheckpointChoiceWithGroupedAndUngroupedCandidates) {
    // Three "C1_", two "C00" and one "C01": checkpoint 1 is a C1_ tile, checkpoints
    // 2 and 3 are grouped tiles of the two different groups.
    const BoardConfig config = Layout({
        "C1_ C00 ___",
        "C1_ C00 ___",
        "C1_ C01 ___",
    });
    // The comparison orders cells by x and then by z, so each different cell counts once in the
    // set.
    std::set<Vector, bool (*)(const Vector&, const Vector&)> secondSeen(
        [](const Vector& a, const Vector& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    std::set<int> firstSeen;
    test::LogCapture log;
    // The seeds are fixed, so the sixty boards are the same on every run and the spread checked
    // after the loop does not depend on luck.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // Seeding must come directly before the build, because any draw in between would shift the
        // choices.
        Utility::SeedSharedGenerators(seed, seed);
        auto board = Build(config);
        ASSERT_TRUE(board);
        const auto kinds = ChosenKinds(*board);
        ASSERT_EQ(kinds.size(), 3u);
        // The candidates C1_ carry the number 1 and no group, which is stored as -1.
        EXPECT_EQ(kinds[0], std::make_pair(1, -1));
        EXPECT_NE(kinds[1].second, -1);
        EXPECT_NE(kinds[2].second, -1);
        // A group is used up by its first chosen tile. Although two tiles belong to group 0, they
        // cannot fill both places.
        EXPECT_NE(kinds[1].second, kinds[2].second);
        // The index counts from 0, so the tile of checkpoint 1 has index 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(board->checkPoints()[i]->index, i);
        // All three C1_ tiles stand in column 0, so z alone tells them apart.
        firstSeen.insert(board->checkPoints()[0]->position.z);
        secondSeen.insert(board->checkPoints()[1]->position);
    }
    // The picks are spread over the tiles, not fixed.
    EXPECT_EQ(firstSeen.size(), 3u);
    // Any of the three grouped tiles can become checkpoint 2, so over all seeds each must have
    // been seen there.
    EXPECT_EQ(secondSeen.size(), 3u);
    EXPECT_TRUE(log.Contains("Checkpoints: N checkpoints = 3"));
}

TEST(BoardConstruction, CheckpointChoiceTakesNumberedCandidatesByNumber) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> tiles;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        // Ungrouped only: each checkpoint from the tiles of its number.
        {"ungrouped", {"C2_ C1_", "C1_ C2_"}, {{1, -1}, {2, -1}}},
        // "C11" names checkpoint 1 and is taken by its number; its group 1 is then
        // used, so checkpoint 2 must come from group 0, never from "C01".
        {"numbered group", {"C11 C00", "C01 ___"}, {{1, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // The tile drawn may differ between seeds, but its number and group may not. Several seeds
        // make it unlikely that a wrong rule passes by chance.
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            Utility::SeedSharedGenerators(seed, seed);
            test::LogCapture log;
            auto board = Build(Layout(c.tiles));
            ASSERT_TRUE(board) << c.name;
            EXPECT_EQ(ChosenKinds(*board), c.expected) << c.name << " seed " << seed;
        }
    }
}

TEST(BoardConstruction, CheckpointWithoutEligibleCandidateBuildsNoBoard) {
    // "C2_" alone names one checkpoint, number 1, which no candidate can take.
    test::LogCapture log;
    // One ungrouped number means one checkpoint, and the numbering starts at 1. A tile that is
    // only allowed to be number 2 cannot fill that place.
    EXPECT_FALSE(Build(Layout({"C2_ ___"})));
    EXPECT_TRUE(log.Contains("no candidate can become checkpoint 1"));

    // The same situation given directly as a record: candidate 2 at (0, 0), with no group and no
    // index yet.
    std::vector<CheckpointTile::Data> records = {{2, -1, -1, {0, 0}}};
    EXPECT_FALSE(BoardConstruction::GetCheckpointPositions(records));
    // An empty list of candidates gives no position, so the caller has to test the result before
    // using it.
    EXPECT_FALSE(BoardConstruction::GetAntennaPosition({}));
}

TEST(BoardConstruction, SameSeedSameBoard) {
    const BoardConfig config = Layout({
        "C00 C01 A__ C1_",
        "C00 C01 A__ C1_",
        "C02 A__ C02 C1_",
    });
    auto choice = [&](uint64_t seed) {
        // Seeding inside the function makes each call independent of what was drawn before it.
        Utility::SeedSharedGenerators(seed, seed);
        test::LogCapture log;
        auto board = Build(config);
        // The antenna goes first and the checkpoints follow, which is the layout that the direct
        // calls further down must match.
        std::vector<Vector> chosen = {board->antennaTile()->position};
        for (const CheckpointTile* tile : board->checkPoints()) chosen.push_back(tile->position);
        return chosen;
    };
    std::set<std::vector<Vector>, bool (*)(const std::vector<Vector>&, const std::vector<Vector>&)> seen(
        [](const std::vector<Vector>& a, const std::vector<Vector>& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [](Vector p, Vector q) { return p.x != q.x ? p.x < q.x : p.z < q.z; });
        });
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const auto first = choice(seed);
        // The second build for a seed must repeat the first, even though other boards were built
        // since the test began.
        EXPECT_EQ(choice(seed), first) << seed;
        seen.insert(first);
    }
    // A choice that ignored the seed would pass the check in the loop, so at least two different
    // boards must have appeared.
    EXPECT_GT(seen.size(), 1u);

    // The choice operations alone give what a build with the same seed chooses.
    Utility::SeedSharedGenerators(7, 7);
    test::LogCapture log;
    auto antenna =
        BoardConstruction::GetAntennaPosition(BoardConstruction::GetPossibleAntennaPositions(config));
    auto records = BoardConstruction::GetPossibleCheckpointPositions(config);
    auto checkpoints = BoardConstruction::GetCheckpointPositions(records);
    ASSERT_TRUE(antenna && checkpoints);
    std::vector<Vector> alone = {*antenna};
    alone.insert(alone.end(), checkpoints->begin(), checkpoints->end());
    // The positions drawn directly are already stored, so seeding again inside this call does not
    // disturb them.
    EXPECT_EQ(choice(7), alone);
}

TEST(BoardConstruction, CandidateReadersGiveCellsInScanOrder) {
    const BoardConfig config = Layout({
        "A__ C12 C3_",
        "___ A__ ___",
        "C00 ___ A__",
    });
    EXPECT_EQ(BoardConstruction::GetPossibleAntennaPositions(config),
              (std::vector<Vector>{{0, 2}, {1, 1}, {2, 0}}));
    const auto records = BoardConstruction::GetPossibleCheckpointPositions(config);
    ASSERT_EQ(records.size(), 3u);
    // Each entry holds the candidate, the group, x and z. The code C12 at (1, 2) gives 1, 2, 1, 2,
    // and C3_ has no group, so its second value is -1.
    const std::array<std::array<int, 4>, 3> expected = {{{0, 0, 0, 0}, {1, 2, 1, 2}, {3, -1, 2, 2}}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].candidate, expected[i][0]);
        EXPECT_EQ(records[i].group, expected[i][1]);
        EXPECT_EQ(records[i].position, Vector(expected[i][2], expected[i][3]));
        // The index stays at -1 while a tile is only a candidate. It is set by the choice, which
        // these readers do not make.
        EXPECT_EQ(records[i].index, -1);
    }
}

TEST(BoardConstruction, BoardDataRebuildsTheSameBoardWithoutDrawing) {
    const BoardConfig config = Layout({
        "C1_ C1_ A__",
        "C2_ C2_ A__",
        "s1_ s2_ ___",
    });
    BoardConstruction::BoardData data;
    data.antennaPosition = Vector(2, 1);
    // The order in the list is the order of the checkpoints: the C1_ tile at (1, 2) first and the
    // C2_ tile at (0, 1) second.
    data.checkpointPositions = {{1, 2}, {0, 1}};
    // The owner R is only a name here. No robot is spawned in this test, and the boost is restored
    // all the same.
    data.boosters.emplace_back("Robot", "R", Vector(0, 1), Vector::forward(), 2);

    Utility::SeedSharedGenerators(11, 11);
    // One number is drawn from a fresh seed and remembered, then the same seed is set again. If
    // the build with data takes no random number, the next draw after it gives this number once
    // more.
    const int expectedDraw = Utility::Random(0, 1000000);
    Utility::SeedSharedGenerators(11, 11);
    test::LogCapture log;
    auto board = Build(config, &data);
    EXPECT_EQ(Utility::Random(0, 1000000), expectedDraw);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->antennaTile()->position, Vector(2, 1));
    EXPECT_EQ(Positions(board->checkPoints()), data.checkpointPositions);
    // Position in the list decides the index, so the second recorded tile gets 1.
    EXPECT_EQ(board->checkPoints()[1]->index, 1);
    // The unlisted candidates stay ordinary tiles of their kind.
    EXPECT_EQ(board->Item(0, 2)->As<CheckpointTile>()->index, 0);
    // Unlisted candidates have index 0, and so has the first chosen checkpoint. The index alone
    // therefore does not tell whether a tile is in play; the board's checkpoint list does.
    EXPECT_EQ(board->Item(1, 1)->As<CheckpointTile>()->index, 0);
    ASSERT_EQ(board->boostAddOns().size(), 1u);
    EXPECT_EQ(board->boostAddOns()[0]->ownerUid, "R");
    EXPECT_EQ(board->boostAddOns()[0]->speed, 2);
}

TEST(BoardConstruction, BadBoardDataBuildsNoBoard) {
    const BoardConfig config = Layout({
        "C1_ ___ A__",
        "C2_ ___ A__",
    });
    struct Case {
        const char* name;
        std::optional<Vector> antenna;
        std::vector<Vector> checkpoints;
        const char* logged;
    };
    // The valid record would be an antenna at (2, 1) and checkpoints at (0, 1) and (0, 0). Each
    // entry departs from it in one place, so the message can be tied to that fault.
    const Case cases[] = {
        {"antenna on a plain tile", Vector(1, 1), {{0, 1}, {0, 0}}, "is no antenna candidate"},
        {"antenna missing", std::nullopt, {{0, 1}, {0, 0}}, "is no antenna candidate"},
        {"antenna off the board", Vector(5, -3), {{0, 1}, {0, 0}}, "is no antenna candidate"},
        {"checkpoint on an antenna tile", Vector(2, 1), {{0, 1}, {2, 0}}, "is no checkpoint candidate"},
        {"checkpoint listed twice", Vector(2, 1), {{0, 1}, {0, 1}}, "is listed twice"},
        {"no checkpoints", Vector(2, 1), {}, "lists no checkpoint"},
    };
    for (const Case& c : cases) {
        BoardConstruction::BoardData data;
        data.antennaPosition = c.antenna;
        data.checkpointPositions = c.checkpoints;
        test::LogCapture log;
        // A wrong antenna or checkpoint refuses the whole board. Nothing is drawn to replace the
        // recorded choice.
        EXPECT_FALSE(Build(config, &data)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
}

TEST(BoardConstruction, SavedBoostsThatCannotLieOnTheBoardAreRefused) {
    BoardConstruction::BoardData data;
    // This boost is the valid one. Each of the four after it breaks one rule: a cell off the
    // board, a diagonal direction, a speed that is too high and a speed of 0.
    data.boosters.emplace_back("Good", "G", Vector(1, 0), Vector::forward(), 3);
    data.boosters.emplace_back("Outside", "O", Vector(4, 0), Vector::forward(), 1);
    data.boosters.emplace_back("Askew", "A", Vector(0, 0), Vector(1, 1), 1);
    data.boosters.emplace_back("Fast", "F", Vector(0, 0), Vector::forward(), 50);
    data.boosters.emplace_back("Still", "S", Vector(0, 0), Vector::forward(), 0);
    test::LogCapture log;
    auto board = Build(Layout({"___ ___"}), &data);
    // In contrast to a wrong antenna, a wrong boost does not stop the build. It is logged and left
    // out. The data names no antenna or checkpoint, which is accepted here because the layout has
    // no candidates for either.
    ASSERT_TRUE(board);
    ASSERT_EQ(board->boostAddOns().size(), 1u);
    EXPECT_EQ(board->boostAddOns()[0]->ownerUid, "G");
    EXPECT_EQ(log.Count(Log::Level::ERROR), 4);
}

TEST(BoardConstruction, LayoutsOutsideTheGrammarBuildNoBoard) {
    struct Case {
        const char* name;
        void (*spoil)(BoardConfig&);
    };
    const Case cases[] = {
        {"unknown tile code", [](BoardConfig& c) { c.tiles[0][1] = "X__"; }},
        {"bad belt letter", [](BoardConfig& c) { c.tiles[1][0] = "1xS"; }},
        {"short code", [](BoardConfig& c) { c.tiles[1][1] = "s"; }},
        {"bad wall code", [](BoardConfig& c) { c.verticalWalls[0][2] = "w9r"; }},
        {"short tile row", [](BoardConfig& c) { c.tiles[0].pop_back(); }},
        {"vertical walls too narrow",
         [](BoardConfig& c) {
             for (auto& row : c.verticalWalls) row.pop_back();
         }},
        {"horizontal walls too short", [](BoardConfig& c) { c.horizontalWalls.pop_back(); }},
        {"empty", [](BoardConfig& c) { c.tiles.clear(); }},
    };
    for (const Case& c : cases) {
        // This small layout is within the grammar until the case changes it, so the spoiled part
        // is the reason for the refusal.
        BoardConfig config = Layout({"s1_ ___", "___ C1_"});
        c.spoil(config);
        test::LogCapture log;
        EXPECT_FALSE(Build(config)) << c.name;
        // The message has to name the layout, since a caller that gets no board learns nothing
        // else about which one failed.
        EXPECT_TRUE(log.Contains("TestLayout")) << c.name;
        EXPECT_GE(log.Count(Log::Level::ERROR), 1) << c.name;
    }
}

TEST(BoardConstruction, StartBoostsFromTheLagBehindTheLeader) {
    // A distance that is not a number would fail every comparison, so it needs its own case. It
    // must give no boost.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float distanceLeader;
        int speed;  // 0: no boost
    };
    // The speeds follow rounding to the nearest whole number, with halves going to the even one,
    // and then a limit of 0 to 3. So 0.5 gives 0, while 1.5 and 2.5 both give 2. The value 3.5
    // would round to 4 and is held at 3, and a negative distance gives 0.
    const Case cases[] = {{0.0f, 0}, {0.4f, 0}, {0.5f, 0}, {1.0f, 1},  {1.5f, 2},
                          {2.5f, 2}, {3.5f, 3}, {7.0f, 3}, {-2.0f, 0}, {nan, 0}};
    auto board = Build(Layout({"___ ___", "s1_ s2_"}));
    ASSERT_TRUE(board);
    BoardConstruction construction;
    Pawn* leader = construction.SpawnPawn(*board, "Leader", "L", 0, 0);
    // The second robot takes the second start, (1, 0). Its boost is later expected at (1, 1), the
    // tile in front of it.
    Pawn* lagging = construction.SpawnPawn(*board, "Lagging", "G", 0, 0);
    ASSERT_TRUE(leader && lagging);
    // A resumed game's boosts give way to the new ones.
    board->AddBoostToTile(BoostAddOn("Old", "O", Vector(0, 1), Vector::forward(), 1));

    for (const Case& c : cases) {
        test::LogCapture log;
        // Each call replaces the boosts of the case before it, which is why the loop needs no
        // clean-up. The leader has distance 0 and gets none.
        construction.ConfigureBoostAddOnsStart(*board, {{leader, 0.0f}, {lagging, c.distanceLeader}});
        EXPECT_TRUE(log.Contains("Lagging has " + std::to_string(c.speed) + " to leader"))
            << c.distanceLeader;
        if (c.speed == 0) {
            // The old boosts must go even if no new one is placed. The first case shows this with
            // the boost added before the loop.
            EXPECT_TRUE(board->boostAddOns().empty()) << c.distanceLeader;
            continue;
        }
        ASSERT_EQ(board->boostAddOns().size(), 1u) << c.distanceLeader;
        const BoostAddOn& boost = *board->boostAddOns()[0];
        EXPECT_EQ(boost.speed, c.speed) << c.distanceLeader;
        EXPECT_EQ(boost.position, Vector(1, 1));
        EXPECT_EQ(boost.direction, Vector::forward());
        EXPECT_EQ(boost.ownerUid, "G");
        EXPECT_EQ(boost.ownerName, "Lagging");
        EXPECT_TRUE(boost.active);
    }
}

// A scene that records what the construction asks of it. The view objects are
// stand-in addresses that nothing dereferences, all alive while the scene is.
class RecordingScene : public BoardSceneBinding {
public:
    bool BindBoard(const BoardConfig& boardConfig) override {
        boundName = boardConfig.className;
        return hasBoard;
    }
    int TileObjectCount() const override { return 42; }
    Handle<TileGraphics> PrepareTileObject(Vector cell) override {
        // Requests are counted even when the answer is null, so a test can tell a build that
        // stopped early from one that asked for a tile in vain.
        ++prepared;
        if (cell == missingTile) return nullptr;
        return {TileObject(cell), alive};
    }
    void BindBeltMaterial(TileGraphics* tileObject, int speed) override {
        belts.emplace_back(tileObject, speed);
    }
    Handle<WallGraphics> WallObject(Vector cell, bool vertical) override {
        // Horizontal and vertical walls at the same cell get different addresses, so a mix-up of
        // the two directions would show in a comparison.
        return {WallObjectOf(cell, vertical), alive};
    }
    void PlaceAntenna(const AntennaTile& tile) override { antennas.push_back(tile.position); }
    void PlaceCheckpointFlag(const CheckpointTile& tile, int flagIndex) override {
        flags.emplace_back(tile.position, flagIndex);
    }
    void ShowBoostMarker(const BoostAddOn& boost) override { shownBoosts.push_back(boost.position); }
    void HideBoostMarker(Vector position) override { hiddenBoosts.push_back(position); }
    void SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color) override {
        // The three values are joined into one text, so a test can compare a whole spawn at once:
        // robot R with model 2 and colour 7 becomes R:2:7.
        models.push_back(pawn.uid + ":" + std::to_string(pawnResourceIndex) + ":" + std::to_string(color));
    }

    TileGraphics* TileObject(Vector cell) {
        // Each cell owns two neighbouring slots and its tile uses the first. Cell (2, 1) has
        // number 2 * 8 + 1 = 17 and so slot 34. The vertical wall there uses slot 35. The
        // horizontal wall shares slot 34, but its pointer type differs, so it cannot be compared
        // with the tile by mistake.
        return reinterpret_cast<TileGraphics*>(&slots[static_cast<size_t>(Slot(cell) * 2)]);
    }
    WallGraphics* WallObjectOf(Vector cell, bool vertical) {
        return reinterpret_cast<WallGraphics*>(
            &slots[static_cast<size_t>(Slot(cell) * 2 + (vertical ? 1 : 0))]);
    }

    bool hasBoard = true;
    // The default lies off any board, so all tile objects are found unless a test sets a real
    // cell.
    Vector missingTile{-5, -5};
    std::string boundName;
    int prepared = 0;
    std::vector<std::pair<TileGraphics*, int>> belts;
    std::vector<Vector> antennas;
    std::vector<std::pair<Vector, int>> flags;
    std::vector<Vector> shownBoosts;
    std::vector<Vector> hiddenBoosts;
    std::vector<std::string> models;

private:
    // This gives a different number to each cell with x and z from 0 to 7. A z of 8 would collide
    // with the next column, and a larger x would leave the array below, so layouts used with this
    // scene must stay small.
    static int Slot(Vector cell) { return cell.x * 8 + cell.z; }
    std::array<char, 8 * 8 * 2> slots{};
    std::shared_ptr<const Lifetime> alive = std::make_shared<Lifetime>();
};

TEST(BoardConstruction, SceneBindingReceivesTheBoardsViewObjects) {
    BoardConfig config = Layout({
        "C1_ A__ 2fS",
        "s1_ A__ 1lL",
    });
    SetWallV(config, {1, 0}, "w1r");
    // This test calls the construction directly and not through Build, so it has to make sure of
    // the start life itself.
    EnsureStartLife();
    // The scene is declared before the construction and the board, so it is destroyed after them
    // and outlives their use of it.
    RecordingScene scene;
    BoardConstruction construction(&scene);
    test::LogCapture log;
    // The layout has two antenna candidates. The seed fixes which one is drawn, and the checks
    // below work for either.
    Utility::SeedSharedGenerators(3, 3);
    auto board = construction.ConfigureBoard(config);
    ASSERT_TRUE(board);
    EXPECT_EQ(scene.boundName, "TestLayout");
    EXPECT_TRUE(log.Contains("ConfigurationManager: 42"));
    // Three columns of two cells, with one request for each.
    EXPECT_EQ(scene.prepared, 6);
    for (int x = 0; x < 3; ++x) {
        // Each tile must hold the view object of its own cell, so an exchange of x and z would be
        // caught.
        for (int z = 0; z < 2; ++z) EXPECT_EQ(board->Item(x, z)->graphics.Get(), scene.TileObject({x, z}));
    }
    // Only the two belts get a material, in scan order: (2, 0) with speed 1 before (2, 1) with
    // speed 2.
    EXPECT_EQ(scene.belts, (std::vector<std::pair<TileGraphics*, int>>{{scene.TileObject({2, 0}), 1},
                                                                       {scene.TileObject({2, 1}), 2}}));
    ASSERT_EQ(scene.antennas.size(), 1u);
    // Two tiles could carry the antenna, but the scene may be asked to place it only on the one
    // chosen.
    EXPECT_EQ(scene.antennas[0], board->antennaTile()->position);
    EXPECT_EQ(scene.flags, (std::vector<std::pair<Vector, int>>{{{0, 1}, 0}}));
    ASSERT_EQ(board->wallShooters().size(), 1u);
    // The wall w1r faces right, so its shooter has the cell (1, 0) it was set on and takes the
    // object of the vertical wall there.
    EXPECT_EQ(board->wallShooters()[0]->graphics.Get(), scene.WallObjectOf({1, 0}, true));

    Pawn* pawn = construction.SpawnPawn(*board, "Robot", "R", 2, 7);
    ASSERT_TRUE(pawn);
    // This way of adding a robot must not ask the scene for a model, so the record checked next
    // holds robot R alone.
    BoardConstruction::SpawnPawnWithoutGraphics(
        *board, std::make_unique<Pawn>("Done", "D", Vector(1, 1), Vector::back()));
    EXPECT_EQ(scene.models, (std::vector<std::string>{"R:2:7"}));
    // A robot the board refuses gets no model.
    EXPECT_FALSE(construction.SpawnPawn(*board, "Twin", "T", 1, 1, Vector(0, 0)));
    EXPECT_EQ(scene.models.size(), 1u);

    // Adding a boost straight to the board does not show a marker, which is why the list of shown
    // boosts checked below holds only the later one.
    board->AddBoostToTile(BoostAddOn("Old", "O", Vector(1, 0), Vector::forward(), 1));
    // The new start boosts first clear the old one, which hides its marker at (1, 0). A distance
    // of 2 then gives robot R a boost at (0, 1), in front of its start.
    construction.ConfigureBoostAddOnsStart(*board, {{pawn, 2.0f}});
    EXPECT_EQ(scene.hiddenBoosts, (std::vector<Vector>{{1, 0}}));
    EXPECT_EQ(scene.shownBoosts, (std::vector<Vector>{{0, 1}}));
}

TEST(BoardConstruction, SceneWithoutTheBoardOrATileObjectBuildsNoBoard) {
    const BoardConfig config = Layout({"s1_ ___", "___ ___"});
    {
        RecordingScene scene;
        scene.hasBoard = false;
        test::LogCapture log;
        EXPECT_FALSE(BoardConstruction(&scene).ConfigureBoard(config));
        EXPECT_TRUE(log.Contains("No board object named TestLayout found"));
        // The build must stop at the missing board object, before it asks for any tile.
        EXPECT_EQ(scene.prepared, 0);
    }
    {
        RecordingScene scene;
        // A single missing tile object is enough to refuse the board, even on a plain cell that no
        // rule of the game depends on.
        scene.missingTile = Vector(1, 0);
        test::LogCapture log;
        EXPECT_FALSE(BoardConstruction(&scene).ConfigureBoard(config));
        EXPECT_TRUE(log.Contains("no tile object for cell 01:00"));
    }
}

}  // namespace
}  // namespace gs
