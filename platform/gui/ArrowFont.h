#pragma once

#include <vector>

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/gui/GlyphRaster.h"

namespace gs {

// The game's own arrow font: the seven program-card arrows at the private code
// points U+E900..U+E906 (backward, forward, forward2, forward3, LTurn, RTurn,
// UTurn). Each glyph is a few bold polygons, drawn here in code and filled by
// the same rasterizer as font glyphs, so a label can mix arrows with text.
class ArrowFont {
public:
    static constexpr char32_t firstCodePoint = 0xE900;
    static constexpr char32_t lastCodePoint = 0xE906;
    // Advance of every arrow glyph, in em.
    static constexpr float advance = 1.0f;

    // True for the seven arrow code points.
    static bool HasGlyph(char32_t codePoint);
    // The glyph index of an arrow (1 to 7), 0 for other code points.
    static std::uint32_t GlyphIndex(char32_t codePoint);
    // The polygons of a glyph index, counter-clockwise, in em with the pen at the
    // origin; none for an unknown index. Overlapping polygons fill as their union.
    static const std::vector<std::vector<glm::vec2>>& Contours(std::uint32_t glyph);
    // Distance-field image of a glyph index at the atlas resolution.
    static GlyphBitmap Render(FT_Library library, std::uint32_t glyph);
};

}  // namespace gs
