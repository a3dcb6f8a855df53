#pragma once

#include <glm/vec3.hpp>

#include "model/Utility.h"
#include "platform/scene/Component.h"

namespace gs {

// A hanging lamp that swings: its local rotation follows a cosine about each
// axis, of amplitude `amp` degrees and frequency `freq` cycles per second.
// Each lamp starts at a random point of its swing, so lamps do not swing in step.
class SvingingLight : public CopyableComponent<SvingingLight> {
public:
    SvingingLight() = default;
    SvingingLight(const SvingingLight& other) : CopyableComponent(other), amp(other.amp), freq(other.freq) {}

    glm::vec3 amp{0.0f};
    glm::vec3 freq{0.0f};
    // The lamp's clock.
    float t = 0.0f;

    // The random numbers of every swinging lamp.
    static Utility::RandomFloat random;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace gs
