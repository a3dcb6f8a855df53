#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace gs {

class Collider;
class SceneObject;

// The queries of the physics over every running scene of the current runtime,
// as PhysicsWorld has them for one scene: the nearest hit of all the worlds,
// and the colliders of all of them, scene by scene in load order.
class Physics {
public:
    // A ray of unlimited length.
    static constexpr float UNLIMITED = PhysicsWorld::UNLIMITED;

    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, uint32_t mask, bool hitTriggers = false,
                                             const SceneObject* ignore = nullptr);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation, uint32_t mask,
                                             bool hitTriggers = false);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                                bool hitTriggers = false);

private:
    // The worlds of the running scenes, persistent objects first.
    static std::vector<PhysicsWorld*> Worlds();
};

}  // namespace gs
