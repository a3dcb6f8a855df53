#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"

namespace gs {

class Canvas;
class Texture;

// One corner of an interface quad: position in the graphic's own rectangle
// space, texture coordinate, colour, and for text the outline width in atlas
// texels. `depth` is how far off the canvas plane the corner stands (root
// space z, set when a world-space canvas is drawn; 0 everywhere else).
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float outline = 0.0f;
    float depth = 0.0f;
    bool operator==(const UiVertex&) const = default;
};

// Something drawn on a canvas within its object's rectangle: quads of one
// texture and one way of drawing (plain colour and texture, or text from the
// glyph atlas). Its colour is multiplied by a tint that controls set for their
// state, so a control's look never overwrites the colour the graphic was given.
// Graphics that are raycast targets take pointer hits inside their rectangle.
class Graphic : public Component {
public:
    // How a graphic's quads are drawn.
    enum class DrawKind { IMAGE, TEXT };

    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Set by controls for their state (normal, highlighted, pressed, disabled).
    glm::vec4 tint{1.0f};

    // The rectangle transform of the object (null when it has none).
    RectTransform* Rect() const;
    // The nearest canvas above (or on) the object.
    Canvas* GetCanvas() const;
    // The colour the quads are drawn with.
    glm::vec4 DrawColor() const { return color * tint; }

    // Appends the graphic's quads, four vertices each (lower left, upper left,
    // upper right, lower right), in its own rectangle space; mesh effects on the
    // object are applied by Build.
    virtual void PopulateMesh(std::vector<UiVertex>& quads) const;
    // The quads with the effects of the object applied.
    void Build(std::vector<UiVertex>& quads) const;
    // The texture read (null: plain white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    virtual DrawKind Kind() const { return DrawKind::IMAGE; }
    // The outline colour of text drawn with an outline (text only).
    virtual glm::vec4 OutlineColor() const { return glm::vec4(0.0f); }
    // True when a point of the graphic's own space takes a pointer hit.
    virtual bool HitTest(const glm::vec2& localPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Appends one quad over the rectangle `min`..`max` with texture corners `uvMin`..`uvMax`.
    static void AddQuad(std::vector<UiVertex>& quads, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                        glm::vec2 uvMax, const glm::vec4& color, float outline = 0.0f);
};

// Changes the quads of the graphics on its object before they are drawn.
class MeshEffect : public Component {
public:
    // Rewrites the graphic's quads (own rectangle space) in place.
    virtual void ModifyMesh(std::vector<UiVertex>& quads) const = 0;

protected:
    MeshEffect() = default;
    MeshEffect(const MeshEffect&) = default;
};

// A copy of the graphic's quads under it, moved by `effectDistance` and drawn
// in `effectColor` (its alpha times the graphic's when `useGraphicAlpha`).
class Shadow : public CopyableComponent<Shadow, MeshEffect> {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;

    // Puts the moved copy before the quads.
    void ModifyMesh(std::vector<UiVertex>& quads) const override;

protected:
    // Appends the original quads shifted by `offset` in the effect colour.
    void AppendCopy(const std::vector<UiVertex>& original, glm::vec2 offset,
                    std::vector<UiVertex>& out) const;
};

// Four shadows around the graphic, at the diagonal corners of `effectDistance`.
class Outline : public CopyableComponent<Outline, Shadow> {
public:
    // Puts the four moved copies before the quads.
    void ModifyMesh(std::vector<UiVertex>& quads) const override;
};

}  // namespace gs
