/*
 * Puts graphic widgets on bare canvas objects, calls their setters and reads the result from the
 * component underneath: the UiImage, Label or Outline that is actually drawn. The widgets hold
 * links to those components, some found on their own object and some assigned by the test. No
 * input or frames are needed, as each setter is expected to take effect at once. The last test
 * covers the glyph labels, which pick their text from a table by index.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "tests/support/LogCapture.h"
#include "widgets/FontArrow.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {
namespace {

using test::WidgetFixture;

TEST(GeneralGraphic, PackedColourAndAlpha) {
    WidgetFixture f;
    SceneObject& box = f.Box("image");
    // The image is never handed to the widget, so the checks on it also show that GeneralImage
    // works on the graphic of its own object.
    UiImage& image = box.AddComponent<UiImage>();
    GeneralImage& widget = box.AddComponent<GeneralImage>();

    widget.SetColor(GeneralColors::red);
    // The packed colour's channels turn into floats from 0 to 1, here 178 of 255.
    EXPECT_FLOAT_EQ(image.color.r, 178.0f / 255.0f);
    EXPECT_EQ(image.color.g, 0.0f);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(widget.GetColor(), GeneralColors::red);

    widget.SetColor(GeneralColors::player);
    widget.SetAlpha(0.3f);
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0.3f)) << "red, green and blue kept";
    // Adds to the current alpha: 0.3 + 0.25 = 0.55. The float sum need not be exact, hence the
    // comparison with a small tolerance.
    widget.MoveAlpha(0.25f);
    EXPECT_FLOAT_EQ(widget.GetAlpha(), 0.55f);
    widget.SetTransparent();
    EXPECT_EQ(widget.GetAlpha(), 0.0f);
    widget.SetOpaque();
    EXPECT_EQ(widget.GetAlpha(), 1.0f);

    widget.Enable(false);
    EXPECT_FALSE(image.Enabled());
    widget.Enable(true);
    EXPECT_TRUE(image.Enabled());
}

TEST(GeneralGraphic, ImageAndTextOutlineEffects) {
    WidgetFixture f;
    SceneObject& plain = f.Box("plain");
    plain.AddComponent<UiImage>();
    // This object has no Outline. The two calls below have no check of their own and pass if they
    // return normally.
    GeneralImage& withoutOutline = plain.AddComponent<GeneralImage>();
    withoutOutline.EnableThinOutline(true);  // nothing to switch
    withoutOutline.SetOutlineColor(GeneralColors::red);

    SceneObject& framed = f.Box("framed");
    framed.AddComponent<UiImage>();
    Outline& effect = framed.AddComponent<Outline>();
    GeneralImage& image = framed.AddComponent<GeneralImage>();
    // Both the fat and the thin switch act on this one component, so the thin one can turn on
    // again what the fat one turned off.
    image.outline = &effect;
    image.EnableFatOutline(false);
    EXPECT_FALSE(effect.Enabled());
    image.EnableThinOutline(true);
    EXPECT_TRUE(effect.Enabled());
    image.SetOutlineColor(GeneralColors::shieldBlue);
    EXPECT_EQ(ColorToPacked(effect.effectColor), GeneralColors::shieldBlue);

    SceneObject& caption = f.Box("caption");
    caption.AddComponent<Label>();
    Outline& textEffect = caption.AddComponent<Outline>();
    GeneralText& text = caption.AddComponent<GeneralText>();
    text.outline = &textEffect;
    text.EnableOutline(false);
    EXPECT_FALSE(textEffect.Enabled());
}

TEST(GeneralGraphic, PlainTextSettings) {
    WidgetFixture f;
    SceneObject& caption = f.Box("caption");
    Label& label = caption.AddComponent<Label>();
    GeneralText& text = caption.AddComponent<GeneralText>();

    // Sets a known style first, for the call without a style argument to keep.
    text.SetText("Go", 24, FontStyle::BOLD);
    EXPECT_EQ(label.text, "Go");
    EXPECT_EQ(label.settings.fontSize, 24);
    EXPECT_EQ(label.settings.fontStyle, FontStyle::BOLD);
    text.SetText("Stop", 30);
    EXPECT_EQ(label.settings.fontSize, 30);
    EXPECT_EQ(label.settings.fontStyle, FontStyle::BOLD) << "style kept";
    text.SetTextFont(12, FontStyle::NORMAL);
    EXPECT_EQ(label.settings.fontStyle, FontStyle::NORMAL);
    EXPECT_EQ(label.settings.fontSize, 12);

    // One anchor splits into two label settings. The three samples lie on a diagonal, so each
    // horizontal and each vertical value is checked once.
    text.SetAlignment(TextAnchor::LOWER_RIGHT);
    EXPECT_EQ(label.settings.horizontalAlignment, HorizontalAlignment::RIGHT);
    EXPECT_EQ(label.settings.verticalAlignment, VerticalAlignment::BOTTOM);
    text.SetAlignment(TextAnchor::MIDDLE_CENTER);
    EXPECT_EQ(label.settings.horizontalAlignment, HorizontalAlignment::CENTER);
    EXPECT_EQ(label.settings.verticalAlignment, VerticalAlignment::MIDDLE);
    text.SetAlignment(TextAnchor::UPPER_LEFT);
    EXPECT_EQ(label.settings.horizontalAlignment, HorizontalAlignment::LEFT);
    EXPECT_EQ(label.settings.verticalAlignment, VerticalAlignment::TOP);

    // Wrapping has to be on beforehand, or the check after the call would prove nothing.
    EXPECT_TRUE(label.settings.wrap);
    text.SetHorizontalOverflow();
    EXPECT_FALSE(label.settings.wrap);
}

// The outline switches of a rich text pick presets: on gives its own, off always 0.
TEST(GeneralRichText, OutlineSwitchesPickPresets) {
    WidgetFixture f;
    SceneObject& caption = f.Box("caption");
    Label& label = caption.AddComponent<Label>();
    GeneralRichText& text = caption.AddComponent<GeneralRichText>();
    // The list is read by index: 0 is off, 1 the plain outline, 2 the thin and 3 the fat one. The
    // widths differ, so the width alone tells which preset was picked.
    text.outlinePresets = {{0.0f, 0u}, {3.0f, 1u}, {1.0f, 2u}, {6.0f, 3u}};

    struct Case {
        void (GeneralRichText::*set)(bool);
        bool status;
        float width;
    };
    const Case cases[] = {
        {&GeneralRichText::EnableOutline, true, 3.0f},     {&GeneralRichText::EnableOutline, false, 0.0f},
        {&GeneralRichText::EnableThinOutline, true, 1.0f}, {&GeneralRichText::EnableThinOutline, false, 0.0f},
        {&GeneralRichText::EnableFatOutline, true, 6.0f},  {&GeneralRichText::EnableFatOutline, false, 0.0f},
    };
    for (const Case& c : cases) {
        // A width that no preset has, set again in each round, so a switch that does nothing fails
        // instead of passing on the previous round's result.
        label.outline = {9.0f, 9u};
        (text.*c.set)(c.status);
        EXPECT_EQ(label.outline.width, c.width);
    }

    // Leaves indices 0 and 1, so the fat preset at index 3 is past the end.
    text.outlinePresets.resize(2);
    label.outline = {3.0f, 1u};
    text.EnableFatOutline(true);
    EXPECT_EQ(label.outline.width, 3.0f) << "a missing preset leaves the label as it is";

    // GetText gives back the string with its tags, not just the visible characters.
    text.SetText("<b>Hi</b>", 20, FontStyle::NORMAL);
    text.SetCharacterSpace(12.5f);
    EXPECT_EQ(text.GetText(), "<b>Hi</b>");
    EXPECT_EQ(label.settings.fontSize, 20);
    EXPECT_EQ(label.settings.characterSpacing, 12.5f);
}

TEST(GlyphLabels, SetupShowsTheGlyphAtAnIndex) {
    WidgetFixture f;
    test::LogCapture log;
    SceneObject& icon = f.Box("icon");
    Label& label = icon.AddComponent<Label>();
    RichTextFontAwesome& symbol = icon.AddComponent<RichTextFontAwesome>();
    // Both links are cleared so that Setup has to find the label and the rectangle itself.
    symbol.text.Reset();
    symbol.rect.Reset();

    symbol.Setup(42);
    // U+F005 has the bits 1111 000000 000101, which UTF-8 spreads over the three bytes EF, 80 and
    // 85.
    EXPECT_EQ(label.text, "\xEF\x80\x85") << "the star, U+F005";
    EXPECT_TRUE(symbol.rect) << "Setup takes the object's own rectangle";
    EXPECT_TRUE(log.Contains("Star"));
    symbol.Setup(0);
    EXPECT_EQ(label.text, "");
    // Shows the star again, so that the empty text after index 49 comes from the empty last entry
    // and not from the call before.
    symbol.Setup(42);
    symbol.Setup(49);
    EXPECT_EQ(label.text, "");
    // Index 50 is one past the last entry. The single warning counted below covers all five Setup
    // calls, so the two empty entries are not treated as errors.
    symbol.Setup(50);
    EXPECT_EQ(label.text, "") << "outside the table nothing changes";
    EXPECT_EQ(log.Count(Log::Level::WARNING), 1);

    SceneObject& arrowObject = f.Box("arrow");
    Label& arrowLabel = arrowObject.AddComponent<Label>();
    FontArrow& arrow = arrowObject.AddComponent<FontArrow>();
    arrow.Setup(6);
    EXPECT_EQ(arrowLabel.text, "\xEE\xA4\x86") << "UTurn, U+E906";
    arrow.Setup(-1);
    EXPECT_EQ(arrowLabel.text, "\xEE\xA4\x86");
}

}  // namespace
}  // namespace gs
