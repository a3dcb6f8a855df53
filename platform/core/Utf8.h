#pragma once

#include <string>
#include <string_view>

namespace gs {

// Writes Unicode code points as UTF-8: one byte below U+0080, two below U+0800,
// three below U+10000, four above; and measures UTF-8 text.
class Utf8 {
public:
    // Appends the bytes of one code point to `out`.
    static void Append(std::string& out, char32_t codePoint);
    // The bytes of one code point.
    static std::string Encode(char32_t codePoint);
    // The bytes of a sequence of code points.
    static std::string Encode(std::u32string_view codePoints);
    // The length of the text in UTF-16 code units: one per code point, two for a
    // code point above U+FFFF (a four-byte sequence). Stray continuation bytes count nothing.
    static size_t Utf16Length(std::string_view text);
};

}  // namespace gs
