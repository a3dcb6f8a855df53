#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gui/FontLibrary.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/TextSettings.h"

namespace gs {

// One glyph placed on screen: its rectangle in pixels relative to the lower-left
// corner of the label's rectangle (y up), its atlas rectangle in texels (divide
// by the atlas size for texture coordinates) and its colour.
struct GlyphQuad {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu;
    // Screen pixels per atlas texel: scales the atlas distances to screen pixels.
    float pixelsPerTexel = 1.0f;
    GlyphKey key;
    // Index of the character (after tags are read) the glyph shows.
    std::uint32_t character = 0;
};

// One shown line: its baseline (y), where its pen starts and the width of its
// ink without trailing spaces, all in pixels; and its range of quads.
struct TextLine {
    float baseline = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

// A text laid out in a rectangle: shaped, wrapped, aligned and cut as its
// settings say, with the glyphs it needs packed into the atlas. Measurement
// (the preferred size) works without an atlas.
class TextLayout {
public:
    // Lays out text in a width x height rectangle. Without an atlas only the
    // lines and sizes are computed, no quads.
    static TextLayout Build(const FontLibrary& fonts, GlyphAtlas* atlas, std::string_view text,
                            const TextSettings& settings, float width, float height);

    // The glyphs to draw, line by line, in reading order.
    const std::vector<GlyphQuad>& Quads() const { return quads; }
    // The shown lines, top first.
    const std::vector<TextLine>& Lines() const { return lines; }
    // Width the text needs on unwrapped lines, margins included.
    float PreferredWidth() const { return preferredWidth; }
    // Height of all lines as wrapped at the rectangle's width, before any cut.
    float PreferredHeight() const { return preferredHeight; }
    // Widest shown line and height of the shown lines.
    float TextWidth() const { return textWidth; }
    float TextHeight() const { return textHeight; }
    // True when lines or characters were left out to fit the rectangle.
    bool Truncated() const { return truncated; }
    // Characters that no font could show (drawn as the text font's box, if any).
    int MissingCharacters() const { return missing; }

private:
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    bool truncated = false;
    int missing = 0;
};

}  // namespace gs
