/*
 * Drives a body of the physics world through the record the world keeps for it; with no Bullet
 * body there, velocities read as zero and pushes are dropped. FORCE and ACCELERATION only add to
 * sums that wait for the next fixed step, while IMPULSE and VELOCITY_CHANGE act on the Bullet body
 * at once. MovePosition and MoveRotation likewise only store a target, which the pose getters
 * report from then on. The velocity setters and the pushes call Refresh before they look up the
 * record, so they work on a body that has the current mass and drag.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Copies the settings alone. The link, waiting forces, move targets and sleep flag keep their
// defaults, so a copy belongs to no world until it is enabled.
RigidBody::RigidBody(const RigidBody& other)
    : CopyableComponent(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      kinematic(other.kinematic) {}

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::ForObject(Object())) world->Add(*this);
}

// The world has to remove the body while the link still leads to it, so the link is cleared
// afterwards. Waiting pushes and targets are dropped too, or they would act when the body is
// enabled again.
void RigidBody::OnDisable() {
    if (PhysicsWorld* world = link.world.Get()) world->Remove(*this);
    link.world.Reset();
    link.record = nullptr;
    pendingForce = pendingTorque = glm::vec3(0.0f);
    targetPosition.reset();
    targetRotation.reset();
}

void RigidBody::Refresh() {
    if (PhysicsWorld* world = link.world.Get()) world->SettingsChanged(*this);
}

void RigidBody::SetKinematic(bool on) {
    if (kinematic == on) return;
    // Set before the world is told, so that KinematicChanged finds the new value on the body.
    kinematic = on;
    if (PhysicsWorld* world = link.world.Get()) world->KinematicChanged(*this);
}

glm::vec3 RigidBody::Velocity() const {
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    return record && record->rigid ? FromBullet(record->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    Refresh();
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    if (!record || !record->rigid || kinematic) return;
    record->rigid->setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, so without this a new velocity would have no effect on
    // one at rest.
    record->rigid->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    return record && record->rigid ? FromBullet(record->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    Refresh();
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    if (!record || !record->rigid || kinematic) return;
    record->rigid->setAngularVelocity(ToBullet(velocity));
    record->rigid->activate(true);
}

// The stored offset is in the object's own axes, so it is turned before it is added. With offset
// (0, 1, 0), position (5, 0, 0) and a quarter turn about +Z the result is (4, 0, 0). A pose asked
// for by MovePosition or MoveRotation already counts here.
glm::vec3 RigidBody::WorldCenterOfMass() const {
    const BodyRecord* record = PhysicsWorld::RecordOf(*this);
    const glm::vec3 offset = record ? record->centerOfMass : glm::vec3(0.0f);
    return Position() + Rotation() * offset;
}

void RigidBody::MovePosition(const glm::vec3& position) {
    targetPosition = position;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    // Kept at unit length because WorldCenterOfMass turns a vector by it, which a longer
    // quaternion would distort.
    targetRotation = glm::normalize(rotation);
}

glm::vec3 RigidBody::Position() const {
    return targetPosition.value_or(Object().Position());
}

glm::quat RigidBody::Rotation() const {
    return targetRotation.value_or(Object().Rotation());
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    Refresh();
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    if (!record || !record->rigid || kinematic) return;
    switch (mode) {
        case ForceMode::FORCE:
            pendingForce += force;
            break;
        case ForceMode::ACCELERATION:
            // The mass cancels out later: an acceleration of 3 on a mass of 4 waits as a force of
            // 12, and 12 / 4 gives 3 again.
            pendingForce += force * mass;
            break;
        case ForceMode::IMPULSE:
            record->rigid->activate(true);
            record->rigid->applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VELOCITY_CHANGE:
            record->rigid->activate(true);
            record->rigid->applyCentralImpulse(ToBullet(force * mass));
            break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    Refresh();
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    if (!record || !record->rigid || kinematic) return;
    switch (mode) {
        case ForceMode::FORCE:
            pendingTorque += torque;
            break;
        case ForceMode::ACCELERATION:
            // A turn of that rate whatever the body's inertia.
            pendingTorque +=
                FromBullet(record->rigid->getInvInertiaTensorWorld().inverse() * ToBullet(torque));
            break;
        case ForceMode::IMPULSE:
            record->rigid->activate(true);
            record->rigid->applyTorqueImpulse(ToBullet(torque));
            break;
        case ForceMode::VELOCITY_CHANGE:
            record->rigid->activate(true);
            // Added straight to the turning rate, so the body's inertia plays no part.
            record->rigid->setAngularVelocity(record->rigid->getAngularVelocity() + ToBullet(torque));
            break;
    }
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    Refresh();
    BodyRecord* record = PhysicsWorld::RecordOf(*this);
    if (!record || !record->rigid || kinematic) return;
    // Measured from the centre of mass in world axes, as both the cross product below and Bullet's
    // applyImpulse expect. A push of (0, 0, 10) with an arm of (2, 0, 0) gives a torque of (0,
    // -20, 0).
    const glm::vec3 arm = position - WorldCenterOfMass();
    switch (mode) {
        case ForceMode::FORCE:
        case ForceMode::ACCELERATION: {
            const glm::vec3 push = mode == ForceMode::FORCE ? force : force * mass;
            pendingForce += push;
            pendingTorque += glm::cross(arm, push);
            break;
        }
        case ForceMode::IMPULSE:
        case ForceMode::VELOCITY_CHANGE: {
            // Only the change of linear velocity becomes independent of the mass; the turn still
            // depends on the inertia.
            const glm::vec3 blow = mode == ForceMode::IMPULSE ? force : force * mass;
            record->rigid->activate(true);
            record->rigid->applyImpulse(ToBullet(blow), ToBullet(arm));
            break;
        }
    }
}

void RigidBody::AddExplosionForce(float power, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!PhysicsWorld::RecordOf(*this) || kinematic) return;
    const glm::vec3 centre = WorldCenterOfMass();
    const float distance = glm::length(centre - position);
    if (radius > 0.0f && distance > radius) return;
    // With radius 10 and the centre 4 away, 0.6 of the power is left. The distance is taken from
    // the real blast point; the lowered source sets only the direction.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The blast seems to come from below its point, which throws things up.
    const glm::vec3 source = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 away = centre - source;
    // A centre that lies on the source has no direction to normalize and is pushed straight up
    // instead.
    away = glm::dot(away, away) > 1e-12f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(away * power * falloff, mode);
}

void RigidBody::Sleep() {
    // Out of the world, the body enters it asleep.
    asleep = true;
    if (PhysicsWorld* world = link.world.Get()) {
        world->SleepChanged(*this);
        // In the world the flag only carries the request to SleepChanged; from then on Bullet's
        // activation state is what counts, and IsSleeping reads that.
        asleep = false;
    }
}

void RigidBody::WakeUp() {
    asleep = false;
    if (PhysicsWorld* world = link.world.Get()) world->SleepChanged(*this);
}

bool RigidBody::IsSleeping() const {
    const BodyRecord* record = PhysicsWorld::RecordOf(*this);
    return record && record->rigid && record->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace gs
