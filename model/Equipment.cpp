#include "model/Equipment.h"

#include "model/Board.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/Pawn.h"
#include "model/Weapon_MultiLaser.h"

namespace gs {

void Equipment::RegisterKinds(ClassRegistry<Equipment>& registry) {
    registry.Add<Weapon_MultiLaser>("Weapon_MultiLaser");
    registry.Add<Device_Anchor>("Device_Anchor");
    registry.Add<Device_Shield>("Device_Shield");
}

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
    if (direction == Direction::BACK) line = -line;
    const Vector start = shooter.GetWeaponPosition();
    return includeStart ? board.FindTarget_includeStart(start, line, range)
                        : board.FindTarget_excludeStart(start, line, range);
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
