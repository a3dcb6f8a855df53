#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gui/FontLibrary.h"
#include "platform/gui/GlyphRaster.h"

namespace gs {

// Where a glyph's distance field sits in the atlas, in texels, and where its
// image goes relative to the pen (in em, see GlyphBitmap).
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float left = 0.0f;
    float bottom = 0.0f;

    bool Empty() const { return width == 0 || height == 0; }
};

// The single-channel texture that holds the distance field of every glyph the
// interface has drawn. Glyphs are rasterized on first use and packed on
// shelves; when the texture is full it grows upward (doubling its height up to
// a limit), which keeps every texel position already handed out. Rows are
// stored bottom-up, so the pixels upload as they are with v = 0 at row 0.
// The dirty rectangle tells the renderer what to upload since the last upload.
// Main thread only.
class GlyphAtlas {
public:
    // Texels changed since the last ClearDirty: columns [x0, x1), rows [y0, y1).
    struct DirtyRect {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    // An empty atlas of width x height texels that may grow to width x maxHeight.
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

    // The atlas entry of a glyph, rasterized and packed on first use; none when
    // the atlas has no room left (logged once).
    const AtlasGlyph* Glyph(const FontLibrary& fonts, GlyphKey key);
    // The entry of a glyph already in the atlas, none otherwise.
    const AtlasGlyph* Find(GlyphKey key) const;
    // Packs a rasterized glyph; none when there is no room.
    const AtlasGlyph* Add(GlyphKey key, const GlyphBitmap& bitmap);

    // Size of the texture in texels; the height grows as glyphs are added.
    int Width() const { return width; }
    int Height() const { return height; }
    // Number of glyphs stored, blank ones included.
    std::size_t GlyphCount() const { return glyphs.size(); }
    // The texels, Width() per row, bottom row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // The texel at column x, row y (row 0 at the bottom); 0 outside the texture.
    std::uint8_t At(int x, int y) const;
    // Bilinear sample at a texel-space point (texel centres at +0.5), from 0 to 1.
    float Sample(float x, float y) const;

    // True when texels changed (or the texture grew) since the last ClearDirty.
    bool IsDirty() const { return dirty; }
    // The texels to upload; meaningful while IsDirty.
    DirtyRect Dirty() const { return dirtyRect; }
    // Called by the renderer after it has uploaded the texture.
    void ClearDirty();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    static std::uint64_t KeyOf(GlyphKey key) { return (std::uint64_t(key.slot) << 32) | key.glyph; }
    bool Place(int w, int h, int& x, int& y);
    void MarkDirty(int x0, int y0, int x1, int y1);

    int width;
    int height;
    int maxHeight;
    std::vector<std::uint8_t> pixels;
    std::vector<Shelf> shelves;
    int usedHeight = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    bool dirty = false;
    bool fullLogged = false;
    DirtyRect dirtyRect;
};

}  // namespace gs
