#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"

namespace gs {

class BoardConfig;
class PuzzleStats2;

// What the main menu offers to play: the eight classic courses in their fixed
// order, the puzzle levels of the two collections found by their class names
// ("C{0}_Level{1}" for level 1, 2, ... until a name has no class) and the
// tutorial's layout with its chapters. A collection without a level and a
// missing tutorial are simply not offered, so the lists show what exists.
//
// The puzzle levels and the tutorial live above the menu: what the menu reads
// of them (a level's collection, number, version and identifier; the
// tutorial's chapters) comes through the hooks of GuidedLayouts, installed by
// the application. Without a hook a level's collection and number are read
// from its class name, with version 0 and no identifier, and the tutorial has
// no chapters.
class CourseCatalogue {
public:
    // What the menu needs to know of a puzzle level.
    struct PuzzleIdentity {
        int collection = 0;
        int levelIndex = 0;
        int levelVersion = 0;
        // Empty when the level has none.
        std::string guid;
    };
    // One chapter of the tutorial, as its list entry shows it.
    struct Chapter {
        std::string name;
        std::string info;
    };
    // A puzzle level of a collection.
    struct PuzzleLevelEntry {
        std::unique_ptr<BoardConfig> layout;
        PuzzleIdentity identity;
    };
    // The readers of the layouts above the menu.
    struct GuidedLayouts {
        std::function<std::optional<PuzzleIdentity>(const BoardConfig&)> puzzleIdentity;
        std::function<std::vector<Chapter>(const BoardConfig&)> tutorialChapters;
    };
    // How a level of a collection stands with the player.
    struct LevelState {
        // The best result's stars (0 when unsolved).
        int stars = 0;
        // Whether the level may be played.
        bool open = false;
    };
    // A collection's levels and the highest level index solved (0 when none).
    struct CollectionState {
        std::vector<LevelState> levels;
        int highest = 0;
    };

    // The course layouts in the menu's order.
    static const std::vector<std::string>& CourseNames();
    // The class name of the tutorial's layout.
    static constexpr const char* TUTORIAL = "Tutorial";
    // Collections searched, and the most levels a collection can have.
    static constexpr int collectionCount = 2;
    static constexpr int maxLevels = 99;

    // Installs the readers (replacing earlier ones; empty ones: the defaults).
    static void InstallGuidedLayouts(GuidedLayouts layouts);
    // The class name of a puzzle level.
    static std::string PuzzleClassName(int collection, int level);

    // Creates every layout the menu offers from `registry`.
    explicit CourseCatalogue(
        const ClassRegistry<BoardConfig>& registry = ClassRegistry<BoardConfig>::Global());
    ~CourseCatalogue();
    CourseCatalogue(CourseCatalogue&&) noexcept;
    CourseCatalogue& operator=(CourseCatalogue&&) noexcept;

    // The eight courses in order (fewer when a course has no class).
    std::vector<std::unique_ptr<BoardConfig>> boardConfigs;
    // The collections with at least one level, their levels in level order.
    std::map<int, std::vector<PuzzleLevelEntry>> puzzleConfigs;
    // The title of each collection.
    std::map<int, std::string> collectionNames = {{0, "Introduction"}, {1, "Complex"}};
    // The tutorial's layout (null when there is none) and its chapters.
    std::unique_ptr<BoardConfig> tutorial;
    std::vector<Chapter> chapters;

    // The course called `className`, or null.
    const BoardConfig* Course(const std::string& className) const;

    // How the levels of `collection` stand after the results of `stats`. A
    // level's results are those of its collection carrying its identifier, or
    // (when it has none, or none carries it) its level number, of its version;
    // the best gives its stars. Walked in order, a level is open when it is
    // no further than one past the highest level solved so far; in a
    // development release every level is open.
    static CollectionState PuzzleProgress(const std::vector<PuzzleIdentity>& levels, int collection,
                                          const PuzzleStats2& stats, bool development);
};

}  // namespace gs
