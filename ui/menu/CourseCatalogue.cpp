/*
 * Collects the layouts the menu can offer and works out how far a player has come in a puzzle
 * collection. The constructor asks the registry for each course, then for numbered puzzle levels
 * until a number is missing, then for the tutorial, and reads details through the installed hooks
 * or from the class names. Hooks therefore have to be installed before a catalogue is constructed.
 * PuzzleProgress is independent of the instance and works on the identities and statistics passed
 * to it.
 */
#include "ui/menu/CourseCatalogue.h"

#include <algorithm>
#include <charconv>

#include "model/BoardConfig.h"
#include "model/PuzzleStats2.h"

namespace gs {

namespace {

CourseCatalogue::GuidedLayouts& Installed() {
    static CourseCatalogue::GuidedLayouts layouts;
    return layouts;
}

// The collection and number of "C{0}_Level{1}", version 0, no identifier.
std::optional<CourseCatalogue::PuzzleIdentity> IdentityFromName(const std::string& name) {
    static constexpr std::string_view prefix = "_Level";
    // The length is tested first, so name[0], name[1] and at least one character after the prefix
    // exist: "C0_Level" has exactly 8 characters and is refused.
    if (name.size() <= 2 + prefix.size() || name[0] != 'C' || name.compare(2, prefix.size(), prefix) != 0)
        return std::nullopt;
    CourseCatalogue::PuzzleIdentity identity;
    identity.collection = name[1] - '0';
    const char* first = name.data() + 2 + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, identity.levelIndex);
    // The whole rest must be a number and the collection a single digit: "C1_Level12" gives
    // collection 1 and level 12, while "C1_Level3b" and "Cx_Level3" give nothing.
    if (error != std::errc() || end != last || identity.collection < 0 || identity.collection > 9)
        return std::nullopt;
    return identity;
}

}  // namespace

const std::vector<std::string>& CourseCatalogue::CourseNames() {
    static const std::vector<std::string> names = {"Chess",  "Exchange", "SpinZone", "Maelstrom",
                                                   "Island", "Vault",    "Valley",   "ChopChop"};
    return names;
}

void CourseCatalogue::InstallGuidedLayouts(GuidedLayouts layouts) {
    Installed() = std::move(layouts);
}

std::string CourseCatalogue::PuzzleClassName(int collection, int level) {
    return "C" + std::to_string(collection) + "_Level" + std::to_string(level);
}

CourseCatalogue::CourseCatalogue(const ClassRegistry<BoardConfig>& registry) {
    // A course without a class is skipped, so positions in boardConfigs need not match those in
    // CourseNames.
    for (const std::string& name : CourseNames())
        if (std::unique_ptr<BoardConfig> layout = registry.Create(name))
            boardConfigs.push_back(std::move(layout));

    const GuidedLayouts& hooks = Installed();
    for (int collection = 0; collection < collectionCount; ++collection) {
        std::vector<PuzzleLevelEntry> levels;
        for (int level = 1; level <= maxLevels; ++level) {
            std::unique_ptr<BoardConfig> layout = registry.Create(PuzzleClassName(collection, level));
            // The first gap ends the collection: with levels 1, 2 and 4 registered, only 1 and 2
            // are found.
            if (!layout) break;
            std::optional<PuzzleIdentity> identity =
                hooks.puzzleIdentity ? hooks.puzzleIdentity(*layout) : IdentityFromName(layout->className);
            // A hook may return nothing. The name built here has a one-digit collection and a
            // plain number, so it parses and the dereference below has a value.
            if (!identity) identity = IdentityFromName(PuzzleClassName(collection, level));
            levels.push_back({std::move(layout), *identity});
        }
        if (!levels.empty()) puzzleConfigs.emplace(collection, std::move(levels));
    }

    tutorial = registry.Create(TUTORIAL);
    if (tutorial && hooks.tutorialChapters) chapters = hooks.tutorialChapters(*tutorial);
}

// These are defined where BoardConfig is a complete type, which destroying the unique_ptr members
// needs.
CourseCatalogue::~CourseCatalogue() = default;
CourseCatalogue::CourseCatalogue(CourseCatalogue&&) noexcept = default;
CourseCatalogue& CourseCatalogue::operator=(CourseCatalogue&&) noexcept = default;

const BoardConfig* CourseCatalogue::Course(const std::string& className) const {
    for (const auto& layout : boardConfigs)
        if (layout->className == className) return layout.get();
    return nullptr;
}

CourseCatalogue::CollectionState CourseCatalogue::PuzzleProgress(const std::vector<PuzzleIdentity>& levels,
                                                                 int collection, const PuzzleStats2& stats,
                                                                 bool development) {
    std::vector<const PuzzleStats2::LevelEntry*> ofCollection;
    for (const PuzzleStats2::LevelEntry& entry : stats.levelEntries)
        if (entry.collection == collection) ofCollection.push_back(&entry);

    CollectionState state;
    for (const PuzzleIdentity& level : levels) {
        std::vector<const PuzzleStats2::LevelEntry*> found;
        // A level without an identifier is found by its number only, so that
        // levels without one do not share every result without one.
        if (!level.guid.empty())
            for (const auto* entry : ofCollection)
                if (entry->guid == level.guid) found.push_back(entry);
        if (found.empty())
            for (const auto* entry : ofCollection)
                if (entry->levelIndex == level.levelIndex) found.push_back(entry);
        // The version is tested after the choice between identifier and number. A level whose
        // identifier matches only results of another version counts as unsolved and does not fall
        // back to its number.
        std::erase_if(found, [&](const auto* entry) { return entry->levelVersion != level.levelVersion; });
        std::stable_sort(found.begin(), found.end(),
                         [](const auto* a, const auto* b) { return a->stars > b->stars; });

        LevelState levelState;
        if (!found.empty()) {
            // Any matching result counts as solved here, even one with no stars.
            state.highest = std::max(state.highest, level.levelIndex);
            levelState.stars = found.front()->stars;
        }
        // The highest index grows during the walk, so levels must come in ascending order. With a
        // result for level 1 only, level 2 is open (2 <= 1 + 1) and level 3 is closed (3 > 2).
        levelState.open = development || level.levelIndex <= state.highest + 1;
        state.levels.push_back(levelState);
    }
    return state;
}

}  // namespace gs
