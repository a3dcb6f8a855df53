/*
 * Checks how text becomes lines and glyph quads: decoding, tags, wrapping, margins, alignment,
 * overflow and missing characters. Expected sizes are mostly derived from the fonts themselves,
 * through TextFixture::WidthOf() and the face metrics, so the tests hold no hard-coded glyph
 * widths. A layout's lines point into its list of quads by firstQuad, and spaces advance the pen
 * without producing a quad, which the glyph counts rely on. The last test uses a font library of
 * its own, so its failed loading leaves the shared one alone.
 */
#include <gtest/gtest.h>

#include "platform/gui/RichText.h"
#include "tests/gui/TextFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using test::TextFixture;

// The other settings keep their defaults, and the tests depend on them: wrapping and rich text are
// on, and lines are aligned left.
TextSettings Sized(int size) {
    TextSettings settings;
    settings.fontSize = size;
    return settings;
}

TEST(TextLayout, WidthsGrowWithTextSizeAndBold) {
    TextFixture f;
    const float a = f.WidthOf("Robot");
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, f.WidthOf("Robots"));
    // Width is proportional to font size; the tolerance allows for small rounding.
    EXPECT_NEAR(f.WidthOf("Robot", 80), 2.0f * a, 0.01f * a);
    EXPECT_GT(f.WidthOf("Robot", 40, FontStyle::BOLD), a * 1.05f);
}

TEST(TextLayout, CharacterSpacingAddsBetweenCharacters) {
    TextFixture f;
    // 10 hundredths of an em at 40 px is 4 px after each of the first four characters.
    EXPECT_NEAR(f.WidthOf("ABCDE", 40, FontStyle::NORMAL, 10.0f) - f.WidthOf("ABCDE"), 16.0f, 0.01f);
    // Negative spacing tightens the text: -5 hundredths of 40 px is -2 px, over four gaps -8.
    EXPECT_NEAR(f.WidthOf("ABCDE", 40, FontStyle::NORMAL, -5.0f) - f.WidthOf("ABCDE"), -8.0f, 0.01f);
}

// The tags produce no quads, so six letters give six quads. The font slot in each quad's key tells
// which face the letter was taken from.
TEST(TextLayout, BoldTagSwitchesFace) {
    TextFixture f;
    const TextLayout layout = f.Layout("ab<b>cd</b>ef", Sized(30));
    ASSERT_EQ(layout.Quads().size(), 6u);
    const FontSlot expected[] = {FontSlot::REGULAR, FontSlot::REGULAR, FontSlot::BOLD,
                                 FontSlot::BOLD,    FontSlot::REGULAR, FontSlot::REGULAR};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(layout.Quads()[i].key.slot, expected[i]) << i;
    // Bold set on the label itself; a stray closing tag does not undo it.
    TextSettings bold = Sized(30);
    // The label's own style is the base that tags build on, so an unmatched closing tag must leave
    // it bold.
    bold.fontStyle = FontStyle::BOLD;
    const TextLayout boldLabel = f.Layout("a</b>b", bold);
    for (const GlyphQuad& quad : boldLabel.Quads()) EXPECT_EQ(quad.key.slot, FontSlot::BOLD);
}

// Text that is not a recognised tag is drawn literally, which the glyph count reveals. "<b>x</b>"
// gives 1 glyph with rich text and 8 without. Tag names ignore case, while an unreadable value, an
// unsupported unit or a missing ">" leaves the characters as text. "a < b > c" has nine characters
// but four are spaces, so 5 glyphs.
TEST(TextLayout, TagsOnlyInRichTextAndOnlyKnownOnes) {
    TextFixture f;
    struct Case {
        const char* text;
        bool rich;
        std::size_t glyphs;
    } cases[] = {
        {"<b>x</b>", true, 1},       {"<b>x</b>", false, 8},
        {"<i>x</i>", true, 8},       {"<margin=abc>x", true, 13},
        {"<margin=2pt>x", true, 13}, {"a < b > c", true, 5},
        {"<B>x</B>", true, 1},       {"<b", true, 2},
    };
    for (const Case& c : cases) {
        TextSettings settings = Sized(20);
        settings.richText = c.rich;
        EXPECT_EQ(f.Layout(c.text, settings).Quads().size(), c.glyphs) << c.text;
    }
}

