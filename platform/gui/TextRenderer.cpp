/*
 * Rasterizes laid-out glyph quads on the CPU. Each pass over the quads goes through DrawQuad,
 * which picks the pixels to visit, and a callback that turns the atlas distance into coverage and
 * blends a colour.
 */
#include "platform/gui/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

// Signed distance in screen pixels (positive inside) at a point of a quad.
float DistanceAt(const GlyphAtlas& atlas, const GlyphQuad& quad, float sx, float sy) {
    // Needs a quad of non-zero size, which DrawQuad's early return ensures.
    float u = quad.u0 + (sx - quad.x0) / (quad.x1 - quad.x0) * (quad.u1 - quad.u0);
    float v = quad.v0 + (sy - quad.y0) / (quad.y1 - quad.y0) * (quad.v1 - quad.v0);
    // Stops at the centres of the glyph's outer texels. std::clamp needs the atlas rectangle to be
    // at least one texel wide and high.
    u = std::clamp(u, quad.u0 + 0.5f, quad.u1 - 0.5f);
    v = std::clamp(v, quad.v0 + 0.5f, quad.v1 - 0.5f);
    return GlyphRaster::TexelDistance(atlas.Sample(u, v)) * quad.pixelsPerTexel;
}

template <typename Coverage>
void DrawQuad(const GlyphQuad& quad, RgbaImage& image, float x, float y, Coverage coverage) {
    if (quad.x1 <= quad.x0 || quad.y1 <= quad.y0) return;
    const int px0 = std::max(0, int(std::floor(quad.x0 + x)));
    const int py0 = std::max(0, int(std::floor(quad.y0 + y)));
    const int px1 = std::min(image.Width(), int(std::ceil(quad.x1 + x)));
    const int py1 = std::min(image.Height(), int(std::ceil(quad.y1 + y)));
    for (int py = py0; py < py1; ++py) {
        // Adding 0.5 takes the pixel's centre; subtracting x and y returns to layout coordinates.
        for (int px = px0; px < px1; ++px) coverage(px, py, float(px) + 0.5f - x, float(py) + 0.5f - y);
    }
}

}  // namespace

void TextRenderer::Draw(const TextLayout& layout, const GlyphAtlas& atlas, RgbaImage& image, float x, float y,
                        const TextOutline& outline) {
    if (outline.width > 0.0f) {
        for (const GlyphQuad& quad : layout.Quads()) {
            // Half a pixel short of the stored reach, so coverage can fall to 0 there: with a
            // reach of 4 pixels the cap is 3.5, and d = -4 gives -4 + 3.5 + 0.5 = 0.
            const float width =
                std::min(outline.width, float(GlyphRaster::spread) * quad.pixelsPerTexel - 0.5f);
            DrawQuad(quad, image, x, y, [&](int px, int py, float sx, float sy) {
                const float d = DistanceAt(atlas, quad, sx, sy);
                image.Blend(px, py, outline.color, std::clamp(d + width + 0.5f, 0.0f, 1.0f));
            });
        }
    }
    for (const GlyphQuad& quad : layout.Quads()) {
        DrawQuad(quad, image, x, y, [&](int px, int py, float sx, float sy) {
            const float d = DistanceAt(atlas, quad, sx, sy);
            image.Blend(px, py, quad.color, std::clamp(d + 0.5f, 0.0f, 1.0f));
        });
    }
}

}  // namespace gs
