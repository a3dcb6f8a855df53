/*
 * Lays out a label's text and turns the result into coloured quads that read the shared glyph
 * atlas. Layout does the work and keeps two remembered results, one for measuring without an atlas
 * and one for drawing with the shared one. Colour stays out of the layout and is multiplied in by
 * PopulateMesh, so a tint change reuses the remembered glyph positions.
 */
#include "platform/gui/Label.h"

#include <algorithm>
#include <limits>

#include "platform/gui/FontLibrary.h"
#include "platform/gui/GlyphRaster.h"
#include "platform/gui/UiResources.h"

namespace gs {

// Red is the lowest byte and alpha the highest: 0xFF0000FF is opaque red.
glm::vec4 UnpackColor(std::uint32_t packed) {
    return glm::vec4(float(packed & 0xFFu), float((packed >> 8) & 0xFFu), float((packed >> 16) & 0xFFu),
                     float((packed >> 24) & 0xFFu)) /
           255.0f;
}

namespace {

// Decides whether a remembered layout still fits. Colour is left out because layouts are built in
// white; any new setting that affects layout has to be compared here, or stale results are
// returned.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.horizontalAlignment == b.horizontalAlignment && a.verticalAlignment == b.verticalAlignment &&
           a.wrap == b.wrap && a.overflow == b.overflow && a.characterSpacing == b.characterSpacing &&
           a.lineSpacing == b.lineSpacing && a.richText == b.richText;
}

}  // namespace

TextLayout Label::Layout(GlyphAtlas* atlas) const {
    const RectTransform* rect = Rect();
    const glm::vec2 size = glm::max(rect ? rect->GetRect().size : glm::vec2(0.0f), glm::vec2(0.0f));
    // Only the shared atlas is remembered: another atlas gets a fresh layout.
    const bool shared = atlas == &UiResources::Atlas();
    // A null cache, for an atlas other than the shared one, skips both the lookup and the store.
    CachedLayout* cache = atlas ? (shared ? &placed : nullptr) : &measured;
    if (cache && cache->layout && cache->text == text && cache->size == size &&
        SameSettings(cache->settings, settings))
        return *cache->layout;
    TextSettings used = settings;
    used.color = 0xFFFFFFFFu;
    TextLayout layout = TextLayout::Build(FontLibrary::Shared(), atlas, text, used, size.x, size.y);
    if (cache) {
        cache->text = text;
        cache->settings = settings;
        cache->size = size;
        cache->layout = layout;
    }
    return layout;
}

float Label::PreferredHeight() const {
    return Layout().PreferredHeight();
}

float Label::PreferredWidth() const {
    return Layout().PreferredWidth();
}

void Label::PopulateMesh(std::vector<UiVertex>& quads) const {
    const RectTransform* rect = Rect();
    if (!rect || text.empty()) return;
    const glm::vec2 origin = rect->GetRect().min;
    const glm::vec4 tinted = DrawColor();
    const TextLayout layout = Layout(&UiResources::Atlas());
    for (const GlyphQuad& glyph : layout.Quads()) {
        float border = 0.0f;
        // The width is converted to atlas texels: 3 at 0.5 pixels per texel gives 6. The cap of
        // 7.5 keeps the border within the 8 texels of distance that the field encodes.
        if (outline.width > 0.0f && glyph.pixelsPerTexel > 0.0f)
            border = std::min(outline.width / glyph.pixelsPerTexel, float(GlyphRaster::spread) - 0.5f);
        AddQuad(quads, origin + glm::vec2(glyph.x0, glyph.y0), origin + glm::vec2(glyph.x1, glyph.y1),
                {glyph.u0, glyph.v0}, {glyph.u1, glyph.v1}, tinted * UnpackColor(glyph.color), border);
    }
}

std::shared_ptr<Texture> Label::MainTexture() const {
    return UiResources::AtlasTexture();
}

glm::vec4 Label::OutlineColor() const {
    return UnpackColor(outline.color);
}

}  // namespace gs
