/*
 * Packs glyph bitmaps into one growing byte texture and tracks the area that still has to be
 * uploaded. A request looks in the glyph map first; on a miss the glyph is rendered, given a spot
 * on a shelf, copied into the pixels and entered in the map. New glyphs and growth both widen the
 * same dirty rectangle, which keeps spreading until ClearDirty is called after an upload.
 */
#include "platform/gui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace gs {

namespace {
// Empty texels kept between neighbouring glyphs so that filtering never bleeds.
constexpr int kGutter = 1;
}  // namespace

// The buffer is sized through `this->` because the plain names are the unclamped parameters. This
// relies on width and height being declared before pixels.
GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : width(std::max(width, 16)),
      height(std::max(height, 16)),
      maxHeight(std::max(maxHeight, height)),
      pixels(std::size_t(this->width) * this->height, 0) {
    MarkDirty(0, 0, this->width, this->height);
}

const AtlasGlyph* GlyphAtlas::Glyph(const FontLibrary& fonts, GlyphKey key) {
    if (const AtlasGlyph* found = Find(key)) return found;
    return Add(key, fonts.Render(key));
}

const AtlasGlyph* GlyphAtlas::Find(GlyphKey key) const {
    auto it = glyphs.find(KeyOf(key));
    return it == glyphs.end() ? nullptr : &it->second;
}

// A blank glyph is stored with zero size, so the next lookup finds it without rendering. One that
// finds no room is not stored. The returned pointer survives later additions, since unordered_map
// does not move its elements.
const AtlasGlyph* GlyphAtlas::Add(GlyphKey key, const GlyphBitmap& bitmap) {
    AtlasGlyph entry;
    entry.left = bitmap.left;
    entry.bottom = bitmap.bottom;
    if (!bitmap.Empty()) {
        int x = 0, y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            if (!fullLogged) {
                Log::Warning("Font: glyph atlas is full at " + std::to_string(width) + " x " +
                             std::to_string(height) + "; further glyphs are not shown");
                fullLogged = true;
            }
            return nullptr;
        }
        entry.x = x;
        entry.y = y;
        entry.width = bitmap.width;
        entry.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(&bitmap.pixels[std::size_t(row) * bitmap.width], bitmap.width,
                        &pixels[std::size_t(y + row) * width + x]);
        }
        MarkDirty(x, y, x + bitmap.width, y + bitmap.height);
    }
    return &(glyphs[KeyOf(key)] = entry);
}

// A shelf may be up to half again as tall as needed: a 20 x 30 glyph needs 21 x 31 with its gutter
// and accepts shelves 31 to 46 high.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    const int needW = w + kGutter;
    const int needH = h + kGutter;
    if (needW > width) return false;
    // The lowest shelf that is tall enough, not much too tall, and has room.
    for (Shelf& shelf : shelves) {
        if (shelf.height >= needH && shelf.height <= needH + needH / 2 && shelf.x + needW <= width) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += needW;
            return true;
        }
    }
    while (usedHeight + needH > height) {
        if (height >= maxHeight) return false;
        const int grown = std::min(height * 2, maxHeight);
        // The width is fixed, so new rows are appended at the end and existing offsets stay right.
        // The default height goes 512, 1024, 2048, 4096.
        pixels.resize(std::size_t(width) * grown, 0);
        MarkDirty(0, height, width, grown);
        height = grown;
    }
    shelves.push_back({usedHeight, needH, needW});
    x = 0;
    y = usedHeight;
    usedHeight += needH;
    return true;
}

std::uint8_t GlyphAtlas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[std::size_t(y) * width + x];
}

// At x = 3.75, fx is 3.25, so texel 3 weighs 0.75 and texel 4 weighs 0.25.
float GlyphAtlas::Sample(float x, float y) const {
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const float tx = fx - float(x0);
    const float ty = fy - float(y0);
    const float bottom = float(At(x0, y0)) * (1.0f - tx) + float(At(x0 + 1, y0)) * tx;
    const float top = float(At(x0, y0 + 1)) * (1.0f - tx) + float(At(x0 + 1, y0 + 1)) * tx;
    return (bottom * (1.0f - ty) + top * ty) / 255.0f;
}

void GlyphAtlas::ClearDirty() {
    dirty = false;
    dirtyRect = {};
}

void GlyphAtlas::MarkDirty(int x0, int y0, int x1, int y1) {
    // A cleared rectangle is all zeros; merging with it would stretch the area to the origin, so
    // the first mark replaces it.
    if (!dirty) {
        dirtyRect = {x0, y0, x1, y1};
        dirty = true;
        return;
    }
    dirtyRect.x0 = std::min(dirtyRect.x0, x0);
    dirtyRect.y0 = std::min(dirtyRect.y0, y0);
    dirtyRect.x1 = std::max(dirtyRect.x1, x1);
    dirtyRect.y1 = std::max(dirtyRect.y1, y1);
}

}  // namespace gs
