/*
 * Lays out the game's widgets at fixed pixel positions on one canvas and saves the drawn result as
 * a picture. SheetBuilder holds the recipes: its methods create an object, add the drawing
 * component and its wrapper, and return the wrapper so that BuildSheet can put it into a
 * particular state. BuildSheet goes down the screen section by section, with positions that leave
 * no slack for much longer lists. RenderWidgetSheet supplies the context, clock and runtime, runs
 * two frames so that time-dependent widgets move on, then clears the target, draws the canvas and
 * captures it.
 */
#include "tools/snapshot/WidgetSheet.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/UiImage.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"
#include "widgets/FontArrow.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/RichTextFontAwesome.h"
#include "widgets/UiImageObjectBlink.h"

namespace gs {
namespace {

// The outline presets of the sheet's rich texts: none, normal, thin, fat.
const std::vector<TextOutline> outlinePresets = {
    {0.0f, 0u}, {3.0f, GeneralColors::black}, {1.5f, GeneralColors::black}, {5.0f, GeneralColors::black}};

// Builds widgets on a canvas, placed by their upper-left corner in pixels from
// the upper-left corner of the parent.
class SheetBuilder {
public:
    // Keeps references only, so the runtime and the canvas must outlive the builder.
    SheetBuilder(SceneRuntime& runtime, SceneObject& canvas) : runtime(runtime), canvas(canvas) {}

    // The common base of the other methods: without a parent the object goes on the canvas itself.
    // Callers count y downwards while the element's own y runs upwards, hence the sign change: a
    // caller's (20, 38) becomes the position (20, -38).
    SceneObject& Place(const std::string& name, float x, float y, float w, float h,
                       SceneObject* parent = nullptr) {
        SceneObject& object = (parent ? *parent : canvas).AddChild(name);
        object.AddComponent<RectTransform>();
        GeneralUiElement& element = object.AddComponent<GeneralUiElement>();
        element.SetAnchorUpperLeft();
        element.SetSize(w, h);
        element.SetPosition(x, -y);
        return object;
    }

    // The UiImage goes on before the GeneralImage that wraps it. Callers use the wrapper's `image`
    // as soon as this returns, as Button does for the raycast target and BuildSheet for the
    // backdrop.
    GeneralImage& Image(const std::string& name, float x, float y, float w, float h, std::uint32_t color,
                        SceneObject* parent = nullptr) {
        SceneObject& object = Place(name, x, y, w, h, parent);
        object.AddComponent<UiImage>();
        GeneralImage& image = object.AddComponent<GeneralImage>();
        image.SetColor(color);
        return image;
    }

    GeneralRichText& Rich(const std::string& text, float x, float y, float w, float h, int size,
                          std::uint32_t color = GeneralColors::offWhite, SceneObject* parent = nullptr) {
        SceneObject& object = Place("text", x, y, w, h, parent);
        object.AddComponent<Label>();
        GeneralRichText& rich = object.AddComponent<GeneralRichText>();
        // The presets are handed over before the text is set; the outline calls in BuildSheet rely
        // on each text having its own list, in the order none, normal, thin, fat.
        rich.outlinePresets = outlinePresets;
        rich.SetText(text, size);
        rich.SetColor(color);
        return rich;
    }

    // The counterpart of Rich with tag parsing switched off in the label, so a tag in `text`
    // appears as characters. It gets no outline presets; an outline needs a separate Outline
    // component, as BuildSheet shows.
    GeneralText& Plain(const std::string& text, float x, float y, float w, float h, int size,
                       std::uint32_t color = GeneralColors::offWhite, SceneObject* parent = nullptr) {
        SceneObject& object = Place("plain", x, y, w, h, parent);
        object.AddComponent<Label>().settings.richText = false;
        GeneralText& plain = object.AddComponent<GeneralText>();
        plain.SetText(text, size);
        plain.SetColor(color);
        return plain;
    }

    void Heading(const std::string& text, float x, float y) {
        Rich("<b>" + text + "</b>", x, y, 740, 24, 18, GeneralColors::golden);
    }

