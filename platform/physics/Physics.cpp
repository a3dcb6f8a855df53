/*
 * Asks the physics world of each running scene in turn and joins the answers. Worlds gathers the
 * list anew for every query, so no pointer to a world is kept between calls, and without a current
 * runtime the queries find nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/scene/SceneRuntime.h"

namespace gs {

std::vector<PhysicsWorld*> Physics::Worlds() {
    std::vector<PhysicsWorld*> worlds;
    SceneRuntime* runtime = SceneRuntime::Current();
    if (!runtime) return worlds;
    auto add = [&](const Scene& scene) {
        if (!scene.IsRunning()) return;
        // Find does not create a world, so a scene without physics is passed over.
        if (PhysicsWorld* world = PhysicsWorld::Find(scene)) worlds.push_back(world);
    };
    add(runtime->PersistentScene());
    for (int i = 0; i < runtime->LoadedSceneCount(); ++i) add(runtime->LoadedScene(i));
    return worlds;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, uint32_t mask, bool hitTriggers,
                                           const SceneObject* ignore) {
    std::optional<RaycastHit> nearest;
    // Hits at 4.0 and 2.5 in two worlds give the one at 2.5. On equal distances the earlier world
    // wins, because the comparison is strict.
    for (PhysicsWorld* world : Worlds())
        if (std::optional<RaycastHit> hit =
                world->Raycast(origin, direction, maxDistance, mask, hitTriggers, ignore))
            if (!nearest || hit->distance < nearest->distance) nearest = hit;
    return nearest;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, uint32_t mask, bool hitTriggers) {
    std::vector<Collider*> found;
    // Each world's colliders are appended as they come; there is no sorting across worlds.
    for (PhysicsWorld* world : Worlds())
        for (Collider* collider : world->OverlapBox(center, halfExtents, rotation, mask, hitTriggers))
            found.push_back(collider);
    return found;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                              bool hitTriggers) {
    std::vector<Collider*> found;
    for (PhysicsWorld* world : Worlds())
        for (Collider* collider : world->OverlapSphere(center, radius, mask, hitTriggers))
            found.push_back(collider);
    return found;
}

}  // namespace gs
