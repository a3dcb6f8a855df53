/*
 * Binds the earlier puzzle record to its file and lays out its stored members.
 */
#include "model/PuzzleStats.h"

namespace gs {

PuzzleStats::PuzzleStats() : BinaryFile(kFileName, kFileVersion) {}

// The strings and the Add order define how an entry is stored, so a C++ member can be renamed
// freely while its string stays.
const serial::ClassSchema<PuzzleStats::LevelEntry>& PuzzleStats::LevelEntry::Schema() {
    static const auto schema = serial::ClassSchema<LevelEntry>("PuzzleStats+LevelEntry")
                                   .Add("levelName", &LevelEntry::levelName)
                                   .Add("collection", &LevelEntry::collection)
                                   .Add("levelIndex", &LevelEntry::levelIndex)
                                   .Add("levelVersion", &LevelEntry::levelVersion)
                                   .Add("stars", &LevelEntry::stars)
                                   .ValueType();
    return schema;
}

const serial::ClassSchema<PuzzleStats>& PuzzleStats::Schema() {
    // Built on the first call; later calls return the same table.
    static const auto schema = WithFileMembers(
        serial::ClassSchema<PuzzleStats>("PuzzleStats").Add("levelEntries", &PuzzleStats::levelEntries));
    return schema;
}

}  // namespace gs