TEST(TextLayout, WrapsAtSpacesAndSplitsLongWords) {
    TextFixture f;
    TextSettings settings = Sized(30);
    // The 2 px of slack keep rounding from pushing "four" onto a third line.
    const float width = f.WidthOf("three four", 30) + 2.0f;
    const TextLayout layout = f.Layout("one two three four", settings, width);
    // ASSERT, as the second line is indexed below.
    ASSERT_EQ(layout.Lines().size(), 2u);
    for (const TextLine& line : layout.Lines()) EXPECT_LE(line.width, width);
    // The second line starts with "three".
    EXPECT_EQ(layout.Quads()[layout.Lines()[1].firstQuad].character, 8u);
    // 3 + 3 + 5 + 4 letters: the spaces give no quads, including the one at the line break.
    EXPECT_EQ(layout.Quads().size(), 15u);

    const TextLayout word = f.Layout("abcdefghijkl", settings, f.WidthOf("abc", 30) + 1.0f);
    // At least four, since letters wider than "abc" may leave fewer than three to a line. The
    // twelve quads show that splitting loses no letter.
    EXPECT_GE(word.Lines().size(), 4u);
    EXPECT_EQ(word.Quads().size(), 12u);
    for (const TextLine& line : word.Lines()) EXPECT_LE(line.width, f.WidthOf("abc", 30) + 1.0f);

    // Unwrapped, the text stays on one line however narrow the rectangle.
    settings.wrap = false;
    EXPECT_EQ(f.Layout("one two three four", settings, width).Lines().size(), 1u);
}

// For n lines the height is n * (ascender - descender) + (n - 1) * lineGap, so the gap counts
// between lines and not after the last. Metrics are fractions of an em and the descender is
// negative, which is why it is subtracted.
TEST(TextLayout, PreferredHeightCountsLinesAndLineSpacing) {
    TextFixture f;
    TextSettings settings = Sized(40);
    const float one = f.Layout("Line", settings).PreferredHeight();
    const float three = f.Layout("Line\nLine\nLine", settings).PreferredHeight();
    const FaceMetrics m = f.fonts.Metrics();
    EXPECT_NEAR(one, (m.ascender - m.descender) * 40.0f, 0.01f);
    EXPECT_NEAR(three - one, 2.0f * (m.ascender - m.descender + m.lineGap) * 40.0f, 0.01f);
    settings.lineSpacing = 50.0f;
    // 50 hundredths of an em at 40 px is 20 px, added at the two gaps between three lines.
    EXPECT_NEAR(f.Layout("Line\nLine\nLine", settings).PreferredHeight() - three, 40.0f, 0.01f);
    // Wrapped lines count as well; an empty text has no height, a trailing break adds a line.
    EXPECT_NEAR(f.Layout("aa aa aa", Sized(40), f.WidthOf("aa", 40) + 1.0f).PreferredHeight(), three, 0.01f);
    EXPECT_EQ(f.Layout("", settings).PreferredHeight(), 0.0f);
    EXPECT_EQ(f.Layout("", settings).Lines().size(), 0u);
    EXPECT_EQ(f.Layout("a\n", settings).Lines().size(), 2u);
}

