/*
 * Pins down the data of the puzzle levels and the rules that turn a finished run into stars.
 * AllLevels holds the expected facts, and the first test builds each level by class name, runs its
 * setup and compares limits, grids, cards and intro with them. The other tests compare related
 * levels with each other, then check wall grids, names, round limits and scoring. Setting limits
 * also writes to the shared GameSettings, so the tests that do so hold a LimitsGuard for their
 * whole body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guided/PuzzleLevel.h"
#include "model/BoardConfig.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "tests/guided/GuidedTestSupport.h"

namespace gs::test {
namespace {

// Marks a threshold that no score in these tests reaches: with it in both places, even a score of
// 18 earns three stars.
constexpr int kNone = PuzzleLevel::unbounded;

// What each level must be: its identity, limits, board size, start and checkpoint, cards and intro.
struct LevelFacts {
    const char* name;
    int version;
    int fov;
    const char* guid;
    // The score must stay strictly below lim3 for three stars and strictly below lim2 for two;
    // anything else earns one.
    int lim3;
    int lim2;
    int rows;
    int columns;
    // Positions are {x, z}, the reverse of the size order above: x counts columns and z counts
    // rows. C0_Level1 has 6 rows and 1 column, so its checkpoint {0, 5} lies in the last row.
    Vector start;
    Vector checkpoint;
    int cards;
    int introSteps;
};

const std::vector<LevelFacts>& AllLevels() {
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid. C0_Level12 and C0_Level18 carry the same guid on purpose;
    // TwinLevelsShareTheirGrids checks that too.
    static const std::vector<LevelFacts> levels = {
        {"C0_Level1", 0, 45, "adb490ee-060c-4fd7-868a-3f3b17cdaeec", 4, kNone, 6, 1, {0, 0}, {0, 5}, 6, 3},
        {"C0_Level2", 0, 45, "edc899f3-f5dd-4567-b24b-98cd92f3481d", 4, kNone, 3, 3, {0, 0}, {2, 2}, 6, 1},
        {"C0_Level3", 0, 45, "811b7f9f-5498-47b2-9160-b9315d71772e", 3, 4, 3, 3, {0, 0}, {2, 2}, 6, 1},
        {"C0_Level4",
         0,
         45,
         "4a7fc142-9777-4318-9a3f-e7184938940e",
         kNone,
         kNone,
         4,
         2,
         {0, 0},
         {0, 3},
         6,
         1},
        {"C0_Level5",
         0,
         45,
         "5065e10d-aa38-47d7-810a-1da49be83eff",
         kNone,
         kNone,
         4,
         2,
         {0, 0},
         {0, 3},
         6,
         1},
        {"C0_Level6", 0, 45, "3b8b06a2-79d0-4cb5-92d2-36b30982ce97", 3, 4, 6, 1, {0, 0}, {0, 5}, 6, 1},
        {"C0_Level7", 0, 45, "b3b84ee6-a5fe-4720-b013-c6bb83bae1e2", 3, 4, 3, 3, {0, 0}, {2, 0}, 6, 1},
        {"C0_Level8", 0, 45, "8ab2bbb3-adf7-4e48-a676-8e072b633192", 3, 4, 3, 3, {0, 0}, {2, 0}, 6, 1},
        {"C0_Level9", 0, 45, "42bc5de8-2792-4911-a84a-500b24ae7264", 4, kNone, 3, 3, {0, 0}, {0, 2}, 6, 0},
        {"C0_Level10", 0, 45, "91bd697f-fa28-450b-9b0e-4bb81887dc69", 3, 4, 3, 3, {0, 0}, {0, 2}, 6, 1},
        {"C0_Level11", 0, 45, "6b6e1aaa-4243-42ba-8521-51dfa3fdcfaf", 3, 4, 5, 3, {0, 0}, {1, 4}, 6, 1},
        {"C0_Level12", 0, 45, "9f9a7309-6de8-4571-becf-f6ae96f360e1", 4, 5, 5, 3, {1, 0}, {1, 4}, 6, 0},
        {"C0_Level13", 1, 45, "e7bdf4c0-98e2-44cf-a600-8631143341c1", 3, 4, 6, 2, {0, 0}, {1, 5}, 6, 2},
        {"C0_Level14", 1, 45, "65e700a5-8077-4baa-bd28-1c7434b196e2", 4, 5, 6, 2, {0, 0}, {1, 5}, 7, 1},
        {"C0_Level15", 1, 45, "eaa0fce9-058d-4767-8028-80bcfdddfc1b", 4, 5, 6, 2, {0, 0}, {1, 5}, 7, 1},
        {"C0_Level16", 1, 45, "5725dd55-8929-4525-8516-806c827bf4ed", 4, 5, 4, 3, {1, 0}, {2, 3}, 7, 2},
        {"C0_Level17", 1, 45, "8b1f57e9-c4a0-4ac8-8036-9d19ac7ec34a", 5, 6, 4, 3, {1, 0}, {2, 3}, 7, 0},
        {"C0_Level18", 0, 45, "9f9a7309-6de8-4571-becf-f6ae96f360e1", 8, 9, 5, 3, {1, 0}, {1, 4}, 7, 0},
        {"C1_Level1", 1, 45, "9ddbd828-c7d9-4f5b-ab9b-24f923035dcc", 5, 6, 7, 5, {2, 0}, {2, 5}, 10, 2},
        {"C1_Level2", 0, 45, "f5fcaa0b-e35d-4f2f-bfe2-52e4d8d7ef22", 8, 9, 7, 5, {2, 0}, {2, 5}, 10, 1},
        {"C1_Level3", 0, 45, "eda44319-48f2-4e09-956d-2769d6c30542", 6, 8, 8, 5, {0, 0}, {4, 7}, 10, 0},
        {"C1_Level4", 0, 50, "beb344f9-664a-46fd-a972-ff4d30e47cec", 6, 8, 7, 7, {5, 1}, {1, 6}, 10, 1},
        {"C1_Level5", 0, 50, "a20aa8af-dbcb-444a-926d-aedc4c1d39a9", 5, 7, 7, 7, {5, 1}, {0, 5}, 10, 0},
        {"C1_Level6", 0, 55, "f780598e-0fe7-467b-8116-de80b660dbbe", 12, 13, 8, 7, {3, 0}, {3, 7}, 10, 0},
        {"C1_Level7", 0, 45, "22f2fc3c-3737-4d9e-b15d-1306b3503056", 8, 9, 5, 5, {2, 0}, {2, 4}, 10, 0},
    };
    return levels;
}

// Every level is made by its class name, reads its collection and number
// back from it, and carries its identity, limits, grids and cards.
TEST(PuzzleLevels, EveryLevelHasItsIdentityLimitsGridsAndCards) {
    LimitsGuard guard;
    for (const LevelFacts& facts : AllLevels()) {
        SCOPED_TRACE(facts.name);
        std::unique_ptr<PuzzleLevel> level = MakeLevel(facts.name);
        // Everything below dereferences the level. A missing one ends the whole test, so the
        // levels after it in the table go unchecked.
        ASSERT_TRUE(level);
        const std::string name = facts.name;
        EXPECT_EQ(level->className, name);
        // This reads one digit, so it holds for collections 0 to 9. A longer number would also
        // shift the level number, which is expected right after the eight characters of
        // "C0_Level": "C0_Level18" leaves "18".
        EXPECT_EQ(level->collection, name[1] - '0');
        EXPECT_EQ(level->levelIndex, std::stoi(name.substr(8)));
        EXPECT_EQ(level->name, "Level " + name.substr(8));
        EXPECT_EQ(level->levelVersion, facts.version);
        EXPECT_EQ(level->fovMax, static_cast<float>(facts.fov));
        EXPECT_TRUE(level->hasGuide);
        EXPECT_EQ(level->guid(), facts.guid);
        EXPECT_TRUE(level->info.empty());
        EXPECT_EQ(level->cameraZ, -1.0f);
        EXPECT_EQ(level->miniMapOffset, -1);
        EXPECT_TRUE(level->Validate());

        // The star limits, round count and game settings are read only after this call. The grids
        // do not depend on it: the twin test compares them on levels that were never set up.
        level->PuzzleSetup();
        EXPECT_EQ(level->starLimits[0], facts.lim3);
        EXPECT_EQ(level->starLimits[1], facts.lim2);
        // The collection alone decides these values: two visible rounds with hand size and life 10
        // in the second, one hidden round with 9 and 9 in the first.
        const bool second = level->collection == 1;
        EXPECT_EQ(level->maxRounds(), second ? 2 : 1);
        EXPECT_EQ(level->hideRounds(), !second);
        EXPECT_EQ(GameSettings::Get().maxHandSize, second ? 10 : 9);
        EXPECT_EQ(GameSettings::Get().startLife, second ? 10 : 9);

        EXPECT_EQ(level->GetTileSizeZ(), facts.rows);
        EXPECT_EQ(level->GetTileSizeX(), facts.columns);
        EXPECT_EQ(level->GetWallSize_V_Z(), facts.rows);
        // Walls stand on the edges of tiles, so a grid has one more wall than tiles across its own
        // direction. For 6 rows and 1 column that makes 6 by 2 vertical walls and 7 by 1
        // horizontal ones.
        EXPECT_EQ(level->GetWallSize_V_X(), facts.columns + 1);
        EXPECT_EQ(level->GetWallSize_H_Z(), facts.rows + 1);
        EXPECT_EQ(level->GetWallSize_H_X(), facts.columns);
        // Collecting every match, rather than looking only at the expected cell, also catches a
        // second start or checkpoint elsewhere on the board.
        std::vector<Vector> starts, checkpoints;
        for (int x = 0; x < facts.columns; ++x) {
            for (int z = 0; z < facts.rows; ++z) {
                if (level->GetTileString({x, z}) == "s1_") starts.emplace_back(x, z);
                if (level->GetTileString({x, z}) == "C1_") checkpoints.emplace_back(x, z);
            }
        }
        EXPECT_EQ(starts, std::vector<Vector>{facts.start});
        EXPECT_EQ(checkpoints, std::vector<Vector>{facts.checkpoint});

        EXPECT_EQ(static_cast<int>(level->cardNames.size()), facts.cards);
        for (const std::string& card : level->cardNames)
            EXPECT_TRUE(card == "forward" || card == "forward2" || card == "forward3" || card == "back" ||
                        card == "lturn" || card == "rturn" || card == "uturn")
                << card;
        EXPECT_EQ(static_cast<int>(level->introSteps.size()), facts.introSteps);
        for (const PuzzleLevel::IntroStep& step : level->introSteps) {
            // An empty step would pass the loop below without a single check.
            ASSERT_FALSE(step.empty());
            for (const PuzzleLevel::Annotation& annotation : step) {
                EXPECT_TRUE(annotation.size == "large" || annotation.size == "xl" ||
                            annotation.size == "xxl");
                EXPECT_TRUE(annotation.height == "normal" || annotation.height == "high");
                EXPECT_FALSE(annotation.text.empty());
            }
        }
    }
    // The collections end where the levels do.
    EXPECT_FALSE(MakeLevel("C0_Level19"));
    // Both names are one past the last entry of their collection in the table. PuzzleModeFixture
    // relies on the same null result to know where a collection's list of levels stops.
    EXPECT_FALSE(MakeLevel("C1_Level8"));
}

// Levels that the Parts describe as twins differ only where they say.
TEST(PuzzleLevels, TwinLevelsShareTheirGrids) {
    // Compares whole grids cell by cell, walls included. The pairs checked outside this helper are
    // only required to share what their own lines name; C0_Level12 and C0_Level18, for instance,
    // have different star limits and card counts.
    auto same = [](const char* a, const char* b) {
        std::unique_ptr<PuzzleLevel> first = MakeLevel(a), second = MakeLevel(b);
        return first->tiles == second->tiles && first->verticalWalls == second->verticalWalls &&
               first->horizontalWalls == second->horizontalWalls;
    };
    EXPECT_TRUE(same("C0_Level4", "C0_Level5"));
    EXPECT_TRUE(same("C0_Level7", "C0_Level8"));
    EXPECT_EQ(MakeLevel("C0_Level12")->tiles, MakeLevel("C0_Level18")->tiles);
    EXPECT_EQ(MakeLevel("C0_Level12")->guid(), MakeLevel("C0_Level18")->guid());
    EXPECT_EQ(MakeLevel("C0_Level16")->tiles, MakeLevel("C0_Level17")->tiles);

    std::unique_ptr<PuzzleLevel> four = MakeLevel("C1_Level4"), five = MakeLevel("C1_Level5");
    EXPECT_EQ(four->verticalWalls, five->verticalWalls);
    EXPECT_EQ(four->horizontalWalls, five->horizontalWalls);
    // Each unequal cell adds 1, since a bool counts as 0 or 1 in the sum.
    int differing = 0;
    for (int z = 0; z < 7; ++z)
        for (int x = 0; x < 7; ++x) differing += four->GetTileString({x, z}) != five->GetTileString({x, z});
    // The two cells are where the checkpoint moves: it is at {1, 6} in C1_Level4 and at {0, 5} in
    // C1_Level5, and each level has "___" where the other has its checkpoint.
    EXPECT_EQ(differing, 2);
    EXPECT_EQ(four->GetTileString({0, 5}), "___");
    EXPECT_EQ(five->GetTileString({1, 6}), "___");
    EXPECT_EQ(four->cardNames, five->cardNames);
}

// A wall grid written as "none" is a full grid of empty walls.
TEST(PuzzleLevels, NoWallsIsAFullGridOfEmptyWalls) {
    // The first argument is the number of rows, the outer vector, and the second the walls in each
    // row. With no rows the result is empty whatever the second argument is.
    const CodeGrid grid = PuzzleLevel::NoWalls(3, 4);
    ASSERT_EQ(grid.size(), 3u);
    for (const auto& row : grid) EXPECT_EQ(row, std::vector<std::string>(4, "___"));
    EXPECT_TRUE(PuzzleLevel::NoWalls(0, 4).empty());
}

TEST(PuzzleLevels, NamesAndLimits) {
    LimitsGuard guard;
    EXPECT_EQ(PuzzleLevel::ConstructName(12), "Level 12");
    std::unique_ptr<PuzzleLevel> level = MakeLevel("C1_Level7");
    EXPECT_EQ(level->collection, 1);
    EXPECT_EQ(level->levelIndex, 7);
    // The long form sets the rounds (2), one number used for both hand size and life (10), the two
    // thresholds and whether rounds are hidden.
    level->SetLimits(2, 10, 5, 6, false);
    EXPECT_EQ(GameSettings::Get().maxHandSize, 10);
    EXPECT_EQ(GameSettings::Get().startLife, 10);
    EXPECT_EQ(level->maxRounds(), 2);
    EXPECT_FALSE(level->hideRounds());
    // The short form must put back the defaults, not keep what the long call left: life returns
    // from 10 to 9, and the single round is hidden again.
    level->SetLimits(3, 4);
    EXPECT_EQ(GameSettings::Get().startLife, 9);
    EXPECT_EQ(level->maxRounds(), 1);
    EXPECT_TRUE(level->hideRounds());
}

// score = phase + damage + 5 x (round - 1), compared strictly with the thresholds.
TEST(PuzzleLevels, StarsFollowTheScore) {
    struct Case {
        int lim3, lim2, phase, round, damage, stars;
    };
    // Second case: 3 + 1 + 0 = 4 is not below 4 but is below 5, so two stars. Third: 0 + 0 + 5 = 5
    // is not below 5, so one. Sixth: 4 + 9 + 5 = 18 misses 4 but stays under kNone, so two. The
    // last scores 0 against limits of 0 and still keeps one star.
    const Case cases[] = {
        {4, 5, 3, 1, 0, 3},     {4, 5, 3, 1, 1, 2},     {4, 5, 0, 2, 0, 1},         {4, kNone, 3, 1, 0, 3},
        {4, kNone, 4, 1, 0, 2}, {4, kNone, 4, 2, 9, 2}, {kNone, kNone, 4, 2, 9, 3}, {0, 0, 0, 1, 0, 1},
    };
    std::unique_ptr<PuzzleLevel> level = MakeLevel("C0_Level1");
    for (const Case& c : cases) {
        // Overwrites the limits directly, so one level serves all cases and its own thresholds
        // play no part.
        level->starLimits = {c.lim3, c.lim2};
        EXPECT_EQ(level->GetStars(c.phase, c.round, c.damage), c.stars)
            << c.lim3 << " " << c.lim2 << " " << c.phase << " " << c.round << " " << c.damage;
    }
}

}  // namespace
}  // namespace gs::test
