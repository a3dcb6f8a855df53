/*
 * Turns a style name into components on a scene node. Table holds the named looks, Find looks one
 * up, and Apply adds the image or label it describes, followed by the widget that works on it.
 * Images with a sprite draw from one shared texture, which PaintSheet computes texel by texel when
 * Sheet is first called; SpriteRect tells which part of it belongs to which sprite. The table and
 * the sheet are each built once, on first use. A style's values are copied into the components, so
 * a node does not stay linked to its table entry.
 */
#include "ui/ScreenStyles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "widgets/ColorConversion.h"
#include "widgets/FontArrow.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {

namespace {

using Kind = ScreenStyles::Kind;
using Sprite = ScreenStyles::Sprite;
using Style = ScreenStyles::Style;

// The sprite sheet: a rounded rectangle, its outline and a disc side by side,
// each with a clear margin so that filtering never bleeds one into the next.
constexpr int CORNER = 32;
// Thickness of the frame's outline in sheet texels. It has to stay below CORNER, because the hole
// in the frame gets a corner radius of CORNER - STROKE, here 24.
constexpr int STROKE = 8;
constexpr int MARGIN = 4;
// Two corners and a middle of 2 texels, 66 in all. Sliced drawing stretches only that middle, so
// the corners keep their shape whatever the size of the node.
constexpr int BOX = 2 * CORNER + 2;
constexpr int DISC = 128;
// Comes to 12 + 2 * 70 + 128 = 280 texels; the height below is 128 + 8 = 136, set by the disc as
// the tallest shape.
constexpr int SHEET_WIDTH = 3 * MARGIN + 2 * (BOX + MARGIN) + DISC;
constexpr int SHEET_HEIGHT = DISC + 2 * MARGIN;
// The rectangles hold x, y, width and height. The left edges work out at 4, 78 and 152, which
// leaves 8 clear texels between the box and the frame (70 to 78) and between the frame and the
// disc (144 to 152).
const glm::vec4 roundedRect{MARGIN, MARGIN, BOX, BOX};
const glm::vec4 frameRect{2 * MARGIN + BOX + MARGIN, MARGIN, BOX, BOX};
const glm::vec4 discRect{3 * MARGIN + 2 * BOX + 2 * MARGIN, MARGIN, DISC, DISC};

// Coverage of a texel by a rounded box of `size` texels at `origin` with corner radius `radius`.
float RoundedCoverage(glm::vec2 texel, glm::vec2 origin, float size, float radius) {
    // The half texel moves the sample from the texel's corner to its centre.
    const glm::vec2 local = texel + glm::vec2(0.5f) - origin;
    // The nearest point of the box shrunk by the radius on every side. With size 66 and radius 32
    // each axis is held between 32 and 34, so the distance to it runs straight out beside an edge
    // and radially in a corner. The radius must not exceed half the size, or the limits of the
    // clamp cross.
    const glm::vec2 inner = glm::clamp(local, glm::vec2(radius), glm::vec2(size - radius));
    const float distance = glm::length(local - inner);
    const bool inside = local.x >= 0.0f && local.y >= 0.0f && local.x <= size && local.y <= size;
    if (!inside) return 0.0f;
    // A ramp one texel wide smooths the edge: full coverage from half a texel inside the radius,
    // none from half a texel outside. The first texel along a straight side lies 31.5 from the
    // inner point, so it gets 32 - 31.5 + 0.5 = 1 and the sides stay crisp.
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

// Calls the painter for texel positions and picks the shape by column alone; each shape then works
// out its own coverage.
std::shared_ptr<Texture> PaintSheet() {
    auto sheet = Texture::Generate(SHEET_WIDTH, SHEET_HEIGHT, [](int x, int y) {
        const glm::vec2 texel{float(x), float(y)};
        float coverage = 0.0f;
        // The gap between two shapes is split in half: columns below 74 belong to the box, those
        // below 148 to the frame and the rest to the disc.
        if (x < frameRect.x - MARGIN) {
            coverage = RoundedCoverage(texel, {roundedRect.x, roundedRect.y}, BOX, CORNER);
        } else if (x < discRect.x - MARGIN) {
            const glm::vec2 origin(frameRect.x, frameRect.y);
            // The ring is the outer box less a smaller one: 66 texels with radius 32, minus 50
            // texels with radius 24 moved in by 8. The corner centres of both coincide, so the
            // stroke is 8 texels thick in the curves as well as along the sides.
            coverage = RoundedCoverage(texel, origin, BOX, CORNER) -
                       RoundedCoverage(texel, origin + glm::vec2(STROKE), BOX - 2 * STROKE, CORNER - STROKE);
        } else {
            const glm::vec2 centre = glm::vec2(discRect.x, discRect.y) + glm::vec2(DISC * 0.5f);
            const float distance = glm::length(texel + glm::vec2(0.5f) - centre);
            coverage = std::clamp(DISC * 0.5f - distance + 0.5f, 0.0f, 1.0f);
        }
        // The shape lives in the alpha channel only. The colour stays white so that the image's
        // own colour can tint it.
        return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(coverage, 0.0f, 1.0f));
    });
    sheet->name = "ScreenSprites";
    // Clamping keeps filtering at the sheet's border from picking up texels of the opposite side.
    sheet->wrap = Texture::Wrap::CLAMP;
    return sheet;
}

// The outline presets of every rich text: none, normal, thin, fat.
const std::vector<TextOutline>& OutlinePresets() {
    // The outline number of a style is an index into this list, so the order must not change: 1
    // gives 3.0, 2 gives 1.5 and 3 gives 5.0, all black.
    static const std::vector<TextOutline> presets = {
        {0.0f, 0u}, {3.0f, GeneralColors::black}, {1.5f, GeneralColors::black}, {5.0f, GeneralColors::black}};
    return presets;
}

// Shared by the panel and the tab so that the two match; the alpha of 235 lets a little of the
// background through.
constexpr std::uint32_t panelColor = PackRgba(24, 24, 24, 235);

// The kind set here is IMAGE in every case. Styles that need a SURFACE or a BLOCKER change it on
// the returned value before it goes into the table.
Style Image(std::uint32_t color, Sprite sprite = Sprite::NONE, float radius = 0.0f, bool raycast = false) {
    Style style;
    style.kind = Kind::IMAGE;
    style.color = color;
    style.sprite = sprite;
    style.radius = radius;
    style.raycastTarget = raycast;
    return style;
}

// Leaves the sprite, radius and pointer fields at their defaults, since AddLabel does not read
// them. The outline is an index into OutlinePresets.
Style Text(Kind kind, int size, TextAnchor alignment, std::uint32_t color = GeneralColors::offWhite,
           FontStyle fontStyle = FontStyle::NORMAL, bool fitHeight = false, int outline = 0) {
    Style style;
    style.kind = kind;
    style.color = color;
    style.fontSize = size;
    style.alignment = alignment;
    style.fontStyle = fontStyle;
    style.fitHeight = fitHeight;
    style.outline = outline;
    return style;
}

// The list is filled once and not changed afterwards, which keeps the pointers handed out by Find
// valid. A name must occur only once, because the search stops at the first match.
const std::vector<std::pair<std::string, Style>>& Table() {
    static const std::vector<std::pair<std::string, Style>> styles = [] {
        std::vector<std::pair<std::string, Style>> table;
        // Panels and strips.
        table.emplace_back("panel", Image(panelColor, Sprite::ROUNDED, 22.0f, true));
        // Unlike the panel, a tab does not take pointer hits itself.
        table.emplace_back("tab", Image(panelColor, Sprite::ROUNDED, 20.0f));
        Style drawer = Image(PackRgba(36, 36, 36, 240), Sprite::ROUNDED, 28.0f, true);
        drawer.kind = Kind::SURFACE;
        table.emplace_back("drawer", drawer);
        // Copied from the drawer, so it keeps the SURFACE kind, the corner radius and the pointer
        // hits; only the colour differs.
        Style hand = drawer;
        hand.color = PackRgba(48, 48, 48, 235);
        table.emplace_back("handDrawer", hand);
        // The information drawer's covers, in the drawer's colour.
        table.emplace_back("cover", Image(PackRgba(36, 36, 36, 255), Sprite::ROUNDED, 20.0f));
        table.emplace_back("grip", Image(GeneralColors::halfGray, Sprite::ROUNDED, 4.0f));
        // Fully transparent but still a raycast target: it takes the pointer without drawing
        // anything visible.
        table.emplace_back("catcher", Image(PackRgba(0, 0, 0, 0), Sprite::NONE, 0.0f, true));
        Style blocker = Image(PackRgba(0, 0, 0, 200), Sprite::NONE, 0.0f, true);
        blocker.kind = Kind::BLOCKER;
        table.emplace_back("blocker", blocker);
        // A robot badge's hit area, which dims the badge when it fades in.
        Style badgeCover = blocker;
        // The kind, the colour and the pointer hits come from the blocker copied above; only the
        // shape is changed.
        badgeCover.sprite = Sprite::ROUNDED;
        badgeCover.radius = 24.0f;
        table.emplace_back("badgeCover", badgeCover);
        // The countdown clock's display: dark segments on a light screen.
        table.emplace_back("lcd", Image(GeneralColors::display, Sprite::ROUNDED, 10.0f));
        table.emplace_back("segment", Image(GeneralColors::display_dimmed, Sprite::ROUNDED, 3.0f));
        // The round action button's layers and the text buttons' pill.
        table.emplace_back("buttonShadow", Image(PackRgba(0, 0, 0, 120), Sprite::DISC));
        table.emplace_back("buttonOutline", Image(GeneralColors::offWhite, Sprite::DISC));
        // Of the button's layers only the face takes the pointer, so the shadow and the outline do
        // not widen the area that can be pressed. The pill below follows the same rule.
        table.emplace_back("buttonFace", Image(GeneralColors::darkGray, Sprite::DISC, 0.0f, true));
        table.emplace_back("buttonBar", Image(GeneralColors::active, Sprite::ROUNDED, 4.0f));
        table.emplace_back("pillShadow", Image(PackRgba(0, 0, 0, 120), Sprite::ROUNDED, 28.0f));
        // The radius is 2 units larger than the face's 28, which keeps the corners concentric
        // where the outline reaches 2 units beyond the face.
        table.emplace_back("pillOutline", Image(GeneralColors::offWhite, Sprite::ROUNDED, 30.0f));
        table.emplace_back("pillFace", Image(GeneralColors::gray, Sprite::ROUNDED, 28.0f, true));
        // The symbols' card frame, and a plain disc.
        table.emplace_back("cardFrame", Image(GeneralColors::offWhite, Sprite::FRAME, 14.0f));
        table.emplace_back("disc", Image(GeneralColors::superWhite, Sprite::DISC));
        table.emplace_back("plate", Image(PackRgba(196, 196, 196, 255), Sprite::ROUNDED, 14.0f));
        // Card slots and the cards' face.
        // A register's socket is opaque, so that its outline shows only around it;
        // a hand slot's lets the mark under it show through.
        Style socket = Image(PackRgba(26, 26, 26, 255), Sprite::ROUNDED, 12.0f);
        socket.kind = Kind::SURFACE;
        table.emplace_back("socket", socket);
        Style handSocket = socket;
        handSocket.color = PackRgba(0, 0, 0, 80);
        table.emplace_back("handSocket", handSocket);
        Style face = Image(GeneralColors::offWhite, Sprite::ROUNDED, 10.0f);
        face.kind = Kind::SURFACE;
        table.emplace_back("cardFace", face);
        // Texts.
        table.emplace_back("message", Text(Kind::RICH_TEXT, 30, TextAnchor::MIDDLE_CENTER,
                                           GeneralColors::offWhite, FontStyle::NORMAL, true));
        table.emplace_back("info", Text(Kind::RICH_TEXT, 26, TextAnchor::UPPER_LEFT, GeneralColors::offWhite,
                                        FontStyle::NORMAL, true));
        table.emplace_back("caption", Text(Kind::TEXT, 22, TextAnchor::MIDDLE_LEFT, GeneralColors::halfGray));
        table.emplace_back(
            "title", Text(Kind::TEXT, 34, TextAnchor::MIDDLE_LEFT, GeneralColors::golden, FontStyle::BOLD));
        table.emplace_back("body", Text(Kind::RICH_TEXT, 27, TextAnchor::UPPER_LEFT, GeneralColors::offWhite,
                                        FontStyle::NORMAL, true));
        // The last two arguments switch off the height fitting and choose outline preset 1, the
        // black one of 3.0.
        table.emplace_back("notice", Text(Kind::RICH_TEXT, 64, TextAnchor::MIDDLE_CENTER,
                                          GeneralColors::offWhite, FontStyle::BOLD, false, 1));
        table.emplace_back("hint", Text(Kind::TEXT, 26, TextAnchor::MIDDLE_CENTER, GeneralColors::halfGray));
        table.emplace_back("name", Text(Kind::TEXT, 30, TextAnchor::MIDDLE_CENTER, GeneralColors::offWhite));
        table.emplace_back("buttonLabel", Text(Kind::RICH_TEXT, 26, TextAnchor::MIDDLE_CENTER,
                                               GeneralColors::offWhite, FontStyle::BOLD));
        table.emplace_back("itemName", Text(Kind::RICH_TEXT, 28, TextAnchor::UPPER_LEFT,
                                            GeneralColors::darkGray, FontStyle::BOLD));
        table.emplace_back("itemText", Text(Kind::TEXT, 21, TextAnchor::UPPER_LEFT, GeneralColors::gray));
        table.emplace_back("counter", Text(Kind::TEXT, 30, TextAnchor::MIDDLE_LEFT, GeneralColors::offWhite,
                                           FontStyle::BOLD));
        table.emplace_back("coolText", Text(Kind::RICH_TEXT, 30, TextAnchor::MIDDLE_CENTER,
                                            GeneralColors::offWhite, FontStyle::BOLD));
        table.emplace_back("badgeName", Text(Kind::RICH_TEXT, 30, TextAnchor::MIDDLE_CENTER,
                                             GeneralColors::superWhite, FontStyle::BOLD));
        table.emplace_back("annotation", Text(Kind::RICH_TEXT, 34, TextAnchor::UPPER_LEFT,
                                              GeneralColors::offWhite, FontStyle::NORMAL, true));
        // Glyphs.
        table.emplace_back("icon", Text(Kind::GLYPH, 60, TextAnchor::MIDDLE_CENTER));
        // The glyph styles from here to tinyIcon differ only in font size; the pointer also has a
        // colour of its own.
        table.emplace_back("smallIcon", Text(Kind::GLYPH, 40, TextAnchor::MIDDLE_CENTER));
        table.emplace_back("notch", Text(Kind::GLYPH, 30, TextAnchor::MIDDLE_CENTER));
        table.emplace_back("tinyIcon", Text(Kind::GLYPH, 24, TextAnchor::MIDDLE_CENTER));
        table.emplace_back("pointer",
                           Text(Kind::GLYPH, 90, TextAnchor::MIDDLE_CENTER, GeneralColors::annotation));
        return table;
    }();
    return styles;
}

// Without a sprite the image stays a plain rectangle of the style's colour.
UiImage& AddImage(SceneObject& node, const Style& style) {
    UiImage& image = node.AddComponent<UiImage>();
    image.color = PackedToColor(style.color);
    image.raycastTarget = style.raycastTarget;
    if (style.sprite != Sprite::NONE) {
        image.sprite = ScreenStyles::Sheet();
        image.spriteRect = ScreenStyles::SpriteRect(style.sprite);
    }
    // Scales the sheet's fixed corner to the radius the style asks for. A panel with radius 22
    // gets 32 / 22, about 1.45 texels per unit, so its 32-texel corner covers 22 units. The card
    // frame's radius of 14 brings the 8-texel stroke to 3.5 units in the same way. A disc is not
    // sliced but stretched whole, so it is round only on a square node.
    if ((style.sprite == Sprite::ROUNDED || style.sprite == Sprite::FRAME) && style.radius > 0.0f) {
        image.type = UiImage::Type::SLICED;
        image.border = glm::vec4(float(CORNER));
        image.pixelsPerUnit = float(CORNER) / style.radius;
    }
    return image;
}

// The glyph text for a node's text: an icon by name, an arrow by name, or the text itself.
std::string GlyphFor(std::string_view text) {
    const std::string key(text);
    // Icons win over arrows of the same name. An icon listed with an empty text counts as missing,
    // so the arrow names and then the text itself get their turn.
    if (const std::string* icon = RichTextFontAwesome::Symbols().get(key); icon && !icon->empty())
        return *icon;
    if (const std::string* arrow = FontArrow::Symbols().get(key)) return *arrow;
    return key;
}

// Builds the label for all three text kinds; the caller then adds the widget that goes with the
// kind.
Label& AddLabel(SceneObject& node, const Style& style, std::string_view text) {
    Label& label = node.AddComponent<Label>();
    label.text = style.kind == Kind::GLYPH ? GlyphFor(text) : std::string(text);
    label.color = PackedToColor(style.color);
    label.settings.fontSize = style.fontSize;
    label.settings.fontStyle = style.fontStyle;
    // Only the TEXT kind turns markup off; glyph labels count as rich text too.
    label.settings.richText = style.kind != Kind::TEXT;
    ApplyTextAnchor(style.alignment, label.settings);
    if (style.kind == Kind::GLYPH) label.settings.wrap = false;
    // Outline 0 and numbers past the end of the list leave the label's outline as it was created.
    if (style.outline > 0 && style.outline < int(OutlinePresets().size()))
        label.outline = OutlinePresets()[size_t(style.outline)];
    // The fitter sets the height only; the width still comes from the node's own rectangle.
    if (style.fitHeight)
        node.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    return label;
}

}  // namespace

