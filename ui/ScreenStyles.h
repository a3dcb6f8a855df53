#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/gui/TextSettings.h"
#include "widgets/TextAnchor.h"

namespace gs {

class SceneObject;
class Texture;

// The looks of the in-game screens in one place: the named styles a screen
// table gives its nodes (panels, strips, labels, glyphs, click blockers), and
// the sprites they are drawn with, painted in code. A style puts the graphic on
// a node and, unless it is a bare surface, the game's widget over it
// (GeneralImage, GeneralText, GeneralRichText, RichTextFontAwesome,
// RaycastBlockerUI), so that the code which owns the node only adds behaviour.
class ScreenStyles {
public:
    // What a style puts on its node.
    enum class Kind {
        // A coloured image with its GeneralImage.
        IMAGE,
        // A coloured image alone, for a widget that brings its own image component
        // (a drawer is an image that takes the pointer).
        SURFACE,
        // A full-screen click catcher (RaycastBlockerUI).
        BLOCKER,
        // A plain label with its GeneralText.
        TEXT,
        // A rich-text label with its GeneralRichText.
        RICH_TEXT,
        // One glyph: the node's text names an icon of the icon font, an arrow of
        // the arrow font, or is the glyph itself.
        GLYPH,
    };
    // The sprite an image style is drawn with.
    enum class Sprite { NONE, ROUNDED, DISC, FRAME };

    struct Style {
        Kind kind = Kind::IMAGE;
        std::uint32_t color = 0xFFFFFFFFu;
        Sprite sprite = Sprite::NONE;
        // Corner radius of a rounded or framed sprite, in canvas units.
        float radius = 0.0f;
        // Whether the graphic takes pointer hits.
        bool raycastTarget = false;
        int fontSize = 28;
        FontStyle fontStyle = FontStyle::NORMAL;
        TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
        // The label's height follows its text (a size fitter on the node).
        bool fitHeight = false;
        // The rich-text outline preset to switch on (0: none).
        int outline = 0;
    };

    // The style called `name`, or null when there is none.
    static const Style* Find(std::string_view name);
    // Puts the style's graphic and widget on `node`; false for an unknown style.
    static bool Apply(std::string_view name, SceneObject& node, std::string_view text);

    // The one texture every sprite lies on, so that a screen's images batch together.
    static const std::shared_ptr<Texture>& Sheet();
    // Where a sprite lies on the sheet, in texels (x, y, width, height): a white
    // rounded rectangle (corner radius 32 texels) and its outline (stroke 8), to
    // draw sliced, and a white disc.
    static glm::vec4 SpriteRect(Sprite sprite);
};

}  // namespace gs
