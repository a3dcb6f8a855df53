/*
 * Keeps equipment as an ordered list of shared pointers, so copying a holster copies pointers and
 * not items. Changes in place go through one method that first separates a shared item. Shield
 * damage is settled in two steps: the total is read, and what remains is handed back, which wears
 * the shields down.
 */
#include "model/PlayerHolster.h"

#include <algorithm>

#include "model/Device_Shield.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

void PlayerHolster::Add(std::shared_ptr<Equipment> item) {
    if (item) equipment.push_back(std::move(item));
}

// Matches the exact class name, so a base class name doesn't find derived items, unlike the typed
// queries.
int PlayerHolster::IndexOfClass(std::string_view className) const {
    for (int index = 0; index < Count(); ++index)
        if (Equipment::ClassNameOf(*equipment[static_cast<size_t>(index)]) == className) return index;
    return -1;
}

void PlayerHolster::Add(const PlayerHolster& items) {
    if (&items == this) {
        // Inserting a vector's own range into itself is undefined, so a snapshot is inserted.
        const auto own = equipment;
        equipment.insert(equipment.end(), own.begin(), own.end());
        return;
    }
    equipment.insert(equipment.end(), items.equipment.begin(), items.equipment.end());
}

void PlayerHolster::AddByName(std::string_view itemClassName) {
    std::unique_ptr<Equipment> item = Utility::GetInstance<Equipment>(itemClassName);
    if (!item) {
        Log::Error("PlayerHolster: Error, " + std::string(itemClassName) + " does not exist");
        return;
    }
    Add(std::move(item));
}

// Compares addresses: an equal item held elsewhere isn't found.
bool PlayerHolster::Remove(const Equipment* item) {
    auto found = std::find_if(equipment.begin(), equipment.end(),
                              [&](const auto& held) { return held.get() == item; });
    if (found == equipment.end()) return false;
    equipment.erase(found);
    return true;
}

// The index must be in range. A pointer taken earlier may still refer to the shared item.
Equipment& PlayerHolster::Edit(int index) {
    auto& item = equipment[static_cast<size_t>(index)];
    // Another holster (perhaps a board copy on a worker thread) still reads the
    // item: change a copy of our own instead.
    if (item.use_count() > 1) item = item->Copy();
    return *item;
}

int PlayerHolster::TakeShieldPoints() const {
    int points = 0;
    for (const auto& item : equipment)
        if (auto* shield = dynamic_cast<const Device_Shield*>(item.get())) points += shield->shieldPoints;
    return points;
}

// Shields of 3 and 2 given 4 points end with 3 and 1; given 3, the second is removed.
void PlayerHolster::ReturnShieldPoints(int points) {
    int left = std::max(points, 0);
    for (int i = 0; i < Count(); ++i) {
        auto* shield = dynamic_cast<const Device_Shield*>(equipment[static_cast<size_t>(i)].get());
        if (!shield) continue;
        const int keep = std::min(left, shield->shieldPoints);
        // Unchanged shields are skipped, which avoids needless copies of shared items.
        if (keep != shield->shieldPoints) static_cast<Device_Shield&>(Edit(i)).shieldPoints = keep;
        left -= keep;
    }
    std::erase_if(equipment, [](const auto& item) {
        auto* shield = dynamic_cast<const Device_Shield*>(item.get());
        return shield && shield->shieldPoints <= 0;
    });
}

}  // namespace gs
