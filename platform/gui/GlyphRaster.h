#pragma once

#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace gs {

// One glyph image of the atlas: a single-channel signed distance field. A
// value of 128 lies on the glyph's edge, higher values inside, lower outside;
// one step of 127 covers `GlyphRaster::spread` atlas pixels. Rows are stored
// bottom-up, like every image of the interface.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // Lower-left corner of the bitmap relative to the pen on the baseline, in em.
    float left = 0.0f;
    float bottom = 0.0f;

    bool Empty() const { return width == 0 || height == 0; }
};

// Turns glyph outlines into the distance fields of the atlas. The outline is
// filled by FreeType's anti-aliasing rasterizer at `oversample` times the atlas
// resolution, then an exact Euclidean distance transform of the filled shape is
// sampled down to atlas pixels. Font glyphs and our own drawn glyphs both come
// through here, so they look alike at every size.
class GlyphRaster {
public:
    // Atlas pixels per em: the size at which glyphs are stored.
    static constexpr int emPixels = 48;
    // Atlas pixels of distance encoded on each side of an edge; also the empty
    // border around each glyph image. Outlines can be at most this wide (scaled).
    static constexpr int spread = 8;
    // Rasterizer pixels per atlas pixel.
    static constexpr int oversample = 4;
    // Rasterizer pixels per em: outlines handed to Render are in 26.6 units of these.
    static constexpr int rasterPixelsPerEm = emPixels * oversample;

    // The signed distance, in atlas texels (positive inside), that a texel value
    // sampled as 0..1 stands for; the GPU shader decodes it the same way.
    static float TexelDistance(float sample) { return (sample * 255.0f - 128.0f) / 127.0f * float(spread); }

    // Fills the outline (26.6 coordinates at rasterPixelsPerEm, y up, pen at the
    // origin) and returns its distance field; an outline without points gives an
    // empty bitmap. The outline is moved in place.
    static GlyphBitmap Render(FT_Library library, FT_Outline& outline);

    // Squared Euclidean distance transform in place: every cell becomes the
    // squared distance to the nearest cell that held 0 (cells hold 0 or a large value).
    static void DistanceTransform(std::vector<float>& grid, int width, int height);
};

}  // namespace gs
