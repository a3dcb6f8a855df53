/*
 * Reads and writes the anchored position, size delta, offsets, anchors and pivot of one rectangle
 * held through `rect`. Awake fills that handle from the element's own object when nothing was
 * assigned, and the operations test it before use because there may be no rectangle. The named
 * presets go through SetAnchors, which writes no offsets, while the WithoutPivot variants go
 * through SetAnchorsKeepingPlace, which works the offsets out again. The two timed routines feed
 * small increments into MovePositionY and MoveHeight.
 */
#include "widgets/GeneralUiElement.h"

#include <utility>

#include "model/UtilityMotion.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void GeneralUiElement::Awake() {
    // A rectangle assigned beforehand wins, so an element may steer one that belongs to another
    // object.
    if (!rect) rect = Object().GetComponent<RectTransform>();
}

void GeneralUiElement::RemapReferences(const CloneMap& map) {
    map.Remap(rect);
}

glm::vec2 GeneralUiElement::GetPosition() const {
    return rect ? rect->anchoredPosition : glm::vec2(0.0f);
}

void GeneralUiElement::SetPosition(float x, float y) {
    SetPosition(glm::vec2(x, y));
}

void GeneralUiElement::SetPosition(const glm::vec2& position) {
    if (rect) rect->anchoredPosition = position;
}

void GeneralUiElement::SetPositionX(float x) {
    if (rect) rect->anchoredPosition.x = x;
}

void GeneralUiElement::SetPositionY(float y) {
    if (rect) rect->anchoredPosition.y = y;
}

void GeneralUiElement::MovePositionX(float delta_x) {
    if (rect) rect->anchoredPosition.x += delta_x;
}

void GeneralUiElement::MovePositionY(float delta_y) {
    if (rect) rect->anchoredPosition.y += delta_y;
}

glm::vec2 GeneralUiElement::GetSize() const {
    return rect ? rect->sizeDelta : glm::vec2(0.0f);
}

float GeneralUiElement::GetWidth() const {
    return GetSize().x;
}

float GeneralUiElement::GetHeight() const {
    return GetSize().y;
}

void GeneralUiElement::SetSize(float x, float y) {
    SetSize(glm::vec2(x, y));
}

void GeneralUiElement::SetSize(const glm::vec2& size) {
    if (rect) rect->sizeDelta = size;
}

void GeneralUiElement::SetWidth(float x) {
    if (rect) rect->sizeDelta.x = x;
}

void GeneralUiElement::SetHeight(float y) {
    if (rect) rect->sizeDelta.y = y;
}

void GeneralUiElement::MoveWidth(float x) {
    if (rect) rect->sizeDelta.x += x;
}

void GeneralUiElement::MoveHeight(float y) {
    if (rect) rect->sizeDelta.y += y;
}

glm::vec2 GeneralUiElement::GetOwnSize() const {
    // Looks the component up on each call instead of reading `rect`, so the result can differ from
    // GetSize when `rect` belongs to another object.
    const RectTransform* own = Object().GetComponent<RectTransform>();
    return own ? own->sizeDelta : glm::vec2(0.0f);
}

void GeneralUiElement::SetAnchorMin(float x, float y) {
    if (rect) rect->anchorMin = {x, y};
}

void GeneralUiElement::SetAnchorMax(float x, float y) {
    if (rect) rect->anchorMax = {x, y};
}

void GeneralUiElement::SetPivot(float x, float y) {
    if (rect) rect->pivot = {x, y};
}

void GeneralUiElement::SetOffset(float left, float right, float top, float bottom) {
    if (!rect) return;
    // Right and top are insets that grow towards the inside, hence the minus signs: SetOffset(10,
    // 20, 30, 40) gives a lower-left offset of (10, 40) and an upper-right offset of (-20, -30).
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

void GeneralUiElement::SetOffsetHorizontal(float left, float right) {
    if (!rect) return;
    rect->SetOffsetMin({left, rect->OffsetMin().y});
    rect->SetOffsetMax({-right, rect->OffsetMax().y});
}

void GeneralUiElement::SetOffsetVertical(float top, float bottom) {
    if (!rect) return;
    rect->SetOffsetMin({rect->OffsetMin().x, bottom});
    rect->SetOffsetMax({rect->OffsetMax().x, -top});
}

void GeneralUiElement::SetOffsetBottom(float bottom) {
    if (rect) rect->SetOffsetMin({rect->OffsetMin().x, bottom});
}

void GeneralUiElement::SetOffsetTop(float top) {
    if (rect) rect->SetOffsetMax({rect->OffsetMax().x, -top});
}

void GeneralUiElement::MoveOffsetTop(float top) {
    // Adds to the inset that GetOffsetTop reports: from an inset of 10, a `top` of 5 makes the
    // offset's y -15, which reads back as 15.
    if (rect) rect->SetOffsetMax({rect->OffsetMax().x, rect->OffsetMax().y - top});
}

float GeneralUiElement::GetOffsetTop() const {
    return rect ? -rect->OffsetMax().y : 0.0f;
}

void GeneralUiElement::SetAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivot) {
    if (!rect) return;
    // No offset or position is adjusted here, so the rectangle may land elsewhere in its parent
    // until the caller places it.
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->pivot = pivot;
}

