#pragma once

#include <glm/vec2.hpp>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

// The base of every widget of the game: one rectangle of the interface with
// operations on its anchored position (the pivot relative to the anchors), its
// size (the size delta), its offsets and anchors, and two timed slides. Screens
// derive their own elements from it. The rectangle is assigned when the element
// is set up; an element woken without one takes the rectangle on its own object.
// Every operation does nothing (or reads zero) while there is no rectangle.
class GeneralUiElement : public CopyableComponent<GeneralUiElement> {
public:
    GeneralUiElement() = default;

    Handle<RectTransform> rect;

    // The anchored position.
    glm::vec2 GetPosition() const;
    // Sets the anchored position.
    void SetPosition(float x, float y);
    void SetPosition(const glm::vec2& position);
    // Sets one coordinate of the anchored position, keeping the other.
    void SetPositionX(float x);
    void SetPositionY(float y);
    // Adds to one coordinate of the anchored position.
    void MovePositionX(float delta_x);
    void MovePositionY(float delta_y);

    // The size delta, its x and its y.
    glm::vec2 GetSize() const;
    float GetWidth() const;
    float GetHeight() const;
    // Sets the size delta.
    void SetSize(float x, float y);
    void SetSize(const glm::vec2& size);
    // Sets one dimension, keeping the other.
    void SetWidth(float x);
    void SetHeight(float y);
    // Adds to one dimension.
    void MoveWidth(float x);
    void MoveHeight(float y);
    // The size delta of the rectangle on this element's own object (usable before `rect` is assigned).
    glm::vec2 GetOwnSize() const;

    // Sets the anchor minimum, the anchor maximum or the pivot.
    void SetAnchorMin(float x, float y);
    void SetAnchorMax(float x, float y);
    void SetPivot(float x, float y);

    // Lower-left offset (left, bottom), upper-right offset (-right, -top).
    void SetOffset(float left, float right, float top, float bottom);
    // The x parts of both offsets (left, -right); the y parts are kept.
    void SetOffsetHorizontal(float left, float right);
    // The y parts of both offsets (bottom, -top); the x parts are kept.
    void SetOffsetVertical(float top, float bottom);
    // The lower-left offset's y.
    void SetOffsetBottom(float bottom);
    // The upper-right offset's y, as -top.
    void SetOffsetTop(float top);
    // Lowers the upper-right offset's y by `top`.
    void MoveOffsetTop(float top);
    // Minus the upper-right offset's y.
    float GetOffsetTop() const;

    // Anchor presets: anchor minimum, anchor maximum and pivot together.
    void SetAnchorStretch();
    void SetAnchorStretchHorizontal();
    void SetAnchorStretchVertical();
    void SetAnchorBottomLeft();
    void SetAnchorBottomCenter();
    void SetAnchorBottomRight();
    void SetAnchorLeftCenter();
    void SetAnchorCenter();
    void SetAnchorRightCenter();
    void SetAnchorUpperLeft();
    void SetAnchorUpperCenter();
    void SetAnchorUpperRight();
    // Stretch anchors with the pivot unchanged; the rectangle keeps its place
    // in its parent while its anchors change.
    void SetAnchorStretchWithoutPivot();
    void SetAnchorStretchHorizontalWithoutPivot();

    // Moves the element up by `distance` over `time` seconds on an S-curve.
    Routine WaitForMoveY(float distance, float time);
    // Grows the height by `distance` over `time` seconds on an S-curve.
    Routine WaitForMoveHeight(float distance, float time);

    // A copied element points at the copy of its rectangle.
    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void SetAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivot);
    // Changes the anchors and moves the offsets so that the rectangle stays where it is.
    void SetAnchorsKeepingPlace(glm::vec2 min, glm::vec2 max);
};

}  // namespace gs
