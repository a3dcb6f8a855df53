/*
 * Builds the board's templates in a real scene and checks both their structure and what reaches
 * the screen. The fixture registers the templates, attaches a renderer and sets up a light and a
 * camera, so stepping the runtime also draws the frame that the pixel count then reads. The other
 * tests look up named parts in instantiated copies and check that colours, flags, numbers and belt
 * scrolling affect the copy they were meant for and leave shared materials as they were.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "assets/BoardAssets.h"
#include "assets/TextureScroller.h"
#include "platform/core/Clock.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

// Differs in every channel and is neither black nor white, so dark and bright parts of a model
// both stand out from it.
const glm::vec4 background(0.1f, 0.2f, 0.3f, 1.0f);

// The registered templates, a light and a camera looking down at the origin
// from above and behind, as the board camera does.
class BoardAssetsTest : public test::RenderFixture {
protected:
    BoardAssetsTest() {
        BoardAssets::RegisterTemplates(runtime);
        renderer.Attach();
        runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
        SceneObject& eye = runtime.CreateObject("Camera");
        eye.SetEulerAngles({50.0f, 0.0f, 0.0f});
        // Stepping back 4 units along the view direction keeps the point 0.3 above the origin in
        // the centre of the picture. With a pitch of 50 degrees the camera ends up near (0, 3.36,
        // -2.57).
        eye.SetPosition(glm::vec3(0.0f, 0.3f, 0.0f) - eye.Forward() * 4.0f);
        camera = &eye.AddComponent<CameraComponent>();
        camera->camera.backgroundColor = background;
        camera->camera.nearClipPlane = 0.3f;
    }

    // Pixels of the last frame that are not the background.
    int Drawn() {
        Image image = ScreenCapture::ReadScreen();
        int drawn = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                glm::u8vec4 p = image.Pixel(x, y);
                glm::ivec3 b(glm::round(glm::vec3(background) * 255.0f));
                // The differences of the three channels are added up, so 4 in each makes 12 and
                // still passes as background, while 5, 4 and 4 make 13 and count as drawn. The
                // margin absorbs rounding to 8 bits.
                if (std::abs(p.r - b.r) + std::abs(p.g - b.g) + std::abs(p.b - b.b) > 12) ++drawn;
            }
        return drawn;
    }

    // Members are built in this order and destroyed in reverse: the clock exists before it is
    // installed, and the renderer, which refers to the runtime, goes before the runtime does.
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneRenderer renderer{runtime};
    CameraComponent* camera = nullptr;
};

TEST_F(BoardAssetsTest, EveryTemplateBuildsAndRendersWithoutGlErrors) {
    ASSERT_FALSE(BoardAssets::TemplateNames().empty());
    for (const std::string& name : BoardAssets::TemplateNames()) {
        SCOPED_TRACE(name);
        SceneObject* copy = runtime.Instantiate(name);
        ASSERT_NE(copy, nullptr);
        // The step renders the new copy, so it has to come before both the GL error check and the
        // pixel count.
        runtime.Step();
        EXPECT_TRUE(GraphicsContext::CheckErrors(name.c_str()));
        // Everything but the trigger (which has no look until it has physics) and
        // the empty marker canvas shows on screen.
        if (name == BoardAssets::BOARD_COLLIDER || name == BoardAssets::MARKER_CANVAS)
            EXPECT_EQ(Drawn(), 0);
        else if (name == BoardAssets::HAMMER || name == BoardAssets::DISH_TARGET_RAY ||
                 name == BoardAssets::WALL_MOUNTED_LASER)
            EXPECT_GT(Drawn(), 10);  // a thin handle standing on end, a thin line, a small head
        else
            EXPECT_GT(Drawn(), 30);
        // Removed at once rather than left in the scene, so that the next template is counted
        // against an empty view.
        runtime.DestroyImmediate(*copy);
    }
}

TEST_F(BoardAssetsTest, RobotModelsCarryColourHeadingAndMuzzles) {
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model) {
        SCOPED_TRACE(model);
        // Robot templates are named by a common prefix and the model's index, so the loop also
        // proves that a template is registered for each index below the count.
        SceneObject* robot = runtime.Instantiate(BoardAssets::PAWN_GRAPHICS + std::to_string(model));
        ASSERT_NE(robot, nullptr);
        // The heading of forward (a quarter turn) makes the model face +Z: its
        // front muzzle ahead of its back one, the back one turned round.
        robot->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        SceneObject* front = nullptr;
        SceneObject* back = nullptr;
        // Searches the whole tree because the muzzles need not be direct children of the robot.
        robot->ForEachInTree([&](SceneObject& part) {
            if (part.Name() == BoardAssets::SHOT_FORWARD) front = &part;
            if (part.Name() == BoardAssets::SHOT_BACK) back = &part;
        });
        ASSERT_TRUE(front && back);
        // A quarter turn about Y carries -X to +Z, so the models are built facing -X. The muzzles
        // must then lie more than 0.2 on either side of the robot's origin.
        EXPECT_GT(front->Position().z, 0.2f);
        EXPECT_LT(back->Position().z, -0.2f);
        // Both directions have length one, so a dot product of 1 means they are parallel and point
        // the same way.
        EXPECT_NEAR(glm::dot(front->Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(back->Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);

        // The colour goes to the body's property block; the shared material stays white.
        BoardAssets::SetRobotColor(*robot, BoardAssets::PlayerColor(1));
        MeshRenderer* body = nullptr;
        robot->ForEachInTree([&](SceneObject& part) {
            if (part.Name() == BoardAssets::BODY) body = part.GetComponent<MeshRenderer>();
        });
        ASSERT_NE(body, nullptr);
        // Colouring through the property block lets robots share one material: a tint on the
        // material itself would show on the others too.
        EXPECT_EQ(body->PropertyBlock().GetColor("_Color"), BoardAssets::PlayerColor(1));
        EXPECT_EQ(body->SharedMaterial()->GetColor(), glm::vec4(1.0f));
        runtime.DestroyImmediate(*robot);
    }
}

TEST_F(BoardAssetsTest, PusherLightsShowItsRegisters) {
    struct Case {
        bool even;
        // Index 0 stands for register 1, so an entry's register is its index plus one.
        bool lit[BoardAssets::PUSHER_INDICATORS];
    };
    const Case cases[] = {
        {true, {false, true, false, true, false}},  // registers 2 and 4
        {false, {true, false, true, false, true}},  // registers 1, 3 and 5
    };
    SceneObject* pusher = runtime.Instantiate(BoardAssets::WALL_MOUNTED_PUSHER);
    ASSERT_NE(pusher, nullptr);
    SceneObject* base = pusher->FindChild(BoardAssets::PUSHER_BASE);
    ASSERT_NE(base, nullptr);
    // The same pusher is set twice, so the second case also shows that lights left on by the first
    // are switched off again.
    for (const Case& c : cases) {
        BoardAssets::LightPusherRegisters(*pusher, c.even);
        for (int i = 0; i < BoardAssets::PUSHER_INDICATORS; ++i) {
            // The lights hang under the base, not directly under the pusher, and are found by a
            // prefix with the index from 0 to 4.
            SceneObject* light = base->FindChild(BoardAssets::INDICATOR + std::to_string(i));
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(),
                      c.lit[i] ? BoardAssets::PUSHER_ACTIVE : BoardAssets::PUSHER_INACTIVE)
                << "even " << c.even << " light " << i;
        }
    }
}

TEST_F(BoardAssetsTest, FlagsAndMarkingsChangeOnlyTheirOwnCopy) {
    SceneObject* first = runtime.Instantiate(BoardAssets::CHECKPOINT_FLAG_POLE);
    SceneObject* second = runtime.Instantiate(BoardAssets::CHECKPOINT_FLAG_POLE);
    ASSERT_TRUE(first && second);
    BoardAssets::SetFlagIndex(*first, 2);
    auto flagMaterial = [](SceneObject& pole) {
        return pole.FindChild(BoardAssets::FLAG)->GetComponent<MeshRenderer>()->SharedMaterial();
    };
    // This compares which material is used, not how it looks: a pole takes the material belonging
    // to its flag index, and a fresh copy starts with that of index 0.
    EXPECT_EQ(flagMaterial(*first), BoardAssets::FlagMaterial(2));
    EXPECT_EQ(flagMaterial(*second), BoardAssets::FlagMaterial(0));
    EXPECT_NE(BoardAssets::FlagMaterial(2), BoardAssets::FlagMaterial(3));

    SceneObject* start = runtime.Instantiate(BoardAssets::START_MARKING);
    ASSERT_NE(start, nullptr);
    auto before = start->FindChild(BoardAssets::MARKING)->GetComponent<MeshRenderer>()->SharedMaterial();
    BoardAssets::SetStartNumber(*start, 7);
    // Setting the number gives the marking a different material instead of altering the one it
    // had, which other start markings may be using.
    EXPECT_NE(start->FindChild(BoardAssets::MARKING)->GetComponent<MeshRenderer>()->SharedMaterial(), before);
}

TEST_F(BoardAssetsTest, ScrollerRunsBeltMaterialsWithGameTime) {
    // The scroller is given a copy of the belt's material, so the offset moves on the copy while
    // the original, checked below, stays at zero.
    auto rubber = BoardAssets::BeltRubber(2)->Instantiate();
    SceneObject& board = runtime.CreateObject("Board");
    board.AddComponent<TextureScroller>().Add(rubber, {0.0f, BoardAssets::BeltScrollSpeed(2)});
    EXPECT_EQ(BoardAssets::BeltRubber(3), nullptr);
    // Five frames of 0.1 s at one repeat per second against V: half a repeat,
    // kept within 0..1.
    runtime.Run(5);
    EXPECT_NEAR(rubber->GetMainTextureOffset().y, 0.5f, 1e-4f);
    EXPECT_EQ(BoardAssets::BeltRubber(2)->GetMainTextureOffset(), glm::vec2(0.0f));
    // With the time scale at zero frames still run but game time stands still. Three ordinary
    // frames would have moved the offset by another 0.3.
    clock.timeScale = 0.0f;
    runtime.Run(3);
    EXPECT_NEAR(rubber->GetMainTextureOffset().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace gs
