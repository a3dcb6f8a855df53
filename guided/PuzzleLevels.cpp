/*
 * Fills the process-wide registry of board layouts with the puzzle levels, so that a level can be
 * created from nothing but its class name. The list runs inside a call_once: the first caller adds
 * the levels, and a thread that calls at the same moment waits until the list is complete.
 */
#include "guided/PuzzleLevels.h"

#include <mutex>

#include "guided/C0_Levels.h"
#include "guided/C1_Levels.h"
#include "platform/core/ClassRegistry.h"

namespace gs {

void RegisterPuzzleLevels() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry<BoardConfig>& registry = ClassRegistry<BoardConfig>::Global();
        // The string is the key a level is looked up by, so it has to match the class name used in
        // the puzzle record's list of levels. A level without a line here cannot be created by
        // name.
        registry.Add<C0_Level1>("C0_Level1");
        registry.Add<C0_Level2>("C0_Level2");
        registry.Add<C0_Level3>("C0_Level3");
        registry.Add<C0_Level4>("C0_Level4");
        registry.Add<C0_Level5>("C0_Level5");
        registry.Add<C0_Level6>("C0_Level6");
        registry.Add<C0_Level7>("C0_Level7");
        registry.Add<C0_Level8>("C0_Level8");
        registry.Add<C0_Level9>("C0_Level9");
        registry.Add<C0_Level10>("C0_Level10");
        registry.Add<C0_Level11>("C0_Level11");
        registry.Add<C0_Level12>("C0_Level12");
        registry.Add<C0_Level13>("C0_Level13");
        registry.Add<C0_Level14>("C0_Level14");
        registry.Add<C0_Level15>("C0_Level15");
        registry.Add<C0_Level16>("C0_Level16");
        registry.Add<C0_Level17>("C0_Level17");
        registry.Add<C0_Level18>("C0_Level18");
        registry.Add<C1_Level1>("C1_Level1");
        registry.Add<C1_Level2>("C1_Level2");
        registry.Add<C1_Level3>("C1_Level3");
        registry.Add<C1_Level4>("C1_Level4");
        registry.Add<C1_Level5>("C1_Level5");
        registry.Add<C1_Level6>("C1_Level6");
        registry.Add<C1_Level7>("C1_Level7");
    });
}

}  // namespace gs
