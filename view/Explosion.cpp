#include "view/Explosion.h"

#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/ViewSounds.h"

namespace gs {

void Explosion::Start() {
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::EXPLOSION, 1.0f);
}

void Explosion::LateUpdate() {
    for (const ParticleSystemComponent* effect : Object().GetComponentsInChildren<ParticleSystemComponent>())
        if (effect->system.IsAlive()) return;
    if (!Object().IsDestroyPending()) Runtime().Destroy(Object());
}

}  // namespace gs
