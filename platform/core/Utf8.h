#pragma once

#include <string>
#include <string_view>

namespace gs {

// Writes Unicode code points as UTF-8: one byte below U+0080, two below U+0800,
// three below U+10000, four above.
class Utf8 {
public:
    // Appends the bytes of one code point to `out`.
    static void Append(std::string& out, char32_t codePoint);
    // The bytes of one code point.
    static std::string Encode(char32_t codePoint);
    // The bytes of a sequence of code points.
    static std::string Encode(std::u32string_view codePoints);
};

}  // namespace gs
