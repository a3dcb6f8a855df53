/*
 * Renders two lit boxes, saves the screen as a PNG, decodes that file again and compares it pixel
 * by pixel with a direct read of the screen. The render has to come first, and nothing is drawn
 * between the capture and the read, so both see the same picture. A second test gives the writer
 * and the reader input they must refuse and looks for the logged reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace gs {
namespace {

class ScreenCaptureTest : public test::RenderFixture {};

TEST_F(ScreenCaptureTest, ScreenshotIsAPngWithTheTopRowFirst) {
    // A lit red box in the upper left of a grey screen, a blue one lower right.
    Camera camera;
    camera.position = {0.0f, 0.0f, -10.0f};
    camera.backgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
    auto box = MeshBuilder::Box(glm::vec3(2.0f));
    Material redPaint(Shader::Standard());
    redPaint.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Material bluePaint(Shader::Standard());
    bluePaint.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    RenderList list;
    // The rotation applies before the translation, so the box turns about its own centre and that
    // centre still lands on (-3, 1.5, 0), the spot sampled further down.
    glm::mat4 upperLeft = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-3.0f, 1.5f, 0.0f)), 0.6f,
                                      glm::vec3(1.0f, 1.0f, 0.0f));
    list.items.push_back({box.get(), 0, &redPaint, nullptr, upperLeft, 0});
    list.items.push_back({box.get(), 0, &bluePaint, nullptr,
                          glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, -1.5f, 0.0f)), 0});
    Light sun;
    sun.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    list.lights.push_back(sun);
    Renderer renderer;
    renderer.Render(camera, list);

    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "render_screenshot.png";
    // A picture left by an earlier run would satisfy the size and header checks even if the
    // capture wrote nothing.
    std::filesystem::remove(path);
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path.string()));
    ASSERT_GT(std::filesystem::file_size(path), 100u);
    // Binary mode keeps the \r\n and \n bytes of the PNG signature unchanged on every platform.
    std::ifstream file(path, std::ios::binary);
    char header[8] = {};
    file.read(header, 8);
    EXPECT_EQ(std::string(header, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver four bytes per pixel whatever the file stores, which the
    // pointer steps below rely on; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    // The file's rows run top-down, the screen's bottom-up.
    Image screen = ScreenCapture::ReadScreen();
    int mismatches = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const stbi_uc* p = pixels + (static_cast<size_t>(y) * WIDTH + x) * 4;
            if (glm::u8vec4(p[0], p[1], p[2], p[3]) != screen.Pixel(x, HEIGHT - 1 - y)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    // The red box's centre is in the top half of the picture.
    glm::vec3 red = camera.WorldToScreenPoint({-3.0f, 1.5f, -1.0f});
    // Screen points count y from the bottom, so the row is flipped to index the top-down picture.
    const stbi_uc* top = pixels + (static_cast<size_t>(HEIGHT - 1 - int(red.y)) * WIDTH + int(red.x)) * 4;
    // Lighting changes the shade of the paint, so the channels are held to bounds, not exact
    // values.
    EXPECT_GT(top[0], 100);
    EXPECT_LT(top[2], 30);
    stbi_image_free(pixels);
}

TEST_F(ScreenCaptureTest, FailuresAreReportedNotHidden) {
    test::LogCapture log;
    EXPECT_FALSE(ScreenCapture::WritePng("/nonexistent-folder/shot.png", ScreenCapture::ReadScreen()));
    EXPECT_TRUE(log.Contains("ScreenCapture: cannot write /nonexistent-folder/shot.png"));
    // The folder is writable here, so only the empty image can cause the refusal.
    EXPECT_FALSE(ScreenCapture::WritePng((std::filesystem::path(::testing::TempDir()) / "empty.png").string(),
                                         Image()));
    EXPECT_TRUE(log.Contains("ScreenCapture: nothing to write"));
    EXPECT_TRUE(ScreenCapture::ReadPixels(0, 0, 0, 10).Empty());
}

}  // namespace
}  // namespace gs
