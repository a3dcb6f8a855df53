/*
 * Moves physics bodies on belts and gears, with speeds per second scaled by the fixed time step. A
 * belt empties its list of moved bodies in FixedUpdate, and OnTriggerStay then carries each
 * accepted body and records it. A gear needs no contacts and turns its own body straight from
 * FixedUpdate.
 */
#include "view/BeltMover.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "view/ShortAnimation.h"

namespace gs {

namespace {

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// Copies the settings only; the layer, the sign and the list of moved bodies start at their
// defaults, and the copy's own Start reads the first two.
BeltMover::BeltMover(const BeltMover& other)
    : CopyableComponent(other),
      type(other.type),
      beltSpeed(other.beltSpeed),
      trigger(other.trigger),
      beltRotationCentre(other.beltRotationCentre) {}

void BeltMover::RemapReferences(const CloneMap& map) {
    map.Remap(trigger);
    map.Remap(beltRotationCentre);
}

void BeltMover::Start() {
    BoardLayers::Name();
    boxLayer = LayerMask::NameToLayer("Boxes");
    sign = Object().LossyScale().x < 0.0f ? -1.0f : 1.0f;
}

void BeltMover::FixedUpdate() {
    // Without this a body would be carried for one step and then be skipped as already moved.
    moved.clear();
}

void BeltMover::OnTriggerStay(Collider& other) {
    RigidBody* body = other.AttachedRigidBody();
    if (!body || !trigger || other.Object().layer != boxLayer) return;
    // Only what lies over this belt, not what overhangs it from the next.
    const glm::vec3 middle = other.Bounds().Center();
    const ColliderBounds area = trigger->Bounds();
    if (middle.x < area.min.x || middle.x > area.max.x || middle.z < area.min.z || middle.z > area.max.z)
        return;
    if (std::find(moved.begin(), moved.end(), Handle<RigidBody>(body)) != moved.end()) return;
    moved.emplace_back(body);

    const float step = Clock::fixedDeltaTime;
    if (type == Type::STRAIGHT) {
        // At speed 2 and a step of 0.02 seconds this is 0.04 units against the forward axis.
        body->MovePosition(body->Position() - step * beltSpeed * Object().Forward());
        return;
    }
    // Without a centre object the curve turns about the belt's own position.
    const glm::vec3 centre = beltRotationCentre ? beltRotationCentre->Position() : Object().Position();
    const glm::quat turn = Yaw(sign * beltSpeed * step);
    body->MovePosition(centre + turn * (body->Position() - centre));
    // The body turns by the same angle as its path, so it keeps its bearing to the curve.
    body->MoveRotation(turn * body->Rotation());
}

GearMover::GearMover(const GearMover& other)
    : CopyableComponent(other),
      right(other.right),
      gearSpeed(other.gearSpeed),
      gearCollider(other.gearCollider) {}

void GearMover::RemapReferences(const CloneMap& map) {
    map.Remap(gearCollider);
}

void GearMover::Start() {
    sign = right ? 1 : -1;
}

void GearMover::FixedUpdate() {
    RigidBody* body = gearCollider ? gearCollider->AttachedRigidBody() : nullptr;
    if (!body) return;
    // Multiplying from the left turns the body about the world's vertical, even if it is tilted.
    body->MoveRotation(Yaw(gearSpeed * static_cast<float>(sign) * Clock::fixedDeltaTime) * body->Rotation());
}

}  // namespace gs
