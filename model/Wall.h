#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "model/Shooter.h"
#include "model/Weapon_MultiLaser.h"
#include "platform/scene/Handle.h"

namespace gs {

class WallGraphics;

// A wall segment on a tile edge. It blocks the two tiles it separates (through
// their Obstructed links) and may carry lasers, fired from the tile on its
// facing side along `orientation`, or a pusher acting on odd or even
// registers. Walls belong to the static part of a board and every board copy
// shares them; their statistics counters are atomic because simulated shots in
// the computer players' copies add to them from worker threads.
class Wall : public Shooter {
public:
    Wall(std::string name, Vector position, Vector orientation, Handle<WallGraphics> graphics, int laserCount,
         bool evenPusher, bool oddPusher);

    // The wall's laser, or nullptr for a wall without lasers.
    const Weapon* GetWeapon() const override { return weapon.get(); }
    void AddKill() override { kills.fetch_add(1, std::memory_order_relaxed); }
    // Walls take no damage.
    void TakeDamage(int damage, int nextDestroyedIndex) override;
    // The laser hits `pawn`; a kill counts when the robot is no longer alive afterwards.
    void GiveDamage(int damage, Pawn& pawn, int nextDestroyedIndex) override;

    int DamageTaken() const { return 0; }
    int DamageGiven() const { return damageGiven.load(std::memory_order_relaxed); }
    int Kills() const { return kills.load(std::memory_order_relaxed); }

    // The wall pushes in registers 2 and 4.
    const bool hasEvenPusher;
    // The wall pushes in registers 1, 3 and 5.
    const bool hasOddPusher;
    // The wall's view object, never touched by the model; empty for boards built
    // without a scene and once the scene object is gone.
    Handle<WallGraphics> graphics;

private:
    std::unique_ptr<Weapon_MultiLaser> weapon;
    std::atomic<int> damageGiven{0};
    std::atomic<int> kills{0};
};

}  // namespace gs
