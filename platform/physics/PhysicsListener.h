#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace gs {

class Collider;
class RigidBody;

// One point where two colliders touch, seen from one of them.
struct ContactPoint {
    // The point in the world, between the two surfaces.
    glm::vec3 point{0.0f};
    // The surface normal there, pointing away from the other collider.
    glm::vec3 normal{0.0f};
    // How far apart the surfaces are there (negative while they overlap).
    float separation = 0.0f;
    // This side's collider and the other side's.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A collision as one side sees it: what it touches and how fast they met.
struct Collision {
    // The other side's collider (the first one that touches, for a body of many).
    Collider* collider = nullptr;
    // The other side's body, or null for a static collider.
    RigidBody* rigidBody = nullptr;
    // The other side's velocity minus this side's, as they were before the step.
    glm::vec3 relativeVelocity{0.0f};
    // Every contact point of the pair, in the order the physics found them.
    std::vector<ContactPoint> contacts;
};

// The physics callbacks of a component. A component that also derives from
// this receives them for the colliders on its object and, when the object
// carries a rigid body, for every collider of that body. They come on the main
// thread after the fixed step in which the contact began, lasted or ended, to
// components that are active and enabled, and never to destroyed ones. A pair
// whose collider is disabled or destroyed ends without an Exit.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    // A collision began, goes on or ended.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // A trigger and another collider began to overlap, still do, or no longer do.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

}  // namespace gs
