#pragma once

#include <string>
#include <vector>

namespace gs {

// Creation of the puzzle levels by class name. The levels live above the
// model, so the model's registry of layouts cannot fill itself with them: the
// application calls RegisterPuzzleLevels() once at start-up, before anything
// looks for a level, and so do tests and tools. After that
// ClassRegistry<BoardConfig> gives a fresh level for "C0_Level1" ...
// "C0_Level18" and "C1_Level1" ... "C1_Level7".

// Adds every puzzle level to ClassRegistry<BoardConfig>::Global(). Safe to
// call more than once and from several threads.
void RegisterPuzzleLevels();

}  // namespace gs
