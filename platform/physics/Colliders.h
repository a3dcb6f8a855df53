#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace gs {

// A box of `size` round `center`.
class BoxCollider : public CopyableComponent<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};

    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool convex) const override;
};

// A ball of `radius` round `center`; the largest axis of the scale scales it.
class SphereCollider : public CopyableComponent<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool convex) const override;
};

// A cylinder with round ends along one local axis (0 x, 1 y, 2 z): `height` is
// its whole length, ends included, `radius` the radius of the cylinder and the ends.
class CapsuleCollider : public CopyableComponent<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool convex) const override;
};

// Triangles shared by mesh colliders: positions and three indices per triangle.
struct CollisionMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

// A shape made of a triangle mesh, in the object's space. A static collider
// keeps the triangles as they are; a moving body's part, or a collider marked
// `convex`, is the convex hull of the points.
class MeshCollider : public CopyableComponent<MeshCollider, Collider> {
public:
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;

    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool mustBeConvex) const override;
};

}  // namespace gs
