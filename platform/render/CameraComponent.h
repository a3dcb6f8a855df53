#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

namespace gs {

class SceneRuntime;

// A camera standing where its object stands, looking along the object's
// forward axis. The scene renderer draws every enabled camera once per frame,
// lowest depth first; a disabled camera draws only when asked to (a robot
// portrait rendered into its texture once). Its settings (field of view,
// culling mask, clearing, target texture) are those of the plain Camera it holds.
class CameraComponent : public CopyableComponent<CameraComponent> {
public:
    // The tag of the camera that Main finds.
    static constexpr const char* MAIN_TAG = "MainCamera";

    // The camera settings; position and rotation are taken from the object.
    Camera camera;
    // Drawing order among cameras: lower first, so higher depths draw over them.
    float depth = 0.0f;

    // The camera with the object's current world pose.
    const Camera& Synced();
    // Screen pixels (origin bottom left) with the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world);
    // The world point at a screen pixel and a distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen);
    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen);

    // The first enabled camera active in the scene whose object is tagged
    // "MainCamera", or null.
    static CameraComponent* Main(const SceneRuntime& runtime);
};

}  // namespace gs
