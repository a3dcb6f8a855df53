/*
 * Binds the current puzzle record to its file and lays out its stored members.
 */
#include "model/PuzzleStats2.h"

namespace gs {

// File name and version equal those of PuzzleStats, so neither tells the two forms apart; the
// class names in the schemas do differ.
PuzzleStats2::PuzzleStats2() : BinaryFile(kFileName, kFileVersion) {}

// The first five members match PuzzleStats::LevelEntry in name and order; guid is added after
// them.
const serial::ClassSchema<PuzzleStats2::LevelEntry>& PuzzleStats2::LevelEntry::Schema() {
    static const auto schema = serial::ClassSchema<LevelEntry>("PuzzleStats2+LevelEntry")
                                   .Add("levelName", &LevelEntry::levelName)
                                   .Add("collection", &LevelEntry::collection)
                                   .Add("levelIndex", &LevelEntry::levelIndex)
                                   .Add("levelVersion", &LevelEntry::levelVersion)
                                   .Add("stars", &LevelEntry::stars)
                                   .Add("guid", &LevelEntry::guid)
                                   .ValueType();
    return schema;
}

const serial::ClassSchema<PuzzleStats2>& PuzzleStats2::Schema() {
    static const auto schema = WithFileMembers(
        serial::ClassSchema<PuzzleStats2>("PuzzleStats2").Add("levelEntries", &PuzzleStats2::levelEntries));
    return schema;
}

}  // namespace gs
