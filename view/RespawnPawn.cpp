/*
 * Plays a robot's return to the board as a timed fade. The pose is applied first, then the respawn
 * look covers the body and parts, a cutoff rises frame by frame, and the kept materials come back
 * at the end.
 */
#include "view/RespawnPawn.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "view/ViewSounds.h"

namespace gs {

// Pose, materials, renderer and parts are not copied; the copy must be given its own.
RespawnPawn::RespawnPawn(const RespawnPawn& other)
    : CopyableComponent(other),
      spawnPs(other.spawnPs),
      spawnEffectTime(other.spawnEffectTime),
      fadeIn(other.fadeIn) {}

void RespawnPawn::RemapReferences(const CloneMap& map) {
    map.Remap(spawnPs);
}

void RespawnPawn::Awake() {
    // The particle duration is taken once here, so a later change of spawnEffectTime affects only
    // the fade.
    if (spawnPs) spawnPs->system.duration = spawnEffectTime;
}

Routine RespawnPawn::AnimateGraphics_local() {
    Handle<RespawnPawn> self(this);
    SceneObject& model = Object();
    model.SetActive(true);
    model.SetPosition(animateTo_Position.AsVector3());
    model.SetRotation(animateTo_Orientation.AsRotationY());
    model.SetLocalScale(glm::vec3(1.0f));
    ViewSounds::PlayOneShot(model, ViewSounds::Effect::TELEPORT, 1.0f);
    // The result holds what Uncover needs to restore the parts, so it must live until the fade
    // ends.
    const PawnMaterials::Kept kept = PawnMaterials::Cover(renderer.Get(), parts, materials.respawn);
    if (spawnPs) spawnPs->system.Play();
    float elapsed = 0;
    while (elapsed < spawnEffectTime) {
        elapsed += Clock::Current().DeltaTime();
        // After 1.5 of 3 seconds the share is 0.5; a last frame that overshoots is capped at 1.
        const float share = spawnEffectTime > 0 ? std::min(elapsed / spawnEffectTime, 1.0f) : 0.0f;
        PawnMaterials::SetCutoff(renderer.Get(), parts, fadeIn(share));
        co_await NextFrame();
        if (!self) co_return;
    }
    PawnMaterials::Uncover(renderer.Get(), parts, kept, materials.standard);
    if (spawnPs) spawnPs->system.Stop();
}

}  // namespace gs
