/*
 * Carries out a shot on the board: lasers hand their damage to Board::DamagePawn, beams shift the
 * victim with Board::Move. The beams check for a missing victim themselves, while the lasers pass
 * the pointer on as it is.
 */
#include "model/Weapons.h"

#include "model/Board.h"

namespace gs {

void Weapon_Laser::ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const {
    board.DamagePawn(shooter, victim, DamageFor(shooter));
}

void Weapon_TwinLaser::ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const {
    board.DamagePawn(shooter, victim, DamageFor(shooter));
}

void Weapon_RearLaser::ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const {
    board.DamagePawn(shooter, victim, DamageFor(shooter));
}

void Weapon_PressorBeam::ShootMove(Board& board, Shooter& shooter, Pawn* victim) const {
    if (!victim || !victim->IsMoveable()) return;
    board.Move(*victim, shooter.GetWeaponOrientation());
}

void Weapon_TractorBeam::ShootMove(Board& board, Shooter& shooter, Pawn* victim) const {
    if (!victim || !victim->IsMoveable()) return;
    const Vector heading = shooter.GetWeaponOrientation();
    // With the shooter at (2, 3) heading (0, 1), a victim at (2, 4) is already adjacent, and a
    // pull would drive it into the shooter.
    if (victim->position == shooter.GetWeaponPosition() + heading) return;
    board.Move(*victim, -heading);
}

}  // namespace gs
