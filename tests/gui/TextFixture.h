#pragma once

#include <string>

#include "platform/gui/FontLibrary.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/TextLayout.h"

namespace gs::test {

// Lays texts out with the system fonts into a fresh atlas.
struct TextFixture {
    FontLibrary& fonts = FontLibrary::Shared();
    GlyphAtlas atlas;

    TextLayout Layout(const std::string& text, const TextSettings& settings, float width = 1000.0f,
                      float height = 1000.0f) {
        return TextLayout::Build(fonts, &atlas, text, settings, width, height);
    }

    // Preferred width of a text at a size, unwrapped.
    float WidthOf(const std::string& text, int size = 40, FontStyle style = FontStyle::NORMAL,
                  float spacing = 0.0f) {
        TextSettings settings;
        settings.fontSize = size;
        settings.fontStyle = style;
        settings.characterSpacing = spacing;
        settings.wrap = false;
        return TextLayout::Build(fonts, nullptr, text, settings, 1000.0f, 1000.0f).PreferredWidth();
    }
};

}  // namespace gs::test
