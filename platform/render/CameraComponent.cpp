/*
 * Copies the owning object's position and rotation into the held camera before each conversion, so
 * the answer follows the object with no separate update step.
 */
#include "platform/render/CameraComponent.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

const Camera& CameraComponent::Synced() {
    // Overwrites the held camera's pose, so a pose written there by hand lasts only until the next
    // call.
    camera.position = Object().Position();
    camera.rotation = Object().Rotation();
    return camera;
}

glm::vec3 CameraComponent::WorldToScreenPoint(const glm::vec3& world) {
    return Synced().WorldToScreenPoint(world);
}

glm::vec3 CameraComponent::ScreenToWorldPoint(const glm::vec3& screen) {
    return Synced().ScreenToWorldPoint(screen);
}

Ray CameraComponent::ScreenPointToRay(const glm::vec2& screen) {
    return Synced().ScreenPointToRay(screen);
}

CameraComponent* CameraComponent::Main(const SceneRuntime& runtime) {
    // Inactive or disabled cameras are passed over, so the search goes on to later components and
    // objects.
    for (SceneObject* object : runtime.FindObjectsWithTag(MAIN_TAG))
        for (CameraComponent* found : object->GetComponents<CameraComponent>())
            if (found->IsActiveAndEnabled()) return found;
    return nullptr;
}

}  // namespace gs
