#pragma once

// The world's bookkeeping, shared by the physics sources only: what the
// world keeps of each collider and body next to its Bullet object.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace gs {

inline btVector3 ToBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 FromBullet(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// Both keep x, y, z, w as they are: the rotation is the same matrix on the same coordinates.
inline btQuaternion ToBullet(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat FromBullet(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

// A world pose of a scene object.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose& other) const {
        return position == other.position && rotation == other.rotation;
    }
};

// The pose a kinematic body moves through in each part of a step.
struct KinematicMotion : btMotionState {
    btTransform transform = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = transform; }
    void setWorldTransform(const btTransform&) override {}
};

// Something the Bullet world sees: a body with all its colliders, or a collider on its own.
struct ObjectRecord {
    virtual ~ObjectRecord() = default;
    // Order of entry into the world: sorts pairs and results, whatever the addresses.
    uint64_t sequence = 0;
    // Linear velocity at the start of the step.
    glm::vec3 velocityBefore{0.0f};
    virtual bool IsBody() const = 0;
};

struct BodyRecord;

struct ColliderRecord : ObjectRecord {
    Handle<Collider> collider;
    bool trigger = false;
    Collider::ShapeKey key{};
    // The object's pose stamp, world matrix and scale when the world last looked.
    uint64_t stamp = 0;
    glm::mat4 matrix{0.0f};
    glm::vec3 scale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    // The body it is part of, or null when it stands on its own.
    BodyRecord* owner = nullptr;
    // On its own: its Bullet object (null for a shape without volume) and its pose.
    std::unique_ptr<btCollisionObject> object;
    Pose pose;
    // As a part: its pose in the body object's frame, and its place in the body's compound.
    Pose relative;
    btTransform childTransform = btTransform::getIdentity();
    bool IsBody() const override { return false; }
};

struct BodyRecord : ObjectRecord {
    Handle<RigidBody> body;
    KinematicMotion motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    // The parts, in order of entry; `shaped` are those in the compound, by child index.
    std::vector<ColliderRecord*> parts;
    std::vector<ColliderRecord*> shaped;
    // The centre of mass in the object's frame (unscaled, unturned offset from its origin).
    glm::vec3 centerOfMass{0.0f};
    bool kinematic = false;
    bool rebuild = false;
    // The body's settings when it was last built.
    float mass = 0.0f, drag = 0.0f, angularDrag = 0.0f;
    bool useGravity = true;
    // The object's pose, and its pose stamp, when the world last wrote or read it.
    Pose written;
    uint64_t stamp = 0;
    // A kinematic body's pose at the end of the last step, and where it goes in this one.
    Pose from, to;
    bool IsBody() const override { return true; }

    // The Bullet transform of the body for an object pose.
    btTransform BodyTransform(const Pose& pose) const {
        return ToBullet(pose.position + pose.rotation * centerOfMass, pose.rotation);
    }
    // The object pose for the Bullet transform of the body.
    Pose ObjectPose(const btTransform& transform) const {
        Pose pose;
        pose.rotation = glm::normalize(FromBullet(transform.getRotation()));
        pose.position = FromBullet(transform.getOrigin()) - pose.rotation * centerOfMass;
        return pose;
    }
};

// One touching pair after a step, as the side that entered the world first sees it.
struct PairContact {
    PhysicsWorld* world = nullptr;
    Handle<Collider> firstCollider, secondCollider;
    Handle<RigidBody> firstBody, secondBody;
    bool trigger = false;
    glm::vec3 firstVelocity{0.0f}, secondVelocity{0.0f};
    // Points with normals towards the first side.
    struct Point {
        glm::vec3 point, normal;
        float separation;
        Handle<Collider> first, second;
    };
    std::vector<Point> points;
};

// Leaves the triggers out of Bullet's contacts while the world steps: the
// world tells their overlaps itself after the step, which needs no contact points.
struct TriggerlessDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool stepping = false;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (stepping &&
            ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// The Bullet world of a scene and the records of everything in it.
struct WorldData {
    btDefaultCollisionConfiguration configuration;
    TriggerlessDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    uint64_t nextSequence = 1;
    // The pairs that touched after the last step, by the sequences of their sides.
    std::map<std::pair<uint64_t, uint64_t>, PairContact> pairs;
};

}  // namespace gs
