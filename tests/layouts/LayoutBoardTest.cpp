/*
 * Builds the boards from their layout descriptions and checks the result against a hand-kept table
 * and against rules that a playable course must meet. The table test runs once per row and
 * recounts tiles, walls, lasers and pushers by walking the board and its lists. A further test
 * keeps the table in step with the layout names. The course tests then cover reachability from the
 * starts, the random draw of checkpoints, and the placing of robots. Boards depend on shared
 * random generators, so tests that rely on a certain draw seed them before building.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Utility.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// What the built board of each layout holds, from the layout descriptions.
// Counting the board's own tiles, lists and walls catches a slip in a layout
// grid as well as one in the construction.
struct BuiltContents {
    // Also used as the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Numbers may repeat or be skipped, as in PandorasBox with "1 2 3 4 6 6", which is why the
    // list is kept as text and not as a count.
    const char* startNumbers;  // the start list's numbers in order
    // Tiles that can become a checkpoint; the next field is how many of them one build draws.
    int checkpointCandidates;
    int checkpoints;
    int workshops;
    // All antenna tiles on the grid. The board picks a single one as its antenna, so this may be
    // above one.
    int antennas;
    int slowBelts;
    int expressBelts;
    int gears;
    int pits;
    int plain;
    // Whole walls, each counted once even when two tiles share it.
    int wallSegments;
    int laserWalls;
    // The summed damage of the wall lasers, which exceeds laserWalls when a wall fires more than
    // one beam: ChopChop has 6 such walls and 9 beams.
    int beams;
    int oddPushers;
    int evenPushers;
};

// GoogleTest finds this overload by argument type and prints the layout name for a failing row in
// place of the raw bytes of the struct.
void PrintTo(const BuiltContents& contents, std::ostream* out) {
    *out << contents.name;
}

// The start list of a course with eight starts, in the order and format that the test joins it.
const char* const kEight = "1 2 3 4 5 6 7 8";

// clang-format off
const BuiltContents kBuilt[] = {
    // name            starts  cand cps shop ant slow expr gear pit plain walls lasers beams odd even
    {"Chess",          kEight,  16,  2,  6,   2,  26,  36,  0,   4,  94,   47,   0,     0,    0,  0},
    {"ChopChop",       kEight,  24,  6,  7,   4,  36,  12,  7,   5,  89,   47,   6,     9,    0,  0},
    {"Exchange",       kEight,  11,  3,  6,   3,  55,  13,  5,   2,  89,   42,   1,     1,    0,  0},
    {"Island",         kEight,   7,  4,  5,   4,  46,   0,  6,  18,  98,   35,   0,     0,    0,  0},
    {"Maelstrom",      kEight,   5,  3,  4,   2,  54,  52,  0,   4,  63,   39,   4,     4,    8,  8},
    {"PandorasBox",    "1 2 3 4 6 6",
                                 6,  5,  8,   2,  54,   0,  6,   6,  72,   41,   4,     6,   10,  0},
    {"SpinZone",       kEight,   4,  4,  8,   2,   0,  48, 16,   0, 106,   39,   4,     4,    0,  0},
    {"Valley",         kEight,   3,  3,  3,   2,  28,  40,  6,  18,  84,   35,   2,     2,    0,  0},
    {"Valley_0",       kEight,   8,  2,  4,   4,  24,  36,  8,  18,  82,   49,   2,     4,    4,  2},
    {"Vault",          kEight,  21,  4,  8,   4,  26,   6,  2,   4, 113,   49,   5,     5,    4,  2},
    {"IconBackground", "",       0,  0,  0,   0,   0, 144,  0,   0,  48,    0,   0,     0,    0,  0},
    {"MainMenuBoard",  "",       0,  0,  0,   0,   0, 192,  0,   0,   0,   24,   3,     3,    0,  0},
    {"StoreIconBoard", "",       0,  0,  0,   0,   1,   1,  2,   0, 188,   24,   0,     0,    0,  0},
};
// clang-format on

std::unique_ptr<Board> BuildLayout(const std::string& name) {
    // An unknown name gives null, which callers check with ASSERT_TRUE. The config is destroyed on
    // return while the board lives on.
    std::unique_ptr<BoardConfig> layout = CreateLayout(name);
    if (!layout) return nullptr;
    test::LogCapture log;
    return BoardConstruction().ConfigureBoard(*layout);
}

class LayoutBoard : public testing::TestWithParam<BuiltContents> {};

TEST_P(LayoutBoard, BuiltBoardHoldsTheListedContents) {
    const BuiltContents& expected = GetParam();
    // Fixed seeds make the draws the same on each run, so a failure can be repeated.
    Utility::SeedSharedGenerators(5, 5);
    std::unique_ptr<Board> board = BuildLayout(expected.name);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->name, expected.name);

    std::string startNumbers;
    // Joins the numbers in list order with single spaces, so a change of order fails as well as a
    // missing start.
    for (const StartTile* start : board->startPositions()) {
        startNumbers += (startNumbers.empty() ? "" : " ") + std::to_string(start->index);
    }
    EXPECT_EQ(startNumbers, expected.startNumbers);

    int candidates = 0, antennas = 0, plain = 0, slowBelts = 0, expressBelts = 0;
    // Each wall side of a tile counts half a wall when another tile lies behind it.
    int wallHalves = 0;
    for (int x = 0; x < board->GetTileSizeX(); ++x) {
        for (int z = 0; z < board->GetTileSizeZ(); ++z) {
            const Tile* tile = board->Item(x, z);
            ASSERT_TRUE(tile);
            candidates += tile->Is<CheckpointTile>();
            antennas += tile->Is<AntennaTile>();
            plain += tile->Is<PlainTile>();
            // Speed 1 counts as slow and every other speed as express. The two sums together must
            // also match the board's own belt list below.
            if (const BeltTile* belt = tile->As<BeltTile>()) ++(belt->speed == 1 ? slowBelts : expressBelts);
            for (int slot = 0; slot < 4; ++slot) {
                const Tile::Neighbour& link = tile->GetNeighbour(slot);
                // Even a side facing the board's edge must have a link, since a wall there is
                // recorded on it.
                ASSERT_TRUE(link) << "a link of " << tile->Name() << " is missing";
                // A wall between two tiles is seen from both and adds 1 + 1, while a wall on the
                // edge is seen once and adds 2. Chess with 47 walls must therefore reach 94. An
                // inner wall known to only one of its tiles leaves the sum short by one.
                if (link.IsObstructed()) wallHalves += board->IsTile(link.position) ? 1 : 2;
            }
        }
    }
    EXPECT_EQ(candidates, expected.checkpointCandidates);
    EXPECT_EQ(static_cast<int>(board->checkPoints().size()), expected.checkpoints);
    EXPECT_EQ(static_cast<int>(board->shopTiles().size()), expected.workshops);
    EXPECT_EQ(antennas, expected.antennas);
    // Boards without antenna tiles, such as the decor ones, must report null here.
    EXPECT_EQ(board->antennaTile() != nullptr, expected.antennas > 0);
    EXPECT_EQ(slowBelts, expected.slowBelts);
    EXPECT_EQ(expressBelts, expected.expressBelts);
    EXPECT_EQ(static_cast<int>(board->beltTiles().size()), expected.slowBelts + expected.expressBelts);
    EXPECT_EQ(static_cast<int>(board->gearTiles().size()), expected.gears);
    EXPECT_EQ(static_cast<int>(board->pitTiles().size()), expected.pits);
    EXPECT_EQ(plain, expected.plain);
    EXPECT_EQ(wallHalves, 2 * expected.wallSegments);

    EXPECT_EQ(static_cast<int>(board->wallShooters().size()), expected.laserWalls);
    int beams = 0;
    for (const Wall* wall : board->wallShooters()) beams += wall->GetWeapon()->damage;
    EXPECT_EQ(beams, expected.beams);
    int oddPushers = 0, evenPushers = 0;
    for (const Wall* wall : board->wallPushers()) {
        // The two flags are counted separately, so a wall with both would add to each sum.
        oddPushers += wall->hasOddPusher;
        evenPushers += wall->hasEvenPusher;
    }
    EXPECT_EQ(oddPushers, expected.oddPushers);
    EXPECT_EQ(evenPushers, expected.evenPushers);

    // The workshops are numbered 0 to n - 1, each once.
    std::set<int> shopIndices;
    for (const ShopTile* shop : board->shopTiles()) shopIndices.insert(shop->index);
    // The set drops duplicates, so its size together with the lowest and highest number proves the
    // range has no gaps: six workshops must give exactly 0 to 5.
    EXPECT_EQ(static_cast<int>(shopIndices.size()), expected.workshops);
    // The background boards have no workshops, and reading the first element of an empty set would
    // be undefined.
    if (!shopIndices.empty()) {
        EXPECT_EQ(*shopIndices.begin(), 0);
        EXPECT_EQ(*shopIndices.rbegin(), expected.workshops - 1);
    }

    // No wall laser or pusher acts from off the board.
    for (const auto* list : {&board->wallShooters(), &board->wallPushers()}) {
        for (const Wall* wall : *list) EXPECT_TRUE(board->IsTile(wall->position)) << wall->name;
    }
}

// Each row becomes a test of its own, so one failing layout does not hide the others.
INSTANTIATE_TEST_SUITE_P(AllLayouts, LayoutBoard, testing::ValuesIn(kBuilt),
                         [](const testing::TestParamInfo<BuiltContents>& info) {
                             return std::string(info.param.name);
                         });

// Comparing whole sets works both ways: a layout without a row fails, and so does a row whose
// layout is no longer listed.
TEST(LayoutBoardList, CoversEveryLayout) {
    std::set<std::string> listed;
    for (const BuiltContents& contents : kBuilt) listed.insert(contents.name);
    std::set<std::string> layouts(CourseLayoutNames().begin(), CourseLayoutNames().end());
    layouts.insert(DecorLayoutNames().begin(), DecorLayoutNames().end());
    EXPECT_EQ(listed, layouts);
}

// The cells a robot can walk to from `from` over moveable links, never stepping into a pit.
std::set<std::pair<int, int>> Reachable(const Board& board, Vector from) {
    std::set<std::pair<int, int>> seen = {{from.x, from.z}};
    std::deque<Vector> open = {from};
    while (!open.empty()) {
        const Tile* tile = board.Item(open.front());
        open.pop_front();
        for (int slot = 0; slot < 4; ++slot) {
            const Tile::Neighbour& link = tile->GetNeighbour(slot);
            // The order of the two tests matters: a link that is not moveable may point off the
            // board, so its tile is looked up only after IsMoveable() holds.
            if (!link.IsMoveable() || board.Item(link.position)->Is<PitTile>()) continue;
            // A cell is marked when it is queued, not when it is visited, so it enters the queue
            // at most once and the search ends even on loops.
            if (seen.insert({link.position.x, link.position.z}).second) open.push_back(link.position);
        }
    }
    return seen;
}

// All candidates are tested, not just the drawn checkpoints, so the result holds for whichever
// ones a game draws.
TEST(LayoutBoardCourses, EveryStartReachesEveryCheckpointCandidate) {
    for (const std::string& name : CourseLayoutNames()) {
        SCOPED_TRACE(name);
        std::unique_ptr<Board> board = BuildLayout(name);
        ASSERT_TRUE(board);
        ASSERT_FALSE(board->startPositions().empty());
        std::vector<Vector> candidates;
        for (int x = 0; x < board->GetTileSizeX(); ++x) {
            for (int z = 0; z < board->GetTileSizeZ(); ++z) {
                if (board->Item(x, z)->Is<CheckpointTile>()) candidates.emplace_back(x, z);
            }
        }
        ASSERT_FALSE(candidates.empty());
        for (const StartTile* start : board->startPositions()) {
            const auto reachable = Reachable(*board, start->position);
            for (Vector candidate : candidates) {
                EXPECT_TRUE(reachable.contains({candidate.x, candidate.z}))
                    << "start " << start->position.ToString() << " cannot reach " << candidate.ToString();
            }
        }
    }
}

// One seed could miss a faulty draw, so each course is built with 100 of them. Seeding comes
// before each build because the draw happens during it.
TEST(LayoutBoardCourses, EveryDrawGivesAFullSetOfDistinctCheckpoints) {
    for (const std::string& name : CourseLayoutNames()) {
        SCOPED_TRACE(name);
        const int expected = CreateLayout(name)->CheckpointsCount();
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            Utility::SeedSharedGenerators(seed, seed);
            std::unique_ptr<Board> board = BuildLayout(name);
            ASSERT_TRUE(board) << "seed " << seed;
            ASSERT_EQ(static_cast<int>(board->checkPoints().size()), expected) << "seed " << seed;
            // Collecting the pointers in a set shows a tile drawn twice, as the set is then
            // smaller than the list.
            std::set<const CheckpointTile*> distinct(board->checkPoints().begin(),
                                                     board->checkPoints().end());
            EXPECT_EQ(distinct.size(), board->checkPoints().size()) << "seed " << seed;
            ASSERT_TRUE(board->antennaTile());
        }
    }
}

// Spawns as many robots as the layout allows and expects robot i on start i. The start life is
// changed only when it is not positive, and since the settings are shared, the new value stays for
// later tests.
TEST(LayoutBoardCourses, EveryStartTileTakesARobot) {
    // Robots are made alive only with a start life, which the game manager sets in a game.
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    for (const std::string& name : CourseLayoutNames()) {
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        std::unique_ptr<Board> board = BuildLayout(name);
        ASSERT_TRUE(board);
        const std::vector<Vector> starts = BoardConstruction::GetStartPositions(*layout);
        ASSERT_EQ(static_cast<int>(starts.size()), layout->MaxPlayers());
        // One object serves all the spawns of a board, so that each robot is placed after the ones
        // before it.
        BoardConstruction construction;
        for (size_t i = 0; i < starts.size(); ++i) {
            const std::string uid = "robot" + std::to_string(i);
            Pawn* pawn = construction.SpawnPawn(*board, uid, uid, 0, 0);
            ASSERT_TRUE(pawn);
            EXPECT_EQ(pawn->position, starts[i]);
        }
    }
}

}  // namespace
}  // namespace gs
