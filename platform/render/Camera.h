#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Ray.h"

namespace gs {

class RenderTexture;

// A camera as plain data, perspective or orthographic. World space is
// left-handed with Y up: an unrotated camera looks along +Z with +X to its
// right, and a positive yaw (rotation about +Y) turns it clockwise seen from
// above. Screen positions are
// in pixels with the origin at the bottom left; a screen point's z is the
// distance in front of the camera along its view direction. Only the
// projection matrix is shaped for OpenGL's clip space.
class Camera {
public:
    enum class ClearFlags { COLOR, DEPTH, NOTHING };

    // The culling mask that renders every layer.
    static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;

    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    // Parallel projection showing 2 x orthographicSize world units from the
    // bottom to the top of the target (screen-space interface, flat views).
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Width over height; 0 takes it from the target's pixel size.
    float aspect = 0.0f;
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = EVERYTHING;
    ClearFlags clearFlags = ClearFlags::COLOR;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Where the camera draws: a render texture, or the screen when empty.
    std::shared_ptr<RenderTexture> targetTexture;

    // True when objects on `layer` (0..31) are drawn.
    bool RendersLayer(int layer) const;

    // The camera's own axes in world space.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Pixel size of the target (the render texture, else the current screen;
    // 1 x 1 when there is neither).
    glm::ivec2 PixelSize() const;
    // The aspect in use: `aspect`, or the target's when that is 0.
    float Aspect() const;

    // World to camera space (still left-handed, looking along +Z).
    glm::mat4 ViewMatrix() const;
    // Camera space to OpenGL clip space.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const;

    // Screen pixels (origin bottom left) and distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace gs
