/*
 * Checks that a card symbol passes colour, visibility and outline changes on to the graphics in
 * its list, while size changes scale the symbol's own object. The shared fixture builds one symbol
 * with two different kinds of graphic, an image and a rich text, so a call has to work through
 * their common interface. The last test copies a symbol and checks that the copy's references lead
 * to its own children.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

using test::WidgetFixture;

// A symbol of a frame image (alpha 100) with an outline and a rich-text glyph.
struct SymbolFixture : WidgetFixture {
    // Members are initialised in the order they are declared, and later ones use earlier ones, so
    // this order must be kept.
    SceneObject& object = Box("symbol", {0, 0}, {60, 60});
    CardSymbol& symbol = object.AddComponent<CardSymbol>();
    SceneObject& frameObject = Box("frame", {0, 0}, {60, 60}, &object);
    UiImage& frameImage = frameObject.AddComponent<UiImage>();
    Outline& frameOutline = frameObject.AddComponent<Outline>();
    GeneralImage& frame = frameObject.AddComponent<GeneralImage>();
    SceneObject& glyphObject = Box("glyph", {0, 0}, {60, 60}, &object);
    Label& glyphLabel = glyphObject.AddComponent<Label>();
    GeneralRichText& glyph = glyphObject.AddComponent<GeneralRichText>();

    SymbolFixture() {
        frameImage.color = PackedToColor(PackRgba(255, 255, 255, 100));
        frame.outline = &frameOutline;
        // Pairs of width and colour. The tests below see width 4 for the fat outline, 1 for the
        // thin one and 0 for none.
        glyph.outlinePresets = {{0.0f, 0u}, {2.0f, 0u}, {1.0f, 0u}, {4.0f, 0u}};
        symbol.graphics = {&frame, &glyph};
    }
};

TEST(CardSymbol, ColoursEveryGraphic) {
    SymbolFixture f;
    f.symbol.SetColor(GeneralColors::green);
    EXPECT_EQ(f.symbol.defaultColor, GeneralColors::green);
    EXPECT_EQ(f.frame.GetColor(), GeneralColors::green);
    EXPECT_EQ(f.glyph.GetColor(), GeneralColors::green);

    f.symbol.SwitchColor(GeneralColors::yellow);
    EXPECT_EQ(f.glyph.GetColor(), GeneralColors::yellow);
    EXPECT_EQ(f.symbol.defaultColor, GeneralColors::green) << "a switch is temporary";

    // SetColor(green) replaced the fixture's alpha of 100, so it is set again here. The switch to
    // red then takes 178, 0, 0 from the new colour while the frame keeps 100 and the glyph keeps
    // 255.
    f.frame.SetColor(PackRgba(1, 2, 3, 100));
    f.symbol.SwitchColorKeepAlpha(GeneralColors::red);
    EXPECT_EQ(f.frame.GetColor(), PackRgba(178, 0, 0, 100));
    EXPECT_EQ(f.glyph.GetColor(), PackRgba(178, 0, 0, 255));
    EXPECT_EQ(f.symbol.defaultColor, GeneralColors::green);
}

TEST(CardSymbol, SwitchesAndSizesApplyToTheWhole) {
    SymbolFixture f;
    f.symbol.Enable(false);
    EXPECT_FALSE(f.frameImage.Enabled());
    EXPECT_FALSE(f.glyphLabel.Enabled());
    f.symbol.Enable(true);
    EXPECT_TRUE(f.glyphLabel.Enabled());

    f.symbol.EnableFatOutline(true);
    EXPECT_TRUE(f.frameOutline.Enabled());
    EXPECT_EQ(f.glyphLabel.outline.width, 4.0f);
    f.symbol.EnableThinOutline(true);
    EXPECT_EQ(f.glyphLabel.outline.width, 1.0f);
    f.symbol.EnableOutline(false);
    EXPECT_FALSE(f.frameOutline.Enabled());
    EXPECT_EQ(f.glyphLabel.outline.width, 0.0f);

    struct Size {
        void (CardSymbol::*set)();
        float scale;
    };
    // The scales are absolute: going from 0.5 to 0.65 gives 0.65, not the product 0.325. The order
    // of the entries therefore does not matter.
    for (const Size& size : {Size{&CardSymbol::SetSizeXSmall, 0.5f}, Size{&CardSymbol::SetSizeSmall, 0.65f},
                             Size{&CardSymbol::SetSizeLarge, 1.5f}}) {
        (f.symbol.*size.set)();
        EXPECT_EQ(f.object.LocalScale(), glm::vec3(size.scale));
    }
    f.symbol.SetSizeCustom(1.0f);
    EXPECT_EQ(f.object.LocalScale(), glm::vec3(1.0f));
}

// A copied symbol colours its own graphics, never the original's.
TEST(CardSymbol, CopyColoursItsOwnGraphics) {
    SymbolFixture f;
    f.symbol.SetColor(GeneralColors::offWhite);
    CardSymbol* copy = f.runtime.Instantiate(f.symbol, &f.canvasObject);
    ASSERT_NE(copy, nullptr);
    copy->SetColor(GeneralColors::active);
    ASSERT_EQ(copy->graphics.size(), 2u);
    // A reference still leading to the original's graphic would fail the ancestor check, and
    // colouring the copy would then change the original too.
    for (const Handle<GeneralGraphic>& graphic : copy->graphics) {
        ASSERT_TRUE(graphic);
        EXPECT_TRUE(copy->Object().IsAncestorOf(graphic->Object()));
        EXPECT_EQ(graphic->GetColor(), GeneralColors::active);
    }
    EXPECT_EQ(f.glyph.GetColor(), GeneralColors::offWhite);
    EXPECT_EQ(copy->rect.Get(), copy->Object().GetComponent<RectTransform>());
}

}  // namespace
}  // namespace gs
