/*
 * Turns the names and poses of a remote record into cards, held items or a spawn pose, or refuses
 * them. Each check compares the record with what the robot holds or the board offers, logs a
 * refusal and returns a value the caller can use at once: Dummy cards, an empty list, null or no
 * pose. The functions keep no state, and the checks leave the robot unchanged; RemoveByClassName
 * is the one that alters a holster.
 */
#include "rounds/RemoteChoices.h"

#include <algorithm>

#include "model/Equipment.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/PlayerHolster.h"
#include "platform/core/Log.h"

namespace gs::RemoteChoices {

namespace {

std::vector<std::unique_ptr<Instruction>> DummyProgram(int registers) {
    std::vector<std::unique_ptr<Instruction>> program;
    for (int i = 0; i < registers; ++i) program.push_back(Instruction::FromName("Dummy"));
    return program;
}

}  // namespace

std::vector<std::unique_ptr<Instruction>> CheckProgram(std::string_view playerName,
                                                       const std::vector<std::string>& cardNames,
                                                       int registers) {
    // A negative count is taken as 0, so the comparison with the list size stays valid and an
    // empty list passes as an empty program.
    registers = std::max(registers, 0);
    if (static_cast<int>(cardNames.size()) != registers) {
        Log::Warning("RemoteChoices: program of " + std::string(playerName) +
                     " refused: " + std::to_string(cardNames.size()) + " cards for " +
                     std::to_string(registers) + " registers");
        return DummyProgram(registers);
    }
    std::vector<std::unique_ptr<Instruction>> program;
    for (const std::string& name : cardNames) {
        std::unique_ptr<Instruction> card = Instruction::FromName(name);
        if (!card) {
            Log::Warning("RemoteChoices: program of " + std::string(playerName) + " refused: unknown card " +
                         name);
            // One unknown name replaces the whole program: with 5 registers and a bad third name
            // the result is 5 Dummy cards, never a mix.
            return DummyProgram(registers);
        }
        program.push_back(std::move(card));
    }
    return program;
}

std::vector<const Consumable*> CheckConsumables(const Pawn& pawn, const std::vector<std::string>& names) {
    std::vector<const Consumable*> chosen;
    for (const std::string& name : names) {
        const std::string className = "Consumable_" + name;
        const Consumable* found = nullptr;
        for (const Consumable* item : pawn.holster.GetAll<Consumable>())
            if (Equipment::ClassNameOf(*item) == className &&
                std::find(chosen.begin(), chosen.end(), item) == chosen.end()) {
                // Items already in chosen are skipped, so a name sent twice needs two held items
                // of that class.
                found = item;
                break;
            }
        if (!found) {
            Log::Warning("RemoteChoices: consumables of " + pawn.name + " refused: " + name + " is not held");
            // The items found so far are given up too. The caller cannot tell this empty list from
            // that of a record without names.
            return {};
        }
        chosen.push_back(found);
    }
    return chosen;
}

bool RemoveByClassName(PlayerHolster& holster, std::string_view className) {
    const int index = holster.IndexOfClass(className);
    // A negative index means no such item; the test comes first so that the holster is never
    // indexed with it.
    return index >= 0 && holster.Remove(&holster[index]);
}

const Weapon* CheckWeapon(const Pawn& pawn, std::string_view weaponName) {
    for (const Weapon* weapon : pawn.holster.GetAll<Weapon>())
        if (weapon->name == weaponName) return weapon;
    Log::Warning("RemoteChoices: shot of " + pawn.name + " refused: " + std::string(weaponName) +
                 " is not held");
    return nullptr;
}

std::optional<SpawnPlanner::SpawnPose> CheckRespawn(const Pawn& pawn, const std::vector<Vector>& candidates,
                                                    Vector position, Vector heading) {
    if (std::find(candidates.begin(), candidates.end(), position) == candidates.end()) {
        Log::Warning("RemoteChoices: respawn of " + pawn.name + " refused: " + position.ToString() +
                     " is not a free tile near home");
        return std::nullopt;
    }
    const Vector headings[] = {Vector::forward(), Vector::right(), Vector::back(), Vector::left()};
    if (std::find(std::begin(headings), std::end(headings), heading) == std::end(headings)) {
        Log::Warning("RemoteChoices: respawn of " + pawn.name + " refused: heading " + heading.ToString() +
                     " is not a direction");
        // No pose is built unless both position and heading pass, so a caller never gets half of a
        // sent one.
        return std::nullopt;
    }
    SpawnPlanner::SpawnPose pose;
    pose.position = position;
    pose.orientation = heading;
    return pose;
}

}  // namespace gs::RemoteChoices
