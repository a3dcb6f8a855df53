#pragma once

#include <optional>
#include <string>

#include "platform/gui/Graphic.h"
#include "platform/gui/TextLayout.h"
#include "platform/gui/TextRenderer.h"
#include "platform/gui/TextSettings.h"

namespace gs {

// A text label: plain or rich text laid out in its rectangle with the shared
// fonts (icons and arrows inline) and drawn from the shared glyph atlas. Size,
// style, alignment, wrapping, overflow and spacings come from `settings` (its
// colour is not used: the graphic's colour is); `outline` draws a border of
// that width round every glyph from the same distance field.
class Label : public CopyableComponent<Label, Graphic> {
public:
    Label() { raycastTarget = false; }

    std::string text;
    TextSettings settings;
    TextOutline outline;

    // The text laid out in the current rectangle (glyphs placed in `atlas`
    // when one is given, measured only otherwise).
    TextLayout Layout(GlyphAtlas* atlas = nullptr) const;
    // Height the text needs at the rectangle's current width, and width on unwrapped lines.
    float PreferredHeight() const;
    float PreferredWidth() const;

    // One quad per glyph, with the atlas texture and the outline colour to draw them with.
    void PopulateMesh(std::vector<UiVertex>& quads) const override;
    std::shared_ptr<Texture> MainTexture() const override;
    DrawKind Kind() const override { return DrawKind::TEXT; }
    glm::vec4 OutlineColor() const override;

private:
    // The last layout made, kept while the text, the settings and the size stay
    // the same (glyphs keep their place in the atlas once packed).
    struct CachedLayout {
        std::string text;
        TextSettings settings;
        glm::vec2 size{0.0f};
        std::optional<TextLayout> layout;
    };
    mutable CachedLayout measured;
    mutable CachedLayout placed;
};

// A packed RGBA colour (red in the lowest byte) as four channels from 0 to 1.
glm::vec4 UnpackColor(std::uint32_t packed);

}  // namespace gs
