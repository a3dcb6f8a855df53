#pragma once

#include <array>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace gs {

// A rectangle in the parent's rectangle, for the objects of an interface
// canvas. The anchors (0..1 of the parent's size) pick a reference point or
// area in the parent; the anchored position places the pivot relative to that
// reference; the size is the anchored area plus the size delta. The object's
// local rotation (about z) and local scale turn and scale the rectangle about
// its pivot. Nested rectangles compute their placement from their parents on
// demand, so a change anywhere shows at once. Children draw and take hits in
// sibling order: later siblings lie on top.
//
// Coordinates are canvas units with y up; a rectangle's own space has its pivot
// at the origin.
class RectTransform : public CopyableComponent<RectTransform> {
public:
    // A rectangle by its lower-left corner and size.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 Max() const { return min + size; }
        glm::vec2 Center() const { return min + size * 0.5f; }
        bool Contains(const glm::vec2& point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
                   point.y <= min.y + size.y;
        }
        bool operator==(const Rect&) const = default;
    };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // How far the rectangle stands off its parent's plane towards the viewer
    // (the parent's -z), in the parent's units. Only world-space canvases show
    // it: a marker hovering over the board; screen canvases stay flat.
    float lift = 0.0f;

    // The distance of the lower-left corner from the lower-left anchor, and of
    // the upper-right corner from the upper-right anchor; setting one keeps the
    // other corner where it is.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);
    // Sets both anchors to the same point.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches the rectangle over the whole parent (anchors 0 and 1, no offsets).
    void Stretch();
    // Sets the size along an axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in its own space (pivot at the origin).
    Rect GetRect() const;
    // The size of GetRect.
    glm::vec2 Size() const { return GetRect().size; }
    // The parent's rectangle in the parent's space; empty at the root.
    Rect ParentRect() const;
    // The rectangle transform of the parent object, or null at the root.
    RectTransform* ParentRectTransform() const;
    // Where the pivot lies in the parent's space.
    glm::vec2 LocalPosition() const;
    // Own space to the parent's space: position (and lift), rotation and scale.
    glm::mat4 LocalMatrix() const;
    // Own space to the space of the root rectangle (the canvas).
    glm::mat4 ToRootMatrix() const;
    // The root rectangle transform of this tree (the canvas's).
    const RectTransform& RootRect() const;
    // The corners in root space: lower left, upper left, upper right, lower right.
    std::array<glm::vec2, 4> RootCorners() const;

    // Where the pivot shows on screen, in pixels (through the event camera of a
    // world-space canvas); none outside a canvas or without a camera.
    std::optional<glm::vec2> ScreenPosition() const;
    // Moves the rectangle (its anchored position) so that its pivot shows at a
    // screen pixel: a marker that follows something in the 3D view, a dragged
    // card. False, and nothing moves, when the point cannot be reached.
    bool SetScreenPosition(const glm::vec2& screen);
};

}  // namespace gs
