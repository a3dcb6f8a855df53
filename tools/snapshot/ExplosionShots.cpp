/*
 * Draws one scene twice around a laser burst, so that the thrown props can be compared from a
 * fixed camera. A manual clock drives the runtime in fixed steps, and the props are placed round a
 * spot that PlainSpot picks from the layout. The renderer is attached to the runtime, so Capture
 * only has to step once, check for graphics errors and save the screen. The order matters: the
 * props settle, the first picture is taken, the burst is instantiated, and the second picture
 * follows after the same number of steps.
 */
#include "tools/snapshot/ExplosionShots.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardScenes.h"
#include "view/BoardTemplates.h"
#include "view/SceneryProps.h"

namespace gs {

namespace {

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The middle of the plain 3 x 3 tiles nearest the board's middle (the middle itself when there are none).
glm::vec3 PlainSpot(const BoardConfig& layout) {
    // The fallback is rounded down to a whole tile: 12 columns give a middle of 5.5 and a fallback
    // x of 5. It stands unchanged when no 3 x 3 block qualifies, or when the board is narrower
    // than three tiles and the loops never run.
    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    const glm::vec2 middle((columns - 1) * 0.5f, (rows - 1) * 0.5f);
    glm::vec3 best(std::floor(middle.x), 0.0f, std::floor(middle.y));
    float nearest = 1e9f;
    // The outermost tiles are left out as centres, so every neighbour looked at below lies on the
    // board.
    for (int x = 1; x + 1 < columns; ++x)
        for (int z = 1; z + 1 < rows; ++z) {
            bool plain = true;
            for (int dx = -1; dx <= 1 && plain; ++dx)
                for (int dz = -1; dz <= 1 && plain; ++dz) plain = layout.IsPlain(Vector(x + dx, z + dz));
            const float distance = glm::length(glm::vec2(x, z) - middle);
            // The strict comparison keeps the first of several equally near spots, which makes the
            // choice repeatable for a layout.
            if (plain && distance < nearest) {
                nearest = distance;
                best = glm::vec3(x, 0.0f, z);
            }
        }
    return best;
}

bool Capture(SceneRuntime& runtime, const std::string& out) {
    runtime.Step();
    if (!GraphicsContext::CheckErrors("snapshot")) return false;
    return ScreenCapture::CaptureScreenshot(out);
}

}  // namespace

int RenderExplosionShots(const std::string& layoutName, const std::string& before, const std::string& after,
                         int width, int height) {
    const std::unique_ptr<BoardConfig> layout = CreateLayout(layoutName);
    if (!layout) {
        std::fprintf(stderr, "snapshot: no board %s\n", layoutName.c_str());
        return 1;
    }
    // Created before the runtime and the renderer, and so destroyed after them.
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    ManualClock clock(Clock::fixedDeltaTime);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    BoardScenes::BuildCourse(layoutName);
    SceneRenderer renderer(runtime);
    renderer.Attach();
    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.8f;

    // A ring of props round a plain spot near the middle of the board, and one in the middle.
    const glm::vec3 spot = PlainSpot(*layout);
    SceneObject* group = runtime.FindObject(SceneryProps::BoxesGroup(layoutName));
    const char* kinds[] = {BoardAssets::CARDBOARD_BOX, BoardAssets::PLASTIC_BARREL,
                           BoardAssets::CARDBOARD_BOX, BoardAssets::METALLIC_BARREL,
                           BoardAssets::CARDBOARD_BOX, BoardAssets::METALLIC_CANNISTER,
                           BoardAssets::CARDBOARD_BOX, BoardAssets::PLASTIC_BARREL};
    for (int i = 0; i < 8; ++i) {
        // Eight props at 45 degrees close the circle. For i = 2 the turn is 90 degrees and moves
        // the offset (0, 0, 0.7) to (0.7, 0, 0); the same turn also orients the prop.
        const glm::quat turn = Yaw(45.0f * i);
        if (SceneObject* prop = runtime.Instantiate(kinds[i], group))
            prop->SetPositionAndRotation(spot + turn * glm::vec3(0.0f, 0.0f, 0.7f), turn);
    }
    if (SceneObject* top = runtime.Instantiate(BoardAssets::CARDBOARD_BOX, group))
        top->SetPositionAndRotation(spot + glm::vec3(0.05f, 0.0f, 0.0f), Yaw(20.0f));

    SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = cameraObject.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = 45.0f;
    camera.camera.nearClipPlane = 0.2f;
    camera.camera.farClipPlane = 200.0f;
    camera.camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    cameraObject.SetEulerAngles({40.0f, 20.0f, 0.0f});
    // The angles have to be set first, because Forward() depends on them. Backing off 4.5 along
    // the view direction keeps the point 0.3 above the spot in the centre of the picture.
    cameraObject.SetPosition(spot + glm::vec3(0.0f, 0.3f, 0.0f) - cameraObject.Forward() * 4.5f);

    // The props settle, then the burst goes off among them.
    runtime.Run(75);
    if (!Capture(runtime, before)) return 1;
    // Without the template the run fails here, with the first picture already written.
    const SceneObject* burst = runtime.FindTemplate(BoardTemplates::LASER_EXPLOSION);
    if (!burst) return 1;
    runtime.Instantiate(*burst, nullptr, spot + glm::vec3(0.0f, 0.3f, 0.0f),
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    runtime.Run(75);
    if (!Capture(runtime, after)) return 1;
    std::printf("snapshot: %s before and after a burst, %dx%d\n", layoutName.c_str(), width, height);
    return 0;
}

}  // namespace gs
