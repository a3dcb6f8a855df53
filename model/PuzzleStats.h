#pragma once

#include <string>
#include <vector>

#include "model/BinaryFile.h"

namespace gs {

// The results of solved puzzle levels in the earlier form, which "data04"
// may still hold; the game converts what it finds into a PuzzleStats2.
class PuzzleStats : public BinaryFile<PuzzleStats> {
public:
    static constexpr const char* kFileName = "data04";
    static constexpr int32_t kFileVersion = 0;

    // One solved level; a value type.
    struct LevelEntry {
        std::string levelName;
        int collection = 0;
        int levelIndex = 0;
        int levelVersion = 0;
        int stars = 0;

        bool operator==(const LevelEntry&) const = default;
        // The stored members, in file order.
        static const serial::ClassSchema<LevelEntry>& Schema();
    };

    // A fresh, empty record bound to its file.
    PuzzleStats();
    // A blank record for reading.
    explicit PuzzleStats(serial::Blank blank) : BinaryFile(blank) {}

    std::vector<LevelEntry> levelEntries;

    // The stored members, in file order.
    static const serial::ClassSchema<PuzzleStats>& Schema();
};

}  // namespace gs
