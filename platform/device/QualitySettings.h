#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gs {

// The renderer's named quality levels ("Low", "Medium", "High", in that
// order) and the one in use. Parts of the renderer that can do less on a
// weak machine listen for changes; a change with `applyExpensiveChanges`
// tells them they may rebuild costly resources at once. Main thread only.
class QualitySettings {
public:
    using Listener = std::function<void(int level, bool applyExpensiveChanges)>;

    // The level names, lowest first.
    static const std::vector<std::string>& names();
    // Index of the level in use (starts at "Medium").
    static int GetQualityLevel();
    // Switches to the level `index`; an index outside the names changes nothing (false).
    static bool SetQualityLevel(int index, bool applyExpensiveChanges);

    // Adds a listener of level changes; the id removes it again.
    static int Listen(Listener listener);
    static void Unlisten(int id);
};

}  // namespace gs