// A linear search by exact name. The pointer leads into the static table, so callers may keep it
// but do not own it.
const ScreenStyles::Style* ScreenStyles::Find(std::string_view name) {
    for (const auto& [key, style] : Table())
        if (key == name) return &style;
    return nullptr;
}

// An unknown name is logged and leaves the node untouched. The text matters to the label kinds
// only; images, surfaces and blockers ignore it. Nothing checks for an earlier style, so a second
// call on the same node adds a second set of components.
bool ScreenStyles::Apply(std::string_view name, SceneObject& node, std::string_view text) {
    const Style* style = Find(name);
    if (!style) {
        Log::Warning("ScreenStyles: no style " + std::string(name) + " for " + node.Name());
        return false;
    }
    switch (style->kind) {
        case Kind::IMAGE: {
            UiImage& image = AddImage(node, *style);
            // The graphic is created before its widget, because the widget is given the graphic's
            // address. The other cases keep the same order.
            node.AddComponent<GeneralImage>().image = &image;
            break;
        }
        case Kind::SURFACE:
            AddImage(node, *style);
            break;
        case Kind::BLOCKER: {
            UiImage& image = AddImage(node, *style);
            node.AddComponent<RaycastBlockerUI>().image = &image;
            break;
        }
        case Kind::TEXT: {
            Label& label = AddLabel(node, *style, text);
            node.AddComponent<GeneralText>().text = &label;
            break;
        }
        case Kind::RICH_TEXT: {
            Label& label = AddLabel(node, *style, text);
            GeneralRichText& rich = node.AddComponent<GeneralRichText>();
            rich.text = &label;
            // The widget receives the whole list of presets, while AddLabel has already set the
            // single one the style picks.
            rich.outlinePresets = OutlinePresets();
            break;
        }
        case Kind::GLYPH: {
            Label& label = AddLabel(node, *style, text);
            RichTextFontAwesome& glyph = node.AddComponent<RichTextFontAwesome>();
            glyph.text = &label;
            glyph.outlinePresets = OutlinePresets();
            break;
        }
    }
    return true;
}

// The sheet is painted during the first call, and the static pointer then keeps the texture alive
// until the program ends.
const std::shared_ptr<Texture>& ScreenStyles::Sheet() {
    static const std::shared_ptr<Texture> sheet = PaintSheet();
    return sheet;
}

glm::vec4 ScreenStyles::SpriteRect(Sprite sprite) {
    switch (sprite) {
        case Sprite::ROUNDED:
            return roundedRect;
        case Sprite::FRAME:
            return frameRect;
        case Sprite::DISC:
            return discRect;
        case Sprite::NONE:
            break;
    }
    // Reached for NONE, which has no place on the sheet: an empty rectangle.
    return glm::vec4(0.0f);
}

}  // namespace gs
