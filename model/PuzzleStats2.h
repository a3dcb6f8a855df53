#pragma once

#include <string>
#include <vector>

#include "model/BinaryFile.h"

namespace gs {

// The results of solved puzzle levels, kept in "data04": each puzzle win
// appends one entry.
class PuzzleStats2 : public BinaryFile<PuzzleStats2> {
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
        // The level's identifier.
        std::string guid;

        bool operator==(const LevelEntry&) const = default;
        // The stored members, in file order.
        static const serial::ClassSchema<LevelEntry>& Schema();
    };

    // A fresh, empty record bound to its file.
    PuzzleStats2();
    // A blank record for reading.
    explicit PuzzleStats2(serial::Blank blank) : BinaryFile(blank) {}

    std::vector<LevelEntry> levelEntries;

    // The stored members, in file order.
    static const serial::ClassSchema<PuzzleStats2>& Schema();
};

}  // namespace gs
