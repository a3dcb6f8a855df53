#pragma once

#include "model/Equipment.h"

namespace gs {

// The factory laser every robot starts with: one point to the first robot ahead.
class Weapon_Laser : public Weapon {
public:
    Weapon_Laser()
        : Weapon("Laser", "Factory installed laser. Standard for all serious bots out there", 1,
                 Direction::FORWARD) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_Laser>(*this); }
    std::string_view GetCardSymbol() const override { return "LaserPrefab"; }
    std::string_view GetShotPrefab() const override { return "Laser1"; }
    // Deals the (amplified) damage to the victim.
    void ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const override;
};

// Two points to the first robot ahead.
class Weapon_TwinLaser : public Weapon {
public:
    Weapon_TwinLaser()
        : Weapon("Twin Laser",
                 "The envy of all laser loving bots. By doing 2 points in damage it is twice as effective as "
                 "the "
                 "factory installed laser.",
                 2, Direction::FORWARD) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_TwinLaser>(*this); }
    std::string_view GetCardSymbol() const override { return "TwinLaserPrefab"; }
    std::string_view GetShotPrefab() const override { return "Laser2"; }
    // Deals the (amplified) damage to the victim.
    void ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const override;
};

// One point to the first robot behind.
class Weapon_RearLaser : public Weapon {
public:
    Weapon_RearLaser()
        : Weapon(
              "Rear Laser",
              "Same type as the factory installed laser. But why not have one installed in the rear. Does 1 "
              "damage.",
              1, Direction::BACK) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_RearLaser>(*this); }
    std::string_view GetCardSymbol() const override { return "RearLaserPrefab"; }
    std::string_view GetShotPrefab() const override { return "Laser1"; }
    // Deals the (amplified) damage to the victim.
    void ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const override;
};

// Pushes the first robot ahead one tile further away; no damage.
class Weapon_PressorBeam : public Weapon {
public:
    Weapon_PressorBeam()
        : Weapon("Pressor Beam",
                 "Push your target away from your location by 1 tile. Deals no damage but can send your "
                 "opponent "
                 "astray towards destruction.",
                 0, Direction::FORWARD) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_PressorBeam>(*this); }
    std::string_view GetCardSymbol() const override { return "PressorBeamPrefab"; }
    std::string_view GetShotPrefab() const override { return "PressorBeam"; }
    // One pushing move of the victim along the shooter's heading; an anchored victim stays.
    void ShootMove(Board& board, Shooter& shooter, Pawn* victim) const override;
};

// Pulls the first robot ahead one tile closer, unless it already stands next
// to the shooter; no damage.
class Weapon_TractorBeam : public Weapon {
public:
    Weapon_TractorBeam()
        : Weapon(
              "Tractor Beam",
              "Pull your target towards your location by 1 tile.Deals no damage but can send your opponent "
              "astray towards destruction.",
              0, Direction::FORWARD) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Weapon_TractorBeam>(*this); }
    std::string_view GetCardSymbol() const override { return "TractorBeamPrefab"; }
    std::string_view GetShotPrefab() const override { return "TractorBeam"; }
    // One pushing move of the victim against the shooter's heading; an anchored victim stays.
    void ShootMove(Board& board, Shooter& shooter, Pawn* victim) const override;
};

}  // namespace gs
