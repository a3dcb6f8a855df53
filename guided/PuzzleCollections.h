#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gs {

class BoardConfig;
class PuzzleStats2;
struct GameLaunch;

// The puzzle levels as the menus list them: the levels of each collection,
// found by their class names "C{collection}_Level{n}" for n = 1, 2, ... until
// a name has no class (asked without creating or logging anything), and how
// each stands with the player after the saved results: the stars of its best
// result and whether it may be played. A level's results are the entries of
// its collection carrying its identifier, or, when none does (or it has none),
// its level number; only entries of its version count, and stars count from
// 0 to 3. Walked in level order, a level is open when it is no further than
// one past the highest level solved so far; in a development release every
// level is open. Levels that share an identifier share their results.
class PuzzleCollections {
public:
    // What identifies a level in the saved results.
    struct Identity {
        std::string className;
        // "Level {n}".
        std::string name;
        int collection = 0;
        int levelIndex = 0;
        int levelVersion = 0;
        std::string guid;
    };
    // A level of a collection and how it stands.
    struct Level {
        Identity identity;
        // The stars of the best result, 0 when unsolved.
        int stars = 0;
        bool solved = false;
        bool open = false;
    };

    // The collections there are, and their titles.
    static constexpr int collectionCount = 2;
    static std::string CollectionName(int collection);

    // The class names of the collection's levels, in level order.
    static std::vector<std::string> LevelNames(int collection);
    // The identity of a layout that is a puzzle level; none for any other layout.
    static std::optional<Identity> IdentityOf(const BoardConfig& layout);
    // The collection's levels with their stars and whether each is open.
    static std::vector<Level> Levels(int collection, const PuzzleStats2& stats, bool development);
    // A puzzle launch of the collection's level `levelIndex` (from 1) for the
    // person of `launch.players`: the mode, the level, the collection with its
    // title and its levels. False, with the launch unchanged, when there is no such level.
    static bool FillLaunch(GameLaunch& launch, int collection, int levelIndex);
};

}  // namespace gs
