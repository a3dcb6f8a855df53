/*
 * Maps equipment class names to new items and back through the registry, and supplies the firing
 * sequence and the do-nothing defaults that weapons and devices inherit. RegisterKinds has to run
 * on a registry before names can be resolved from it, since creation, refreshing and the reverse
 * lookup all depend on the kinds added there. A shot goes one way: Shoot picks the victim through
 * FindTargets, then hands that same victim to ShootMove and ShootDamage, which the kinds override.
 */
#include "model/Equipment.h"

#include <typeinfo>

#include "model/Board.h"
#include "model/Consumables.h"
#include "model/Device_Anchor.h"
#include "model/Device_CheapNavigator.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "model/Weapon_MultiLaser.h"
#include "model/Weapons.h"
#include "platform/core/Log.h"

namespace gs {

// The strings are lookup keys and must stay in step with their other users: a GameLaunch seat
// starts with "Weapon_Laser" by default, and Consumable::FromName builds its key with the prefix
// "Consumable_".
void Equipment::RegisterKinds(ClassRegistry<Equipment>& registry) {
    registry.Add<Weapon_MultiLaser>("Weapon_MultiLaser");
    registry.Add<Device_Anchor>("Device_Anchor");
    registry.Add<Device_Shield>("Device_Shield");
    registry.Add<Weapon_Laser>("Weapon_Laser");
    registry.Add<Weapon_TwinLaser>("Weapon_TwinLaser");
    registry.Add<Weapon_RearLaser>("Weapon_RearLaser");
    registry.Add<Weapon_PressorBeam>("Weapon_PressorBeam");
    registry.Add<Weapon_TractorBeam>("Weapon_TractorBeam");
    registry.Add<Device_CacheMemory>("Device_CacheMemory");
    registry.Add<Device_ExtendedMemory>("Device_ExtendedMemory");
    registry.Add<Device_PowerAmp>("Device_PowerAmp");
    registry.Add<Device_CheapNavigator>("Device_CheapNavigator");
    registry.Add<Consumable_Toolkit>("Consumable_Toolkit");
    registry.Add<Consumable_Mine>("Consumable_Mine");
    registry.Add<Consumable_Cogs>("Consumable_Cogs");
}

std::unique_ptr<Equipment> Equipment::FromClassName(std::string_view className) {
    std::unique_ptr<Equipment> item = Utility::GetInstance<Equipment>(className);
    if (!item) Log::Error("Equipment: Error, " + std::string(className) + " does not exist");
    return item;
}

// Builds a throwaway item of one registered kind after another until the dynamic types match, so
// the cost grows with the number of kinds. The match is exact: an item of a class derived from a
// registered kind does not count as that kind.
std::string Equipment::ClassNameOf(const Equipment& item) {
    const auto& registry = ClassRegistry<Equipment>::Global();
    for (const std::string& name : registry.Names()) {
        std::unique_ptr<Equipment> probe = registry.Create(name);
        if (probe && typeid(*probe) == typeid(item)) return name;
    }
    return {};
}

// Since nothing but the id is carried over, changed state returns to its constructor value: a
// Device_Shield worn down to 1 point comes back with 3. Null entries and unregistered kinds are
// dropped, so the result can be shorter than the input and positions need not correspond.
std::vector<std::unique_ptr<Equipment>> Equipment::Refresh(const std::vector<const Equipment*>& items) {
    std::vector<std::unique_ptr<Equipment>> refreshed;
    for (const Equipment* item : items) {
        if (!item) continue;
        const std::string className = ClassNameOf(*item);
        Log::Info("Equipment: Refreshing equipment " + className);
        std::unique_ptr<Equipment> fresh = Utility::GetInstance<Equipment>(className);
        if (!fresh) {
            Log::Error("Equipment: cannot refresh " + item->name + ": its class is not registered");
            continue;
        }
        fresh->id = item->id;
        refreshed.push_back(std::move(fresh));
    }
    return refreshed;
}

// "Toolkit" is looked up as "Consumable_Toolkit", among the equipment kinds, because consumables
// are registered there.
std::unique_ptr<Consumable> Consumable::FromName(std::string_view name) {
    const std::string className = "Consumable_" + std::string(name);
    std::unique_ptr<Consumable> item = Utility::GetInstance<Consumable, Equipment>(className);
    if (!item) Log::Error("Consumable: Error, " + className + " does not exist");
    return item;
}

// The victim is chosen before anything moves, so damage still goes to the robot that ShootMove has
// just displaced. Both steps also run when the line is empty, so an override must accept a null
// victim.
Pawn* Weapon::Shoot(Board& board, Shooter& shooter, bool includeStart) const {
    Pawn* victim = FindTargets(board, shooter, includeStart);
    ShootMove(board, shooter, victim);
    ShootDamage(board, shooter, victim);
    return victim;
}

void Weapon::ShootMove(Board&, Shooter&, Pawn*) const {}

void Weapon::ShootDamage(Board&, Shooter&, Pawn*) const {}

Pawn* Weapon::FindTargets(Board& board, const Shooter& shooter, bool includeStart) const {
    Vector line = shooter.GetWeaponOrientation();
    // A rear weapon searches from the same position along the negated heading.
    if (direction == Direction::BACK) line = -line;
    const Vector start = shooter.GetWeaponPosition();
    return includeStart ? board.FindTarget_includeStart(start, line, range)
                        : board.FindTarget_excludeStart(start, line, range);
}

int Weapon::DamageFor(const Shooter& shooter) const {
    // A shooter that is not a Pawn has no holster to ask, so the cast gives null and the plain
    // damage applies. With damage 1, a robot with an amplifier deals 2.
    const auto* robot = dynamic_cast<const Pawn*>(&shooter);
    return robot && robot->holster.Has<Device_PowerAmp>() ? 2 * damage : damage;
}

bool Weapon::Play(Board&, Pawn&) {
    return true;
}

void Device::Activate(Board&, Pawn&) {}

void Device::DeActivate(Board&, Pawn&) {}

bool Device::Play(Board&, Pawn&) {
    return true;
}

}  // namespace gs
