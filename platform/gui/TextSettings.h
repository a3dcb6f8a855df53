#pragma once

#include <cstdint>

namespace gs {

enum class HorizontalAlignment : std::uint8_t { LEFT, CENTER, RIGHT };
enum class VerticalAlignment : std::uint8_t { TOP, MIDDLE, BOTTOM };

// What happens to text that does not fit its rectangle: it runs past the
// edges, the lines (or, unwrapped, the characters) that do not fit are left
// out, or they are left out and the last shown line ends in "…".
enum class TextOverflow : std::uint8_t { OVERFLOW, TRUNCATE, ELLIPSIS };

enum class FontStyle : std::uint8_t { NORMAL, BOLD };

// How a label sets its text. Sizes are in interface pixels; spacings are in
// hundredths of an em, added after every character and between lines.
struct TextSettings {
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::NORMAL;
    // Packed RGBA, red in the lowest byte.
    std::uint32_t color = 0xFFFFFFFFu;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::LEFT;
    VerticalAlignment verticalAlignment = VerticalAlignment::TOP;
    // Wrap lines at the rectangle's width; off, lines run on (horizontal overflow).
    bool wrap = true;
    TextOverflow overflow = TextOverflow::OVERFLOW;
    float characterSpacing = 0.0f;
    float lineSpacing = 0.0f;
    // Read the tags of RichText; off, every character is shown as it stands.
    bool richText = true;
};

}  // namespace gs