    // A button with shadow, outline, background and activation bar, an icon
    // glyph on the left and a label.
    GeneralButton& Button(const std::string& name, float x, float y, int icon, const std::string& caption) {
        // The parts are children of the button's object, so their coordinates start at its corner.
        // They are added from back to front: the outline begins 2 px outside and is 204 x 60,
        // which leaves a 2 px rim around the 200 x 56 background, and the bar fills the lowest 6
        // px, from 50 to 56.
        SceneObject& object = Place(name, x, y, 200, 56);
        GeneralImage& shadow = Image("shadow", 4, 4, 200, 56, PackRgba(0, 0, 0, 140), &object);
        GeneralImage& outline = Image("outline", -2, -2, 204, 60, GeneralColors::offWhite, &object);
        GeneralImage& background = Image("background", 0, 0, 200, 56, GeneralColors::gray, &object);
        // The background is the part that takes the pointer, and it is also the target graphic of
        // the control below.
        background.image->raycastTarget = true;
        GeneralImage& bar = Image("activationBar", 0, 50, 200, 6, GeneralColors::active, &object);
        // The namespace is needed: inside this class the plain name Button means the method, not
        // the type.
        gs::Button& control = object.AddComponent<gs::Button>();
        control.targetGraphic = background.image.Get();
        GeneralButton& button = object.AddComponent<GeneralButton>();
        button.shadow = shadow.image;
        button.outline = outline.image;
        button.background = background.image;
        button.activationBar = bar.image;

        SceneObject& iconObject = Place("icon", 10, 8, 40, 40, &object);
        Label& iconLabel = iconObject.AddComponent<Label>();
        iconLabel.settings.horizontalAlignment = HorizontalAlignment::CENTER;
        iconLabel.settings.verticalAlignment = VerticalAlignment::MIDDLE;
        iconLabel.settings.fontSize = 30;
        RichTextFontAwesome& symbol = iconObject.AddComponent<RichTextFontAwesome>();
        symbol.Setup(icon);
        button.startSymbol = &symbol;

        GeneralRichText& text = Rich(caption, 56, 0, 140, 56, 24, GeneralColors::offWhite, &object);
        text.SetAlignment(TextAnchor::MIDDLE_LEFT);
        button.text = &text;
        button.playClickSound = GeneralButton::ClickSound::UI_CLICK;
        // Init comes after all the parts are connected. The button is then left switched off with
        // a white symbol, a common starting point from which BuildSheet changes single buttons.
        button.Init(name);
        button.Set(false);
        button.SetButtonSymbolWhite();
        return button;
    }

    // A card symbol template: an arrow glyph on a faint plate, which is
    // coloured with the glyph when `colourFrame` is set.
    CardSymbol& SymbolTemplate(const std::string& arrow, bool colourFrame = false) {
        // Made as a template, not placed on the sheet; Symbol makes the visible copies. The
        // references between the parts are set by hand here, and `graphics` lists those that the
        // symbol's colour operations are meant to reach.
        SceneObject& root = runtime.CreateTemplate("Symbol" + arrow);
        root.AddComponent<RectTransform>().sizeDelta = {60, 60};
        CardSymbol& symbol = root.AddComponent<CardSymbol>();
        SceneObject& frameObject = root.AddChild("frame");
        frameObject.AddComponent<RectTransform>().sizeDelta = {60, 60};
        UiImage& frameImage = frameObject.AddComponent<UiImage>();
        frameImage.raycastTarget = false;
        // The plate is white at alpha 60 of 255, so the cell shows through it.
        frameImage.color = PackedToColor(PackRgba(255, 255, 255, 60));
        GeneralImage& frame = frameObject.AddComponent<GeneralImage>();
        frame.image = &frameImage;
        SceneObject& glyphObject = root.AddChild("glyph");
        glyphObject.AddComponent<RectTransform>().sizeDelta = {60, 60};
        Label& label = glyphObject.AddComponent<Label>();
        label.settings.fontSize = 44;
        label.settings.horizontalAlignment = HorizontalAlignment::CENTER;
        label.settings.verticalAlignment = VerticalAlignment::MIDDLE;
        // The lookup result is dereferenced unchecked, so `arrow` must be a name that FontArrow
        // knows, such as "UTurn".
        label.text = *FontArrow::Symbols().get(arrow);
        GeneralText& glyph = glyphObject.AddComponent<GeneralText>();
        glyph.text = &label;
        symbol.graphics = {&glyph};
        // Without this the plate keeps its faint white whatever colour the symbol is given.
        if (colourFrame) symbol.graphics.push_back(&frame);
        return symbol;
    }

