/*
 * Turns the camera's plain fields into matrices and converts between world points and target
 * pixels. Nothing is cached: each call works from the current fields and target size, so changes
 * take effect at once. Going to the screen uses the view-projection matrix, and coming back uses
 * its inverse.
 */
#include "platform/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"

namespace gs {

bool Camera::RendersLayer(int layer) const {
    // The range is checked first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. A mask of 5 draws layers 0 and 2.
    return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
}

glm::vec3 Camera::Forward() const {
    return glm::normalize(rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Camera::Right() const {
    return glm::normalize(rotation) * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 Camera::Up() const {
    return glm::normalize(rotation) * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::ivec2 Camera::PixelSize() const {
    if (targetTexture && targetTexture->Width() > 0) return {targetTexture->Width(), targetTexture->Height()};
    if (GraphicsContext* context = GraphicsContext::Current()) {
        glm::ivec2 size = context->Size();
        if (size.x > 0 && size.y > 0) return size;
    }
    // Keeps the divisions by the size in Aspect and ScreenPointToRay from dividing by zero.
    return {1, 1};
}

float Camera::Aspect() const {
    if (aspect > 0.0f) return aspect;
    glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::ViewMatrix() const {
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float halfHeight = orthographicSize;
        // With size 5 and aspect 2 the view is 20 units wide and 10 high.
        float halfWidth = orthographicSize * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ViewProjectionMatrix() const {
    return ProjectionMatrix() * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    glm::vec2 size = PixelSize();
    // A perspective w is zero level with the camera, where no projection exists; the centre of the
    // screen is given instead. Points behind the camera still get a pixel, so callers must check
    // for a negative z.
    glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    glm::vec2 pixel = (ndc * 0.5f + 0.5f) * size;
    return {pixel, glm::dot(world - position, Forward())};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay(glm::vec2(screen));
    // The ray leaves the near plane; walk it until the requested depth.
    float along = glm::dot(ray.direction, Forward());
    float depthOfOrigin = glm::dot(ray.origin - position, Forward());
    // A slanted ray covers less depth than length: for depth 10 from a near plane at 0.3, with
    // along 0.8, it goes 9.7 / 0.8 = 12.125 units.
    return ray.GetPoint((screen.z - depthOfOrigin) / along);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size = PixelSize();
    glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    // OpenGL depth runs from -1 at the near plane to 1 at the far plane.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

}  // namespace gs
