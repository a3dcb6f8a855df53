#pragma once

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

namespace gs {

// Runs a ParticleSystem as part of the scene: the emitter follows the object,
// the particles advance by the frame's game time in every Update, and the
// system starts playing when the component is enabled if `playOnAwake` is set.
class ParticleSystemComponent : public CopyableComponent<ParticleSystemComponent> {
public:
    // The effect; its emitter pose and layer follow the object.
    ParticleSystem system;
    // Start emitting as soon as the component is enabled.
    bool playOnAwake = true;

    // The system with the object's current pose and layer.
    ParticleSystem& Synced();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace gs
