#include "model/Weapon_MultiLaser.h"

#include "model/Board.h"

namespace gs {

Weapon_MultiLaser::Weapon_MultiLaser(int lasers)
    : Weapon("Multi Laser", "MultiLaser", lasers, Direction::FORWARD) {}

void Weapon_MultiLaser::ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const {
    // A wall never amplifies its laser; a robot carrying one would.
    board.DamagePawn(shooter, victim, DamageFor(shooter));
}

}  // namespace gs
