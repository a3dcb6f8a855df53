/*
 * Draws boards and robots through a SceneRenderer and judges the result by pixels and draw counts.
 * A test first makes a BoardViewScene, whose runtime holds the templates, then adds a light, the
 * board or robot and a camera, then runs frames and reads the picture back. The board tests attach
 * the renderer, so running the scene draws it, while the portrait test calls RenderCamera itself.
 * The renderer is declared after the scene, so it is destroyed first and its reference to the
 * runtime stays valid.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/Utility.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/RenderFixture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardSceneConstruction.h"
#include "view/ConfigurationManager.h"
#include "view/SceneBoardBinding.h"

namespace gs {
namespace {

class BoardRenderTest : public test::RenderFixture {};

TEST_F(BoardRenderTest, EveryLayoutBoundToItsSceneRendersAndStandsOutFromTheBackground) {
    // A colour nothing on a board has.
    const glm::vec4 background(1.0f, 0.0f, 1.0f, 1.0f);
    for (const std::string& name : test::BoardViewScene::AllLayoutNames()) {
        SCOPED_TRACE(name);
        test::BoardViewScene scene;
        SceneRenderer renderer(scene.runtime);
        renderer.Attach();
        scene.runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);

        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        // The two flags ask for the lower and the upper frame. A failed ASSERT returns from the
        // whole test, so the layouts after this one are not tried.
        ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false), nullptr);
        SceneBoardBinding binding(&scene.runtime);
        // Seeded again for every layout, so the model's random draws do not depend on which
        // layouts came before.
        Utility::SeedSharedGenerators(3, 3);
        ASSERT_NE(BoardConstruction(&binding).ConfigureBoard(*layout), nullptr);

        // Straight down over the board centre, high enough that the board
        // covers the middle of the picture and leaves the corners empty.
        SceneObject& eye = scene.runtime.CreateObject("Camera");
        // Tile centres run from 0 to columns - 1, hence the minus one in the centre. A board of 12
        // by 16 tiles puts the camera over (5.5, 7.5) at a height of 2.2 * 16 = 35.2.
        const float columns = float(layout->GetTileSizeX()), rows = float(layout->GetTileSizeZ());
        eye.SetEulerAngles({90.0f, 0.0f, 0.0f});
        eye.SetPosition({(columns - 1) * 0.5f, 2.2f * std::max(columns, rows), (rows - 1) * 0.5f});
        CameraComponent& camera = eye.AddComponent<CameraComponent>();
        camera.camera.backgroundColor = background;
        // The camera's height grows with the longer side, so the far plane has to lie beyond it.
        // 200 is enough for sides of up to 90 tiles.
        camera.camera.farClipPlane = 200.0f;

        scene.runtime.Run(2);
        EXPECT_TRUE(GraphicsContext::CheckErrors(name.c_str()));
        EXPECT_GT(renderer.GetStatistics().drawCalls, 0);
        Image image = ScreenCapture::ReadScreen();
        ASSERT_FALSE(image.Empty());
        // Compares colour only, not alpha, in the range 0 to 1. The tolerance of 0.02 is about
        // five steps of an 8-bit channel, which absorbs rounding but no real colour.
        auto isBackground = [&](int x, int y) {
            glm::vec4 pixel = glm::vec4(image.Pixel(x, y)) / 255.0f;
            return glm::length(glm::vec3(pixel - background)) < 0.02f;
        };
        EXPECT_TRUE(isBackground(1, 1));
        EXPECT_TRUE(isBackground(image.width - 2, image.height - 2));
        int board = 0;
        // A square of 20 by 20 pixels round the middle. The count must be the full 400, so a
        // single pixel of background showing through the board fails the test.
        for (int y = image.height / 2 - 10; y < image.height / 2 + 10; ++y)
            for (int x = image.width / 2 - 10; x < image.width / 2 + 10; ++x) board += !isBackground(x, y);
        EXPECT_EQ(board, 400);
    }
}

TEST_F(BoardRenderTest, StaticBoardMergesIntoFewDraws) {
    test::BoardViewScene scene;
    SceneRenderer renderer(scene.runtime);
    renderer.Attach();
    scene.runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject& eye = scene.runtime.CreateObject("Camera");
    eye.SetEulerAngles({60.0f, 0.0f, 0.0f});
    // Backing away from the point (5.5, 0, 7.5) along the view direction keeps that point in the
    // middle of the picture. With a pitch of 60 degrees the camera lands near (5.5, 26, -7.5). The
    // angles must be set first, because Forward depends on them.
    eye.SetPosition(glm::vec3(5.5f, 0.0f, 7.5f) - eye.Forward() * 30.0f);
    eye.AddComponent<CameraComponent>();
    std::unique_ptr<BoardConfig> layout = CreateLayout("Maelstrom");
    ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true), nullptr);
    scene.runtime.Run(2);
    EXPECT_TRUE(GraphicsContext::CheckErrors("board"));
    // Hundreds of parts, one draw per material.
    EXPECT_GT(renderer.StaticDrawCount(), 5);
    EXPECT_LT(renderer.GetStatistics().drawCalls, 150);
    // Two frames have run, so a count of one shows that the second frame reused the merged meshes.
    EXPECT_EQ(renderer.StaticMergeCount(), 1);
}

TEST_F(BoardRenderTest, RobotPortraitsAreRenderTexturesACameraDrawsInto) {
    test::BoardViewScene scene;
    const ConfigurationManager* templates = ConfigurationManager::Instance();
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->renderTextures.size(), size_t(ConfigurationManager::PORTRAIT_COUNT));
    // Portraits need separate textures, or one robot's picture would overwrite another's.
    EXPECT_NE(templates->renderTextures[0], templates->renderTextures[1]);
    const std::shared_ptr<RenderTexture>& portrait = templates->renderTextures[3];
    ASSERT_EQ(portrait->Width(), ConfigurationManager::PORTRAIT_SIZE);

    SceneRenderer renderer(scene.runtime);
    scene.runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject* robot = scene.runtime.Instantiate("pawnGraphics_1");
    ASSERT_NE(robot, nullptr);
    SceneObject& eye = scene.runtime.CreateObject("Portrait camera");
    eye.SetPosition({0.0f, 0.4f, -1.5f});
    CameraComponent& camera = eye.AddComponent<CameraComponent>();
    camera.camera.targetTexture = portrait;
    camera.camera.backgroundColor = {0, 0, 0, 1};
    // The renderer is not attached here, so this step only advances the scene. The drawing happens
    // in the RenderCamera call that follows.
    scene.runtime.Step();
    ASSERT_TRUE(renderer.RenderCamera(camera));
    const Image picture = portrait->ReadPixels();
    ASSERT_EQ(picture.width, ConfigurationManager::PORTRAIT_SIZE);
    const glm::u8vec4 middle = picture.Pixel(picture.width / 2, picture.height / 2);
    // The background is black and adds nothing to the sum, so a value above 30 has to come from
    // something drawn. The same black lets the corner be compared with exactly 0.
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 30) << "the robot fills the middle";
    const glm::u8vec4 corner = picture.Pixel(1, picture.height - 2);
    EXPECT_EQ(int(corner.r) + corner.g + corner.b, 0) << "the background in the corner";
}

}  // namespace
}  // namespace gs
