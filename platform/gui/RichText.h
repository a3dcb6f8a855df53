#pragma once

#include <string_view>
#include <vector>

namespace gs {

// One character of a label's text with the style its tags gave it.
struct StyledChar {
    char32_t codePoint = 0;
    bool bold = false;
    // Inset of the line from both sides of the rectangle, in pixels.
    float margin = 0.0f;
    // Start of the text after an indent tag, in pixels from the margin; 0 when none.
    float indent = 0.0f;
};

// Reads a label's text: UTF-8 (malformed bytes read as U+FFFD) and, for rich
// text, the tags <b>...</b>, <margin=N>...</margin> and <indent=N>...</indent>
// with N in em ("0.5em") or pixels ("12" or "12px"). Anything that looks like a
// tag but is not one of these stays in the text as it stands. Carriage returns
// and other control characters are dropped, tabs read as spaces, "\n" breaks
// the line.
class RichText {
public:
    static std::vector<StyledChar> Parse(std::string_view text, bool richText, bool bold, float fontSize);
    // The code points of a UTF-8 text.
    static std::vector<char32_t> DecodeUtf8(std::string_view text);
};

}  // namespace gs
