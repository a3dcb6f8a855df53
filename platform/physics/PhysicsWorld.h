#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/Scene.h"

class btCollisionShape;

namespace gs {

class Collider;
class RigidBody;
class SceneObject;
// The world's own bookkeeping (PhysicsInternals.h).
struct BodyRecord;
struct ColliderRecord;
struct PairContact;
struct WorldData;

// What a ray met first.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // The surface normal at the point, towards where the ray came from.
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The body the collider is part of, or null.
    RigidBody* rigidBody = nullptr;
};

// The physics of one scene: every active collider and rigid body of the
// scene's objects, stepped once per fixed step of 0.02 s of game time, after
// the components' FixedUpdate, in SUBSTEPS equal parts. Nothing in a step
// depends on the frame rate or on memory addresses, so a run on the manual
// clock repeats exactly. Before a step (and before every query) the world
// takes in what the game changed: objects moved by hand, colliders resized,
// added or removed, bodies made kinematic or dynamic. After it, the dynamic
// bodies' poses go to their objects, and the collision and trigger callbacks
// of the step are delivered (PhysicsListener), on the main thread.
//
// A scene gets its world when its first collider or body becomes active, and
// the world goes with the scene, after the scene's objects. Gravity pulls
// along -Y at 9.81 units per second squared. Poses keep the engine
// convention: the same x, y, z and the same rotation as the scene objects
// (left-handed, Y up), which the physics takes as they are.
class PhysicsWorld : public SceneService {
public:
    // Equal parts of every fixed step.
    static constexpr int SUBSTEPS = 2;
    // How far a ray of unlimited length reaches.
    static constexpr float UNLIMITED = 1000.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a scene, made when it has none.
    static PhysicsWorld& Of(Scene& scene);
    // The world of a scene, or null.
    static PhysicsWorld* Find(const Scene& scene);
    // The world of the scene that holds `object`, made when missing; null for an object in no scene.
    static PhysicsWorld* ForObject(const SceneObject& object);

    Scene& GetScene() const { return scene; }

    // One fixed step, called by the runtime.
    void FixedStep() override;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // The nearest collider on a layer of `mask` that a ray from `origin` along
    // `direction` meets within `maxDistance` (UNLIMITED or less); a ray that
    // starts inside a collider does not meet it. Triggers are met only with
    // `hitTriggers`; the colliders of `ignore` and of its descendants never.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t mask, bool hitTriggers = false,
                                      const SceneObject* ignore = nullptr);
    // The colliders on a layer of `mask` that touch the box of half size
    // `halfExtents` centred on `center` and turned by `rotation`, in the order
    // they entered the world.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation, uint32_t mask, bool hitTriggers = false);
    // The same for a ball.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                         bool hitTriggers = false);

    // Bodies and colliders in the world.
    int BodyCount() const;
    int ColliderCount() const;

    // The flag that handles to the world read.
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return life; }

private:
    friend class Collider;
    friend class RigidBody;
    // Called by the components as they enter and leave the world.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void KinematicChanged(RigidBody& body);
    void SleepChanged(RigidBody& body);
    // Builds the body again when its mass, drag or gravity setting changed.
    void SettingsChanged(RigidBody& body);
    // A body's velocity and centre of mass, for the component.
    static BodyRecord* RecordOf(const RigidBody& body);

    // The body whose part the collider is: the nearest one on its object or above it.
    BodyRecord* OwnerOf(const Collider& collider) const;
    // Gives a collider that is no body's part its own Bullet object, or takes it away.
    void MakeStandalone(ColliderRecord& record);
    void DropStandalone(ColliderRecord& record);
    // Makes a body's compound of its parts again, at its object's pose.
    void RebuildBody(BodyRecord& record);
    void AddToBullet(BodyRecord& record);
    void RemoveFromBullet(BodyRecord& record);
    // Forgets the touching pairs of a record leaving the world (they end without an Exit).
    void ForgetPairs(uint64_t sequence);
    void RemoveRecord(ColliderRecord& record);
    void RemoveRecord(BodyRecord& record);

    std::vector<Collider*> Overlap(btCollisionShape& shape, const glm::vec3& center,
                                   const glm::quat& rotation, uint32_t mask, bool hitTriggers);

    void Step();
    // Takes in what the game changed; `stepping` before a step, else before a query.
    void Sync(bool stepping);
    // The touching pairs after a step, and their callbacks.
    void CollectPairs();
    void Deliver(std::map<std::pair<uint64_t, uint64_t>, PairContact>& before);

    Scene& scene;
    std::unique_ptr<WorldData> impl;
    std::shared_ptr<Lifetime> life;
};

}  // namespace gs
