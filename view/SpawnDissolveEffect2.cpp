/*
 * Alternates two timed phases on one renderer, swapping its material and handing over between two
 * particle systems at each change. Start sets both systems' duration and plays the first, then
 * Update counts frame time, flips the phase when the time is up and writes the threshold each
 * frame.
 */
#include "view/SpawnDissolveEffect2.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"
#include "view/PawnMaterials.h"

namespace gs {

// The timer, phase flag and running system's name are left out, so a copy begins its own cycle
// from the default values.
SpawnDissolveEffect2::SpawnDissolveEffect2(const SpawnDissolveEffect2& other)
    : CopyableComponent(other),
      _renderer(other._renderer),
      spawnPs(other.spawnPs),
      dissolvePs(other.dissolvePs),
      spawnMaterial(other.spawnMaterial),
      dissolveMaterial(other.dissolveMaterial),
      spawnEffectTime(other.spawnEffectTime),
      pause(other.pause),
      fadeIn(other.fadeIn) {}

void SpawnDissolveEffect2::RemapReferences(const CloneMap& map) {
    map.Remap(_renderer);
    map.Remap(spawnPs);
    map.Remap(dissolvePs);
}

void SpawnDissolveEffect2::Start() {
    for (ParticleSystemComponent* system : {spawnPs.Get(), dissolvePs.Get()})
        if (system) system->system.duration = spawnEffectTime;
    if (spawnPs) {
        spawnPs->system.Play();
        systemRunning = spawnPs->Object().Name();
    }
    dissolving = false;
}

void SpawnDissolveEffect2::Update() {
    timer += Clock::Current().DeltaTime();
    // With the defaults a phase ends once the timer passes 2 + 1 = 3 seconds.
    if (timer > spawnEffectTime + pause) {
        timer = 0.0f;
        dissolving = !dissolving;
        ParticleSystemComponent* ending = dissolving ? spawnPs.Get() : dissolvePs.Get();
        ParticleSystemComponent* starting = dissolving ? dissolvePs.Get() : spawnPs.Get();
        if (ending) ending->system.Stop();
        if (_renderer) PawnMaterials::Apply(*_renderer, dissolving ? dissolveMaterial : spawnMaterial);
        if (starting) {
            starting->system.Play();
            systemRunning = starting->Object().Name();
        }
    }
    // At the default 2 seconds, timer 1 gives share 0.5, and the rest period stays clamped at 1. A
    // zero effect time gives 0 instead of a division by zero.
    const float share = spawnEffectTime > 0.0f ? std::clamp(timer / spawnEffectTime, 0.0f, 1.0f) : 0.0f;
    if (_renderer) _renderer->PropertyBlock().SetFloat("_cutoff", fadeIn(share));
}

}  // namespace gs
