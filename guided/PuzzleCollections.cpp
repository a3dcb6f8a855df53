/*
 * Lists puzzle levels by probing the class registry for consecutive names, and rates them against
 * the player's saved results. LevelNames is the base for the rest: Levels creates each named
 * layout to read its identity and derives stars, solved and open from the matching entries, while
 * FillLaunch uses a level number as a position in the same list. Nothing is cached here, so each
 * call probes the registry again.
 */
#include "guided/PuzzleCollections.h"

#include <algorithm>

#include "guided/PuzzleLevel.h"
#include "guided/PuzzleLevels.h"
#include "model/GameLaunch.h"
#include "model/PuzzleStats2.h"
#include "model/Utility.h"
#include "platform/core/ClassRegistry.h"

namespace gs {

namespace {

std::string ClassName(int collection, int level) {
    return "C" + std::to_string(collection) + "_Level" + std::to_string(level);
}

// The most levels a collection is searched for.
constexpr int kMaxLevels = 99;

}  // namespace

std::string PuzzleCollections::CollectionName(int collection) {
    switch (collection) {
        case 0:
            return "Introduction";
        case 1:
            return "Complex";
        default:
            return "";
    }
}

std::vector<std::string> PuzzleCollections::LevelNames(int collection) {
    // The level classes must be registered before the registry is asked, or the list would come
    // out empty. This runs on every listing, so it has to bear repeated calls.
    RegisterPuzzleLevels();
    const ClassRegistry<BoardConfig>& registry = ClassRegistry<BoardConfig>::Global();
    std::vector<std::string> names;
    for (int level = 1; level <= kMaxLevels; ++level) {
        std::string name = ClassName(collection, level);
        // The first gap ends the search: with classes for levels 1, 2 and 4, only 1 and 2 are
        // listed.
        if (!registry.Has(name)) break;
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<PuzzleCollections::Identity> PuzzleCollections::IdentityOf(const BoardConfig& layout) {
    const auto* level = dynamic_cast<const PuzzleLevel*>(&layout);
    if (!level) return std::nullopt;
    return Identity{level->className,  level->name,         level->collection,
                    level->levelIndex, level->levelVersion, level->guid()};
}

std::vector<PuzzleCollections::Level> PuzzleCollections::Levels(int collection, const PuzzleStats2& stats,
                                                                bool development) {
    std::vector<const PuzzleStats2::LevelEntry*> ofCollection;
    for (const PuzzleStats2::LevelEntry& entry : stats.levelEntries)
        if (entry.collection == collection) ofCollection.push_back(&entry);

    std::vector<Level> levels;
    int highest = 0;
    for (const std::string& name : LevelNames(collection)) {
        const std::unique_ptr<BoardConfig> layout = ClassRegistry<BoardConfig>::Global().Create(name);
        const std::optional<Identity> identity = layout ? IdentityOf(*layout) : std::nullopt;
        // A registered class that gives no layout, or one that is not a PuzzleLevel, is left out
        // of the list.
        if (!identity) continue;
        std::vector<const PuzzleStats2::LevelEntry*> found;
        if (!identity->guid.empty())
            for (const auto* entry : ofCollection)
                if (entry->guid == identity->guid) found.push_back(entry);
        if (found.empty())
            for (const auto* entry : ofCollection)
                if (entry->levelIndex == identity->levelIndex) found.push_back(entry);
        // The version is checked after both searches. An entry with the right identifier but
        // another version therefore still prevents the search by level number, and the level then
        // counts as unsolved.
        std::erase_if(found,
                      [&](const auto* entry) { return entry->levelVersion != identity->levelVersion; });

        Level level;
        level.identity = *identity;
        // Saved stars outside the range are clamped, so 5 counts as 3 and -1 as 0. An entry with 0
        // stars still makes the level solved.
        for (const auto* entry : found) level.stars = std::max(level.stars, std::clamp(entry->stars, 0, 3));
        level.solved = !found.empty();
        if (level.solved) highest = std::max(highest, identity->levelIndex);
        // highest already includes this level, so a solved level is itself open. With no results
        // highest is 0 and just level 1 is open; with levels 1 and 2 solved, level 3 opens and
        // level 4 stays closed.
        level.open = development || identity->levelIndex <= highest + 1;
        levels.push_back(std::move(level));
    }
    return levels;
}

bool PuzzleCollections::FillLaunch(GameLaunch& launch, int collection, int levelIndex) {
    const std::vector<std::string> names = LevelNames(collection);
    // Checked before anything is written, which keeps the launch unchanged on failure. Numbers
    // start at 1, so level 3 is names[2].
    if (levelIndex < 1 || levelIndex > static_cast<int>(names.size())) return false;
    launch.mode = GameLaunch::PUZZLE;
    launch.course = names[static_cast<size_t>(levelIndex - 1)];
    launch.collection = collection;
    launch.collectionName = CollectionName(collection);
    launch.collectionLevels = names;
    return true;
}

}  // namespace gs
