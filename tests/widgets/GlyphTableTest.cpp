/*
 * Pins the two glyph tables that icons and arrows are picked from by index: their names, their
 * order and the code point each entry decodes to. It then asks the shared font library which font
 * slot serves each glyph. The icon samples are tied to fixed indices, so an entry inserted before
 * one of them shifts it and fails here. Glyphs are UTF-8 strings, and one helper turns them back
 * into a code point for the comparisons.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/FontLibrary.h"
#include "platform/gui/RichText.h"
#include "widgets/FontArrow.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {
namespace {

// Gives 0 unless the text holds exactly one code point, so an empty or two-glyph string fails the
// comparison instead of passing on its first character.
char32_t OnlyCodePoint(const std::string& text) {
    const std::vector<char32_t> decoded = RichText::DecodeUtf8(text);
    return decoded.size() == 1 ? decoded[0] : 0;
}

TEST(GlyphTables, IconTableOrderAndCodePoints) {
    const std::vector<std::string> names = RichTextFontAwesome::GetSymbolNames();
    const std::vector<std::string> glyphs = RichTextFontAwesome::GetSymbols();
    // Fatal checks, since the code below indexes both lists up to 48.
    ASSERT_EQ(names.size(), 50u);
    ASSERT_EQ(glyphs.size(), 50u);
    // The empty last name is one of the 50, so no other name may be empty.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 50u) << "names are unique";

    struct Entry {
        int index;
        const char* name;
        char32_t codePoint;
    };
    const Entry samples[] = {{1, "Anchor", 0xF13D}, {8, "Chevron", 0xF053}, {16, "FastForward", 0xF050},
                             {28, "Plug", 0xF1E6},  {37, "Signs", 0xF277},  {42, "Star", 0xF005},
                             {44, "Usb", 0xF287},   {48, "Trash", 0xF1F8}};
    for (const Entry& e : samples) {
        EXPECT_EQ(names[size_t(e.index)], e.name);
        EXPECT_EQ(OnlyCodePoint(glyphs[size_t(e.index)]), e.codePoint) << e.name;
    }
    EXPECT_EQ(names.front(), "No selection");
    EXPECT_EQ(glyphs.front(), "");
    EXPECT_EQ(names.back(), "");
    EXPECT_EQ(glyphs.back(), "");
}

TEST(GlyphTables, ArrowTableOrderAndCodePoints) {
    const std::vector<std::string> names = FontArrow::GetSymbolNames();
    const std::vector<std::string> glyphs = FontArrow::GetSymbols();
    const std::vector<std::string> expected = {"backward", "forward", "forward2", "forward3",
                                               "LTurn",    "RTurn",   "UTurn"};
    ASSERT_EQ(names, expected);
    // The code points run on from 0xE900 in table order: entry 6, UTurn, is U+E906.
    for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(OnlyCodePoint(glyphs[i]), char32_t(0xE900 + i));
}

// Every glyph of both tables is drawn from its own font: the icons from the
// icon font, the arrows from the arrow glyphs; none falls to a missing-glyph box.
TEST(GlyphTables, EveryGlyphIsInItsFont) {
    FontLibrary& fonts = FontLibrary::Shared();
    ASSERT_NE(fonts.Face(FontSlot::ICON), nullptr) << "the icon font is installed";
    for (const std::string& glyph : RichTextFontAwesome::GetSymbols()) {
        if (glyph.empty()) continue;
        const char32_t codePoint = OnlyCodePoint(glyph);
        // Starts at a slot other than the expected one, so a Resolve that succeeds without setting
        // it fails.
        FontSlot slot = FontSlot::REGULAR;
        ASSERT_TRUE(fonts.Resolve(codePoint, false, slot)) << std::hex << uint32_t(codePoint);
        EXPECT_EQ(slot, FontSlot::ICON) << std::hex << uint32_t(codePoint);
        EXPECT_NE(fonts.Face(FontSlot::ICON)->GlyphIndex(codePoint), 0u) << std::hex << uint32_t(codePoint);
    }
    for (const std::string& glyph : FontArrow::GetSymbols()) {
        FontSlot slot = FontSlot::REGULAR;
        ASSERT_TRUE(fonts.Resolve(OnlyCodePoint(glyph), false, slot));
        EXPECT_EQ(slot, FontSlot::ARROW);
    }
}

}  // namespace
}  // namespace gs
