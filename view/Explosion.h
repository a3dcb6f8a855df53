#pragma once

#include "platform/scene/Component.h"

namespace gs {

// The burst at the end of a laser beam: when it starts it sounds and throws
// the props within `radius` (on the "Boxes" and "Windows" layers) away from
// itself with a blast of `power`, and it removes its object once the particle
// effects in it have died out (at once when it has none).
class Explosion : public CopyableComponent<Explosion> {
public:
    Explosion() = default;
    Explosion(const Explosion& other) : CopyableComponent(other), radius(other.radius), power(other.power) {}

    float radius = 5.0f;
    float power = 10.0f;
    // How far below the blast it seems to come from, which throws the props up.
    static constexpr float UPWARDS_MODIFIER = 3.0f;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace gs
