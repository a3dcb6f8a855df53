#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "assets/BoardAssets.h"
#include "platform/core/Clock.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/RenderFixture.h"
#include "ui/PawnCatwalk.h"
#include "view/BoardTemplates.h"
#include "view/PawnGraphics.h"
#include "view/ShortAnimation.h"
#include "widgets/ColorConversion.h"

namespace gs {
namespace {

// The turntable with the game's robot models and two portrait textures.
struct Turntable {
    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::vector<std::shared_ptr<RenderTexture>> portraits = {std::make_shared<RenderTexture>(96, 96),
                                                             std::make_shared<RenderTexture>(96, 96)};
    PawnCatwalk* catwalk = nullptr;

    Turntable() {
        BoardTemplates::Register(runtime);
        std::vector<std::string> models;
        for (int i = 0; i < BoardAssets::PAWN_MODEL_COUNT; ++i)
            models.push_back(BoardAssets::PAWN_GRAPHICS + std::to_string(i));
        // A robot on the board beside it must stay out of the portraits.
        runtime.Instantiate(models[0])->SetPosition({-2.0f, 0.0f, 0.6f});
        // The showroom stands away from the board, as in the main menu.
        SceneObject& showroom = runtime.CreateObject("Showroom");
        showroom.SetPosition({5.0f, -20.0f, 3.0f});
        catwalk = &PawnCatwalk::Build(runtime, &showroom, models, portraits);
        runtime.Step();
    }
    float FloorYaw() const { return catwalk->floor->LocalEulerAngles().y; }
};

// Pixels of a portrait near a colour (the robot's body), and fully clear ones (the background).
struct Census {
    int near = 0;
    int clear = 0;
};
Census Count(const Image& image, std::uint32_t color) {
    const glm::vec3 target = glm::vec3(PackedToColor(color)) * 255.0f;
    Census census;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::vec4 pixel(image.Pixel(x, y));
            if (pixel.a == 0.0f) ++census.clear;
            // Lit and shaded, the body keeps its hue: the colour's strongest channel leads.
            if (pixel.a > 0.0f &&
                glm::distance(glm::normalize(glm::vec3(pixel) + 1.0f), glm::normalize(target + 1.0f)) < 0.15f)
                ++census.near;
        }
    return census;
}

class PortraitRender : public test::RenderFixture {};

// A portrait shows the chosen robot model in the player's colour on a clear
// ground, and the turntable shows what it showed before, in its colour and layer.
TEST_F(PortraitRender, APortraitShowsTheRobotInItsColour) {
    Turntable f;
    f.catwalk->RotateRight();
    f.runtime.Run(40);
    const float yaw = f.FloorYaw();
    PawnGraphics& second = *f.catwalk->pawns[1];
    const std::uint32_t before = second.GetColor();
    const int layer = second.Object().layer;

    const std::uint32_t red = PackRgba(220, 30, 30, 255), blue = PackRgba(30, 60, 230, 255);
    f.catwalk->TakeSelfie(1, 0, red);
    f.catwalk->TakeSelfie(0, 1, blue);
    ASSERT_TRUE(GraphicsContext::CheckErrors("portraits"));

    const Census first = Count(f.portraits[1]->ReadPixels(), red);
    const Census other = Count(f.portraits[0]->ReadPixels(), blue);
    EXPECT_GT(first.near, 200) << "the robot, red";
    EXPECT_GT(other.near, 200) << "the other robot, blue";
    EXPECT_EQ(Count(f.portraits[1]->ReadPixels(), blue).near, 0) << "no other robot in the picture";
    EXPECT_GT(first.clear, 96 * 96 / 3) << "a clear ground around it";
    EXPECT_GT(other.clear, 96 * 96 / 3);

    EXPECT_NEAR(f.FloorYaw(), yaw, 0.01f);
    EXPECT_EQ(second.GetColor(), before);
    EXPECT_EQ(second.Object().layer, layer);
    EXPECT_NE(layer, BoardLayers::ROBOT_SCREENSHOT);
}

// Three quick turns right keep the wide view until the last one ends; the
// selection moves on three models, wrapping past the last.
TEST(Turntable, TurnsWidenTheViewUntilTheLastEnds) {
    Turntable f;
    const int n = f.catwalk->GetNumberOfPawns();
    ASSERT_GE(n, 2);
    CameraComponent& camera = *f.catwalk->catwalkCamera;
    for (int i = 0; i < 3; ++i) {
        f.catwalk->RotateRight();
        f.runtime.Run(6);
    }
    EXPECT_EQ(f.catwalk->pawnIndex(), 3 % n);
    f.runtime.Run(8);
    EXPECT_FLOAT_EQ(camera.camera.fieldOfView, PawnCatwalk::turningFieldOfView);
    f.runtime.Run(30);
    EXPECT_FLOAT_EQ(camera.camera.fieldOfView, PawnCatwalk::restFieldOfView);
    EXPECT_NEAR(std::fmod(f.FloorYaw() + 720.0f, 360.0f), std::fmod(3.0f * 360.0f / float(n), 360.0f), 0.05f);

    f.catwalk->RotateLeft();
    f.runtime.Run(40);
    EXPECT_EQ(f.catwalk->pawnIndex(), (3 - 1) % n);
}

}  // namespace
}  // namespace gs