    // The holder carries the position on the sheet and the copy hangs below it. Each call makes a
    // new copy, so one template can be shown in several sizes and colours without the copies
    // affecting one another.
    CardSymbol& Symbol(CardSymbol& symbolTemplate, float x, float y) {
        SceneObject& holder = Place("symbolHolder", x, y, 60, 60);
        CardSymbol* copy = runtime.Instantiate(symbolTemplate, &holder);
        return *copy;
    }

private:
    SceneRuntime& runtime;
    SceneObject& canvas;
};

void BuildSheet(SceneRuntime& runtime, SceneObject& canvas) {
    SheetBuilder b(runtime, canvas);
    // Placed first so that everything later lies over it, and larger than the screen sizes in use
    // need. It takes no part in raycasts, as it would otherwise lie under every pointer position.
    b.Image("backdrop", 0, 0, 4000, 4000, GeneralColors::darkGray).image->raycastTarget = false;

    // The palette.
    b.Heading("GeneralColors", 20, 12);
    const std::pair<const char*, std::uint32_t> palette[] = {
        {"darkGray", GeneralColors::darkGray},
        {"gray", GeneralColors::gray},
        {"lightGray", GeneralColors::lightGray},
        {"halfGray", GeneralColors::halfGray},
        {"offWhite", GeneralColors::offWhite},
        {"superWhite", GeneralColors::superWhite},
        {"darkGreen", GeneralColors::darkGreen},
        {"green", GeneralColors::green},
        {"red", GeneralColors::red},
        {"darkYellow", GeneralColors::darkYellow},
        {"yellow", GeneralColors::yellow},
        {"yellow_dimmed", GeneralColors::yellow_dimmed},
        {"golden", GeneralColors::golden},
        {"black", GeneralColors::black},
        {"display", GeneralColors::display},
        {"display_dimmed", GeneralColors::display_dimmed},
        {"active", GeneralColors::active},
        {"shieldBlue", GeneralColors::shieldBlue},
        {"player", GeneralColors::player},
        {"ai", GeneralColors::ai},
        {"superLightMarker", GeneralColors::superLightMarker},
        {"lightMarker", GeneralColors::lightMarker},
        {"darkMarker", GeneralColors::darkMarker},
        {"navigation", GeneralColors::navigation},
        {"annotation", GeneralColors::annotation},
    };
    // Two rows of swatches on a checker that shows their alpha.
    int index = 0;
    // Thirteen swatches to a row: index 14 gives column 1 and row 1, so x = 20 + 96 = 116 and y =
    // 38 + 62 = 100. The captions of the second row end at y = 160, just above the next heading at
    // 164, so there is room for 26 colours; a further row needs the sections below moved down.
    for (const auto& [name, color] : palette) {
        const float x = 20.0f + 96.0f * float(index % 13);
        const float y = 38.0f + 62.0f * float(index / 13);
        b.Image("checker", x, y, 46, 44, GeneralColors::offWhite);
        b.Image("checker", x + 46, y, 46, 44, GeneralColors::halfGray);
        // The swatch is inset by 4 px and spans the seam between the light and the dark half, so a
        // translucent colour looks different on its two sides.
        b.Image(name, x + 4, y + 4, 84, 36, color);
        b.Rich(name, x, y + 44, 92, 16, 12, GeneralColors::offWhite).SetAlignment(TextAnchor::UPPER_CENTER);
        ++index;
    }

    // Every icon glyph with its index, and every arrow.
    b.Heading("RichTextFontAwesome", 20, 164);
    const std::vector<std::string> names = RichTextFontAwesome::GetSymbolNames();
    // The index counts from 1, so the grid uses i - 1: icon 25 starts the second row at x = 20, y
    // = 252. That row ends at y = 310 and the next heading stands at 318, which limits the grid to
    // 48 icons. The cast to int keeps the comparison signed, and an empty list simply gives no
    // cells.
    for (int i = 1; i + 1 < int(names.size()); ++i) {  // the first and last entries are empty
        const float x = 20.0f + 52.0f * float((i - 1) % 24);
        const float y = 190.0f + 62.0f * float((i - 1) / 24);
        SceneObject& cell = b.Place(names[size_t(i)], x, y, 50, 58);
        UiImage& tile = cell.AddComponent<UiImage>();
        tile.color = PackedToColor(GeneralColors::gray);
        SceneObject& glyphObject = b.Place("glyph", 0, 0, 50, 42, &cell);
        Label& label = glyphObject.AddComponent<Label>();
        label.settings.fontSize = 28;
        label.settings.horizontalAlignment = HorizontalAlignment::CENTER;
        label.settings.verticalAlignment = VerticalAlignment::MIDDLE;
        RichTextFontAwesome& icon = glyphObject.AddComponent<RichTextFontAwesome>();
        icon.Setup(i);
        icon.SetColor(GeneralColors::offWhite);
        GeneralRichText& caption = b.Rich(names[size_t(i)], 0, 42, 50, 16, 8, GeneralColors::halfGray, &cell);
        caption.SetAlignment(TextAnchor::UPPER_CENTER);
        // A name wider than its 50 px cell stays on one line instead of wrapping below the tile.
        caption.text->settings.wrap = false;
        b.Rich(std::to_string(i), 2, 1, 20, 12, 8, GeneralColors::halfGray, &cell);
    }
    b.Heading("FontArrow", 20, 318);
    const std::vector<std::string> arrows = FontArrow::GetSymbolNames();
    // Unlike the icons, the arrows are shown from index 0 to the last. They share their row with
    // the card symbols: seven cells end at x = 450, while an eighth would reach 512 and cover the
    // symbol at 480.
    for (int i = 0; i < int(arrows.size()); ++i) {
        SceneObject& cell = b.Place(arrows[size_t(i)], 20.0f + 62.0f * float(i), 342, 58, 60);
        cell.AddComponent<UiImage>().color = PackedToColor(GeneralColors::gray);
        SceneObject& glyphObject = b.Place("glyph", 0, 0, 58, 44, &cell);
        Label& label = glyphObject.AddComponent<Label>();
        label.settings.fontSize = 34;
        label.settings.horizontalAlignment = HorizontalAlignment::CENTER;
        label.settings.verticalAlignment = VerticalAlignment::MIDDLE;
        FontArrow& arrow = glyphObject.AddComponent<FontArrow>();
        arrow.Setup(i);
        arrow.SetColor(GeneralColors::yellow);
        b.Rich(arrows[size_t(i)], 0, 44, 58, 16, 10, GeneralColors::halfGray, &cell)
            .SetAlignment(TextAnchor::UPPER_CENTER);
    }

    // Card symbols: the four sizes and the colour operations.
    b.Heading("CardSymbol", 470, 318);
    // The template is kept in a variable because three copies are made from it here and the card
    // button further down uses it again.
    CardSymbol& forward = b.SymbolTemplate("forward2");
    CardSymbol& xsmall = b.Symbol(forward, 480, 342);
    xsmall.SetSizeXSmall();
    b.Symbol(forward, 540, 342).SetSizeSmall();
    // This copy gets a colour but no size call, so it shows the size the template was built with.
    b.Symbol(forward, 610, 342).SetColor(GeneralColors::shieldBlue);
    CardSymbol& large = b.Symbol(b.SymbolTemplate("UTurn"), 700, 342);
    large.SetSizeLarge();
    large.SetColor(GeneralColors::red);
    // This template has its plate among the coloured graphics, so the colour change acts on a
    // glyph and on a plate of alpha 60, where a lost alpha would show at once.
    CardSymbol& kept = b.Symbol(b.SymbolTemplate("LTurn", true), 790, 342);
    kept.SwitchColorKeepAlpha(GeneralColors::green);

    // Plain texts, outlines and rich-text tags.
    b.Heading("GeneralText / GeneralRichText", 20, 410);
    b.Plain("Plain text, <b>tags shown as typed</b>", 20, 436, 480, 30, 22);
    GeneralText& outlined =
        b.Plain("Plain text with an outline effect", 20, 466, 480, 30, 22, GeneralColors::yellow);
    // A plain text is outlined by a component on the same object. It has to be connected to
    // `outline` before EnableOutline is called, or the call has no effect component to switch.
    Outline& effect = outlined.Object().AddComponent<Outline>();
    effect.effectColor = PackedToColor(GeneralColors::black);
    effect.effectDistance = {2, -2};
    outlined.outline = &effect;
    outlined.EnableOutline(true);
    b.Rich("Rich <b>bold</b> text", 20, 498, 420, 30, 24);
    b.Rich("Normal outline", 20, 528, 220, 34, 26, GeneralColors::golden).EnableOutline(true);
    b.Rich("Thin outline", 240, 528, 200, 34, 26, GeneralColors::golden).EnableThinOutline(true);
    b.Rich("Fat outline", 20, 562, 220, 40, 28, GeneralColors::offWhite).EnableFatOutline(true);
    // The spaces after the escapes matter: a hex escape takes in every hex digit that follows, so
    // without the space the "a" of "arrow" would become part of the last one. The variable's
    // underscore avoids the keyword.
    GeneralRichText& inline_ = b.Rich("Inline \xEF\x80\x85 icon and \xEE\xA4\x82 arrow", 240, 568, 260, 30,
                                      18, GeneralColors::display);
    inline_.SetCharacterSpace(5);
    b.Rich(
        "<margin=20>Margin 20 px: a wrapped paragraph <indent=2em>with an indent</indent> running over two "
        "lines</margin>",
        20, 604, 440, 56, 18, GeneralColors::offWhite);
    b.Rich("<b>Centred</b>", 20, 664, 440, 40, 22, GeneralColors::annotation)
        .SetAlignment(TextAnchor::MIDDLE_CENTER);

    // Buttons in their states.
    b.Heading("GeneralButton", 520, 410);
    // The number is an index into the icon list, the same one printed in the corner of the icon
    // cells above, so a change in that list changes the symbols here.
    b.Button("Execute", 520, 436, 26, "Execute");
    GeneralButton& set = b.Button("Set", 740, 436, 34, "Shield");
    set.Set(true);
    GeneralButton& disabled = b.Button("Disabled", 960, 436, 21, "Locked");
    disabled.SetButtonInteractable(false);
    disabled.SetButtonSymbolGray();
    GeneralButton& transparent = b.Button("Transparent", 520, 504, 7, "Menu");
    transparent.SetTransparent();
    GeneralButton& scheme = b.Button("Scheme", 740, 504, 46, "Workshop");
    scheme.SetButtonColorSchemeAction();
    scheme.SetOutlineGray();
    // Icon 0 is one of the empty entries and the caption is empty too, so nothing competes with
    // the card symbol that the second Init brings in from the `forward` template.
    GeneralButton& card = b.Button("Card", 960, 504, 0, "");
    card.Init("Card", &forward, 0.8f, GeneralColors::golden, nullptr);

    // A click blocker over a panel, and a blinking image caught half way.
    b.Heading("RaycastBlockerUI / UiImageObjectBlink / GeneralImage outline", 520, 586);
    SceneObject& blockerObject = b.Place("blocker", 520, 612, 300, 90);
    blockerObject.AddComponent<UiImage>();
    RaycastBlockerUI& blocker = blockerObject.AddComponent<RaycastBlockerUI>();
    blocker.SetColor(GeneralColors::darkMarker);
    // The text is a child of the blocker and added after its image, so it lies over the tint.
    b.Rich("blocker (alpha 100)", 0, 0, 300, 90, 18, GeneralColors::offWhite, &blockerObject)
        .SetAlignment(TextAnchor::MIDDLE_CENTER);
    GeneralImage& blinking = b.Image("blink", 840, 612, 90, 90, GeneralColors::yellow);
    // The speed belongs together with the clock step and the frame count in RenderWidgetSheet;
    // changing one of them catches the blink at another point.
    blinking.Object().AddComponent<UiImageObjectBlink>().speed = 1.0f;
    GeneralImage& framed = b.Image("outlined", 960, 612, 90, 90, GeneralColors::green);
    Outline& frame = framed.Object().AddComponent<Outline>();
    frame.effectDistance = {4, -4};
    // As with the outlined text, the component is connected first; its colour is then set through
    // the image's own method and not on the component.
    framed.outline = &frame;
    framed.SetOutlineColor(GeneralColors::superWhite);
    framed.EnableOutline(true);
}

}  // namespace

int RenderWidgetSheet(const std::string& out, int width, int height) {
    // Created before everything that draws, and therefore destroyed after it, since locals go in
    // reverse order.
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    // Steps of an eighth of a second: the two frames run below make 0.25 s.
    ManualClock clock(1.0 / 8.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    Canvas::SetScreenSize({float(width), float(height)});
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    BuildSheet(runtime, canvasObject);
    // A quarter period on: the blinking image shows its halfway colour.
    runtime.Run(2);

    Renderer renderer;
    Camera clear;
    clear.backgroundColor = {0.05f, 0.05f, 0.05f, 1.0f};
    // An empty list draws nothing, so this pass only fills the target with the background colour
    // before the canvas goes on top.
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    ui.DrawScreenCanvases(runtime, renderer);
    // Drawing errors end the run before a file is written; a failed write is reported in the
    // message and in the exit code.
    if (!GraphicsContext::CheckErrors("snapshot")) return 1;
    const bool written = ScreenCapture::CaptureScreenshot(out);
    std::printf("snapshot: widget sheet %dx%d%s\n", width, height, written ? "" : " not written");
    return written ? 0 : 1;
}

}  // namespace gs
