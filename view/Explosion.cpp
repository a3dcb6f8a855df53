/*
 * Throws props about once and then waits for its own effect to end. Start makes one overlap query
 * and hands the blast to FallingObject::AddExplosionForce, which passes it on to the prop's rigid
 * body; LateUpdate then polls the particle systems and keeps no state between calls.
 */
#include "view/Explosion.h"

#include <algorithm>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/FallingObject.h"
#include "view/ShortAnimation.h"
#include "view/ViewSounds.h"

namespace gs {

void Explosion::Start() {
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::EXPLOSION, 1.0f);
    const glm::vec3 centre = Object().Position();
    // Each prop is thrown once, however many of its colliders are in reach.
    std::vector<FallingObject*> thrown;
    for (Collider* collider :
         Physics::OverlapSphere(centre, radius, BoardLayers::Mask({"Boxes", "Windows"}))) {
        FallingObject* prop = collider->Object().GetComponent<FallingObject>();
        // The collider may sit on another object than the prop's component, so the object of its
        // rigid body is tried next.
        if (!prop)
            if (RigidBody* body = collider->AttachedRigidBody())
                prop = body->Object().GetComponent<FallingObject>();
        if (!prop || std::find(thrown.begin(), thrown.end(), prop) != thrown.end()) continue;
        thrown.push_back(prop);
        prop->AddExplosionForce(power, centre, radius, UPWARDS_MODIFIER);
    }
}

void Explosion::LateUpdate() {
    for (const ParticleSystemComponent* effect : Object().GetComponentsInChildren<ParticleSystemComponent>())
        if (effect->system.IsAlive()) return;
    // Destruction may still be pending when this runs again, so it is not requested twice.
    if (!Object().IsDestroyPending()) Runtime().Destroy(Object());
}

}  // namespace gs