// At 20 px, a margin of 0.5em is 10 px and an indent of 1em is 20 px. The margin tag is never
// closed, so it holds for all following lines, while the indent ends at its closing tag.
TEST(TextLayout, MarginAndIndentShiftLinesByEm) {
    TextFixture f;
    // The bullet list of the tile inspector: a title, then bullets whose wrapped
    // lines hang under the text after the bullet.
    const std::string text =
        "<b>Belt</b>\n<margin=0.5em>\u2022<indent=1em>moves robots one tile along its arrow</indent>\n"
        "\u2022<indent=1em>short</indent>\n";
    const TextLayout layout = f.Layout(text, Sized(20), 200.0f);
    const auto& lines = layout.Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_FLOAT_EQ(lines[0].left, 0.0f);
    EXPECT_FLOAT_EQ(lines[1].left, 10.0f);  // the bullet sits on the margin
    // The text after the bullet starts at margin + indent.
    const GlyphQuad& afterBullet = layout.Quads()[lines[1].firstQuad + 1];
    const float bulletPen = lines[1].left;
    // The quad's left edge is that of the glyph's ink box, which may differ a little from the pen
    // position, hence the range 28 to 34 around 30.
    EXPECT_GT(afterBullet.x0, bulletPen + 20.0f - 2.0f);
    EXPECT_LT(afterBullet.x0, bulletPen + 20.0f + 4.0f);
    // The wrapped continuation line starts under that text; the next bullet on the margin.
    EXPECT_FLOAT_EQ(lines[2].left, 30.0f);
    // The last line is the empty one after the final break; it still carries the margin but no
    // longer the indent.
    EXPECT_FLOAT_EQ(lines.back().left, 10.0f);
    // The margin is taken off the right side too: 200 - 10 = 190.
    for (const TextLine& line : lines) EXPECT_LE(line.left + line.width, 190.0f + 0.01f);
    // Without wrapping the margin counts on both sides of the preferred width.
    EXPECT_NEAR(f.WidthOf("<margin=1em>ab"), f.WidthOf("ab") + 80.0f, 0.01f);
}

// Baselines are measured upwards from the rectangle's bottom edge. At the top the baseline lies
// one ascender below the upper edge; in the middle the block's top is at (h + textHeight) / 2; at
// the bottom the baseline is raised by the depth of the descender.
TEST(TextLayout, AlignsInTheRectangleWithOriginBottomLeft) {
    TextFixture f;
    const float w = 300.0f, h = 200.0f;
    const FaceMetrics m = f.fonts.Metrics();
    const float textWidth = f.WidthOf("Gear", 40);
    const float textHeight = (m.ascender - m.descender) * 40.0f;
    struct Case {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        float left;
        float baseline;
    } cases[] = {
        {HorizontalAlignment::LEFT, VerticalAlignment::TOP, 0.0f, h - m.ascender * 40.0f},
        {HorizontalAlignment::CENTER, VerticalAlignment::MIDDLE, (w - textWidth) / 2,
         (h + textHeight) / 2 - m.ascender * 40.0f},
        {HorizontalAlignment::RIGHT, VerticalAlignment::BOTTOM, w - textWidth, -m.descender * 40.0f},
    };
    for (const Case& c : cases) {
        TextSettings settings = Sized(40);
        settings.horizontalAlignment = c.horizontal;
        settings.verticalAlignment = c.vertical;
        const TextLayout layout = f.Layout("Gear", settings, w, h);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_NEAR(layout.Lines()[0].left, c.left, 0.01f);
        EXPECT_NEAR(layout.Lines()[0].baseline, c.baseline, 0.01f);
    }
}

