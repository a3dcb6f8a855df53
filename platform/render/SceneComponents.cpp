// The small scene components of the renderer that need no file of their own.
#include "platform/core/Clock.h"
#include "platform/render/LightComponent.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Refreshes the pose and the enabled flag on each call; the renderer passes over a light whose
// flag is off.
const Light& LightComponent::Synced() {
    light.position = Object().Position();
    light.rotation = Object().Rotation();
    light.enabled = IsActiveAndEnabled();
    return light;
}

LineRenderer& LineRendererComponent::Synced() {
    line.localToWorld = Object().LocalToWorldMatrix();
    line.layer = Object().layer;
    line.enabled = IsActiveAndEnabled();
    return line;
}

ParticleSystem& ParticleSystemComponent::Synced() {
    system.position = Object().Position();
    system.rotation = Object().Rotation();
    system.layer = Object().layer;
    return system;
}

void ParticleSystemComponent::OnEnable() {
    // A system already emitting runs on undisturbed instead of being started again.
    if (playOnAwake && !system.IsPlaying()) system.Play();
}

void ParticleSystemComponent::Update() {
    // The pose is synced before the step, so that particles emitted in it start from where the
    // object is now.
    Synced().Simulate(Clock::Current().DeltaTime());
}

}  // namespace gs
