/*
 * Draws laid-out text into images in memory and inspects the pixels. Building a layout puts its
 * glyphs into the fixture's atlas, and TextRenderer::Draw() takes them from there, so both steps
 * need the same atlas. InkOf() then reduces an image to the bounding box and count of its inked
 * pixels for comparison. The last test renders a sample sheet for the eye and checks little more
 * than that it was written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gui/TextRenderer.h"
#include "tests/gui/TextFixture.h"

namespace gs {
namespace {

// Pixels carry alpha in the top byte and red in the lowest.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFF0000FFu;

// Edges are inclusive. The box starts inverted, so the first pixel sets all four edges, and an
// image without ink keeps count 0.
struct InkBox {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int count = 0;
};

// A colour of 0 accepts any pixel that is not fully transparent. Otherwise the colour must match
// exactly apart from alpha, so faint edge pixels count but blends of two colours do not.
InkBox InkOf(const RgbaImage& image, std::uint32_t color = 0) {
    InkBox box;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.At(x, y);
            if ((p >> 24) == 0 || (color && (p & 0xFFFFFF) != (color & 0xFFFFFF))) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y),
                   box.count + 1};
        }
    }
    return box;
}

TEST(TextRenderer, DrawsWhereTheLayoutSaysWithOriginBottomLeft) {
    test::TextFixture f;
    TextSettings settings;
    settings.fontSize = 40;
    settings.color = kWhite;
    settings.verticalAlignment = VerticalAlignment::TOP;
    const TextLayout layout = f.Layout("H", settings, 100.0f, 100.0f);
    RgbaImage image(100, 100);
    // With offset (0, 0), image pixels and layout coordinates coincide.
    TextRenderer::Draw(layout, f.atlas, image, 0.0f, 0.0f);
    const InkBox ink = InkOf(image);
    // ASSERT, because the positions below mean nothing for an empty box.
    ASSERT_GT(ink.count, 100);
    // "H" stands on the baseline, near the top of the rectangle (high rows), at the left.
    const float baseline = layout.Lines()[0].baseline;
    // "H" has no descender, so its lowest ink row is the baseline, give or take a pixel of
    // smoothing.
    EXPECT_NEAR(ink.y0, baseline, 1.0f);
    EXPECT_GT(ink.y1, 85);
    EXPECT_LT(ink.x0, 8);
    // A solid stem: the pixel in the middle of the left stroke is fully covered.
    const std::uint32_t stem = image.At(ink.x0 + 2, (ink.y0 + ink.y1) / 2);
    EXPECT_EQ(stem, kWhite);
    // Moved by (30, -20) the ink moves with it.
    RgbaImage moved(100, 100);
    TextRenderer::Draw(layout, f.atlas, moved, 30.0f, -20.0f);
    const InkBox shifted = InkOf(moved);
    // Exact, since a shift by whole pixels leaves the coverage of every pixel unchanged.
    EXPECT_EQ(shifted.x0, ink.x0 + 30);
    EXPECT_EQ(shifted.y1, ink.y1 - 20);
}

TEST(TextRenderer, OutlineSurroundsTheFillInItsColour) {
    test::TextFixture f;
    TextSettings settings;
    settings.fontSize = 48;
    settings.color = kWhite;
    const TextLayout layout = f.Layout("Io", settings, 200.0f, 80.0f);
    RgbaImage plain(200, 80), outlined(200, 80);
    TextRenderer::Draw(layout, f.atlas, plain, 0.0f, 0.0f);
    // The same layout is drawn again with a 3 px red outline, so any difference between the images
    // comes from the outline.
    TextRenderer::Draw(layout, f.atlas, outlined, 0.0f, 0.0f, {3.0f, kRed});
    const InkBox fill = InkOf(plain);
    // Counts pure red pixels; those where red blends into the white fill are left out.
    const InkBox border = InkOf(outlined, kRed);
    EXPECT_GT(border.count, fill.count / 3);
    // Every fully covered pixel of the letters stays pure fill colour.
    auto solid = [](const RgbaImage& image) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) n += image.At(x, y) == kWhite ? 1 : 0;
        return n;
    };
    EXPECT_GT(solid(plain), 300);
    // Equality works both ways: the outline may not tint a solid pixel, nor make further pixels
    // solid white.
    EXPECT_EQ(solid(outlined), solid(plain));
    EXPECT_NEAR(border.x0, fill.x0 - 3, 1);
    EXPECT_NEAR(border.y1, fill.y1 + 3, 1);
}

// Draws every icon, every arrow and a few styled labels into one picture for a
// person to look at: glyph-sheet.png in the test's working folder.
TEST(TextRenderer, WritesTheGlyphSheet) {
    test::TextFixture f;
    RgbaImage sheet(900, 620, 0xFF302020u);
    // Draws into the w x h rectangle whose lower-left corner is (x, y), and returns the layout so
    // that a caller can check it.
    auto draw = [&](const std::string& text, TextSettings settings, float x, float y, float w, float h,
                    TextOutline outline = {}) {
        const TextLayout layout = f.Layout(text, settings, w, h);
        TextRenderer::Draw(layout, f.atlas, sheet, x, y, outline);
        return layout;
    };
    TextSettings icons;
    icons.fontSize = 36;
    icons.wrap = true;
    // Spacing is in hundredths of an em, here 14.4 px at size 36.
    icons.characterSpacing = 40.0f;
    std::string row;
    const char* glyphs[] = {"\uF13D", "\uF104", "\uF105", "\uF106", "\uF107", "\uF05E", "\uF0C9", "\uF053",
                            "\uF0EB", "\uF013", "\uF0F4", "\uF1C9", "\uF121", "\uF192", "\uF05B", "\uF050",
                            "\uF024", "\uF015", "\uF129", "\uF124", "\uF023", "\uF09C", "\uF0FA", "\uF076",
                            "\uF04C", "\uF04B", "\uF011", "\uF1E6", "\uF067", "\uF128", "\uF0E2", "\uF01E",
                            "\uF04A", "\uF132", "\uF064", "\uF07A", "\uF277", "\uF08B", "\uF110", "\uF0C8",
                            "\uF096", "\uF005", "\uF04D", "\uF287", "\uF071", "\uF0AD", "\uF1EB", "\uF1F8"};
    for (const char* g : glyphs) row += g;
    const TextLayout iconLayout = draw(row, icons, 20, 400, 860, 200);
    // One quad per icon. A character found in no font leaves no quad, so a missing icon lowers the
    // count.
    EXPECT_EQ(iconLayout.Quads().size(), 48u);

    TextSettings arrows;
    arrows.fontSize = 56;
    arrows.characterSpacing = 30.0f;
    arrows.color = 0xFF40C0FFu;
    draw("\uE900\uE901\uE902\uE903\uE904\uE905\uE906", arrows, 20, 300, 860, 80);
    // Copies size, spacing and colour, then shrinks the first two, to show the arrows next to
    // ordinary text and an icon.
    TextSettings small = arrows;
    small.fontSize = 16;
    small.characterSpacing = 20.0f;
    draw("\uE900\uE901\uE902\uE903\uE904\uE905\uE906  Robot 3 \uF005 \uE904", small, 620, 300, 280, 80);

    TextSettings title;
    title.fontSize = 30;
    title.color = 0xFFDCDCDCu;
    // The last argument is a 2 px black outline.
    draw("<b>Gearsprint</b> test sheet \u2013 Program \uE901\uE902 then \uE905", title, 20, 240, 860, 60,
         {2.0f, 0xFF000000u});
    TextSettings info;
    info.fontSize = 20;
    info.color = 0xFF32AAFFu;
    draw(
        "<b>Express belt</b>\n<margin=0.5em>\u2022<indent=1em>moves robots two tiles along its arrows in "
        "both belt "
        "passes</indent>\n\u2022<indent=1em>turns them at corners</indent>\n",
        info, 20, 20, 420, 200);
    TextSettings right = info;
    right.horizontalAlignment = HorizontalAlignment::RIGHT;
    right.verticalAlignment = VerticalAlignment::MIDDLE;
    right.overflow = TextOverflow::ELLIPSIS;
    // Without wrapping the text stays on one line and has to be cut to the 420 px width.
    right.wrap = false;
    right.color = 0xFF00E3FFu;
    draw("Right aligned, cut with an ellipsis because it is far too long", right, 460, 120, 420, 60);
    TextSettings tiny;
    tiny.fontSize = 12;
    tiny.color = 0xFFDCDCDCu;
    draw("12 px: Robot 2 finished 3rd \uF024 4 checkpoints, 2 workshops \uE901\uE904", tiny, 460, 205, 420,
         20);
    // Reusing the settings is fine because the previous text has already been drawn.
    tiny.fontSize = 14;
    tiny.characterSpacing = 5.0f;
    draw("14 px, spaced: <b>Twin laser</b> fires two beams \uF05B", tiny, 460, 185, 420, 20);
    TextSettings fat = title;
    fat.fontSize = 44;
    fat.horizontalAlignment = HorizontalAlignment::CENTER;
    fat.color = 0xFF32B432u;
    draw("Finished 1st!", fat, 460, 20, 420, 90, {4.0f, 0xFF1E1E1Eu});

    const std::string path = (std::filesystem::current_path() / "glyph-sheet.png").string();
    // ASSERT, as file_size() throws if the file does not exist.
    ASSERT_TRUE(sheet.WritePng(path));
    // A low bar that catches an empty or cut-off file without depending on how well the picture
    // compresses.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace gs
