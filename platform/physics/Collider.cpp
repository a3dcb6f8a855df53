/*
 * Connects a collider component to its record in the physics world. Enabling adds it to the world
 * for its object, and disabling removes it and clears the link. The queries read the linked record
 * when there is one; Bounds can also work without a world by building a temporary shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace gs {

RigidBody* Collider::AttachedRigidBody() const {
    if (!link.world || !link.record) return nullptr;
    auto* record = static_cast<ColliderRecord*>(link.record);
    // A record without an owner belongs to a static collider, which has no body.
    return record->owner ? record->owner->body.Get() : nullptr;
}

ColliderBounds Collider::Bounds() const {
    // In the world: the box of the shape the world holds.
    if (link.world && link.record) {
        auto* record = static_cast<ColliderRecord*>(link.record);
        btTransform transform;
        const btCollisionShape* shape = record->shape.get();
        // A body part's pose is the body's transform times the part's offset within it.
        if (record->owner && record->owner->rigid)
            transform = record->owner->rigid->getWorldTransform() * record->childTransform;
        else if (record->object)
            transform = record->object->getWorldTransform();
        else
            shape = nullptr;
        if (shape) {
            btVector3 low, high;
            shape->getAabb(transform, low, high);
            return {FromBullet(low), FromBullet(high)};
        }
    }
    const SceneObject& object = Object();
    const std::unique_ptr<btCollisionShape> shape = MakeShape(object.LossyScale(), false);
    const glm::vec3 origin = object.TransformPoint(center);
    ColliderBounds bounds{origin, origin};
    // Without a shape the box shrinks to a point at the collider's centre.
    if (!shape) return bounds;
    btVector3 low, high;
    shape->getAabb(ToBullet(origin, object.Rotation()), low, high);
    bounds.min = FromBullet(low);
    bounds.max = FromBullet(high);
    return bounds;
}

// Fills nine of the twelve slots; an override can use the last three.
Collider::ShapeKey Collider::Key(const glm::vec3& scale) const {
    return {isTrigger ? 1.0f : 0.0f,
            center.x,
            center.y,
            center.z,
            scale.x,
            scale.y,
            scale.z,
            friction,
            bounciness,
            0.0f,
            0.0f,
            0.0f};
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::ForObject(Object())) world->Add(*this);
}

void Collider::OnDisable() {
    // Removal comes first, while the link is still set; clearing it afterwards keeps Bounds off a
    // stale record.
    if (PhysicsWorld* world = link.world.Get()) world->Remove(*this);
    link.world.Reset();
    link.record = nullptr;
}

}  // namespace gs
