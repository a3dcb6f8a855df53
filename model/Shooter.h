#pragma once

#include <string>

#include "model/Vector.h"

namespace gs {

class Pawn;
class Weapon;

// Everything on the board that fires: the robots and the wall lasers. A shot
// starts on the shooter's own tile and runs along its heading.
class Shooter {
public:
    Shooter() = default;
    Shooter(std::string uid, std::string name, Vector position, Vector orientation)
        : position(position), orientation(orientation), uid(std::move(uid)), name(std::move(name)) {}
    virtual ~Shooter() = default;

    // The weapon this shooter fires, or nullptr.
    virtual const Weapon* GetWeapon() const = 0;
    // Counts one kill.
    virtual void AddKill() = 0;
    // The shooter is hit for `damage` points.
    virtual void TakeDamage(int damage, int nextDestroyedIndex) = 0;
    // The shooter hits `pawn` for `damage` points.
    virtual void GiveDamage(int damage, Pawn& pawn, int nextDestroyedIndex) = 0;

    // Where a shot of this shooter starts.
    Vector GetWeaponPosition() const { return position; }
    // The direction of a forward shot.
    Vector GetWeaponOrientation() const { return orientation; }
    // The shooter's name.
    const std::string& ToString() const { return name; }

    // The tile the shooter stands on.
    Vector position;
    // The heading, one of the four unit vectors.
    Vector orientation;
    std::string uid;
    std::string name;

protected:
    Shooter(const Shooter&) = default;
    Shooter& operator=(const Shooter&) = default;
    Shooter(Shooter&&) = default;
    Shooter& operator=(Shooter&&) = default;
};

}  // namespace gs
