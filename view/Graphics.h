#pragma once

#include <optional>
#include <vector>

#include "view/ShortAnimation.h"

namespace gs {

class Weapon;

// An animated board object that can fire a weapon's shot: the base of the
// robot models and of the tile, wall, antenna and pusher graphics. Only robots
// and wall lasers fire.
class Graphics : public CopyableComponent<Graphics, ShortAnimation> {
public:
    // Copies the weapon's shot template (the registry's effects field the weapon
    // names) under every muzzle of this object that
    // fires in the weapon's direction (a muzzle is a descendant carrying the
    // marker component, or named after it) and returns the shot animations, not
    // yet started; each shot removes its own object when it ends. Nothing (an
    // error is logged) when the template or the direction is unknown; an empty
    // list (logged) when the object has no such muzzle.
    std::optional<std::vector<ShortAnimation*>> Shoot(const Weapon& weapon);
};

}  // namespace gs
