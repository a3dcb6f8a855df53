#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Utf8.h"

namespace gs {
namespace {

TEST(Utf8, EachCodePointTakesTheShortestForm) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xE900, "\xEE\xA4\x80"},  // the first of the game's arrow glyphs
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::Encode(c.codePoint), c.bytes) << std::hex << uint32_t(c.codePoint);
    EXPECT_EQ(Utf8::Encode(U"a\u00e9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");

    std::string out = "x";
    Utf8::Append(out, 0x20AC);
    EXPECT_EQ(out, "x\xE2\x82\xAC");
}

// Display times are counted in UTF-16 code units, as the texts' lengths were measured.
TEST(Utf8, Utf16LengthCountsSurrogatePairsTwice) {
    EXPECT_EQ(Utf8::Utf16Length(""), 0u);
    EXPECT_EQ(Utf8::Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf8::Utf16Length("a\xC3\xA9\xE2\x82\xAC"), 3u);
    EXPECT_EQ(Utf8::Utf16Length("\xF0\x9F\x98\x80!"), 3u);
}

}  // namespace
}  // namespace gs
