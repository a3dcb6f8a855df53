/*
 * Turns the sizes set on a collider into a Bullet shape, and into a key that tells the physics
 * world when that shape is out of date. The world calls Key with the object's scale, keeps the
 * result next to the shape that MakeShape builds, and builds again once a fresh key differs. A
 * null from MakeShape means there is nothing to collide with, and the world then leaves the
 * collider out of Bullet.
 */
#include "platform/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternals.h"

namespace gs {

namespace {

// Bullet rounds the edges of convex shapes by their margin: keep it small, so
// that rays meet the faces where they are drawn.
constexpr float MARGIN = 0.005f;

glm::vec3 Magnitude(const glm::vec3& scale) {
    return glm::abs(scale);
}

}  // namespace

Collider::ShapeKey BoxCollider::Key(const glm::vec3& scale) const {
    ShapeKey key = Collider::Key(scale);
    key[9] = size.x;
    key[10] = size.y;
    key[11] = size.z;
    return key;
}

// A size of (2, 1, 4) under the scale (1, -3, 0.5) gives the half extents (1, 1.5, 1): signs are
// dropped, so a mirrored object keeps its box.
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale, bool) const {
    const glm::vec3 half = glm::abs(size) * Magnitude(scale) * 0.5f;
    const float smallest = std::min({half.x, half.y, half.z});
    // The negated test also turns away a NaN, which would pass a plain "<= 0".
    if (!(smallest > 0.0f)) return nullptr;
    // The box keeps its outer size whatever its margin.
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // A half extent of 0.004 gets a margin of 0.002, so the core inside the margin never shrinks
    // to nothing.
    box->setMargin(std::min(MARGIN, smallest * 0.5f));
    return box;
}

Collider::ShapeKey SphereCollider::Key(const glm::vec3& scale) const {
    ShapeKey key = Collider::Key(scale);
    key[9] = radius;
    return key;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale, bool) const {
    const glm::vec3 s = Magnitude(scale);
    const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    if (!(r > 0.0f)) return nullptr;
    // A sphere's margin is its radius: it is exact.
    return std::make_unique<btSphereShape>(r);
}

Collider::ShapeKey CapsuleCollider::Key(const glm::vec3& scale) const {
    ShapeKey key = Collider::Key(scale);
    key[9] = radius;
    key[10] = height;
    key[11] = static_cast<float>(direction);
    return key;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale, bool) const {
    const glm::vec3 s = Magnitude(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    // The thickness follows the larger of the two cross axes. With radius 0.5, height 2, direction
    // 1 and the scale (2, 1, 1), r is 1 and the straight part is 2 - 2 = 0, which leaves a ball.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * across;
    if (!(r > 0.0f)) return nullptr;
    // The straight part between the two round ends; none when the ends meet.
    const float straight = std::max(std::abs(height) * along - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

Collider::ShapeKey MeshCollider::Key(const glm::vec3& scale) const {
    ShapeKey key = Collider::Key(scale);
    // The mesh is told apart by its address and size; a collider given another
    // mesh is made again.
    const uintptr_t address = reinterpret_cast<uintptr_t>(mesh.get());
    // A float holds whole numbers exactly up to 24 bits, so the address is stored in pieces of
    // that size.
    key[9] = static_cast<float>(address & 0xFFFFFF);
    key[10] = static_cast<float>((address >> 24) & 0xFFFFFF);
    key[11] = static_cast<float>(mesh ? mesh->positions.size() : 0) + (convex ? 0.5f : 0.0f);
    return key;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale, bool mustBeConvex) const {
    if (!mesh || mesh->positions.empty()) return nullptr;
    if (convex || mustBeConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        glm::vec3 low(mesh->positions.front() * scale), high = low;
        for (const glm::vec3& position : mesh->positions) {
            const glm::vec3 point = position * scale;
            // Passing false puts off the bounding box, which is worked out once after the loop.
            hull->addPoint(ToBullet(point), false);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        hull->recalcLocalAabb();
        const glm::vec3 extent = (high - low) * 0.5f;
        const float smallest = std::min({extent.x, extent.y, extent.z});
        // A flat or straight set of points has no volume and gives no hull.
        if (!(smallest > 0.0f)) return nullptr;
        hull->setMargin(std::min(MARGIN, smallest * 0.5f));
        return hull;
    }
    const size_t triangles = mesh->indices.size() / 3;
    if (triangles == 0) return nullptr;
    // The shape keeps its own copy of the triangles.
    struct OwnedMesh : btBvhTriangleMeshShape {
        // Bullet's mesh shape only refers to the triangles it is given, so they have to live as
        // long as the shape. The base is built from the pointer before the member takes over
        // ownership.
        OwnedMesh(std::unique_ptr<btTriangleMesh> triangles)
            : btBvhTriangleMeshShape(triangles.get(), true), data(std::move(triangles)) {}
        std::unique_ptr<btTriangleMesh> data;
    };
    auto data = std::make_unique<btTriangleMesh>();
    const size_t count = mesh->positions.size();
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = mesh->indices[3 * t], b = mesh->indices[3 * t + 1], c = mesh->indices[3 * t + 2];
        // A triangle that names a missing point is left out; the others still count.
        if (a >= count || b >= count || c >= count) continue;
        data->addTriangle(ToBullet(mesh->positions[a] * scale), ToBullet(mesh->positions[b] * scale),
                          ToBullet(mesh->positions[c] * scale), true);
    }
    if (data->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMesh>(std::move(data));
}

}  // namespace gs