TEST(TextLayout, OverflowModesCutLinesAndCharacters) {
    TextFixture f;
    const FaceMetrics m = f.fonts.Metrics();
    const float lineAdvance = (m.ascender - m.descender + m.lineGap) * 30.0f;
    // Room for two full lines plus 1 px against rounding, so that the third line is the one that
    // does not fit.
    const float twoLines = lineAdvance + (m.ascender - m.descender) * 30.0f + 1.0f;
    // Quads store glyph indices rather than characters, so the ellipsis is looked up in the face
    // that draws this text.
    const char32_t ellipsisGlyph = f.fonts.Face(FontSlot::REGULAR)->GlyphIndex(0x2026);
    struct Case {
        TextOverflow overflow;
        std::size_t lines;
        bool truncated;
        bool endsInEllipsis;
    } cases[] = {
        {TextOverflow::OVERFLOW, 3, false, false},
        {TextOverflow::TRUNCATE, 2, true, false},
        {TextOverflow::ELLIPSIS, 2, true, true},
    };
    for (const Case& c : cases) {
        TextSettings settings = Sized(30);
        settings.overflow = c.overflow;
        const TextLayout layout = f.Layout("first\nsecond\nthird", settings, 500.0f, twoLines);
        EXPECT_EQ(layout.Lines().size(), c.lines);
        EXPECT_EQ(layout.Truncated(), c.truncated);
        EXPECT_EQ(layout.Quads().back().key.glyph == ellipsisGlyph, c.endsInEllipsis);
        // The preferred height is that of all three lines in every mode, so cutting the visible
        // text does not shrink what the label asks for.
        EXPECT_NEAR(layout.PreferredHeight(), 2 * lineAdvance + (m.ascender - m.descender) * 30.0f, 0.01f);

        // An unwrapped line wider than its rectangle.
        settings.wrap = false;
        const float narrow = 100.0f;
        const TextLayout wide = f.Layout("A rather long label", settings, narrow, 100.0f);
        ASSERT_EQ(wide.Lines().size(), 1u);
        EXPECT_EQ(wide.Truncated(), c.truncated);
        // Must be true exactly in the cutting modes: with OVERFLOW the line keeps its full width
        // beyond the rectangle.
        EXPECT_EQ(wide.Lines()[0].width <= narrow, c.truncated);
        EXPECT_EQ(wide.Quads().back().key.glyph == ellipsisGlyph, c.endsInEllipsis);
        if (c.truncated) {
            for (const GlyphQuad& quad : wide.Quads()) EXPECT_LE(quad.x0, narrow);
        }
    }
    // The ellipsis takes the room of the characters it replaces.
    TextSettings settings = Sized(30);
    settings.overflow = TextOverflow::ELLIPSIS;
    const TextLayout cut =
        f.Layout("one two three four five", settings, f.WidthOf("one two", 30) + 1.0f, twoLines);
    ASSERT_EQ(cut.Lines().size(), 2u);
    // The width includes the ellipsis, so it must not stick out past the wrap limit.
    EXPECT_LE(cut.Lines()[1].width, f.WidthOf("one two", 30) + 1.0f);
}

// Each malformed sequence becomes one U+FFFD, however many bytes it has, and decoding resumes
// after it, so the "x" behind the surrogate survives. When adding cases, mind that a hex escape
// swallows any hex digits that follow it.
TEST(TextLayout, MalformedTextAndMissingCharactersAreSafe) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> decoded;
    } cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xE2\x82", {0xFFFD}},                      // cut short
        {"\xC0\xAF", {0xFFFD}},                      // overlong
        {"\xED\xA0\x80x", {0xFFFD, 'x'}},            // surrogate
        {"\xFF\xF4\x90\x80\x80", {0xFFFD, 0xFFFD}},  // bad lead, beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::DecodeUtf8(c.bytes), c.decoded) << c.bytes;

    TextFixture f;
    const TextLayout layout = f.Layout("x\xFF\x01\r\t\xE4\xB8\xADy", Sized(20));
    EXPECT_EQ(layout.MissingCharacters(), 1);  // the CJK character; U+FFFD is in the text font
    // The control characters neither count as missing nor break the line.
    EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST(TextLayout, MissingFontsAreLoggedAndTextStillLaysOut) {
    // Created first so that it records the messages logged while the fonts load.
    test::LogCapture capture;
    FontLibrary fonts;
    EXPECT_FALSE(fonts.LoadFonts({"/nonexistent/fonts"}));
    EXPECT_TRUE(capture.Contains("Font: text font DejaVuSans.ttf not found in /nonexistent/fonts"));
    EXPECT_TRUE(capture.Contains("Font: icon font"));
    EXPECT_FALSE(fonts.LoadFace(FontSlot::REGULAR, "/nonexistent/fonts/x.ttf"));
    // Only our own arrows remain; other characters are missing but nothing breaks.
    GlyphAtlas atlas;
    const TextLayout layout = TextLayout::Build(fonts, &atlas, "go \uE901", Sized(20), 100, 100);
    // The "g", the "o" and the space all count as missing, and none of them leaves a quad.
    EXPECT_EQ(layout.MissingCharacters(), 3);
    ASSERT_EQ(layout.Quads().size(), 1u);
    EXPECT_EQ(layout.Quads()[0].key.slot, FontSlot::ARROW);
}

}  // namespace
}  // namespace gs
