#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class btCollisionShape;

namespace gs {

class PhysicsWorld;
class RigidBody;

// A world-space box round a collider.
struct ColliderBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// The shape of a scene object in the physics world. A collider below a rigid
// body (on its object or a child without a body of its own) is part of that
// body; any other collider stands still where its object stands (a static
// collider) and follows the object when it is moved. A trigger reports what
// overlaps it and stops nothing. The shape takes the object's scale. The
// collider is in the world of its object's scene while it is active and
// enabled.
class Collider : public Component {
public:
    // Reports overlaps instead of colliding.
    bool isTrigger = false;
    // The shape's centre in the object's own space.
    glm::vec3 center{0.0f};
    // Surface friction (0: ice) and bounciness (0: none, 1: full).
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider is part of, or null.
    RigidBody* AttachedRigidBody() const;
    // The box round the collider at its object's present pose.
    ColliderBounds Bounds() const;

    // What the world compares to tell that the shape must be made again.
    using ShapeKey = std::array<float, 12>;
    // The shape's description at the given scale.
    virtual ShapeKey Key(const glm::vec3& scale) const;
    // The shape in the object's space, centred on `center`, scaled; null when it has no volume.
    // `convex`: the shape must be convex (a moving body's part).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool convex) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    WorldLink link;
};

}  // namespace gs
