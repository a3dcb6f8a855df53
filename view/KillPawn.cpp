/*
 * Plays a robot's dissolve by swapping materials and raising a cutoff frame by frame. The routine
 * covers the renderers through PawnMaterials, keeps what it replaced, and gives that back before
 * the object is deactivated, so a model shown again has its usual look.
 */
#include "view/KillPawn.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "view/AnimationSpeed.h"
#include "view/ViewSounds.h"

namespace gs {

// The materials, renderer and parts are not copied; they have to be set on the copy before it
// animates.
KillPawn::KillPawn(const KillPawn& other)
    : CopyableComponent(other),
      dissolvePs(other.dissolvePs),
      dissolveEffectTime(other.dissolveEffectTime),
      fadeIn(other.fadeIn) {}

void KillPawn::RemapReferences(const CloneMap& map) {
    map.Remap(dissolvePs);
}

void KillPawn::Start() {
    if (dissolvePs) dissolvePs->system.duration = dissolveEffectTime;
}

Routine KillPawn::AnimateGraphics_local() {
    Handle<KillPawn> self(this);
    if (AnimationSpeed::Current() == Settings::AnimationSpeed::OFF) {
        Object().SetActive(false);
        co_return;
    }
    const PawnMaterials::Kept kept = PawnMaterials::Cover(renderer.Get(), parts, materials.dissolve);
    if (dissolvePs) dissolvePs->system.Play();
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::DESINTEGRATE, 1.0f);
    float elapsed = 0;
    while (elapsed < dissolveEffectTime) {
        elapsed += Clock::Current().DeltaTime();
        // With 4 s, 1 s elapsed gives 0.25; a last frame reaching 4.1 s is capped at 1, so fadeIn
        // stays within its range.
        const float share = dissolveEffectTime > 0 ? std::min(elapsed / dissolveEffectTime, 1.0f) : 0.0f;
        PawnMaterials::SetCutoff(renderer.Get(), parts, fadeIn(share));
        co_await NextFrame();
        // The component may be destroyed during the wait, and its members must not be touched
        // then.
        if (!self) co_return;
    }
    PawnMaterials::Uncover(renderer.Get(), parts, kept, materials.standard);
    if (dissolvePs) dissolvePs->system.Stop();
    Object().SetActive(false);
}

}  // namespace gs
