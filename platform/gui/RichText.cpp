/*
 * Turns a label's raw bytes into a flat list of styled characters. Parse first decodes the whole
 * text to code points, then walks them once, and its readTag helper moves the running bold depth,
 * margin and indent that are stamped on each character kept. Tags therefore leave no characters of
 * their own, and a style holds from its tag onward. A tag that fails to parse leaves the running
 * style untouched and its '<' goes through as text.
 */
#include "platform/gui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace gs {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Longest tag looked for; a '<' with no '>' this close is plain text.
constexpr std::size_t kMaxTagLength = 40;

// A length with its unit, in pixels; none when malformed.
std::optional<float> ParseLength(std::string_view value, float fontSize) {
    // With a font size of 20, "0.5em" gives 10, while "12" and "12px" give 12. Negative numbers
    // pass, and a leading space or '+' fails because from_chars accepts neither.
    float number = 0.0f;
    const char* end = value.data() + value.size();
    auto [rest, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    const std::string_view unit(rest, std::size_t(end - rest));
    if (unit == "em") return number * fontSize;
    if (unit.empty() || unit == "px") return number;
    return std::nullopt;
}

}  // namespace

std::vector<char32_t> RichText::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // Smallest code point that needs this many bytes. The bytes C0 80 decode to 0, which is
        // below 0x80, so that overlong form is rejected.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int read = 1;
        while (read < length && i + read < text.size() &&
               (static_cast<unsigned char>(text[i + read]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + read]) & 0x3F);
            ++read;
        }
        // A sequence cut short, overlong, beyond U+10FFFF or in the surrogate range becomes one
        // replacement character. Skipping only the bytes read leaves the byte that broke the
        // sequence to be decoded afresh as a possible lead.
        if (read < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i += std::size_t(read);
            continue;
        }
        out.push_back(cp);
        i += std::size_t(length);
    }
    return out;
}

std::vector<StyledChar> RichText::Parse(std::string_view text, bool richText, bool bold, float fontSize) {
    const std::vector<char32_t> codePoints = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(codePoints.size());
    int boldDepth = 0;
    float margin = 0.0f;
    float indent = 0.0f;

    // Reads a tag starting at codePoints[i] == '<'; returns its length, or 0 when
    // it is not a tag we know (so it stays text).
    auto readTag = [&](std::size_t i) -> std::size_t {
        std::string tag;
        std::size_t j = i + 1;
        // Up to 40 characters may stand between the brackets. The loop can also stop at the end of
        // the text, so the bounds test below has to come before the look at codePoints[j].
        for (; j < codePoints.size() && j - i <= kMaxTagLength; ++j) {
            const char32_t c = codePoints[j];
            if (c == '>') break;
            if (c >= 0x80 || c == '<') return 0;
            tag.push_back(char(std::tolower(int(c))));
        }
        if (j >= codePoints.size() || codePoints[j] != '>') return 0;
        const std::size_t length = j - i + 1;
        if (tag == "b") {
            ++boldDepth;
        } else if (tag == "/b") {
            // Unmatched closing tags must not push the depth below zero, or a later <b> would have
            // no effect.
            boldDepth = std::max(0, boldDepth - 1);
        } else if (tag == "/margin") {
            margin = 0.0f;
        } else if (tag == "/indent") {
            indent = 0.0f;
        } else if (tag.starts_with("margin=")) {
            auto value = ParseLength(std::string_view(tag).substr(7), fontSize);
            // Returning before the assignment keeps the previous margin when the length is
            // malformed.
            if (!value) return 0;
            margin = *value;
        } else if (tag.starts_with("indent=")) {
            auto value = ParseLength(std::string_view(tag).substr(7), fontSize);
            if (!value) return 0;
            indent = *value;
        } else {
            return 0;
        }
        return length;
    };

    for (std::size_t i = 0; i < codePoints.size();) {
        char32_t c = codePoints[i];
        if (richText && c == '<') {
            if (std::size_t length = readTag(i)) {
                i += length;
                continue;
            }
        }
        ++i;
        // Tabs have to be turned into spaces before the control character test, which would
        // otherwise drop them.
        if (c == '\t') c = ' ';
        if (c == '\r' || (c < 0x20 && c != '\n') || c == 0x7F) continue;
        out.push_back({c, bold || boldDepth > 0, margin, indent});
    }
    return out;
}

}  // namespace gs