void GeneralUiElement::SetAnchorStretch() {
    SetAnchors({0, 0}, {1, 1}, {0.5f, 0.5f});
}
void GeneralUiElement::SetAnchorStretchHorizontal() {
    SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
}
void GeneralUiElement::SetAnchorStretchVertical() {
    SetAnchors({0, 0}, {0, 1}, {0, 0.5f});
}
void GeneralUiElement::SetAnchorBottomLeft() {
    // In this and the other presets without a stretch, both anchors and the pivot share one point,
    // so an anchored position of (0, 0) puts the rectangle's corner, edge middle or centre on the
    // same point of the parent.
    SetAnchors({0, 0}, {0, 0}, {0, 0});
}
void GeneralUiElement::SetAnchorBottomCenter() {
    SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0});
}
void GeneralUiElement::SetAnchorBottomRight() {
    SetAnchors({1, 0}, {1, 0}, {1, 0});
}
void GeneralUiElement::SetAnchorLeftCenter() {
    SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0.5f});
}
void GeneralUiElement::SetAnchorCenter() {
    SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
}
void GeneralUiElement::SetAnchorRightCenter() {
    SetAnchors({1, 0.5f}, {1, 0.5f}, {1, 0.5f});
}
void GeneralUiElement::SetAnchorUpperLeft() {
    SetAnchors({0, 1}, {0, 1}, {0, 1});
}
void GeneralUiElement::SetAnchorUpperCenter() {
    SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
}
void GeneralUiElement::SetAnchorUpperRight() {
    SetAnchors({1, 1}, {1, 1}, {1, 1});
}

void GeneralUiElement::SetAnchorsKeepingPlace(glm::vec2 min, glm::vec2 max) {
    if (!rect) return;
    // The corners in the parent's space stay put: each offset is measured anew
    // from its new anchor.
    const RectTransform::Rect parent = rect->ParentRect();
    // Both corners depend on the old anchors, so they must be worked out before those are
    // overwritten. Along one axis, with a parent from 0 to 200, anchors at 0.5 and offsets of -30
    // and 30, the corners lie at 70 and 130; new anchors 0 and 1 then need offsets of 70 and -70.
    const glm::vec2 lowCorner = parent.min + parent.size * rect->anchorMin + rect->OffsetMin();
    const glm::vec2 highCorner = parent.min + parent.size * rect->anchorMax + rect->OffsetMax();
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->SetOffsetMin(lowCorner - (parent.min + parent.size * min));
    rect->SetOffsetMax(highCorner - (parent.min + parent.size * max));
}

void GeneralUiElement::SetAnchorStretchWithoutPivot() {
    SetAnchorsKeepingPlace({0, 0}, {1, 1});
}

void GeneralUiElement::SetAnchorStretchHorizontalWithoutPivot() {
    SetAnchorsKeepingPlace({0, 0}, {1, 0});
}

Routine GeneralUiElement::WaitForMoveY(float distance, float time) {
    Handle<GeneralUiElement> self(this);
    // Named locals: temporaries inside a co_await expression are not safe with every compiler.
    Utility::Mover mover = [self](float step) {
        // The handle is tested at each step because the element can be destroyed while the slide
        // runs; later steps then do nothing. Steps add to the current position, so other changes
        // made meanwhile are kept.
        if (self) self->MovePositionY(step);
    };
    Routine slide = Utility::WaitForSMove(distance, time, std::move(mover));
    co_await std::move(slide);
}

Routine GeneralUiElement::WaitForMoveHeight(float distance, float time) {
    Handle<GeneralUiElement> self(this);
    // Named locals: temporaries inside a co_await expression are not safe with every compiler.
    Utility::Mover mover = [self](float step) {
        // The same guard as in WaitForMoveY, with each step added to the size delta's y.
        if (self) self->MoveHeight(step);
    };
    Routine slide = Utility::WaitForSMove(distance, time, std::move(mover));
    co_await std::move(slide);
}

}  // namespace gs
