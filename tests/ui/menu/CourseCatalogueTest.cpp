/*
 * Checks how the menu's offer of courses and puzzle levels is put together from a registry of
 * layouts, and how saved results turn into stars and open levels. The catalogue tests fill a
 * registry of their own with layouts that carry little more than a class name, then construct a
 * catalogue from it. The progress tests need no catalogue: they pass level identities and a set of
 * results straight to the calculation. The hooks for guided layouts are static, so they must be
 * installed before a catalogue is constructed and cleared again for the tests that follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/PuzzleStats2.h"
#include "ui/menu/CourseCatalogue.h"

namespace gs {
namespace {

using Identity = CourseCatalogue::PuzzleIdentity;

// A layout that only has a class name.
class Named : public BoardConfig {
public:
    explicit Named(std::string name) : BoardConfig(std::move(name), "", -1, -1, "") {}
};

void AddNamed(ClassRegistry<BoardConfig>& registry, const std::string& name) {
    // The factory captures the name by value because the registry may call it after the caller's
    // string is gone. The cast to the base pointer gives the lambda the base type as its return
    // type.
    registry.Add(name, [name] { return std::unique_ptr<BoardConfig>(std::make_unique<Named>(name)); });
}

TEST(CourseCatalogue, TheEightCoursesInOrderAndThePuzzleLevelsFoundByTheirClassNames) {
    RegisterLayouts();
    ClassRegistry<BoardConfig> registry;
    for (const std::string& name : CourseLayoutNames())
        registry.Add(name, [name] { return CreateLayout(name); });
    for (int level = 1; level <= 18; ++level) AddNamed(registry, CourseCatalogue::PuzzleClassName(0, level));
    for (int level = 1; level <= 7; ++level) AddNamed(registry, CourseCatalogue::PuzzleClassName(1, level));
    // Level 8 is left out on purpose: the levels are taken in sequence up to the first gap, so
    // this ninth one must not be offered.
    AddNamed(registry, "C1_Level9");

    const CourseCatalogue catalogue(registry);
    std::vector<std::string> courses;
    for (const auto& layout : catalogue.boardConfigs) courses.push_back(layout->className);
    // Comparing whole vectors checks the order as well as the names, and that no puzzle layout
    // slipped in among the courses.
    EXPECT_EQ(courses, CourseCatalogue::CourseNames())
        << "the ten layouts less the two the menu does not offer";
    ASSERT_EQ(catalogue.puzzleConfigs.size(), 2u);
    EXPECT_EQ(catalogue.puzzleConfigs.at(0).size(), 18u);
    EXPECT_EQ(catalogue.puzzleConfigs.at(1).size(), 7u) << "the missing eighth level ends the collection";
    // No hooks are installed here, so this identity has to come from the catalogue itself.
    const Identity& seventh = catalogue.puzzleConfigs.at(1).back().identity;
    EXPECT_EQ(seventh.collection, 1);
    EXPECT_EQ(seventh.levelIndex, 7);
    EXPECT_EQ(catalogue.tutorial, nullptr);
    EXPECT_TRUE(catalogue.chapters.empty());

    // The game as it stands: no level and no tutorial exists, so none is offered.
    const CourseCatalogue game;
    // Constructed without a registry, the catalogue uses the game's own layouts, which were
    // registered at the top of the test.
    EXPECT_TRUE(game.puzzleConfigs.empty());
    EXPECT_EQ(game.boardConfigs.size(), 8u);
}

TEST(CourseCatalogue, TheHooksOfTheGuidedLayoutsGiveTheLevelsIdentityAndTheTutorialsChapters) {
    ClassRegistry<BoardConfig> registry;
    AddNamed(registry, "C0_Level1");
    AddNamed(registry, CourseCatalogue::TUTORIAL);
    CourseCatalogue::GuidedLayouts hooks;
    hooks.puzzleIdentity = [](const BoardConfig&) { return Identity{0, 1, 3, "guid-1"}; };
    hooks.tutorialChapters = [](const BoardConfig&) {
        return std::vector<CourseCatalogue::Chapter>{{"Moving", "Cards move robots"}, {"Shooting", ""}};
    };
    CourseCatalogue::InstallGuidedLayouts(hooks);
    const CourseCatalogue catalogue(registry);
    // Cleared before the first check, so that an assertion which ends the test early cannot leave
    // the hooks behind.
    CourseCatalogue::InstallGuidedLayouts({});
    EXPECT_EQ(catalogue.puzzleConfigs.at(0).front().identity.guid, "guid-1");
    EXPECT_EQ(catalogue.puzzleConfigs.at(0).front().identity.levelVersion, 3);
    ASSERT_NE(catalogue.tutorial, nullptr);
    ASSERT_EQ(catalogue.chapters.size(), 2u);
    EXPECT_EQ(catalogue.chapters[1].name, "Shooting");
}

// The version defaults to 0, the version of the levels in FirstCollection, so a result counts as
// current unless a test says otherwise.
PuzzleStats2::LevelEntry Result(int collection, int level, int stars, std::string guid, int version = 0) {
    PuzzleStats2::LevelEntry entry;
    entry.collection = collection;
    entry.levelIndex = level;
    entry.stars = stars;
    entry.guid = std::move(guid);
    entry.levelVersion = version;
    return entry;
}

// The first collection's eighteen levels; levels 12 and 18 carry one identifier.
std::vector<Identity> FirstCollection() {
    std::vector<Identity> levels;
    // Level 18 gets "g12" like level 12, and each other level gets its own number.
    for (int level = 1; level <= 18; ++level)
        levels.push_back({0, level, 0, "g" + std::to_string(level == 18 ? 12 : level)});
    return levels;
}

// Flattens the stars into one vector, so a single comparison covers the whole collection and a
// failure prints it.
std::vector<int> Stars(const CourseCatalogue::CollectionState& state) {
    std::vector<int> stars;
    for (const auto& level : state.levels) stars.push_back(level.stars);
    return stars;
}
std::vector<bool> Open(const CourseCatalogue::CollectionState& state) {
    std::vector<bool> open;
    for (const auto& level : state.levels) open.push_back(level.open);
    return open;
}

TEST(PuzzleProgress, SolvedLevelsLightTheirStarsAndOpenTheNextLevel) {
    PuzzleStats2 stats;
    stats.levelEntries = {Result(0, 1, 2, "g1"), Result(0, 1, 3, "g1"), Result(0, 2, 1, ""),
                          Result(0, 3, 2, "g3"), Result(1, 4, 3, "g4"), Result(0, 5, 3, "g5", 1)};
    const CourseCatalogue::CollectionState state =
        CourseCatalogue::PuzzleProgress(FirstCollection(), 0, stats, false);
    std::vector<int> stars(18, 0);
    stars[0] = 3;  // the better of two results
    stars[1] = 1;  // an entry without an identifier is found by its level number
    stars[2] = 2;  // level 5's result is of another version, level 4's of another collection
    EXPECT_EQ(Stars(state), stars);
    std::vector<bool> open(18, false);
    // The highest level solved is 3, so levels 1 to 4, at indices 0 to 3, are open. Had level 5's
    // result counted, level 6 would be open too.
    for (int i = 0; i < 4; ++i) open[size_t(i)] = true;
    EXPECT_EQ(Open(state), open);
    EXPECT_EQ(state.highest, 3);

    // The last argument opens every level but must leave the stars as they were.
    const CourseCatalogue::CollectionState development =
        CourseCatalogue::PuzzleProgress(FirstCollection(), 0, stats, true);
    EXPECT_EQ(Open(development), std::vector<bool>(18, true));
    EXPECT_EQ(Stars(development), stars);
}

TEST(PuzzleProgress, LevelsSharingAnIdentifierShareTheirResultsAndSolvingOneOpensTheOther) {
    PuzzleStats2 stats;
    // Both results carry "g12", so levels 12 and 18 each see 2 and 3 stars and keep the better, 3.
    stats.levelEntries = {Result(0, 12, 2, "g12"), Result(0, 18, 3, "g12")};
    const CourseCatalogue::CollectionState state =
        CourseCatalogue::PuzzleProgress(FirstCollection(), 0, stats, false);
    EXPECT_EQ(state.levels[11].stars, 3);
    EXPECT_EQ(state.levels[17].stars, 3);
    EXPECT_TRUE(state.levels[17].open);
    // Index 12 is level 13, since the vector starts at level 1.
    EXPECT_TRUE(state.levels[12].open) << "one past the highest level solved";
    EXPECT_FALSE(state.levels[13].open);
    // The first level is open without any result, otherwise a new player could not begin.
    EXPECT_TRUE(state.levels[0].open);
    EXPECT_FALSE(state.levels[1].open) << "walked in order, nothing before level 12 is solved";

    // Levels without identifiers never share a result that has none either.
    std::vector<Identity> bare = {{0, 1, 0, ""}, {0, 2, 0, ""}};
    PuzzleStats2 one;
    one.levelEntries = {Result(0, 1, 2, "")};
    // Level 1 finds its result by number and gets 2 stars. If two empty identifiers counted as
    // equal, level 2 would get them as well.
    EXPECT_EQ(Stars(CourseCatalogue::PuzzleProgress(bare, 0, one, false)), (std::vector<int>{2, 0}));
}

}  // namespace
}  // namespace gs
