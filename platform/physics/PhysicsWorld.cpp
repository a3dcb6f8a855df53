/*
 * Keeps one Bullet world per scene in step with the scene's colliders and rigid bodies. Sync
 * carries the game's changes into Bullet; Step then simulates the fixed step in parts, writes the
 * poses of awake bodies back to their objects, gathers the touching pairs and calls the listeners.
 * Queries run Sync too, without stepping, so they meet objects where the game has put them. The
 * records in WorldData are shared by all of this: Bullet objects reach them through their user
 * pointer, components through their link, and a record has to leave Bullet before it is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/Clock.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/scene/SceneObject.h"

namespace gs {

namespace {

// Collision groups: what meets what. Kinematic and static things never meet
// each other, but triggers see kinematic bodies.
enum Group : int {
    DYNAMIC = 1,
    KINEMATIC = 2,
    STATIC = 4,
    TRIGGER = 8,
};

// Bullet pairs two objects only when each one's group is in the other's mask, so the table has to
// stay symmetric. The masks come out as 15 for DYNAMIC, 9 for KINEMATIC, 1 for STATIC and, through
// the default case, 3 for TRIGGER.
int MaskOf(int group) {
    switch (group) {
        case DYNAMIC:
            return DYNAMIC | KINEMATIC | STATIC | TRIGGER;
        case KINEMATIC:
            return DYNAMIC | TRIGGER;
        case STATIC:
            return DYNAMIC;
        default:
            return DYNAMIC | KINEMATIC;
    }
}

// Contact points closer than this count as touching.
constexpr float TOUCHING = 0.01f;

Pose WorldPose(const SceneObject& object) {
    return {object.Position(), object.Rotation()};
}

// The pose of a collider's shape: its object's, moved to the scaled and turned centre.
Pose ShapePose(const Collider& collider) {
    const SceneObject& object = collider.Object();
    return {object.TransformPoint(collider.center), object.Rotation()};
}

// Weighs a part by its bounding box, not by its exact volume. The floor of 1e-9 keeps the sum of
// the weights above zero, so that RebuildBody can divide by it.
float Volume(const btCollisionShape& shape) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    return std::max(size.x() * size.y() * size.z(), 1e-9f);
}

// Bullet's damping takes off a fraction per second; drag slows by a rate.
float Damping(float drag) {
    // Bullet multiplies the velocity by (1 - damping) to the power of the time step, so this value
    // leaves exp(-drag * t) of it after t seconds. A drag of 1 gives about 0.632; a negative drag
    // counts as 0.
    return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

bool IsTrigger(const btCollisionObject* object) {
    return object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

}  // namespace

// ---- The world of a scene -------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene(scene), impl(std::make_unique<WorldData>()), life(std::make_shared<Lifetime>()) {
    impl->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Poses are read from the bodies after each step, never through motion states.
    impl->world.setSynchronizeAllMotionStates(false);
    // Things that stand still are not looked at again; the world updates what it moves.
    impl->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // A running Deliver holds the same Lifetime and stops when it sees the flag, before it touches
    // the world again.
    life->alive = false;
    // Out of the Bullet world first: it reads its objects as it goes.
    for (auto& body : impl->bodies) {
        if (body->rigid && body->rigid->isInWorld()) impl->world.removeRigidBody(body->rigid.get());
        if (RigidBody* component = body->body.Get()) component->link.record = nullptr;
    }
    for (auto& collider : impl->colliders) {
        if (collider->object) impl->world.removeCollisionObject(collider->object.get());
        if (Collider* component = collider->collider.Get()) component->link.record = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    // The world is made on first use and its ownership handed to the scene. Find only looks, so
    // callers that must not create a world use that one.
    if (PhysicsWorld* world = scene.FindService<PhysicsWorld>()) return *world;
    return scene.AddService(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.FindService<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::ForObject(const SceneObject& object) {
    Scene* scene = object.GetScene();
    return scene ? &Of(*scene) : nullptr;
}

void PhysicsWorld::FixedStep() {
    Step();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return FromBullet(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->world.setGravity(ToBullet(gravity));
    // Bullet's own setter passes the new value on to awake bodies only. The loop reaches the
    // sleeping ones too, which would otherwise wake up with the old pull.
    for (auto& body : impl->bodies)
        if (body->rigid && body->body && body->body->useGravity && !body->kinematic)
            body->rigid->setGravity(ToBullet(gravity));
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}

BodyRecord* PhysicsWorld::RecordOf(const RigidBody& body) {
    if (!body.link.world || !body.link.record) return nullptr;
    return static_cast<BodyRecord*>(body.link.record);
}

// ---- Entering and leaving ---------------------------------------------------------

BodyRecord* PhysicsWorld::OwnerOf(const Collider& collider) const {
    // Walks from the collider's own object up through its parents, so the nearest body wins. Only
    // bodies with a record in this world count, and callers rely on that: they set or clear a
    // body's link before they ask.
    for (const SceneObject* at = &collider.Object(); at; at = at->Parent())
        for (RigidBody* body : at->GetComponents<RigidBody>())
            if (body->link.record && body->link.world.Get() == this)
                return static_cast<BodyRecord*>(body->link.record);
    return nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.link.world) return;
    // The record sits behind a unique_ptr, so its address stays the same when the vector grows.
    // The link, the owner's parts and Bullet's user pointer all hold that address.
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& record = *owned;
    record.sequence = impl->nextSequence++;
    record.collider = &collider;
    record.trigger = collider.isTrigger;
    collider.link.world = this;
    collider.link.record = &record;
    impl->colliders.push_back(std::move(owned));

    // A trigger stands on its own even below a body. It therefore adds neither shape nor weight to
    // the body.
    BodyRecord* owner = record.trigger ? nullptr : OwnerOf(collider);
    if (owner) {
        record.owner = owner;
        owner->parts.push_back(&record);
        RebuildBody(*owner);
    } else
        MakeStandalone(record);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.link.world.Get() != this || !collider.link.record) return;
    RemoveRecord(*static_cast<ColliderRecord*>(collider.link.record));
}

void PhysicsWorld::RemoveRecord(ColliderRecord& record) {
    // The component may already be gone when Sync calls this; then there is no link to reset. The
    // last line of the method frees the record, so the reference is dead afterwards.
    if (Collider* component = record.collider.Get()) {
        component->link.world.Reset();
        component->link.record = nullptr;
    }
    ForgetPairs(record.sequence);
    BodyRecord* owner = record.owner;
    if (owner) {
        std::erase(owner->parts, &record);
        record.owner = nullptr;
    } else
        DropStandalone(record);
    // The owner's compound still holds this record's shape: make it again before the shape goes.
    if (owner) RebuildBody(*owner);
    std::erase_if(impl->colliders, [&](const auto& owned) { return owned.get() == &record; });
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.link.world) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.sequence = impl->nextSequence++;
    record.body = &body;
    record.kinematic = body.kinematic;
    // The link has to be in place before the loop below, because OwnerOf only sees bodies that
    // have a record.
    body.link.world = this;
    body.link.record = &record;
    impl->bodies.push_back(std::move(owned));

    // Colliders at or below the body, and below no nearer body, become its parts.
    std::vector<BodyRecord*> losers;
    for (auto& collider : impl->colliders) {
        Collider* component = collider->collider.Get();
        if (collider->trigger || !component || OwnerOf(*component) != &record) continue;
        // A part of a body higher up changes hands here. That body is noted once, however many
        // parts it gives up, and so is rebuilt once.
        if (collider->owner) {
            std::erase(collider->owner->parts, collider.get());
            if (std::find(losers.begin(), losers.end(), collider->owner) == losers.end())
                losers.push_back(collider->owner);
        } else
            DropStandalone(*collider);
        collider->owner = &record;
        record.parts.push_back(collider.get());
    }
    // The bodies that gave up parts first, while those parts' shapes are still the ones they hold.
    for (BodyRecord* loser : losers) RebuildBody(*loser);
    RebuildBody(record);
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (body.link.world.Get() != this || !body.link.record) return;
    RemoveRecord(*static_cast<BodyRecord*>(body.link.record));
}

void PhysicsWorld::RemoveRecord(BodyRecord& record) {
    // With the link cleared, OwnerOf no longer finds this body, and the search below goes on to
    // the next one above.
    if (RigidBody* component = record.body.Get()) {
        component->link.world.Reset();
        component->link.record = nullptr;
    }
    ForgetPairs(record.sequence);
    // Comes before the parts are handed on: MakeStandalone and RebuildBody replace the very shapes
    // this body's compound points to.
    RemoveFromBullet(record);
    // Its parts go to the next body above, or stand on their own.
    std::vector<ColliderRecord*> parts = std::move(record.parts);
    record.parts.clear();
    std::vector<BodyRecord*> gainers;
    for (ColliderRecord* part : parts) {
        part->owner = nullptr;
        Collider* component = part->collider.Get();
        BodyRecord* next = component ? OwnerOf(*component) : nullptr;
        if (next) {
            part->owner = next;
            next->parts.push_back(part);
            if (std::find(gainers.begin(), gainers.end(), next) == gainers.end()) gainers.push_back(next);
        } else if (component)
            MakeStandalone(*part);
    }
    for (BodyRecord* gainer : gainers) {
        // Parts handed over land behind the gainer's own. Sorting restores the order of entry,
        // which decides the child indices and which part stands for the body when no index is
        // known.
        std::sort(gainer->parts.begin(), gainer->parts.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->sequence < b->sequence; });
        RebuildBody(*gainer);
    }
    std::erase_if(impl->bodies, [&](const auto& owned) { return owned.get() == &record; });
}

void PhysicsWorld::KinematicChanged(RigidBody& body) {
    BodyRecord* record = RecordOf(body);
    if (!record || record->kinematic == body.kinematic) return;
    record->kinematic = body.kinematic;
    // A body handed to the physics starts from rest where it stands.
    if (record->rigid) {
        // Zeroed ahead of the rebuild, because RebuildBody reads the velocities from the rigid
        // body and gives them back to a dynamic one.
        record->rigid->setLinearVelocity(btVector3(0, 0, 0));
        record->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    RebuildBody(*record);
}

void PhysicsWorld::SleepChanged(RigidBody& body) {
    BodyRecord* record = RecordOf(body);
    // Kinematic bodies are left out, since RebuildBody keeps them awake for good.
    if (!record || !record->rigid || record->kinematic) return;
    if (body.asleep) {
        record->rigid->setLinearVelocity(btVector3(0, 0, 0));
        record->rigid->setAngularVelocity(btVector3(0, 0, 0));
        record->rigid->forceActivationState(ISLAND_SLEEPING);
    } else
        record->rigid->activate(true);
}

void PhysicsWorld::SettingsChanged(RigidBody& body) {
    BodyRecord* record = RecordOf(body);
    // Compares with the copies taken at the last rebuild, so Sync can call this for unchanged
    // bodies at the price of four comparisons.
    if (record && (record->mass != body.mass || record->drag != body.drag ||
                   record->angularDrag != body.angularDrag || record->useGravity != body.useGravity))
        RebuildBody(*record);
}

// A pair taken out here is unknown to the next Deliver, which then has nothing to end: no Exit is
// sent for it.
void PhysicsWorld::ForgetPairs(uint64_t sequence) {
    std::erase_if(impl->pairs, [&](const auto& pair) {
        return pair.first.first == sequence || pair.first.second == sequence;
    });
}

// Builds, or builds again, the Bullet object of a collider that belongs to no body. The key,
// scale, matrix and stamp are stored even when MakeShape gives null, so Sync does not try again
// until one of them changes.
void PhysicsWorld::MakeStandalone(ColliderRecord& record) {
    DropStandalone(record);
    Collider* collider = record.collider.Get();
    if (!collider) return;
    const glm::vec3 scale = collider->Object().LossyScale();
    record.key = collider->Key(scale);
    record.scale = scale;
    record.matrix = collider->Object().LocalToWorldMatrix();
    record.stamp = collider->Object().WorldPoseStamp();
    record.trigger = collider->isTrigger;
    record.shape = collider->MakeShape(scale, false);
    record.pose = ShapePose(*collider);
    if (!record.shape) return;
    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setWorldTransform(ToBullet(record.pose.position, record.pose.rotation));
    // The cast comes before the pointer turns into void*, because readers cast it straight back to
    // ObjectRecord* and then ask IsBody which record it is.
    object.setUserPointer(static_cast<ObjectRecord*>(&record));
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (record.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object.setFriction(collider->friction);
    object.setRestitution(collider->bounciness);
    const int group = record.trigger ? TRIGGER : STATIC;
    impl->world.addCollisionObject(&object, group, MaskOf(group));
    // Static things never wake anything; bodies moving into them still meet them.
    object.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::DropStandalone(ColliderRecord& record) {
    // The object leaves Bullet first, then it is freed, and last the shape it points to. A record
    // that has not been built yet passes through unharmed.
    if (record.object) impl->world.removeCollisionObject(record.object.get());
    record.object.reset();
    record.shape.reset();
}

void PhysicsWorld::RemoveFromBullet(BodyRecord& record) {
    if (record.rigid && record.rigid->isInWorld()) impl->world.removeRigidBody(record.rigid.get());
}

void PhysicsWorld::AddToBullet(BodyRecord& record) {
    const int group = record.kinematic ? KINEMATIC : DYNAMIC;
    // Bullet takes the group and mask when a body is added, so a switch between kinematic and
    // dynamic needs a removal and a new entry. This call also gives a dynamic body the world's
    // gravity unless its flags forbid it, so the flags have to be set before.
    impl->world.addRigidBody(record.rigid.get(), group, MaskOf(group));
}

// Makes the parts' shapes, the compound, the mass and the flags again from the present values of
// the components, and puts the body at its object's pose. An existing btRigidBody is kept and
// refitted, and its velocity and sleep are carried over when it is dynamic. The body stays out of
// the Bullet world while its shape and mass change.
void PhysicsWorld::RebuildBody(BodyRecord& record) {
    record.rebuild = false;
    RigidBody* body = record.body.Get();
    if (!body) return;
    const bool wasSleeping = record.rigid && record.rigid->getActivationState() == ISLAND_SLEEPING;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (record.rigid) {
        linear = record.rigid->getLinearVelocity();
        angular = record.rigid->getAngularVelocity();
    }
    RemoveFromBullet(record);
    record.mass = body->mass;
    record.drag = body->drag;
    record.angularDrag = body->angularDrag;
    record.useGravity = body->useGravity;

    const Pose pose = WorldPose(body->Object());
    const glm::quat inverse = glm::inverse(pose.rotation);
    record.shaped.clear();
    glm::vec3 weighted(0.0f);
    float total = 0.0f, friction = 0.0f, bounciness = 0.0f;
    for (ColliderRecord* part : record.parts) {
        Collider* collider = part->collider.Get();
        if (!collider) continue;
        const glm::vec3 scale = collider->Object().LossyScale();
        part->key = collider->Key(scale);
        part->scale = scale;
        part->matrix = collider->Object().LocalToWorldMatrix();
        part->stamp = collider->Object().WorldPoseStamp();
        part->shape = collider->MakeShape(scale, true);
        const Pose shapePose = ShapePose(*collider);
        // The part's pose as seen from the body's object. With the body at (5, 0, 0), turned 90
        // degrees about y, a part at (5, 0, -2) gets the relative position (2, 0, 0).
        part->relative = {inverse * (shapePose.position - pose.position),
                          glm::normalize(inverse * shapePose.rotation)};
        // A part without a shape has its key and relative pose stored, so Sync can notice a later
        // change, but it takes no child index and no weight.
        if (!part->shape) continue;
        const float weight = Volume(*part->shape);
        weighted += weight * part->relative.position;
        total += weight;
        friction += collider->friction;
        bounciness += collider->bounciness;
        record.shaped.push_back(part);
    }
    const size_t count = record.shaped.size();
    // Boxes of volume 1 at x = 0 and volume 2 at x = 3 put the centre at (0 + 6) / 3 = 2.
    record.centerOfMass = count ? weighted / total : glm::vec3(0.0f);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
    for (ColliderRecord* part : record.shaped) {
        // Bullet takes a body's origin as its centre of mass, so the children are placed relative
        // to that centre. The two boxes of the example above go to x = -2 and x = 1.
        part->childTransform =
            ToBullet(part->relative.position - record.centerOfMass, part->relative.rotation);
        compound->addChildShape(part->childTransform, part->shape.get());
    }

    // Bullet reads a mass of 0 as immovable, so a dynamic body gets at least 0.0001.
    const float mass = std::max(body->mass, 1e-4f);
    // A dynamic body without shapes gets a tenth of its mass on each axis, since Bullet treats an
    // inertia of zero as a body that cannot turn.
    btVector3 inertia(0, 0, 0);
    if (!record.kinematic) {
        if (count)
            compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) * 0.1f;
    }
    const float bodyMass = record.kinematic ? 0.0f : mass;
    if (!record.rigid) {
        // Bullet keeps the pointer to the motion state; it stays valid because the motion and the
        // rigid body belong to the same record.
        btRigidBody::btRigidBodyConstructionInfo info(bodyMass, &record.motion, compound.get(), inertia);
        record.rigid = std::make_unique<btRigidBody>(info);
        record.rigid->setUserPointer(static_cast<ObjectRecord*>(&record));
    } else {
        record.rigid->setCollisionShape(compound.get());
        record.rigid->setMassProps(bodyMass, inertia);
    }
    // The old compound is freed by this assignment, after the rigid body has been pointed at the
    // new one.
    record.compound = std::move(compound);
    btRigidBody& rigid = *record.rigid;
    rigid.updateInertiaTensor();
    // Read after the mass is set: Bullet turns its static flag on or off along with the mass, and
    // that bit has to survive here.
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // Plain averages over the parts with a shape: 0.4 and 0.8 give a friction of 0.6. A body
    // without shapes falls back to fixed values, which also avoids a division by zero.
    rigid.setFriction(count ? friction / count : 0.6f);
    rigid.setRestitution(count ? bounciness / count : 0.0f);
    rigid.setDamping(Damping(body->drag), Damping(body->angularDrag));
    if (body->useGravity)
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only keeps the world from handing out its gravity; a pull the body already
        // holds has to be cleared as well.
        rigid.setGravity(btVector3(0, 0, 0));
    }

    const btTransform transform = record.BodyTransform(pose);
    rigid.setWorldTransform(transform);
    // Bullet works out a kinematic body's velocity from the way between this transform and the
    // next one. An old value left here would show up as a sudden burst of speed.
    rigid.setInterpolationWorldTransform(transform);
    record.motion.transform = transform;
    // With the three poses equal, the next step sees no motion that came from the rebuild itself.
    record.written = record.from = record.to = pose;
    record.stamp = body->Object().WorldPoseStamp();
    if (record.kinematic) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
        rigid.setLinearVelocity(linear);
        rigid.setAngularVelocity(angular);
    }
    AddToBullet(record);
    if (record.kinematic)
        // Kept awake so that its velocity is worked out in every step, zero when it stands.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    else if (wasSleeping || body->asleep)
        rigid.forceActivationState(ISLAND_SLEEPING);
    else
        rigid.forceActivationState(ACTIVE_TAG);
    // The wish to sleep is used up here. Left set, it would put the body to sleep again at each
    // later rebuild.
    body->asleep = false;
}

// ---- Stepping ---------------------------------------------------------------------

void PhysicsWorld::Sync(bool stepping) {
    // Colliders: gone, moved to another scene, reshaped or moved by the game.
    for (size_t i = 0; i < impl->colliders.size();) {
        // Removing a record moves the next one to index i, so i advances only past records that
        // stay.
        ColliderRecord& record = *impl->colliders[i];
        Collider* collider = record.collider.Get();
        if (!collider) {
            RemoveRecord(record);
            continue;
        }
        const SceneObject& object = collider->Object();
        // Most colliders stand still: their stamps tell that nothing of theirs moved.
        const uint64_t stamp = object.WorldPoseStamp();
        if (stamp == record.stamp && collider->isTrigger == record.trigger) {
            ++i;
            // An equal stamp speaks for the pose alone, so the key is still compared to catch
            // changed sizes. The stored scale will do, as the object has not moved.
            if (collider->Key(record.scale) == record.key) continue;
            // The owner is marked, not rebuilt on the spot, so several changed parts of one body
            // cost a single rebuild in the loop over the bodies.
            if (record.owner)
                record.owner->rebuild = true;
            else
                MakeStandalone(record);
            continue;
        }
        // Both changes can alter where the record belongs: another world, or in or out of a body's
        // compound. Leaving and entering again settles it. Within the same world the new record
        // goes to the end of the list, with a new sequence, and this loop meets it there. An
        // object in no scene is only removed.
        if (object.GetScene() != &scene || collider->isTrigger != record.trigger) {
            Remove(*collider);
            if (PhysicsWorld* world = ForObject(object)) world->Add(*collider);
            continue;
        }
        ++i;
        record.stamp = stamp;
        const glm::mat4 matrix = object.LocalToWorldMatrix();
        const bool moved = matrix != record.matrix;
        if (collider->Key(moved ? object.LossyScale() : record.scale) != record.key) {
            if (record.owner)
                record.owner->rebuild = true;
            else
                MakeStandalone(record);
            continue;
        }
        if (!moved) continue;
        record.matrix = matrix;
        const Pose pose{glm::vec3(matrix * glm::vec4(collider->center, 1.0f)), object.Rotation()};
        if (record.owner) {
            const Pose bodyPose = WorldPose(record.owner->body->Object());
            const glm::quat inverse = glm::inverse(bodyPose.rotation);
            const Pose relative{inverse * (pose.position - bodyPose.position),
                                glm::normalize(inverse * pose.rotation)};
            // Parts that travel along with their body keep their relative pose, and the tolerances
            // absorb the rounding. The rotation limit equals about 0.16 degrees. The absolute
            // value is needed because q and -q are the same rotation.
            if (glm::length(relative.position - record.relative.position) > 1e-5f ||
                std::abs(glm::dot(relative.rotation, record.relative.rotation)) < 1.0f - 1e-6f)
                record.owner->rebuild = true;
        } else if (record.object && !(pose == record.pose)) {
            record.pose = pose;
            record.object->setWorldTransform(ToBullet(pose.position, pose.rotation));
            // The object is marked as asleep, and the world refreshes the boxes of active objects
            // only, so a moved one has to be refreshed by hand. Otherwise rays and bodies would
            // look for it in its old place.
            impl->world.updateSingleAabb(record.object.get());
        }
    }

    // Bodies: gone, moved to another scene, reshaped, or moved by the game.
    const float step = Clock::fixedDeltaTime;
    // Runs after the loop over the colliders, because that one marks the bodies whose parts have
    // changed.
    for (size_t i = 0; i < impl->bodies.size();) {
        BodyRecord& record = *impl->bodies[i];
        RigidBody* body = record.body.Get();
        if (!body) {
            RemoveRecord(record);
            continue;
        }
        SceneObject& object = body->Object();
        const uint64_t stamp = object.WorldPoseStamp();
        if (stamp != record.stamp && object.GetScene() != &scene) {
            Remove(*body);
            if (PhysicsWorld* world = ForObject(object)) world->Add(*body);
            continue;
        }
        ++i;
        // KinematicChanged rebuilds at once and clears the rebuild mark, so the test below does
        // not build the body a second time.
        if (record.kinematic != body->kinematic) KinematicChanged(*body);
        if (record.rebuild)
            RebuildBody(record);
        else
            SettingsChanged(*body);
        btRigidBody& rigid = *record.rigid;
        // Unstamped since the world last looked, the object stands where the world left it.
        const Pose now = object.WorldPoseStamp() == record.stamp ? record.written : WorldPose(object);
        record.stamp = object.WorldPoseStamp();
        if (record.kinematic) {
            if (stepping) {
                // A target wins over where the object stands, each half on its own: with only
                // targetPosition set, the rotation comes from the object. from still holds the end
                // of the last step, so Step can spread the whole way over its parts.
                record.to = {body->targetPosition.value_or(now.position),
                             body->targetRotation.value_or(now.rotation)};
                // A way of 0.1 in a step of 0.02 seconds gives a speed of 5.
                record.velocityBefore = (record.to.position - record.from.position) / step;
            } else if (!(now == record.written)) {
                // For a query the body is shown where its object is now, but from is left alone.
                // The next step therefore still sweeps the whole way and derives the right
                // velocity from it.
                const btTransform transform = record.BodyTransform(now);
                rigid.setWorldTransform(transform);
                record.motion.transform = transform;
                impl->world.updateSingleAabb(&rigid);
                record.written = now;
            }
            continue;
        }
        if (!(now == record.written)) {
            // Put there by the game: at rest, asleep until something touches or pushes it.
            const btTransform transform = record.BodyTransform(now);
            rigid.setWorldTransform(transform);
            rigid.setInterpolationWorldTransform(transform);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.forceActivationState(ISLAND_SLEEPING);
            // Needed because the body has just been put to sleep and the world's own update passes
            // sleeping bodies over.
            impl->world.updateSingleAabb(&rigid);
            record.written = now;
            // What was asked of it before it was moved no longer holds.
            body->targetPosition.reset();
            body->targetRotation.reset();
            body->pendingForce = body->pendingTorque = glm::vec3(0.0f);
        }
        if (!stepping) continue;
        // A dynamic body is set at its target at once, not swept there, and it keeps its velocity.
        // Targets older than a direct move of the object were dropped just above.
        if (body->targetPosition || body->targetRotation) {
            const Pose target{body->targetPosition.value_or(now.position),
                              body->targetRotation.value_or(now.rotation)};
            const btTransform transform = record.BodyTransform(target);
            rigid.setWorldTransform(transform);
            rigid.setInterpolationWorldTransform(transform);
            rigid.activate(true);
        }
        // Taken before the simulation, so that callbacks tell how fast the two sides met and not
        // how fast they parted.
        record.velocityBefore = FromBullet(rigid.getLinearVelocity());
    }
}

void PhysicsWorld::Step() {
    Sync(true);
    const float part = Clock::fixedDeltaTime / SUBSTEPS;
    for (int substep = 0; substep < SUBSTEPS; ++substep) {
        // The share of the way covered at the end of this part. With four parts it would run 0.25,
        // 0.5, 0.75, 1, so the last part ends exactly at the goal.
        const float along = static_cast<float>(substep + 1) / SUBSTEPS;
        for (auto& owned : impl->bodies) {
            BodyRecord& record = *owned;
            RigidBody* body = record.body.Get();
            if (!body || !record.rigid) continue;
            if (record.kinematic) {
                const Pose at{glm::mix(record.from.position, record.to.position, along),
                              glm::slerp(record.from.rotation, record.to.rotation, along)};
                // Bullet fetches this through the motion state when the part begins and works out
                // the body's velocity from it, which is what carries or pushes the dynamic bodies
                // it touches.
                record.motion.transform = record.BodyTransform(at);
                continue;
            }
            // Bullet forgets forces after each part of the step: give them again.
            if (body->pendingForce != glm::vec3(0.0f) || body->pendingTorque != glm::vec3(0.0f)) {
                // Waking comes first, since Bullet does not move a sleeping body whatever force it
                // is given.
                record.rigid->activate(true);
                if (body->pendingForce != glm::vec3(0.0f))
                    record.rigid->applyCentralForce(ToBullet(body->pendingForce));
                if (body->pendingTorque != glm::vec3(0.0f))
                    record.rigid->applyTorque(ToBullet(body->pendingTorque));
            }
        }
        // Raised around the simulation alone, so that trigger pairs are skipped there and nowhere
        // else.
        impl->dispatcher.stepping = true;
        // With 0 as the limit of substeps, Bullet makes one internal step of exactly this length
        // and carries no left-over time into the next call.
        impl->world.stepSimulation(part, 0, part);
        impl->dispatcher.stepping = false;
    }

    for (auto& owned : impl->bodies) {
        BodyRecord& record = *owned;
        RigidBody* body = record.body.Get();
        if (!body || !record.rigid) continue;
        SceneObject& object = body->Object();
        if (record.kinematic) {
            // Without a target the goal was read from the object itself, so there is nothing to
            // write back.
            if (body->targetPosition || body->targetRotation)
                object.SetPositionAndRotation(record.to.position, record.to.rotation);
            record.from = record.to;
            record.written = WorldPose(object);
            record.stamp = object.WorldPoseStamp();
        } else if (record.rigid->isActive()) {
            const Pose pose = record.ObjectPose(record.rigid->getWorldTransform());
            object.SetPositionAndRotation(pose.position, pose.rotation);
            // Read back from the object, not copied from pose: Sync compares exactly, and a
            // rounding difference would look like a move by the game and stop the body.
            record.written = WorldPose(object);
            record.stamp = object.WorldPoseStamp();
        }
        // Forces and targets hold for one whole fixed step, through all its parts, and are then
        // dropped for kinematic bodies as well.
        body->pendingForce = body->pendingTorque = glm::vec3(0.0f);
        body->targetPosition.reset();
        body->targetRotation.reset();
    }

    // The old pairs are set aside so that CollectPairs fills an empty map and Deliver can compare
    // the two. Deliver comes last because a callback may destroy this world, after which no member
    // may be touched.
    std::map<std::pair<uint64_t, uint64_t>, PairContact> before = std::move(impl->pairs);
    impl->pairs.clear();
    CollectPairs();
    Deliver(before);
}

// ---- Contacts and callbacks ---------------------------------------------------------

namespace {

// The collider of a record at a child index of its compound (the first part
// when the index says nothing).
Collider* ColliderAt(const ObjectRecord* record, int index) {
    if (!record->IsBody()) return static_cast<const ColliderRecord*>(record)->collider.Get();
    const auto* body = static_cast<const BodyRecord*>(record);
    if (body->shaped.empty()) return nullptr;
    // Child indices count the entries of shaped, not of parts, because parts without a shape are
    // not in the compound.
    if (index < 0 || index >= static_cast<int>(body->shaped.size())) index = 0;
    return body->shaped[index]->collider.Get();
}

RigidBody* BodyOf(const ObjectRecord* record) {
    return record->IsBody() ? static_cast<const BodyRecord*>(record)->body.Get() : nullptr;
}

}  // namespace

// Whether two convex shapes overlap (touching counts), by the distance of
// their cores against their margins.
bool ConvexOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b,
                   const btTransform& bt) {
    btGjkEpaSolver2::sResults result;
    // Distance measures the cores without their margins and returns false when it finds no gap
    // between them. A failure of the solver then counts as an overlap too.
    if (!btGjkEpaSolver2::Distance(&a, at, &b, bt, at.getOrigin() - bt.getOrigin(), result))
        return result.status != btGjkEpaSolver2::sResults::Separated;
    // Two balls of radius 0.5 with centres 0.9 apart have cores that are points 0.9 apart, and
    // margins that add up to 1.0, so they overlap.
    return result.distance <= a.getMargin() + b.getMargin();
}

// Whether a trigger's shape overlaps `other`: the index of the first child of a
// compound that does (0 for a shape of one piece), or -1.
int TriggerOverlap(const btCollisionObject& trigger, const btCollisionObject& other) {
    const btCollisionShape* shape = trigger.getCollisionShape();
    const btCollisionShape* otherShape = other.getCollisionShape();
    btVector3 low, high;
    shape->getAabb(trigger.getWorldTransform(), low, high);
    // An unturned box is its own bounding box: what lies inside that lies inside it.
    const btMatrix3x3& basis = trigger.getWorldTransform().getBasis();
    // The diagonal adds up to 3 only for a box that is unturned or turned by half turns. Half a
    // turn about y gives 1 + 1 + 1; a quarter turn gives 0 + 1 + 0 and is left to the convex test,
    // although it lies straight too.
    const bool upright = shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                         std::abs(basis[0][0]) + std::abs(basis[1][1]) + std::abs(basis[2][2]) > 3.0f - 1e-5f;
    // Goes from cheap to costly: bounding boxes that are apart rule an overlap out, a piece whose
    // box lies wholly inside an upright trigger proves one, and only the rest reaches the convex
    // solver.
    auto test = [&](const btCollisionShape& piece, const btTransform& at) {
        btVector3 pieceLow, pieceHigh;
        piece.getAabb(at, pieceLow, pieceHigh);
        if (!TestAabbAgainstAabb2(low, high, pieceLow, pieceHigh)) return false;
        if (upright && low.x() <= pieceLow.x() && low.y() <= pieceLow.y() && low.z() <= pieceLow.z() &&
            pieceHigh.x() <= high.x() && pieceHigh.y() <= high.y() && pieceHigh.z() <= high.z())
            return true;
        if (shape->isConvex() && piece.isConvex())
            return ConvexOverlap(*static_cast<const btConvexShape*>(shape), trigger.getWorldTransform(),
                                 static_cast<const btConvexShape&>(piece), at);
        // A mesh trigger counts by boxes.
        return true;
    };
    if (otherShape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(otherShape);
        // The first overlapping child ends the search, and CollectPairs names that child's
        // collider in the event.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (test(*compound->getChildShape(i), other.getWorldTransform() * compound->getChildTransform(i)))
                return i;
        return -1;
    }
    return test(*otherShape, other.getWorldTransform()) ? 0 : -1;
}

void PhysicsWorld::CollectPairs() {
    btDispatcher& dispatcher = *impl->world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        auto* a = static_cast<ObjectRecord*>(manifold.getBody0()->getUserPointer());
        auto* b = static_cast<ObjectRecord*>(manifold.getBody1()->getUserPointer());
        if (!a || !b) continue;
        // The lower sequence is the first side, so a pair has the same key in each step whichever
        // way round Bullet holds it. Deliver depends on this to recognise a lasting contact.
        const bool swapped = a->sequence > b->sequence;
        ObjectRecord* first = swapped ? b : a;
        ObjectRecord* second = swapped ? a : b;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // Bullet also keeps points where the surfaces are near but still apart. Skipping them
            // before the map is touched means that a pair with only such points is not recorded.
            if (point.getDistance() > TOUCHING) continue;
            // Two records can share several manifolds, for instance when more than one child of a
            // compound touches. Their points are gathered under one pair.
            auto [entry, added] = impl->pairs.try_emplace({first->sequence, second->sequence});
            PairContact& pair = entry->second;
            Collider* onA = ColliderAt(a, point.m_index0);
            Collider* onB = ColliderAt(b, point.m_index1);
            Collider* onFirst = swapped ? onB : onA;
            Collider* onSecond = swapped ? onA : onB;
            // The first point that counts decides which colliders stand for the pair; each point
            // still carries its own two. A collider outside any body has a velocity of zero.
            if (added) {
                pair.world = this;
                pair.firstCollider = onFirst;
                pair.secondCollider = onSecond;
                pair.firstBody = BodyOf(first);
                pair.secondBody = BodyOf(second);
                pair.firstVelocity = first->velocityBefore;
                pair.secondVelocity = second->velocityBefore;
            }
            // Bullet's normal points from B towards A.
            const glm::vec3 normal = FromBullet(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            const glm::vec3 at =
                (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            pair.points.push_back({at, normal, point.getDistance(), onFirst, onSecond});
        }
    }

    // Triggers: every pair of boxes that overlap, told apart by the shapes.
    impl->world.updateAabbs();
    // Within a step Bullet looks for pairs before it moves the bodies, so the boxes and pairs are
    // worked out again for the final poses.
    impl->world.computeOverlappingPairs();
    btBroadphasePairArray& overlaps = impl->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < overlaps.size(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(overlaps[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(overlaps[i].m_pProxy1->m_clientObject);
        // Exactly one of the two has to be a trigger: solid pairs were handled above, and two
        // triggers tell each other nothing.
        if (IsTrigger(a) == IsTrigger(b)) continue;
        const btCollisionObject& trigger = IsTrigger(a) ? *a : *b;
        const btCollisionObject& other = IsTrigger(a) ? *b : *a;
        auto* zone = static_cast<ObjectRecord*>(trigger.getUserPointer());
        auto* visitor = static_cast<ObjectRecord*>(other.getUserPointer());
        if (!zone || !visitor) continue;
        const int child = TriggerOverlap(trigger, other);
        if (child < 0) continue;
        const bool swapped = zone->sequence > visitor->sequence;
        ObjectRecord* first = swapped ? visitor : zone;
        ObjectRecord* second = swapped ? zone : visitor;
        auto [entry, added] = impl->pairs.try_emplace({first->sequence, second->sequence});
        if (!added) continue;
        PairContact& pair = entry->second;
        pair.world = this;
        pair.trigger = true;
        // The child index belongs to the visitor. The trigger is a collider on its own, for which
        // ColliderAt ignores the index.
        pair.firstCollider = ColliderAt(first, first == visitor ? child : -1);
        pair.secondCollider = ColliderAt(second, second == visitor ? child : -1);
        pair.firstBody = BodyOf(first);
        pair.secondBody = BodyOf(second);
        pair.firstVelocity = first->velocityBefore;
        pair.secondVelocity = second->velocityBefore;
    }
}

namespace {

enum class Phase { ENTER, STAY, EXIT };

// The listeners of a side: its collider's object and its body's object.
std::vector<Handle<Component>> ListenersOf(Collider* collider, RigidBody* body) {
    // Handles are collected before the first call, so a callback that adds or destroys components
    // does not disturb the loop in DeliverSide.
    std::vector<Handle<Component>> found;
    auto collect = [&](SceneObject& object) {
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (dynamic_cast<PhysicsListener*>(&component)) found.emplace_back(&component);
        }
    };
    if (collider) collect(collider->Object());
    // A body on the collider's own object is skipped, or its listeners would hear of the same
    // event twice. With the collider on a child object, both objects are asked.
    if (body && (!collider || &body->Object() != &collider->Object())) collect(body->Object());
    return found;
}

// Delivers one phase of a pair to one side.
void DeliverSide(Phase phase, const PairContact& pair, bool firstSide) {
    const Handle<Collider>& self = firstSide ? pair.firstCollider : pair.secondCollider;
    const Handle<Collider>& other = firstSide ? pair.secondCollider : pair.firstCollider;
    const Handle<RigidBody>& selfBody = firstSide ? pair.firstBody : pair.secondBody;
    const Handle<RigidBody>& otherBody = firstSide ? pair.secondBody : pair.firstBody;
    // A callback earlier in the same step may have destroyed one of the two colliders.
    if (!self || !other) return;
    for (const Handle<Component>& handle : ListenersOf(self.Get(), selfBody.Get())) {
        Component* component = handle.Get();
        // Asked again before each call, because the listener called just before may have disabled
        // or destroyed this one or either collider.
        if (!component || !component->IsActiveAndEnabled() || !self || !other) continue;
        auto* listener = dynamic_cast<PhysicsListener*>(component);
        if (pair.trigger) {
            if (phase == Phase::ENTER) listener->OnTriggerEnter(*other);
            if (phase == Phase::STAY) listener->OnTriggerStay(*other);
            if (phase == Phase::EXIT) listener->OnTriggerExit(*other);
            continue;
        }
        Collision collision;
        collision.collider = other.Get();
        collision.rigidBody = otherBody.Get();
        // With the first side moving at 3 along x and the second at rest, the first is told -3 and
        // the second 3.
        collision.relativeVelocity =
            firstSide ? pair.secondVelocity - pair.firstVelocity : pair.firstVelocity - pair.secondVelocity;
        // An Exit carries no contacts, as the stored points date from the last step in which the
        // pair still touched.
        if (phase != Phase::EXIT)
            for (const PairContact::Point& point : pair.points) {
                if (!point.first || !point.second) continue;
                ContactPoint contact;
                contact.point = point.point;
                // The stored normal points towards the first side, so the second side needs it
                // reversed to have it point away from its opponent.
                contact.normal = firstSide ? point.normal : -point.normal;
                contact.separation = point.separation;
                contact.thisCollider = firstSide ? point.first.Get() : point.second.Get();
                contact.otherCollider = firstSide ? point.second.Get() : point.first.Get();
                collision.contacts.push_back(contact);
            }
        if (phase == Phase::ENTER) listener->OnCollisionEnter(collision);
        if (phase == Phase::STAY) listener->OnCollisionStay(collision);
        if (phase == Phase::EXIT) listener->OnCollisionExit(collision);
    }
}

}  // namespace

void PhysicsWorld::Deliver(std::map<std::pair<uint64_t, uint64_t>, PairContact>& before) {
    // The events of the step, taken before any callback can change the world.
    std::vector<std::pair<Phase, PairContact>> events;
    auto now = impl->pairs.begin();
    auto then = before.begin();
    // Walks through both sorted maps side by side. With (1,2) and (1,3) before and (1,3) and (2,3)
    // now, the events are EXIT for (1,2), STAY for (1,3) and ENTER for (2,3).
    while (now != impl->pairs.end() || then != before.end()) {
        if (then == before.end() || (now != impl->pairs.end() && now->first < then->first)) {
            events.emplace_back(Phase::ENTER, now->second);
            ++now;
        } else if (now == impl->pairs.end() || then->first < now->first) {
            events.emplace_back(Phase::EXIT, then->second);
            ++then;
        } else {
            events.emplace_back(Phase::STAY, now->second);
            ++now;
            ++then;
        }
    }
    // This copy keeps the Lifetime in being when a callback destroys the world. The events are a
    // local list for the same reason.
    const std::shared_ptr<Lifetime> alive = life;
    for (const auto& [phase, pair] : events) {
        if (!alive->alive) return;
        DeliverSide(phase, pair, true);
        DeliverSide(phase, pair, false);
    }
}

// ---- Queries ------------------------------------------------------------------------

namespace {

// Whether a collider a query found counts: on a layer of the mask, outside the left-out tree.
bool Counts(const Collider* collider, uint32_t mask, const SceneObject* ignore) {
    return collider && LayerMask::Contains(mask, collider->Object().layer) &&
           !(ignore && ignore->IsAncestorOf(collider->Object()));
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers,
                const SceneObject* ignore)
        : ClosestRayResultCallback(from, to), mask(mask), hitTriggers(hitTriggers), ignore(ignore) {}

    // Stands in for Bullet's test of groups and masks, so a ray can meet static, kinematic and
    // dynamic objects alike. Layers are left to addSingleResult, since the parts of one body may
    // lie on different ones.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return hitTriggers || !IsTrigger(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const auto* record = static_cast<const ObjectRecord*>(result.m_collisionObject->getUserPointer());
        // A compound reports the child it met as the "triangle index".
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = record ? ColliderAt(record, child) : nullptr;
        // Returning the old fraction leaves the ray at its present length, so an ignored collider
        // does not hide what lies behind it.
        if (!Counts(collider, mask, ignore)) return m_closestHitFraction;
        found = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t mask;
    bool hitTriggers;
    const SceneObject* ignore;
    Collider* found = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe, uint32_t mask, bool hitTriggers)
        : probe(probe), mask(mask), hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &probe && (hitTriggers || !IsTrigger(object));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance is a gap that Bullet reports ahead of a contact, not an overlap.
        if (point.getDistance() > 0.0f) return 0;
        // Bullet may hand over the two objects in either order, so the probe is looked up before
        // the other side and its child index are picked.
        const bool probeIsA = a->getCollisionObject() == &probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const auto* record = static_cast<const ObjectRecord*>(other->getUserPointer());
        Collider* collider = record ? ColliderAt(record, probeIsA ? indexB : indexA) : nullptr;
        if (!Counts(collider, mask, nullptr)) return 0;
        // One collider can give several points but is listed once.
        if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0;
    }

    const btCollisionObject& probe;
    uint32_t mask;
    bool hitTriggers;
    std::vector<Collider*> found;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t mask, bool hitTriggers,
                                                const SceneObject* ignore) {
    // The negated tests also turn away NaN. A direction shorter than about 1e-6 is refused,
    // because normalising it would give no usable result.
    if (!(maxDistance > 0.0f) || !(glm::dot(direction, direction) > 1e-12f)) return std::nullopt;
    Sync(false);
    // Keeps the end point finite when the caller passes an infinite distance.
    const float length = std::min(maxDistance, UNLIMITED);
    const glm::vec3 unit = glm::normalize(direction);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    RayCallback callback(from, to, mask, hitTriggers, ignore);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.found) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld);
    // The fraction is a share of the ray: 0.25 on a length of 100 is a distance of 25.
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = callback.found;
    hit.rigidBody = callback.found->AttachedRigidBody();
    return hit;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const glm::vec3& center,
                                             const glm::quat& rotation, uint32_t mask, bool hitTriggers) {
    Sync(false);
    // The probe is not added to the world, so it can live on the stack next to the caller's shape
    // and needs no removal.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBullet(center, rotation));
    OverlapCallback callback(probe, mask, hitTriggers);
    impl->world.contactTest(&probe, callback);
    // In the order of entry into the world, whatever order Bullet found them in.
    auto sequence = [](const Collider* collider) {
        return collider->link.record ? static_cast<const ColliderRecord*>(collider->link.record)->sequence
                                     : 0;
    };
    std::sort(callback.found.begin(), callback.found.end(),
              [&](const Collider* a, const Collider* b) { return sequence(a) < sequence(b); });
    return callback.found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, uint32_t mask, bool hitTriggers) {
    const glm::vec3 half = glm::abs(halfExtents);
    if (!(std::min({half.x, half.y, half.z}) > 0.0f)) return {};
    btBoxShape box(ToBullet(half));
    // Half the smallest extent is the limit for very thin boxes, as in BoxCollider::MakeShape.
    box.setMargin(std::min(0.005f, std::min({half.x, half.y, half.z}) * 0.5f));
    return Overlap(box, center, rotation, mask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                                   bool hitTriggers) {
    // A radius that is zero, negative or NaN finds nothing; unlike the half extents of a box, its
    // sign is not dropped.
    if (!(radius > 0.0f)) return {};
    btSphereShape ball(radius);
    return Overlap(ball, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), mask, hitTriggers);
}

}  // namespace gs
