/*
 * Keeps the current quality level and tells registered listeners when one is set. SetQualityLevel
 * stores the level before calling them, so a listener that asks for it gets the new one.
 */
#include "platform/device/QualitySettings.h"

#include <map>

namespace gs {

namespace {
int level = 1;
int nextId = 1;
std::map<int, QualitySettings::Listener>& Listeners() {
    static std::map<int, QualitySettings::Listener> listeners;
    return listeners;
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels = {"Low", "Medium", "High"};
    return levels;
}

int QualitySettings::GetQualityLevel() {
    return level;
}

bool QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(names().size())) return false;
    level = index;
    // A copy: a listener may remove itself.
    const std::map<int, Listener> listeners = Listeners();
    // Listeners run in the order they were added, since ids only grow, and also when the level is
    // unchanged. One removed during this round is still called from the copy.
    for (const auto& [id, listener] : listeners) listener(index, applyExpensiveChanges);
    return true;
}

int QualitySettings::Listen(Listener listener) {
    Listeners().emplace(nextId, std::move(listener));
    return nextId++;
}

void QualitySettings::Unlisten(int id) {
    Listeners().erase(id);
}

}  // namespace gs
