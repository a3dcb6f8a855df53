/*
 * Turns a trigger event into a fall: the collider is traced to its body and robot model, the model
 * is released to physics, and one impulse along its last motion is applied and logged.
 */
#include "view/PawnFallTrigger.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "view/FallingObject.h"
#include "view/PawnGraphics.h"

namespace gs {

namespace {

std::string Text(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

PawnFallTrigger::PawnFallTrigger(const PawnFallTrigger& other)
    : Component(other),
      maxForce(other.maxForce),
      minForce(other.minForce),
      forcePosition_y(other.forcePosition_y) {}

void PawnFallTrigger::Throw(Collider& other, const char* who) {
    RigidBody* body = other.AttachedRigidBody();
    // Once released, the body is no longer kinematic, so further trigger events during the same
    // fall stop here and add no second push.
    if (!body || !body->IsKinematic()) return;
    PawnGraphics* model = body->Object().GetComponent<PawnGraphics>();
    if (!model) return;
    // Has to precede the impulse, because forces do not move a kinematic body.
    model->SetKinematic(false);
    const float strength = FallingObject::random.Next(minForce, maxForce);
    glm::vec3 direction = model->velocity();
    // Normalising a zero vector would divide by zero; a model at rest gets a zero force instead.
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec3(0.0f);
    const glm::vec3 force = strength * direction;
    const glm::vec3 point = model->Object().Position() + forcePosition_y * model->Object().Up();
    body->AddForceAtPosition(force, point, ForceMode::IMPULSE);
    Log::Info(std::string(who) + ": Adding " + Text(force) + " at position " + Text(point) + " to " +
              body->Object().Name());
}

void InPitTrigger::OnTriggerEnter(Collider& other) {
    Throw(other, "InPitTrigger");
}

}  // namespace gs
