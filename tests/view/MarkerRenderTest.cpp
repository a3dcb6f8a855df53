/*
 * Draws tile markers and a robot's damage effects on a black background and judges them by the
 * pixels read back. The shared fixture ties a scene, a scene renderer and the world canvases
 * together; a test places its objects, aims the camera, steps the scene and searches the picture
 * around a projected world point. Colours are compared by which channels are lit, not by exact
 * value, so shading and blending matter less. The marker canvas is a static of TileGraphics, and
 * each marker test sets it before creating a tile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Vector.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/RenderFixture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/PawnGraphics.h"
#include "view/TileGraphics.h"
#include "widgets/ColorConversion.h"

namespace gs {
namespace {

// The colours of six players, told apart by which channels they light.
const uint32_t PLAYER_COLORS[6] = {
    PackRgba(255, 0, 0, 255),   PackRgba(0, 255, 0, 255),   PackRgba(0, 0, 255, 255),
    PackRgba(255, 255, 0, 255), PackRgba(255, 0, 255, 255), PackRgba(0, 255, 255, 255),
};

// Which channels of a pixel are lit (bit 0 red, 1 green, 2 blue).
int Lit(glm::u8vec4 pixel) {
    // A channel counts as lit above 60, so a dimmed colour still matches its full one: (200, 90,
    // 0) gives 1 + 2 = 3, the same as pure yellow, and black gives 0.
    return (pixel.r > 60 ? 1 : 0) | (pixel.g > 60 ? 2 : 0) | (pixel.b > 60 ? 4 : 0);
}

// Sends an expected colour through the same threshold as the pixels, so both sides of a comparison
// follow one rule. Alpha plays no part in it.
int LitOf(uint32_t color) {
    return Lit(glm::u8vec4(PackedChannel(color, 0), PackedChannel(color, 1), PackedChannel(color, 2), 255));
}

// A board view on black with nothing but what a test puts there, drawn by the
// scene renderer with the world canvases, seen from a camera straight above.
class BoardViewRenderTest : public test::RenderFixture {
protected:
    // Width and height in pixels. With a view one tile wide, a tile fills the picture and a tenth
    // of a tile is 20 pixels.
    static constexpr int SIZE = 200;

    void SetUp() override {
        RenderFixture::SetUp();
        Context()->SetSize(SIZE, SIZE);
        // The frame is not presented, so it is still there to be read back after the step.
        renderer.presentAfterFrame = false;
        renderer.Attach();
        interfaceRenderer.AttachWorldCanvases(renderer, scene.runtime);
        SceneObject& eye = scene.runtime.CreateObject("Camera");
        camera = &eye.AddComponent<CameraComponent>();
        // On black, any lit pixel comes from something the test has put in the scene.
        camera->camera.backgroundColor = {0, 0, 0, 1};
        camera->camera.nearClipPlane = 0.1f;
        camera->camera.farClipPlane = 50.0f;
    }

    // Looks straight down on the square of side `size` round (x, z), its far edge up the picture.
    void LookDownAt(float x, float z, float size) {
        camera->camera.orthographic = true;
        // The orthographic size is half the height of the view, so a square of side 1 needs 0.5.
        camera->camera.orthographicSize = size * 0.5f;
        // A height of 10 keeps the board between the clip planes at 0.1 and 50.
        camera->Object().SetPosition({x, 10.0f, z});
        camera->Object().SetEulerAngles({90.0f, 0.0f, 0.0f});
    }

    // The attached renderer draws during the step, so the picture shows changes made just before
    // the call.
    Image Frame() {
        scene.runtime.Step();
        return ScreenCapture::ReadScreen();
    }

    // The lit channels found in a square of pixels round a world point.
    std::vector<int> LitAround(const Image& image, const glm::vec3& world, int half) {
        const glm::vec3 at = camera->WorldToScreenPoint(world);
        std::vector<int> found;
        for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
            for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) {
                // A square near the border may reach outside the picture; those pixels are
                // skipped.
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                // Dark pixels are left out, so an empty result means nothing was drawn there, and
                // gaps in a marker do no harm.
                if (const int lit = Lit(image.Pixel(x, y))) found.push_back(lit);
            }
        return found;
    }

    // The scene is declared before the renderer, which is built from its runtime; members are
    // destroyed in reverse, so the runtime outlives the renderer.
    test::BoardViewScene scene;
    SceneRenderer renderer{scene.runtime};
    UiRenderer interfaceRenderer;
    CameraComponent* camera = nullptr;
};

using MarkerRenderTest = BoardViewRenderTest;

TEST_F(MarkerRenderTest, PlayersMarkersShowInTheirColoursWhereTheSharedSquareLayoutPutsThem) {
    // Indexed by the number of players less one. Each entry is an offset from the tile's centre in
    // tiles, x to the right and y forward along the board's z.
    const std::vector<std::vector<glm::vec2>> layouts = {
        {{0, 0}},
        {{-0.22f, 0}, {0.22f, 0}},
        {{-0.22f, 0.2f}, {0.22f, 0.2f}, {0, -0.2f}},
        {{-0.22f, 0.2f}, {0.22f, 0.2f}, {-0.22f, -0.2f}, {0.22f, -0.2f}},
        {{-0.22f, 0.25f}, {0.22f, 0.25f}, {-0.22f, 0}, {0.22f, 0}, {0, -0.25f}},
        {{-0.22f, 0.25f}, {0.22f, 0.25f}, {-0.22f, 0}, {0.22f, 0}, {-0.22f, -0.25f}, {0.22f, -0.25f}},
    };
    TileGraphics::markerCanvas = scene.runtime.Instantiate("markerCanvas");
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 6; ++i)
        players.push_back(std::make_unique<Player>("P", "p" + std::to_string(i), 0, 0, PLAYER_COLORS[i],
                                                   nullptr, Player::Type::MAIN));
    // Home, checkpoint and workshop markers take turns, so every kind shows in every layout.
    using Setter = void (TileGraphics::*)(const Player&, bool);
    const Setter kinds[3] = {&TileGraphics::HomeMarker, &TileGraphics::CheckpointMarker,
                             &TileGraphics::ShopMarker};
    for (size_t count = 1; count <= 6; ++count) {
        SCOPED_TRACE(count);
        const glm::vec3 at(float(count) * 2.0f, 0.0f, 0.0f);
        SceneObject& object = scene.runtime.CreateObject("tile");
        object.SetPosition(at);
        TileGraphics& tile = object.AddComponent<TileGraphics>();
        // The sum shifts the starting kind with each count. Four players get kinds 1, 2, 0 and 1:
        // checkpoint, workshop, home and checkpoint.
        for (size_t i = 0; i < count; ++i) (tile.*kinds[(i + count) % 3])(*players[i], false);
        LookDownAt(at.x, at.z, 1.0f);
        const Image image = Frame();
        for (size_t i = 0; i < count; ++i) {
            const glm::vec2 spot = layouts[count - 1][i];
            // A tenth of a tile round the spot: inside the marker, clear of its neighbours.
            const std::vector<int> lit = LitAround(image, at + glm::vec3(spot.x, 0.0f, spot.y), SIZE / 10);
            ASSERT_FALSE(lit.empty()) << "marker " << i << " is not drawn";
            for (int channels : lit) EXPECT_EQ(channels, LitOf(PLAYER_COLORS[i])) << "marker " << i;
        }
        // Removes the tile before the next count, whose tile stands two units further on.
        scene.runtime.DestroyImmediate(object);
    }
}

TEST_F(MarkerRenderTest, PathHighlightAndTrailShowOnlyWhileOn) {
    TileGraphics::markerCanvas = scene.runtime.Instantiate("markerCanvas");
    SceneObject& object = scene.runtime.CreateObject("tile");
    TileGraphics& tile = object.AddComponent<TileGraphics>();
    tile.InitObjects();
    LookDownAt(0.0f, 0.0f, 1.0f);
    // 0.4 is just inside the tile's border at 0.5, which puts it 80 pixels right of the middle.
    const glm::vec3 edge(0.4f, 0.0f, 0.0f);
    EXPECT_TRUE(LitAround(Frame(), edge, 3).empty()) << "hidden at first";
    EXPECT_TRUE(LitAround(Frame(), glm::vec3(0.0f), 3).empty()) << "hidden at first";

    // The highlight's frame runs round the tile's edge in its colour.
    tile.NavigationMarker(true, PackRgba(0, 0, 255, 255));
    Image image = Frame();
    EXPECT_FALSE(LitAround(image, edge, 3).empty());
    // 4 is blue alone, the colour passed in.
    for (int channels : LitAround(image, edge, 3)) EXPECT_EQ(channels, 4);
    tile.NavigationMarker(false);
    EXPECT_TRUE(LitAround(Frame(), edge, 3).empty());

    // The trail dot in the middle pulses, green; some frame of a pulse shows it.
    tile.PawnTrailMarker(true, 1.0f);
    std::vector<int> dot;
    // A pulse may be too faint to see in some frames, so up to 20 are drawn and the search stops
    // at the first that shows the dot.
    for (int frame = 0; frame < 20 && dot.empty(); ++frame) dot = LitAround(Frame(), glm::vec3(0.0f), 3);
    ASSERT_FALSE(dot.empty());
    for (int channels : dot) EXPECT_EQ(channels, 2);
    tile.PawnTrailMarker(false, 1.0f);
    EXPECT_TRUE(LitAround(Frame(), glm::vec3(0.0f), 3).empty());
}

TEST_F(MarkerRenderTest, ABoostShowsItsChevronsAndItsOwnersNameOnTheFarPartOfItsTile) {
    TileGraphics::markerCanvas = scene.runtime.Instantiate("markerCanvas");
    TileGraphics& tile = scene.runtime.CreateObject("tile").AddComponent<TileGraphics>();
    LookDownAt(0.0f, 0.0f, 1.0f);
    // White text in the far part of the tile; orange chevrons in the middle.
    auto white = [&](const Image& image) {
        int count = 0;
        // Row 0 is the bottom of the picture, so the upper half of the rows holds the far half of
        // the tile. White lights all three channels, which makes 7.
        for (int y = SIZE / 2; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) count += Lit(image.Pixel(x, y)) == 7;
        return count;
    };
    // An empty name comes first to show that the chevrons add no white of their own; the white
    // counted later is then the name's.
    tile.BoostMarker(true, "", Vector::forward(), 3);
    Image image = Frame();
    EXPECT_EQ(white(image), 0);
    const std::vector<int> chevrons = LitAround(image, glm::vec3(0.0f), SIZE / 20);
    EXPECT_FALSE(chevrons.empty());
    // Red is lit in any orange, while green can fall on either side of the threshold, so both 1
    // and 3 are accepted.
    for (int channels : chevrons) EXPECT_TRUE(channels == 1 || channels == 3) << "orange, " << channels;
    tile.BoostMarker(true, "Wheelie", Vector::forward(), 3);
    image = Frame();
    EXPECT_GT(white(image), 50) << "the name";
    tile.BoostMarker(false, "", Vector::forward(), 0);
    EXPECT_EQ(white(Frame()), 0);
}

// Sparks and steam of a robot whose body is hidden, counted on black.
struct EffectPixels {
    int sparks = 0;
    int steam = 0;
};

TEST_F(BoardViewRenderTest, ARobotsDamageEffectFollowsItsDamageLevel) {
    Settings& settings = GameSettings::Get();
    const int savedLife = settings.startLife;
    // With ten points at the start, a life of 8 means two points of damage and a life of 2 means
    // eight.
    settings.startLife = 10;
    SceneObject& model = *scene.runtime.Instantiate("pawnGraphics_0", &scene.runtime.CreateObject("Pawns"));
    PawnGraphics& graphics = *model.GetComponent<PawnGraphics>();
    // The body would light pixels as well, so its meshes are switched off and just the effects
    // remain.
    for (MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>()) part->SetEnabled(false);
    // From the side, a little above the robot.
    camera->camera.fieldOfView = 40.0f;
    camera->Object().SetPosition({0.0f, 0.8f, -3.5f});
    camera->Object().SetEulerAngles({0.0f, 0.0f, 0.0f});

    auto count = [&](int life) {
        graphics.SetDamageLevel(life);
        // Thirty frames give the effects time to build up after a rise in damage, or to fade after
        // a repair.
        for (int frame = 0; frame < 30; ++frame) scene.runtime.Step();
        const Image image = ScreenCapture::ReadScreen();
        EffectPixels pixels;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const glm::u8vec4 p = image.Pixel(x, y);
                if (p.r < 25 && p.g < 25 && p.b < 25) continue;
                // Channels this close together make a neutral tone. (100, 95, 85) differs by 5 and
                // 10 and is grey, while (200, 140, 40) differs by 60 and counts as a spark. Greys
                // of 60 or less in red are counted as neither.
                const bool grey = std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 16;
                if (!grey)
                    ++pixels.sparks;
                else if (p.r > 60)
                    ++pixels.steam;
            }
        return pixels;
    };
    // The calls share one robot, so their order matters: full life is measured before any damage,
    // and the last call must see the effects of the wrecked state die away.
    const EffectPixels whole = count(10);
    EXPECT_EQ(whole.sparks + whole.steam, 0) << "a robot at full life shows nothing";
    const EffectPixels scratched = count(8);
    EXPECT_GT(scratched.sparks, 0);
    EXPECT_EQ(scratched.steam, 0) << "no steam above four points of damage";
    const EffectPixels wrecked = count(2);
    EXPECT_GT(wrecked.steam, 100);
    EXPECT_GT(wrecked.sparks, scratched.sparks) << "more damage, more sparks";
    const EffectPixels repaired = count(10);
    // A few pixels may remain from particles that have not quite faded.
    EXPECT_LT(repaired.sparks + repaired.steam, 10) << "repaired, the effects die out";
    // The settings are shared with other tests, so the old value is put back.
    settings.startLife = savedLife;
}

}  // namespace
}  // namespace gs
