#pragma once

#include "model/Equipment.h"

namespace gs {

// The laser of a wall: as many beams as the wall has laser turrets, each
// dealing one point to the first robot ahead.
class Weapon_MultiLaser : public Weapon {
public:
    // A laser of `lasers` beams (the damage it deals).
    explicit Weapon_MultiLaser(int lasers = 1);

    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_MultiLaser>(*this); }
    std::string_view GetCardSymbol() const override { return "TwinLaserPrefab"; }
    std::string_view GetShotPrefab() const override { return "Laser1"; }
    // Deals `damage` to the victim; nothing without one.
    void ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const override;
};

}  // namespace gs
