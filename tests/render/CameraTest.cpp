#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace gs {
namespace {

// A camera drawing into a 200 x 100 target, so no context is needed.
Camera MakeCamera() {
    Camera camera;
    camera.targetTexture = std::make_shared<RenderTexture>(200, 100);
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    return camera;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Camera, LeftHandedYUpWithScreenOriginBottomLeft) {
    Camera camera = MakeCamera();
    // Straight ahead is the centre, at its distance along the view.
    ExpectNear(camera.WorldToScreenPoint({0.0f, 0.0f, 5.0f}), {100.0f, 50.0f, 5.0f}, 1e-3f);
    // +X is to the right, +Y is up: larger pixel coordinates.
    glm::vec3 right = camera.WorldToScreenPoint({1.0f, 0.0f, 5.0f});
    glm::vec3 up = camera.WorldToScreenPoint({0.0f, 1.0f, 5.0f});
    EXPECT_GT(right.x, 100.0f);
    EXPECT_NEAR(right.y, 50.0f, 1e-3f);
    EXPECT_GT(up.y, 50.0f);
    EXPECT_NEAR(up.x, 100.0f, 1e-3f);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f);
    // The top edge of the view sits at half the vertical field of view.
    float top = 5.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, top, 5.0f}).y, 100.0f, 1e-2f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST(Camera, PositiveYawTurnsClockwiseSeenFromAbove) {
    Camera camera = MakeCamera();
    camera.rotation = Yaw(90.0f);
    // From looking north (+Z) to looking east (+X).
    ExpectNear(camera.Forward(), {1.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(camera.Right(), {0.0f, 0.0f, -1.0f}, 1e-5f);
    ExpectNear(camera.WorldToScreenPoint({5.0f, 0.0f, 0.0f}), {100.0f, 50.0f, 5.0f}, 1e-3f);
    // North is now on the camera's left.
    EXPECT_LT(camera.WorldToScreenPoint({5.0f, 0.0f, 1.0f}).x, 100.0f);
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    const glm::vec3 screens[] = {
        {100.0f, 50.0f, 10.0f}, {0.0f, 0.0f, 2.0f}, {199.0f, 99.0f, 40.0f}, {30.0f, 80.0f, 0.5f}};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera camera = MakeCamera();
        camera.orthographic = orthographic;
        camera.position = {3.0f, 8.0f, -6.0f};
        camera.rotation = Yaw(-35.0f) * glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        for (const auto& screen : screens) {
            glm::vec3 world = camera.ScreenToWorldPoint(screen);
            ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
            // The ray through that pixel passes through the same world point.
            Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, screen.z));
            // Orthographic rays all run parallel to the view.
            if (orthographic) {
                ExpectNear(ray.direction, camera.Forward(), 1e-4f);
            }
        }
        // The centre ray is the view direction, starting on the near plane.
        Ray centre = camera.ScreenPointToRay({100.0f, 50.0f});
        ExpectNear(centre.direction, camera.Forward(), 1e-4f);
        EXPECT_NEAR(glm::dot(centre.origin - camera.position, camera.Forward()), camera.nearClipPlane, 1e-3f);
    }
}

TEST(Camera, OrthographicShowsAFixedHeightAtAnyDistance) {
    Camera camera = MakeCamera();
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    for (float distance : {1.0f, 30.0f}) {
        ExpectNear(camera.WorldToScreenPoint({0.0f, 4.0f, distance}), {100.0f, 100.0f, distance}, 1e-3f);
        // Aspect 2: the right edge is 8 units out.
        ExpectNear(camera.WorldToScreenPoint({8.0f, -4.0f, distance}), {200.0f, 0.0f, distance}, 1e-3f);
    }
}

TEST(Camera, CullingMaskSelectsLayers) {
    Camera camera;
    camera.cullingMask = (1u << 0) | (1u << 9);
    EXPECT_TRUE(camera.RendersLayer(0));
    EXPECT_TRUE(camera.RendersLayer(9));
    EXPECT_FALSE(camera.RendersLayer(8));
    EXPECT_FALSE(camera.RendersLayer(-1));
    EXPECT_FALSE(camera.RendersLayer(32));
}

}  // namespace
}  // namespace gs
