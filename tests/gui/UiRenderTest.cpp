/*
 * Draws small interfaces into a headless graphics context, then checks the result by reading
 * pixels back and by counting the batches each canvas needed. The order within a pixel test
 * matters: size the context, build the widgets, clear the screen with a camera that has an empty
 * render list, draw the canvases over it, and only then read the screen. Screen canvases are drawn
 * directly by the interface renderer, while world canvases reach the 3D pass through a render list
 * or an attached scene renderer. The context is shared by the tests, so those that read pixels set
 * its size themselves.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/Button.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/Slider.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

using test::UiFixture;

// The sampled pixel coordinates below are worked out by hand for this size, so changing it means
// moving the samples too.
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

// Compares red, green and blue separately and ignores alpha. The tolerance absorbs rounding from
// float colours: 0.3 * 255 is 76.5, and the test expects 77. The subtraction is done in int, so a
// channel below the expected value does not wrap around.
bool Near(glm::u8vec4 pixel, glm::ivec3 expected, int tolerance = 12) {
    return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance &&
           std::abs(pixel.b - expected.b) <= tolerance;
}

// A small screen: a red image, a button with an outlined label, a slider at
// three quarters, and a masked panel whose oversized child is cut at its edge.
TEST(UiRender, SmallScreenDrawsHeadless) {
    // A fatal check, because the next line dereferences the context.
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(WIDTH, HEIGHT);
    UiFixture f;
    Canvas::SetScreenSize({0.0f, 0.0f});  // from the context: 320 x 240
    SceneObject& root = f.canvasObject;

    // Positions are offsets from the canvas centre with y upwards. This box is centred at (160 -
    // 110, 120 + 70) = (50, 190) and covers x 20 to 80 and y 160 to 220.
    UiImage& red = UiFixture::ImageBox(root, "red", {-110, 70}, {60, 60});
    red.color = {1, 0, 0, 1};

    UiImage& face = UiFixture::ImageBox(root, "button", {30, 70}, {140, 60});
    face.color = {0.3f, 0.3f, 0.3f, 1};
    face.Object().AddComponent<Button>().targetGraphic = &face;
    SceneObject& caption = UiFixture::Box(face.Object(), "caption", {0, 0}, {0, 0});
    // The caption is created with no size of its own and takes the button's 140 x 60 by
    // stretching, so the centred text sits in the middle of the face.
    caption.GetComponent<RectTransform>()->Stretch();
    Label& label = caption.AddComponent<Label>();
    label.text = "OK";
    label.settings.fontSize = 40;
    label.settings.fontStyle = FontStyle::BOLD;
    label.settings.horizontalAlignment = HorizontalAlignment::CENTER;
    label.settings.verticalAlignment = VerticalAlignment::MIDDLE;
    label.outline = {3.0f, 0xFF000000u};

    UiImage& track = UiFixture::ImageBox(root, "slider", {0, -20}, {200, 20});
    track.color = {0.5f, 0.5f, 0.5f, 1};
    Slider& slider = track.Object().AddComponent<Slider>();
    SceneObject& fill = UiFixture::Box(track.Object(), "fill", {0, 0}, {0, 0});
    fill.GetComponent<RectTransform>()->Stretch();
    fill.AddComponent<UiImage>().color = {0, 1, 0, 1};
    // The slider shows its value by sizing this rectangle. The track runs from x 60 to 260, so at
    // 0.75 the fill ends at 60 + 0.75 * 200 = 210.
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.SetValue(0.75f);

    UiImage& panel = UiFixture::ImageBox(root, "panel", {0, -80}, {100, 30});
    panel.color = {0, 0, 1, 1};
    panel.Object().AddComponent<RectMask>();
    // The child would cover x 10 to 310 and y -10 to 90, but the mask cuts it to the panel, x 110
    // to 210 and y 25 to 55. It covers the panel completely, so yellow rather than blue shows
    // inside.
    UiFixture::ImageBox(panel.Object(), "spill", {0, 0}, {300, 100}).color = {1, 1, 0, 1};

    Renderer renderer;
    Camera clear;
    clear.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    // An empty list draws no objects and leaves just the background colour, over which the
    // canvases are drawn.
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    // Drops what the clearing pass counted, so that the draw calls checked below are those of the
    // interface alone.
    renderer.ResetStatistics();
    ui.DrawScreenCanvases(f.runtime, renderer);
    // The slider's images come after the label in the tree but do not touch it, so they join the
    // red image and the button face in one batch. The panel's images need their own because they
    // are clipped.
    EXPECT_EQ(ui.BatchCount(f.canvas), 3)
        << "the images with the slider's beside the label, the label, the panel's images (clipped)";
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 3);

    const Image screen = ScreenCapture::ReadScreen();
    // Fatal, since the samples below are meaningless on an image of another width.
    ASSERT_EQ(screen.width, WIDTH);
    // The picture is written for a person to look at; the checks below use the image in memory.
    const std::string path = ::testing::TempDir() + "ui_small_screen.png";
    EXPECT_TRUE(ScreenCapture::WritePng(path, screen));
    std::printf("wrote %s\n", path.c_str());

    // Screen pixels: the canvas centre is at (160, 120).
    EXPECT_TRUE(Near(screen.Pixel(50, 190), {255, 0, 0})) << "red image";
    EXPECT_TRUE(Near(screen.Pixel(10, 10), {25, 25, 25})) << "background";
    EXPECT_TRUE(Near(screen.Pixel(240, 100), {128, 128, 128})) << "slider track past the value (x 210)";
    EXPECT_TRUE(Near(screen.Pixel(150, 100), {0, 255, 0})) << "slider fill below the value";
    EXPECT_TRUE(Near(screen.Pixel(160, 40), {255, 255, 0})) << "masked child inside the panel";
    // The panel's lower edge is at y 25, so this sample lies five pixels below it, where the uncut
    // child would still reach.
    EXPECT_TRUE(Near(screen.Pixel(160, 20), {25, 25, 25})) << "masked child cut outside the panel";
    EXPECT_TRUE(Near(screen.Pixel(90, 40), {25, 25, 25})) << "masked child cut beside the panel";
    // The label: white letters with black outlines on the grey button.
    int white = 0, black = 0;
    // The loop covers exactly the button face, 140 x 60 pixels. The face's grey of about 77 is
    // further than 20 from both black and white, so it adds to neither count.
    for (int y = 160; y < 220; ++y)
        for (int x = 120; x < 260; ++x) {
            if (Near(screen.Pixel(x, y), {255, 255, 255}, 20)) ++white;
            if (Near(screen.Pixel(x, y), {0, 0, 0}, 20)) ++black;
        }
    // The thresholds only ask for a fair amount of each colour, so the test does not depend on the
    // exact shape of the letters.
    EXPECT_GT(white, 150);
    EXPECT_GT(black, 150);
    EXPECT_TRUE(Near(screen.Pixel(125, 195), {77, 77, 77})) << "button face left of the text";

    // The next frame shows what changed, and what did not stays drawn.
    slider.SetValue(0.25f);
    // The same interface renderer draws a second frame over a fresh background, so the red image
    // can only appear if unchanged images are drawn again. The fill now ends at 60 + 0.25 * 200 =
    // 110, between the two slider samples.
    renderer.Render(clear, RenderList{});
    ui.DrawScreenCanvases(f.runtime, renderer);
    const Image next = ScreenCapture::ReadScreen();
    EXPECT_TRUE(Near(next.Pixel(150, 100), {128, 128, 128})) << "track where the fill was";
    EXPECT_TRUE(Near(next.Pixel(80, 100), {0, 255, 0})) << "fill below the new value";
    EXPECT_TRUE(Near(next.Pixel(50, 190), {255, 0, 0})) << "the red image, unchanged";
}

// A raw image shows what a camera rendered into a render texture (a robot portrait).
TEST(UiRender, RawImageShowsARenderTexture) {
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(WIDTH, HEIGHT);
    UiFixture f;
    Canvas::SetScreenSize({0.0f, 0.0f});
    Renderer renderer;
    Camera portrait;
    portrait.targetTexture = std::make_shared<RenderTexture>(16, 16);
    portrait.backgroundColor = {0, 0.5f, 1, 1};
    // The texture has to be filled before the interface draws it. With nothing in the list it
    // holds one flat colour, (0, 128, 255) in bytes, so stretching 16 x 16 to 64 x 64 cannot alter
    // the sample.
    renderer.Render(portrait, RenderList{});

    SceneObject& frame = UiFixture::Box(f.canvasObject, "portrait", {0, 0}, {64, 64});
    frame.AddComponent<RawImage>().texture = portrait.targetTexture;
    Camera clear;
    clear.backgroundColor = {0, 0, 0, 1};
    // This camera has no target texture, so it clears the screen and leaves the portrait's texture
    // as it was.
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    ui.DrawScreenCanvases(f.runtime, renderer);
    const Image screen = ScreenCapture::ReadScreen();
    EXPECT_TRUE(Near(screen.Pixel(160, 120), {0, 128, 255}));
    // The image covers x 128 to 192, so this sample is eight pixels to the right of it.
    EXPECT_TRUE(Near(screen.Pixel(200, 120), {0, 0, 0}));
}

// A world-space canvas drawn in the 3D pass through the render list's canvas
// hook, placed by its object and turned to face the camera.
TEST(UiRender, WorldSpaceCanvasDrawsInTheScene) {
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(WIDTH, HEIGHT);
    UiFixture f;
    Canvas::SetScreenSize({0.0f, 0.0f});
    // Turns the fixture's own canvas off, leaving the board as the canvas under test.
    f.canvasObject.SetActive(false);
    SceneObject& boardObject = f.runtime.CreateObject("Markers");
    Canvas& board = boardObject.AddComponent<Canvas>();
    board.renderMode = Canvas::RenderMode::WORLD_SPACE;
    board.Rect().sizeDelta = {200, 100};
    boardObject.SetPosition({0, 0, 10});
    // Canvas units become hundredths of a world unit: the 200 x 100 board measures 2 x 1, and the
    // marker at 50 lies at x 0.5, covering 0.3 to 0.7.
    boardObject.SetLocalScale({0.01f, 0.01f, 0.01f});
    UiFixture::ImageBox(boardObject, "marker", {50, 0}, {40, 40}).color = {1, 0, 1, 1};

    Camera camera;
    camera.backgroundColor = {0, 0, 0, 1};
    RenderList list;
    UiRenderer ui;
    // Gathering has to come before the render call, because the 3D pass draws the canvases it
    // finds in the list.
    ui.AddWorldCanvases(f.runtime, list);
    ASSERT_EQ(list.canvases.size(), 1u);
    Renderer renderer;
    renderer.Render(camera, list);
    EXPECT_EQ(ui.BatchCount(board), 1);

    const Image screen = ScreenCapture::ReadScreen();
    // Projecting the world position gives the pixel to sample, so the test does not repeat the
    // camera's perspective arithmetic.
    const glm::vec3 marker = camera.WorldToScreenPoint({0.5f, 0, 10});
    EXPECT_TRUE(Near(screen.Pixel(int(marker.x), int(marker.y)), {255, 0, 255})) << "the marker";
    const glm::vec3 beside = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_TRUE(Near(screen.Pixel(int(beside.x), int(beside.y)), {0, 0, 0}))
        << "the canvas centre, left of it";
}

// The scene renderer draws the world-space canvases that an interface renderer
// attached to it gathers; a lifted rectangle hovers off its canvas's plane
// towards the viewer.
TEST(UiRender, SceneRendererDrawsAttachedWorldCanvasesWithLiftedRectangles) {
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(WIDTH, HEIGHT);
    UiFixture f;
    Canvas::SetScreenSize({0.0f, 0.0f});
    f.canvasObject.SetActive(false);
    SceneObject& eye = f.runtime.CreateObject("Camera");
    eye.AddComponent<CameraComponent>().camera.backgroundColor = {0, 0, 0, 1};
    SceneObject& boardObject = f.runtime.CreateObject("Markers");
    Canvas& board = boardObject.AddComponent<Canvas>();
    board.renderMode = Canvas::RenderMode::WORLD_SPACE;
    board.sortingOrder = -1;
    boardObject.SetPosition({0, 0, 10});
    boardObject.SetLocalScale(glm::vec3(0.01f));
    UiFixture::ImageBox(boardObject, "flat", {-50, 0}, {30, 30}).color = {1, 0, 1, 1};
    UiImage& lifted = UiFixture::ImageBox(boardObject, "lifted", {50, 0}, {30, 30});
    lifted.color = {0, 1, 0, 1};
    // The lift is in canvas units and is scaled with the board: 500 * 0.01 = 5 world units, which
    // brings the marker from z 10 to z 5.
    lifted.Object().GetComponent<RectTransform>()->lift = 500.0f;

    SceneRenderer scenes(f.runtime);
    // The frame is not presented, so that it can still be read back below.
    scenes.presentAfterFrame = false;
    UiRenderer ui;
    // Attached before the frame is rendered, so that the scene renderer gathers the board itself
    // and no list is filled by hand.
    ui.AttachWorldCanvases(scenes, f.runtime);
    scenes.RenderFrame();
    // Both markers share one batch although they lie at different depths.
    EXPECT_EQ(ui.BatchCount(board), 1);

    const Image screen = ScreenCapture::ReadScreen();
    const Camera& camera = eye.GetComponent<CameraComponent>()->Synced();
    auto pixel = [&](const glm::vec3& world) {
        const glm::vec3 at = camera.WorldToScreenPoint(world);
        return screen.Pixel(int(at.x), int(at.y));
    };
    EXPECT_TRUE(Near(pixel({-0.5f, 0, 10}), {255, 0, 255})) << "the flat marker";
    // Five world units nearer, the lifted marker shows twice as far from the centre.
    EXPECT_TRUE(Near(pixel({0.5f, 0, 5}), {0, 255, 0})) << "the lifted marker";
    // Seen in the plane z 10, the lifted marker spans x 0.7 to 1.3, twice its 0.35 to 0.65, so the
    // spot at 0.5 stays background.
    EXPECT_TRUE(Near(pixel({0.5f, 0, 10}), {0, 0, 0})) << "where it would lie unlifted";
}

// An image after a label joins the images before it unless it overlaps the
// label, which must then stay under it; an image of no alpha (a hit area) is
// not drawn and parts no batches. The same on screen and world canvases.
TEST(UiRender, ImagesJoinEarlierBatchesUnlessALabelBetweenOverlapsThem) {
    // No size is set here, because this test counts batches and reads no pixels.
    ASSERT_NE(test::HeadlessContext(), nullptr);
    for (const Canvas::RenderMode mode :
         {Canvas::RenderMode::SCREEN_SPACE, Canvas::RenderMode::WORLD_SPACE}) {
        SCOPED_TRACE(mode == Canvas::RenderMode::WORLD_SPACE ? "world canvas" : "screen canvas");
        UiFixture f;
        f.canvasObject.SetActive(false);
        SceneObject& boardObject = f.runtime.CreateObject("Markers");
        Canvas& board = boardObject.AddComponent<Canvas>();
        board.renderMode = mode;
        UiFixture::ImageBox(boardObject, "first", {-300, 0}, {40, 40});
        Label& label = UiFixture::Box(boardObject, "name", {0, 0}, {100, 30}).AddComponent<Label>();
        label.text = "Robot";
        // It lies exactly over the label and follows it, so it would need a third batch if it were
        // treated as a visible image.
        UiFixture::ImageBox(boardObject, "hit area", {0, 0}, {100, 30}).color = {1, 1, 1, 0};
        UiFixture::ImageBox(boardObject, "apart", {300, 0}, {40, 40});

        UiRenderer ui;
        Renderer renderer;
        // Each call works the batches out again, so that the second count includes the image added
        // in between. For a world canvas gathering alone is enough and the list is never rendered;
        // a screen canvas is counted by drawing it.
        auto batches = [&] {
            if (mode == Canvas::RenderMode::WORLD_SPACE) {
                RenderList list;
                ui.AddWorldCanvases(f.runtime, list);
            } else {
                ui.DrawScreenCanvases(f.runtime, renderer);
            }
            return ui.BatchCount(board);
        };
        EXPECT_EQ(batches(), 2) << "the two images together, the label";

        // This image spans x 0 to 40 and the label's box -50 to 50. Joining the first batch would
        // put it under the text, so the order becomes images, label, image.
        UiFixture::ImageBox(boardObject, "over the name", {20, 0}, {40, 40});
        EXPECT_EQ(batches(), 3) << "the image over the label comes after it";
    }
}

}  // namespace
}  // namespace gs
