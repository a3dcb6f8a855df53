/*
 * Scrolls by writing the y of the content's anchored position. Dragging, the wheel and the
 * normalized setter all end in SetOffset, which clamps the offset, skips moves that change nothing
 * and then tells the listeners. A drag runs through the potential, begin, drag and end events,
 * sharing the start point and start offset recorded when it begins.
 */
#include "platform/gui/ScrollRect.h"

#include <algorithm>

#include "platform/gui/Canvas.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

const RectTransform* ScrollRect::View() const {
    if (const RectTransform* view = viewport.Get()) return view;
    return Object().GetComponent<RectTransform>();
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

float ScrollRect::ScrollRange() const {
    const RectTransform* moving = content.Get();
    const RectTransform* view = View();
    if (!moving || !view) return 0.0f;
    // Content 500 high in a view 200 high can move 300.
    return std::max(0.0f, moving->Size().y - view->Size().y);
}

float ScrollRect::VerticalNormalizedPosition() const {
    const RectTransform* moving = content.Get();
    const float range = ScrollRange();
    if (!moving || range <= 0.0f) return 1.0f;
    // With a range of 300, an offset of 75 reads as 0.75.
    return std::clamp(1.0f - moving->anchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetOffset((1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollRange());
}

void ScrollRect::SetOffset(float offset) {
    RectTransform* moving = content.Get();
    if (!moving) return;
    const float clamped = std::clamp(offset, 0.0f, ScrollRange());
    // Pushing against an end clamps to the same offset, so listeners are not told again.
    if (clamped == moving->anchoredPosition.y) return;
    moving->anchoredPosition.y = clamped;
    onValueChanged.Invoke(VerticalNormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // OnBeginDrag can return early without touching this flag, so it is cleared here first.
    dragging = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    const RectTransform* view = View();
    const RectTransform* moving = content.Get();
    if (!view || !moving || !IsActiveAndEnabled()) return;
    // Measured from where the pointer went down, so the content stays under it.
    const std::optional<glm::vec2> local = Canvas::ScreenToLocal(*view, event.pressPosition);
    if (!local) return;
    dragging = true;
    dragStart = *local;
    offsetAtDragStart = moving->anchoredPosition.y;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    const RectTransform* view = View();
    if (!dragging || !view || !IsActiveAndEnabled()) return;
    const std::optional<glm::vec2> local = Canvas::ScreenToLocal(*view, event.position);
    // Each step is computed from the start of the drag, not from the last event, so clamping at an
    // end loses nothing and the content meets the pointer again on the way back.
    if (local) SetOffset(offsetAtDragStart + (local->y - dragStart.y));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    const RectTransform* moving = content.Get();
    if (!moving || !IsActiveAndEnabled()) return;
    // A positive wheel delta moves towards the top: from offset 50, one step at sensitivity 20
    // gives 30.
    SetOffset(moving->anchoredPosition.y - event.scrollDelta.y * scrollSensitivity);
}

}  // namespace gs
