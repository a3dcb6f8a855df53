#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <hb.h>

#include "platform/gui/GlyphRaster.h"

namespace gs {

// One glyph of a shaped run, in em units (multiply by the font size in pixels).
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    // Index of the first character of the glyph's cluster in the shaped text.
    std::uint32_t cluster = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Vertical metrics of a face, in em: ascender above the baseline (positive),
// descender below it (negative) and the extra gap between lines.
struct FaceMetrics {
    float ascender = 0.93f;
    float descender = -0.24f;
    float lineGap = 0.0f;
};

// One font file opened twice over: by HarfBuzz for shaping (unhinted, so that
// positions scale linearly with the size) and by FreeType for the outlines the
// glyph atlas rasterizes. Main thread only, like the FreeType library it uses.
class FontFace {
public:
    // Opens the file; gives none (and logs why) when it is missing or not a font.
    static std::unique_ptr<FontFace> Open(FT_Library library, const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The path the face was opened from.
    const std::string& Path() const { return path; }
    // True when the face maps the code point to a real glyph (not the missing-glyph box).
    bool HasGlyph(char32_t codePoint) const;
    // The face's glyph for a code point, 0 (the missing-glyph box) when it has none.
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    // Ascender, descender and line gap of the face.
    FaceMetrics Metrics() const;

    // Shapes the characters [start, start + count) of text left to right and
    // appends the glyphs; clusters are indices into text. The characters around
    // the range give the shaper its context.
    void Shape(const std::vector<char32_t>& text, std::size_t start, std::size_t count,
               std::vector<ShapedGlyph>& out) const;

    // Distance-field image of one glyph at the atlas resolution (empty for blank glyphs).
    GlyphBitmap Render(std::uint32_t glyph) const;

private:
    FontFace() = default;

    std::string path;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    float unitsPerEm = 1000.0f;
};

}  // namespace gs
