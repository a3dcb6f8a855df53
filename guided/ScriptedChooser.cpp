/*
 * Answers weapon, respawn and shop choices from answers stored in advance under a robot's uid, and
 * hands a choice without a stored answer to the player's fallback chooser. Each answer serves
 * once: it is erased as it is taken, so the next choice of that kind needs a new one or goes to
 * the fallback. Setting an answer twice keeps the later one.
 */
#include "guided/ScriptedChooser.h"

#include <algorithm>

#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Log.h"

namespace gs {

ScriptedChooser::ScriptedChooser(Fallback fallback) : fallback(std::move(fallback)) {}

void ScriptedChooser::SetWeapon(const std::string& uid, std::optional<std::string> weaponClassName) {
    // An empty optional is still an answer, meaning that no weapon is fired; only a missing entry
    // leads to the fallback.
    weapons[uid] = std::move(weaponClassName);
}

void ScriptedChooser::SetSpawn(const std::string& uid, SpawnPlanner::SpawnPose pose) {
    spawns.insert_or_assign(uid, pose);
}

void ScriptedChooser::SetItem(const std::string& uid, std::optional<int> offerIndex) {
    items[uid] = offerIndex;
}

void ScriptedChooser::Clear() {
    weapons.clear();
    spawns.clear();
    items.clear();
}

Routine ScriptedChooser::ChooseWeapon(WeaponChoice& choice) {
    auto answer = weapons.find(choice.pawn.uid);
    if (answer == weapons.end()) {
        co_await fallback(choice.player).ChooseWeapon(choice);
        co_return;
    }
    // Moved out first, because the erase destroys the stored value.
    const std::optional<std::string> wanted = std::move(answer->second);
    weapons.erase(answer);
    choice.weapon = nullptr;
    if (!wanted) co_return;
    // Only a weapon that reaches one of the targets can be fired.
    for (const auto& target : choice.targets)
        for (const Weapon* weapon : target.second)
            if (weapon && Equipment::ClassNameOf(*weapon) == *wanted) choice.weapon = weapon;
    // If several weapons match, the last one found stays chosen.
    if (!choice.weapon)
        Log::Warning("ScriptedChooser: " + choice.pawn.name + " has no " + *wanted +
                     " that reaches a target");
}

Routine ScriptedChooser::ChooseSpawn(SpawnChoice& choice) {
    auto answer = spawns.find(choice.pawn.uid);
    if (answer == spawns.end()) {
        co_await fallback(choice.player).ChooseSpawn(choice);
        co_return;
    }
    const SpawnPlanner::SpawnPose pose = answer->second;
    spawns.erase(answer);
    // A pose on a tile that is not offered is refused: the step takes its default.
    if (std::find(choice.candidates.begin(), choice.candidates.end(), pose.position) ==
        choice.candidates.end()) {
        Log::Warning("ScriptedChooser: " + pose.position.ToString() + " is no respawn tile of " +
                     choice.pawn.name);
        // `choice.pose` has not been touched at this point.
        co_return;
    }
    choice.pose = pose;
}

Routine ScriptedChooser::ChooseItem(ItemChoice& choice) {
    auto answer = items.find(choice.pawn.uid);
    if (answer == items.end()) {
        co_await fallback(choice.player).ChooseItem(choice);
        co_return;
    }
    const std::optional<int> index = answer->second;
    items.erase(answer);
    // An offer of 3 items accepts the indices 0 to 2. An empty answer, a lack of room or an index
    // outside the offer ends in a call with null, so Shopping is called either way.
    if (!index || !choice.hasRoom || *index < 0 || *index >= static_cast<int>(choice.offer.size())) {
        choice.player.Shopping(nullptr);
        co_return;
    }
    choice.player.Shopping(choice.offer[static_cast<size_t>(*index)]);
}

}  // namespace gs
