/*
 * Builds a wall that can shoot but takes no damage, and books the damage and kills of its laser.
 */
#include "model/Wall.h"

#include <utility>

#include "model/Pawn.h"

namespace gs {

Wall::Wall(std::string name, Vector position, Vector orientation, Handle<WallGraphics> graphics,
           int laserCount, bool evenPusher, bool oddPusher)
    : Shooter(name, name, position, orientation),
      hasEvenPusher(evenPusher),
      hasOddPusher(oddPusher),
      graphics(std::move(graphics)) {
    // A count of zero or less leaves `weapon` null, which is how GetWeapon reports a wall without
    // lasers.
    if (laserCount > 0) weapon = std::make_unique<Weapon_MultiLaser>(laserCount);
}

void Wall::TakeDamage(int, int) {}

void Wall::GiveDamage(int damage, Pawn& pawn, int nextDestroyedIndex) {
    damageGiven.fetch_add(damage, std::memory_order_relaxed);
    pawn.TakeDamage(damage, nextDestroyedIndex);
    if (!pawn.IsAlive()) AddKill();
}

}  // namespace gs
