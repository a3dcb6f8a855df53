#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Material;
class MeshRenderer;
class ParticleSystemComponent;

// A showcase of a robot appearing and dissolving, over and over: a phase of
// `spawnEffectTime` seconds of effect and `pause` seconds of rest with the
// appearance material and particles, then one with the dissolve ones. The
// material threshold "_cutoff" follows `fadeIn` over each phase's effect.
class SpawnDissolveEffect2 : public CopyableComponent<SpawnDissolveEffect2> {
public:
    SpawnDissolveEffect2() = default;
    SpawnDissolveEffect2(const SpawnDissolveEffect2& other);

    Handle<MeshRenderer> _renderer;
    Handle<ParticleSystemComponent> spawnPs;
    Handle<ParticleSystemComponent> dissolvePs;
    std::shared_ptr<Material> spawnMaterial;
    std::shared_ptr<Material> dissolveMaterial;
    float spawnEffectTime = 2.0f;
    float pause = 1.0f;
    // The threshold over the share (0..1) of the phase's effect.
    std::function<float(float)> fadeIn = [](float share) { return share; };
    float timer = 0.0f;
    // The name of the particle system of the running phase.
    std::string systemRunning;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool dissolving = false;
};

}  // namespace gs
