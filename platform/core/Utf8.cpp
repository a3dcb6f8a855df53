/*
 * Encodes code points by splitting them into six-bit groups behind a lead byte that tells the
 * sequence length. Both Encode forms build on Append, while Utf16Length works from the lead bytes
 * alone, without decoding.
 */
#include "platform/core/Utf8.h"

namespace gs {

void Utf8::Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8::Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string out;
    for (char32_t c : codePoints) Append(out, c);
    return out;
}

size_t Utf8::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (unsigned char byte : text) {
        // Continuation bytes (10xxxxxx) belong to a character already counted at its lead byte.
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace gs
