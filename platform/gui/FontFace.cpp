/*
 * Opens a font in both FreeType and HarfBuzz and turns characters into shaped glyphs, metrics and
 * images. Open sets HarfBuzz's scale to the units per em, so positions arrive in font units and
 * dividing by unitsPerEm gives em. Both libraries read face 0 of the same file, so a glyph number
 * found by GlyphIndex or Shape can go straight to Render.
 */
#include "platform/gui/FontFace.h"

#include "platform/core/Log.h"

namespace gs {

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, const std::string& path) {
    std::unique_ptr<FontFace> result(new FontFace());
    result->path = path;
    result->library = library;
    if (FT_New_Face(library, path.c_str(), 0, &result->face) != 0) {
        // Keeps the destructor from closing a face that never opened; on the later failures it
        // frees whatever was opened so far.
        result->face = nullptr;
        Log::Error("Font: cannot open \"" + path + "\" as a font");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(result->face)) {
        Log::Error("Font: \"" + path + "\" has no scalable outlines");
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        Log::Error("Font: cannot read \"" + path + "\"");
        return nullptr;
    }
    hb_face_t* hbFace = hb_face_create(blob, 0);
    // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so the
    // destructor has only the font to release.
    hb_blob_destroy(blob);
    const int upem = int(hb_face_get_upem(hbFace));
    result->unitsPerEm = float(upem);
    result->font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    if (upem <= 0) {
        Log::Error("Font: \"" + path + "\" has no units per em");
        return nullptr;
    }
    hb_font_set_scale(result->font, upem, upem);
    // A width of 0 means the same as the height. Render relies on this size, as FreeType scales
    // loaded outlines to it.
    FT_Set_Pixel_Sizes(result->face, 0, GlyphRaster::rasterPixelsPerEm);
    return result;
}

// Must run before the FreeType library is shut down.
FontFace::~FontFace() {
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
}

bool FontFace::HasGlyph(char32_t codePoint) const {
    return GlyphIndex(codePoint) != 0;
}

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font, hb_codepoint_t(codePoint), &glyph)) return 0;
    return glyph;
}

FaceMetrics FontFace::Metrics() const {
    FaceMetrics metrics;
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(font, &extents)) {
        metrics.ascender = float(extents.ascender) / unitsPerEm;
        metrics.descender = float(extents.descender) / unitsPerEm;
        metrics.lineGap = float(extents.line_gap) / unitsPerEm;
    }
    return metrics;
}

void FontFace::Shape(const std::vector<char32_t>& text, std::size_t start, std::size_t count,
                     std::vector<ShapedGlyph>& out) const {
    if (count == 0) return;
    hb_buffer_t* buffer = hb_buffer_create();
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    // The whole text is passed with a range, so clusters count from its beginning: start 3 and
    // count 2 give clusters from 3 to 4.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), int(text.size()),
                        unsigned(start), int(count));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in only what is unset, such as the script, so the direction set above stays.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned length = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &length);
    for (unsigned i = 0; i < length; ++i) {
        ShapedGlyph glyph;
        glyph.glyph = info[i].codepoint;
        glyph.cluster = info[i].cluster;
        // With 2048 units per em, an advance of 1024 becomes 0.5 em.
        glyph.advance = float(position[i].x_advance) / unitsPerEm;
        glyph.offsetX = float(position[i].x_offset) / unitsPerEm;
        glyph.offsetY = float(position[i].y_offset) / unitsPerEm;
        out.push_back(glyph);
    }
    hb_buffer_destroy(buffer);
}

GlyphBitmap FontFace::Render(std::uint32_t glyph) const {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return {};
    }
    return GlyphRaster::Render(library, face->glyph->outline);
}

}  // namespace gs
