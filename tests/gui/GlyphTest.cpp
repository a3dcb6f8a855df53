/*
 * Checks glyphs from code point to atlas: which font slot a character resolves to, how its outline
 * becomes a distance field bitmap, and how bitmaps are packed into a texture. The font tests go
 * through the shared FontLibrary, while the distance tests call GlyphRaster directly on a made-up
 * grid and outline whose results can be computed by hand. Bitmaps hold distances and not coverage,
 * with 128 marking the outline and larger values the inside, and the ink helpers rely on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/gui/ArrowFont.h"
#include "platform/gui/GlyphRaster.h"
#include "tests/gui/TextFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// The icon code points the interface uses (the Font Awesome 4 table of the widget layer).
constexpr char32_t kIcons[48] = {
    0xF13D, 0xF104, 0xF105, 0xF106, 0xF107, 0xF05E, 0xF0C9, 0xF053, 0xF0EB, 0xF013, 0xF0F4, 0xF1C9,
    0xF121, 0xF192, 0xF05B, 0xF050, 0xF024, 0xF015, 0xF129, 0xF124, 0xF023, 0xF09C, 0xF0FA, 0xF076,
    0xF04C, 0xF04B, 0xF011, 0xF1E6, 0xF067, 0xF128, 0xF0E2, 0xF01E, 0xF04A, 0xF132, 0xF064, 0xF07A,
    0xF277, 0xF08B, 0xF110, 0xF0C8, 0xF096, 0xF005, 0xF04D, 0xF287, 0xF071, 0xF0AD, 0xF1EB, 0xF1F8,
};

int InkCount(const GlyphBitmap& bitmap) {
    return int(
        std::count_if(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint8_t v) { return v > 128; }));
}

// How a glyph's ink is spread, in em relative to the pen: the amount above and
// below a height, and the centre of its lowest row.
struct Ink {
    int above = 0;
    int below = 0;
    float lowestRowCentre = 0.0f;
};

// Walks the rows from the bottom up, since row 0 lies at `bottom`, so the first row with ink is
// the lowest. Texel centres, hence the 0.5, are converted to em. For a blank bitmap all fields
// stay zero.
Ink InkOf(const GlyphBitmap& bitmap, float middle) {
    Ink ink;
    bool lowestFound = false;
    for (int y = 0; y < bitmap.height; ++y) {
        const float rowY = bitmap.bottom + (float(y) + 0.5f) / GlyphRaster::emPixels;
        float sum = 0.0f;
        int n = 0;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.pixels[std::size_t(y) * bitmap.width + x] <= 128) continue;
            (rowY > middle ? ink.above : ink.below) += 1;
            sum += bitmap.left + (float(x) + 0.5f) / GlyphRaster::emPixels;
            ++n;
        }
        if (n > 0 && !lowestFound) {
            ink.lowestRowCentre = sum / float(n);
            lowestFound = true;
        }
    }
    return ink;
}

TEST(Glyphs, EveryIconComesFromTheIconFontAndHasInk) {
    FontLibrary& fonts = FontLibrary::Shared();
    ASSERT_NE(fonts.Face(FontSlot::ICON), nullptr);
    for (char32_t cp : kIcons) {
        FontSlot slot;
        // Resolve reports the slot through its last argument, so the slot is read only after the
        // call has succeeded.
        ASSERT_TRUE(fonts.Resolve(cp, false, slot)) << std::hex << std::uint32_t(cp);
        EXPECT_EQ(slot, FontSlot::ICON) << std::hex << std::uint32_t(cp);
        const std::uint32_t glyph = fonts.Face(FontSlot::ICON)->GlyphIndex(cp);
        // Index 0 stands for a missing glyph, which would still render as some shape, so it is
        // ruled out before the ink is counted.
        EXPECT_NE(glyph, 0u) << std::hex << std::uint32_t(cp);
        EXPECT_GT(InkCount(fonts.Render({FontSlot::ICON, glyph})), 20) << std::hex << std::uint32_t(cp);
    }
}

TEST(Glyphs, ArrowsAreOursDistinctAndPointTheRightWay) {
    FontLibrary& fonts = FontLibrary::Shared();
    std::vector<GlyphBitmap> arrows;
    for (char32_t cp = 0xE900; cp <= 0xE906; ++cp) {
        FontSlot slot;
        ASSERT_TRUE(fonts.Resolve(cp, true, slot));
        EXPECT_EQ(slot, FontSlot::ARROW);
        const std::uint32_t glyph = ArrowFont::GlyphIndex(cp);
        EXPECT_FALSE(ArrowFont::Contours(glyph).empty());
        arrows.push_back(fonts.Render({FontSlot::ARROW, glyph}));
        EXPECT_GT(InkCount(arrows.back()), 200) << std::hex << std::uint32_t(cp);
    }
    // The seven arrows have indices 1 to 7. The neighbours on both sides, 0 and 8, must give no
    // contours, and the first code point past the range must map to 0.
    EXPECT_TRUE(ArrowFont::Contours(0).empty());
    EXPECT_TRUE(ArrowFont::Contours(8).empty());
    EXPECT_EQ(ArrowFont::GlyphIndex(0xE907), 0u);
    // Each pair is compared once, so that no two arrows can share a picture.
    for (std::size_t a = 0; a < arrows.size(); ++a) {
        for (std::size_t b = a + 1; b < arrows.size(); ++b)
            EXPECT_NE(arrows[a].pixels, arrows[b].pixels) << a << b;
    }
    // backward, forward, forward2, forward3, LTurn, RTurn, UTurn
    // Forward carries its head high, backward low; the left turn stands on a stem
    // at the right and the right turn on one at the left.
    const float middle = 0.37f;
    const Ink backward = InkOf(arrows[0], middle), forward = InkOf(arrows[1], middle);
    // Integer arithmetic for "at least about 30 percent more": with 100 texels below, more than
    // 130 are needed above.
    EXPECT_GT(forward.above, forward.below * 13 / 10);
    EXPECT_GT(backward.below, backward.above * 13 / 10);
    EXPECT_GT(InkOf(arrows[4], middle).lowestRowCentre, ArrowFont::advance * 0.55f);
    EXPECT_LT(InkOf(arrows[5], middle).lowestRowCentre, ArrowFont::advance * 0.45f);
    for (const GlyphBitmap& arrow : arrows) {
        // Inside the em box, sitting on the baseline like the icons.
        EXPECT_GT(arrow.left, -0.2f);
        EXPECT_LT(arrow.left + float(arrow.width) / GlyphRaster::emPixels, ArrowFont::advance + 0.2f);
    }
}

TEST(Glyphs, LabelMixesTextIconsAndArrows) {
    test::TextFixture f;
    TextSettings settings;
    settings.fontSize = 24;
    // The tags select the bold face for "!" and make no quad themselves, so two letters, an icon,
    // an arrow and "!" give five.
    const TextLayout layout = f.Layout("Go\uF005\uE901<b>!</b>", settings);
    ASSERT_EQ(layout.Quads().size(), 5u);
    const FontSlot expected[] = {FontSlot::REGULAR, FontSlot::REGULAR, FontSlot::ICON, FontSlot::ARROW,
                                 FontSlot::BOLD};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(layout.Quads()[i].key.slot, expected[i]) << i;
    EXPECT_EQ(layout.MissingCharacters(), 0);
    // The arrow advances one em.
    EXPECT_NEAR(layout.Quads()[4].x0 - layout.Quads()[3].x0, 24.0f, 3.0f);
}

TEST(Glyphs, DistanceTransformMatchesBruteForce) {
    // A fixed seed makes the grid the same on every run. Width and height differ so that mixed-up
    // axes would show.
    std::mt19937 random(7);
    const int w = 23, h = 17;
    std::vector<float> grid(w * h);
    std::vector<std::pair<int, int>> seeds;
    for (int i = 0; i < w * h; ++i) {
        const bool seed = random() % 9 == 0;
        // Seeds are zero and all other cells hold a value far above any real distance, the form
        // the transform expects. It works in place and leaves squared distances, at most 22 * 22 +
        // 16 * 16 = 740 here, which a float holds exactly.
        grid[i] = seed ? 0.0f : 1e20f;
        if (seed) seeds.push_back({i % w, i / w});
    }
    GlyphRaster::DistanceTransform(grid, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 1e20f;
            for (auto [sx, sy] : seeds)
                best = std::min(best, float((x - sx) * (x - sx) + (y - sy) * (y - sy)));
            ASSERT_FLOAT_EQ(grid[y * w + x], best) << x << "," << y;
        }
    }
}

TEST(Glyphs, DistanceFieldPutsTheEdgeWhereTheOutlineIs) {
    // A square of half an em with its lower-left corner on the pen.
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Outline outline{};
    ASSERT_EQ(FT_Outline_New(library, 4, 1, &outline), 0);
    // FreeType outline coordinates are in 1/64 pixel, hence the factor 64.
    const FT_Pos side = GlyphRaster::rasterPixelsPerEm / 2 * 64;
    const FT_Vector corners[4] = {{0, 0}, {0, side}, {side, side}, {side, 0}};
    for (int i = 0; i < 4; ++i) {
        outline.points[i] = corners[i];
        outline.tags[i] = FT_CURVE_TAG_ON;
    }
    // A contour is given by the index of its last point, so 3 closes the four corners.
    outline.contours[0] = 3;
    const GlyphBitmap bitmap = GlyphRaster::Render(library, outline);
    // The outline's memory belongs to the library, so it is released first. The bitmap is a
    // separate value and stays usable.
    FT_Outline_Done(library, &outline);
    FT_Done_FreeType(library);

    const int s = GlyphRaster::spread;
    const int half = GlyphRaster::emPixels / 2;
    // The bitmap has a margin of `spread` texels on each side for the falloff outside the edge,
    // which is also why its left side lies that far to the left of the pen.
    ASSERT_EQ(bitmap.width, half + 2 * s);
    ASSERT_EQ(bitmap.height, half + 2 * s);
    EXPECT_FLOAT_EQ(bitmap.left, -float(s) / GlyphRaster::emPixels);
    auto at = [&](int x, int y) { return int(bitmap.pixels[std::size_t(y) * bitmap.width + x]); };
    const int mid = s + half / 2;
    // Half a texel inside and outside the left edge: 128 +- 127 / (2 spread).
    const int step = int(std::lround(127.0 / (2.0 * s)));
    EXPECT_NEAR(at(s, mid), 128 + step, 1);
    EXPECT_NEAR(at(s - 1, mid), 128 - step, 1);
    // This texel's centre is three and a half texels outside the edge, or seven half-texel steps.
    EXPECT_NEAR(at(s - 4, mid), 128 - 7 * step, 1);
    EXPECT_EQ(at(mid, mid), 255);
    // Measured diagonally, the corner is farther from the square than the spread, so its value
    // bottoms out at 0, just as the centre tops out at 255.
    EXPECT_EQ(at(0, 0), 0);
}

TEST(GlyphAtlas, PacksWithoutOverlapGrowsAndTracksDirtyTexels) {
    test::LogCapture capture;
    FontLibrary& fonts = FontLibrary::Shared();
    // Width 128, with a height that starts at 64 and may grow to 256. It is small on purpose, so
    // that the letters below overfill it.
    GlyphAtlas atlas(128, 64, 256);
    EXPECT_TRUE(atlas.IsDirty());
    atlas.ClearDirty();
    EXPECT_FALSE(atlas.IsDirty());

    const FontFace* face = fonts.Face(FontSlot::REGULAR);
    ASSERT_NE(face, nullptr);
    const AtlasGlyph* first = atlas.Glyph(fonts, {FontSlot::REGULAR, face->GlyphIndex('W')});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(atlas.IsDirty());
    const GlyphAtlas::DirtyRect dirty = atlas.Dirty();
    EXPECT_LE(dirty.x0, first->x);
    EXPECT_GE(dirty.x1, first->x + first->width);
    EXPECT_LE(dirty.y0, first->y);
    EXPECT_GE(dirty.y1, first->y + first->height);
    // Copied out now, to be compared after the atlas has grown.
    const std::vector<std::uint8_t> firstTexels = [&] {
        std::vector<std::uint8_t> texels;
        for (int y = 0; y < first->height; ++y)
            for (int x = 0; x < first->width; ++x) texels.push_back(atlas.At(first->x + x, first->y + y));
        return texels;
    }();
    // Asking again for the same key must return the same entry and not pack the glyph twice.
    EXPECT_EQ(atlas.Glyph(fonts, {FontSlot::REGULAR, face->GlyphIndex('W')}), first);

    // Fill until the atlas has grown to its limit and refuses more.
    std::vector<AtlasGlyph> placed{*first};
    int refused = 0;
    for (char32_t c = 'A'; c <= 'z'; ++c) {
        // "W" is already in the list. A second copy would occupy the same place and fail the
        // overlap check below.
        if (c == 'W') continue;
        const AtlasGlyph* g = atlas.Glyph(fonts, {FontSlot::REGULAR, face->GlyphIndex(c)});
        if (!g) {
            ++refused;
            continue;
        }
        if (!g->Empty()) placed.push_back(*g);
    }
    EXPECT_EQ(atlas.Height(), 256);
    EXPECT_GT(refused, 0);
    // Several glyphs may be refused, but the full atlas is reported only once.
    EXPECT_EQ(capture.Count(Log::Level::WARNING), 1);
    EXPECT_TRUE(capture.Contains("Font: glyph atlas is full"));
    for (std::size_t a = 0; a < placed.size(); ++a) {
        EXPECT_LE(placed[a].x + placed[a].width, atlas.Width());
        EXPECT_LE(placed[a].y + placed[a].height, atlas.Height());
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Touching edges are allowed.
            const bool apart = placed[a].x + placed[a].width <= placed[b].x ||
                               placed[b].x + placed[b].width <= placed[a].x ||
                               placed[a].y + placed[a].height <= placed[b].y ||
                               placed[b].y + placed[b].height <= placed[a].y;
            EXPECT_TRUE(apart) << a << " " << b;
        }
    }
    // Growing kept the texels already handed out.
    std::size_t i = 0;
    // Reading through `first` again also relies on the entry staying where it is while others are
    // added.
    for (int y = 0; y < first->height; ++y)
        for (int x = 0; x < first->width; ++x)
            ASSERT_EQ(atlas.At(first->x + x, first->y + y), firstTexels[i++]);
    // Blank glyphs take no room.
    const AtlasGlyph* space = atlas.Glyph(fonts, {FontSlot::REGULAR, face->GlyphIndex(' ')});
    // The atlas is full by now, yet a blank glyph still gets an entry. A null result is kept for
    // glyphs that found no room.
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->Empty());
}

}  // namespace
}  // namespace gs
