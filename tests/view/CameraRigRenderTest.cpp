/*
 * Builds a course with its graphics and a camera rig at three fields of view, saves a picture of
 * each, and checks that the widest shows all four board corners. Each pass has its own scene, and
 * the rig's limits are set before its position and zoom, which depend on them; the second step
 * then draws the picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/Utility.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/RenderFixture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardSceneConstruction.h"
#include "view/Controller.h"
#include "view/SceneBoardBinding.h"

namespace gs {
namespace {

class CameraRigRenderTest : public test::RenderFixture {};

TEST_F(CameraRigRenderTest, AtTheWidestZoomOverTheCentreTheWholeCourseIsInThePicture) {
    Context()->SetSize(1280, 720);
    for (const float fov : {80.0f, 60.0f, 30.0f}) {
        test::BoardViewScene scene;
        SceneRenderer renderer(scene.runtime);
        renderer.Attach();
        scene.runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
        std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
        ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false), nullptr);
        SceneBoardBinding binding(&scene.runtime);
        Utility::SeedSharedGenerators(3, 3);
        ASSERT_NE(BoardConstruction(&binding).ConfigureBoard(*layout), nullptr);
        Controller& rig = Controller::BuildRig(scene.runtime);
        scene.runtime.Step();
        Controller::SetupCameraLimits(*layout, -1);
        Controller::SetCameraPosition();
        Controller::SetCameraFov(fov);
        scene.runtime.Step();
        ASSERT_TRUE(ScreenCapture::CaptureScreenshot("camera_rig_" + std::to_string(int(fov)) + ".png"));
        CameraComponent& camera = *rig.mainCamera;
        int inside = 0;
        // Tile centres lie on whole coordinates, so 12 columns reach from -0.5 to 11.5 and 16 rows
        // from -0.5 to 15.5.
        for (const glm::vec3 corner : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(11.5f, 0, -0.5f),
                                       glm::vec3(-0.5f, 0, 15.5f), glm::vec3(11.5f, 0, 15.5f)}) {
            const glm::vec3 screen = camera.WorldToScreenPoint(corner);
            // A point behind the camera can still project inside the screen bounds, so the depth
            // must be positive too.
            inside += screen.z > 0 && screen.x >= 0 && screen.x < 1280 && screen.y >= 0 && screen.y < 720;
        }
        // The narrower views are drawn for their pictures alone.
        if (fov == 80.0f) {
            EXPECT_EQ(inside, 4) << "every board corner";
        }
    }
}

}  // namespace
}  // namespace gs
