/*
 * Builds the vertices of single images without drawing them, and checks the number, place, texture
 * coordinates and colour of the quads. Each quad is four vertices in a row, and quads are listed
 * in drawing order, so effect copies come before the graphic they lie under.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/UiImage.h"
#include "platform/render/Texture.h"

namespace gs {
namespace {

using test::UiFixture;

// The lower-left and upper-right corners of each quad.
std::vector<std::pair<glm::vec2, glm::vec2>> Corners(const std::vector<UiVertex>& quads) {
    // In each group of four, vertex 0 is the lower-left corner and vertex 2 the one opposite. An
    // incomplete group at the end is ignored.
    std::vector<std::pair<glm::vec2, glm::vec2>> corners;
    for (size_t i = 0; i + 3 < quads.size(); i += 4)
        corners.push_back({quads[i].position, quads[i + 2].position});
    return corners;
}

TEST(UiGraphics, SlicedImageKeepsItsBorder) {
    UiFixture f;
    UiImage& image = UiFixture::ImageBox(f.canvasObject, "panel", {0, 0}, {100, 60});
    image.sprite = std::make_shared<Texture>(32, 32);
    image.border = {8, 4, 8, 4};
    image.type = UiImage::Type::SLICED;

    std::vector<UiVertex> quads;
    image.Build(quads);
    ASSERT_EQ(quads.size(), 9u * 4u);
    const auto corners = Corners(quads);
    // Lower-left piece: border size on screen, border texels in the texture.
    EXPECT_EQ(corners[0].first, glm::vec2(-50, -30));
    // The box spans -50 to 50 by -30 to 30, so borders of 8 and 4 end at -42 and -26. In the 32
    // texel texture they end at 0.25 and 0.125.
    EXPECT_EQ(corners[0].second, glm::vec2(-42, -26));
    EXPECT_EQ(quads[2].uv, glm::vec2(8.0f / 32, 4.0f / 32));
    // The middle stretches over what is left.
    EXPECT_EQ(corners[4].first, glm::vec2(-42, -26));
    EXPECT_EQ(corners[4].second, glm::vec2(42, 26));

    // Smaller than its borders: they shrink together, and empty pieces are left out.
    image.Rect()->sizeDelta = {8, 60};
    quads.clear();
    image.Build(quads);
    const auto narrow = Corners(quads);
    ASSERT_EQ(narrow.size(), 6u);
    EXPECT_EQ(narrow[0].second.x, 0.0f) << "each side border gets half the width";

    // Simple images and images without a sprite are one quad.
    image.type = UiImage::Type::SIMPLE;
    quads.clear();
    image.Build(quads);
    EXPECT_EQ(quads.size(), 4u);
}

TEST(UiGraphics, ShadowAndOutlineDrawCopiesUnderTheGraphic) {
    UiFixture f;
    UiImage& image = UiFixture::ImageBox(f.canvasObject, "icon", {0, 0}, {10, 10});
    image.color = {1, 1, 1, 0.5f};
    Shadow& shadow = image.Object().AddComponent<Shadow>();
    shadow.effectDistance = {2, -3};
    shadow.effectColor = {0, 0, 0, 0.8f};

    std::vector<UiVertex> quads;
    image.Build(quads);
    // Two quads: the shadow's copy and the image. The image's corner at (-5, -5), moved by (2,
    // -3), gives (-3, -8), and the alpha is 0.8 * 0.5 = 0.4.
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[0].position, glm::vec2(-3, -8)) << "the shadow first, moved";
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f) << "its alpha times the graphic's";
    EXPECT_EQ(quads[4].position, glm::vec2(-5, -5)) << "the graphic on top";
    EXPECT_EQ(quads[4].color, image.color);

    // Switched off so that only the outline adds copies: four of them plus the image make 5 * 4 =
    // 20 vertices.
    shadow.SetEnabled(false);
    Outline& outline = image.Object().AddComponent<Outline>();
    outline.effectDistance = {1, 1};
    outline.useGraphicAlpha = false;
    quads.clear();
    image.Build(quads);
    ASSERT_EQ(quads.size(), 20u);
    const auto corners = Corners(quads);
    // One copy for each sign combination of the distance, in this order; the last entry, without
    // offset, is the image itself.
    const std::vector<glm::vec2> offsets = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {0, 0}};
    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(corners[i].first, glm::vec2(-5, -5) + offsets[i]) << i;
    // The image's alpha of 0.5 must not be multiplied in, since `useGraphicAlpha` is off.
    EXPECT_FLOAT_EQ(quads[0].color.a, outline.effectColor.a);
}

}  // namespace
}  // namespace gs
