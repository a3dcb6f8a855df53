#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class PhysicsWorld;

// How a push is applied to a body.
enum class ForceMode {
    FORCE,            // a force in newtons, spread over the next fixed step
    ACCELERATION,     // the same, whatever the mass
    IMPULSE,          // a blow in newton seconds, at once
    VELOCITY_CHANGE,  // the same, whatever the mass
};

// Makes its object a body of the physics world: with its colliders (on the
// object and on children without a body of their own) it moves as one. A
// dynamic body is moved by the physics, which writes its pose to the object
// after every fixed step; a kinematic body follows its object wherever the
// game puts it and pushes dynamic bodies aside without being pushed back. An
// object moved by the game while its body is dynamic is put there at rest,
// asleep until something touches or pushes it (as a saved game puts its props back).
// Forces given while the body is kinematic or out of the world do nothing.
// The body's centre of mass is the middle of its colliders, weighed by volume.
class RigidBody : public CopyableComponent<RigidBody> {
public:
    // Mass in kilograms.
    float mass = 1.0f;
    // Slowing of the motion and of the turning, per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Whether gravity pulls it (read when the body enters the world).
    bool useGravity = true;

    RigidBody() = default;
    RigidBody(const RigidBody& other);

    bool IsKinematic() const { return kinematic; }
    // Hands the body to the physics (false) or to the game (true).
    void SetKinematic(bool on);

    // The body's linear velocity in units per second, and its turning in radians per second.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // The centre of mass in the world.
    glm::vec3 WorldCenterOfMass() const;

    // The pose the body takes in the next fixed step: a kinematic body moves
    // there through the step, a dynamic one is put there keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // The pose the body will take (or has): the one asked by MovePosition or
    // MoveRotation in this step, else the object's.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    // Pushes at the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::FORCE);
    // Turns.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::FORCE);
    // Pushes at a world point, which also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::FORCE);
    // The push of a blast of `power` at `position`: away from the point
    // `upwardsModifier` below it, towards the centre of mass, falling off
    // linearly to nothing at `radius` from the blast (no fall-off with radius
    // 0). A body farther than `radius` is not pushed.
    void AddExplosionForce(float power, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::FORCE);

    // Puts the body to rest until something touches or pushes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Forces waiting for the next fixed step, in the world.
    glm::vec3 PendingForce() const { return pendingForce; }
    glm::vec3 PendingTorque() const { return pendingTorque; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Takes a changed mass, drag or gravity setting into the world at once.
    void Refresh();
    WorldLink link;

    bool kinematic = false;
    bool asleep = false;
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingTorque{0.0f};
    std::optional<glm::vec3> targetPosition;
    std::optional<glm::quat> targetRotation;
};

}  // namespace gs
