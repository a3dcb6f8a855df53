/*
 * Checks how puzzle levels are grouped into collections, how saved results turn into stars and
 * open levels, and how a chosen level fills in a game launch. The results are built in memory and
 * passed to the level query, which returns one entry per level in order. Collections count from 0
 * and levels from 1, so level n stands at index n - 1 in the returned lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guided/PuzzleCollections.h"
#include "layouts/Layouts.h"
#include "model/GameLaunch.h"
#include "model/PuzzleStats2.h"
#include "tests/support/LogCapture.h"

namespace gs::test {
namespace {

// Reduces the levels to their stars, so that a whole collection can be compared with one expected
// list.
std::vector<int> Stars(const std::vector<PuzzleCollections::Level>& levels) {
    std::vector<int> stars;
    for (const auto& level : levels) stars.push_back(level.stars);
    return stars;
}
std::vector<bool> Open(const std::vector<PuzzleCollections::Level>& levels) {
    std::vector<bool> open;
    for (const auto& level : levels) open.push_back(level.open);
    return open;
}

// The collections are found by probing their class names, quietly.
TEST(PuzzleCollections, TheCollectionsHoldTheirLevels) {
    // Capturing starts before the first query, so that a message from probing past the last level
    // would be caught.
    LogCapture log;
    const std::vector<std::string> first = PuzzleCollections::LevelNames(0);
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(first.front(), "C0_Level1");
    EXPECT_EQ(first.back(), "C0_Level18");
    EXPECT_EQ(PuzzleCollections::LevelNames(1).size(), 7u);
    EXPECT_TRUE(PuzzleCollections::LevelNames(2).empty());
    // Level 19 is the first name after collection 0's 18 levels, and C1_Level8 the first after
    // collection 1's seven. Those are the probes that fail, and they must leave no log message.
    EXPECT_FALSE(log.Contains("C0_Level19"));
    EXPECT_FALSE(log.Contains("C1_Level8"));
    EXPECT_EQ(PuzzleCollections::CollectionName(1), "Complex");
    // A layout that is not a puzzle level has no identity in the collections.
    EXPECT_FALSE(PuzzleCollections::IdentityOf(*CreateLayout("Chess")));
}

// Solving levels 1 to 3 opens levels 1 to 4; the best stars of a level count,
// clamped to 0..3; entries of another version, of levels that do not exist
// or of another collection change nothing; levels 12 and 18 share their
// identifier and so their results.
TEST(PuzzleCollections, StarsAndOpenLevelsFollowTheSavedResults) {
    PuzzleStats2 stats;
    // With no results saved, level 1 is open and level 2 is not, so a new player has a place to
    // start.
    EXPECT_EQ(Open(PuzzleCollections::Levels(0, stats, false))[1], false);
    EXPECT_EQ(Open(PuzzleCollections::Levels(0, stats, false))[0], true);

    stats.levelEntries = {
        {"Level 1", 0, 1, 0, 1, "adb490ee-060c-4fd7-868a-3f3b17cdaeec"},
        {"Level 1", 0, 1, 0, 3, ""},
        {"Level 1", 0, 1, 0, 2, "adb490ee-060c-4fd7-868a-3f3b17cdaeec"},
        {"Level 2", 0, 2, 0, -5, "edc899f3-f5dd-4567-b24b-98cd92f3481d"},
        {"Level 3", 0, 3, 0, 9, ""},
        {"Level 6", 0, 6, 4, 3, ""},
        {"Level 12", 0, 12, 0, 2, "9f9a7309-6de8-4571-becf-f6ae96f360e1"},
        {"Level 99", 0, 99, 0, 3, ""},
        {"Level 5", 1, 5, 0, 3, ""},
    };
    const std::vector<PuzzleCollections::Level> levels = PuzzleCollections::Levels(0, stats, false);
    ASSERT_EQ(levels.size(), 18u);
    // Level 2's -5 becomes 0 and level 3's 9 becomes 3. Level 12's two stars appear again in the
    // last place, for level 18, and the result for level 5 of collection 1 leaves the fifth place
    // here at 0.
    EXPECT_EQ(Stars(levels), (std::vector<int>{2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2}));
    const std::vector<bool> open = Open(levels);
    // Level 4 is open because level 3 is solved; level 5 stays closed because level 4 is not.
    EXPECT_EQ(std::vector<bool>(open.begin(), open.begin() + 5),
              (std::vector<bool>{true, true, true, true, false}));
    // Being solved depends on having a matching result and not on its stars: level 2 counts as
    // solved with 0.
    EXPECT_TRUE(levels[1].solved);
    EXPECT_FALSE(levels[5].solved) << "a result of another version";
    EXPECT_TRUE(open[11]) << "solved levels are open";
    EXPECT_TRUE(open[17]) << "level 18 carries level 12's identifier";
    EXPECT_TRUE(open[12]) << "one past a solved level";
    // Level 14 stays closed, since level 13 before it is open but not solved.
    EXPECT_FALSE(open[13]);
    // The last argument opens every level, even with no results at all.
    for (bool each : Open(PuzzleCollections::Levels(0, PuzzleStats2(), true))) EXPECT_TRUE(each);
}

TEST(PuzzleCollections, ALaunchOfALevelCarriesItsCollection) {
    GameLaunch launch;
    // The arguments are the collection and the level's number counted from 1, so 1 and 3 give
    // C1_Level3. The launch also receives the names of all seven levels of the collection.
    ASSERT_TRUE(PuzzleCollections::FillLaunch(launch, 1, 3));
    EXPECT_EQ(launch.mode, GameLaunch::PUZZLE);
    EXPECT_EQ(launch.course, "C1_Level3");
    EXPECT_EQ(launch.collectionName, "Complex");
    EXPECT_EQ(launch.collectionLevels.size(), 7u);
    GameLaunch untouched;
    // Level 8 is one past the end of the collection. The call reports failure and the launch keeps
    // the mode it was created with.
    EXPECT_FALSE(PuzzleCollections::FillLaunch(untouched, 1, 8));
    EXPECT_EQ(untouched.mode, GameLaunch::CLASSIC);
}

}  // namespace
}  // namespace gs::test
