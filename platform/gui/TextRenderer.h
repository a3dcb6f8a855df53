#pragma once

#include <cstdint>

#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/RgbaImage.h"
#include "platform/gui/TextLayout.h"

namespace gs {

// A border drawn around every glyph: its width in pixels and its colour.
// The width is capped by the distance the atlas stores (GlyphRaster::spread
// texels, scaled to the text's size).
struct TextOutline {
    float width = 0.0f;
    std::uint32_t color = 0xFF000000u;
};

// Draws laid-out text into an RGBA image on the CPU, reading the same distance
// fields the GPU path samples: a pixel is covered where the distance at its
// centre is inside the edge, with a one-pixel soft edge, and the outline is the
// band of the given width outside the edge. All outlines go down before any
// fill, so neighbouring glyphs' borders never cover their letters.
class TextRenderer {
public:
    // Draws the layout with its rectangle's lower-left corner at (x, y) of the image.
    static void Draw(const TextLayout& layout, const GlyphAtlas& atlas, RgbaImage& image, float x, float y,
                     const TextOutline& outline = {});
};

}  // namespace gs
