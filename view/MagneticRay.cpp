/*
 * Casts once as the shot starts, ends the beam lines at the hit and gathers the bodies round it.
 * FixedUpdate then pushes them by a force worked out only once, for as long as the routine keeps
 * `applyForce` raised; without a hit it stays down.
 */
#include "view/MagneticRay.h"

#include <algorithm>
#include <optional>

#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/Laser.h"
#include "view/ViewSounds.h"

namespace gs {

// Only the settings are copied; the bodies, the force and the flag start afresh.
MagneticRay::MagneticRay(const MagneticRay& other)
    : CopyableComponent(other), rayTime(other.rayTime), power(other.power), push(other.push) {}

void MagneticRay::FixedUpdate() {
    if (!applyForce) return;
    // Scaled by the step, the impulses of one second add up to about `force`, whatever the step
    // length.
    for (const Handle<RigidBody>& body : bodys)
        if (body) body->AddForce(force * Clock::fixedDeltaTime, ForceMode::IMPULSE);
}

Routine MagneticRay::AnimateGraphics_local() {
    Handle<MagneticRay> self(this);
    SceneObject& shot = Object();
    ViewSounds::PlayLoop(shot, ViewSounds::Effect::BEAM);
    if (const std::optional<glm::vec3> hit =
            Laser::FirstHit(shot, shot.Position(), shot.Forward(), ShortAnimation::ShootingMask())) {
        for (LineRendererComponent* line : shot.GetComponentsInChildren<LineRendererComponent>(true))
            Laser::SetBeamEnd(*line, line->Object().InverseTransformPoint(*hit));
        bodys.clear();
        // A body with several colliders in the box is listed once, or it would be pushed once for
        // each.
        for (Collider* collider :
             Physics::OverlapBox(*hit, glm::vec3(REACH), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                 BoardLayers::Mask({"Boxes", "Windows"})))
            if (RigidBody* body = collider->AttachedRigidBody())
                if (std::find(bodys.begin(), bodys.end(), Handle<RigidBody>(body)) == bodys.end())
                    bodys.emplace_back(body);
        // A hit right at the muzzle gives no direction, so the force is zero instead of a failed
        // normalisation.
        const glm::vec3 towards = *hit - shot.Position();
        force = power * (glm::dot(towards, towards) > 1e-12f ? glm::normalize(towards) : glm::vec3(0.0f)) *
                (push ? 1.0f : -1.0f);
        applyForce = true;
    }
    co_await WaitSeconds(rayTime);
    // The shot may have been destroyed during the wait, and then `shot` must not be touched.
    if (!self) co_return;
    applyForce = false;
    ViewSounds::Stop(shot);
    Runtime().Destroy(Object());
}

}  // namespace gs
