#pragma once

#include <glm/vec2.hpp>

#include "platform/gui/PointerEvents.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiEvent.h"
#include "platform/scene/Component.h"

namespace gs {

// A vertical scroll view: `content` moves up and down inside `viewport` (give
// the viewport a RectMask to clip it) by dragging or by the wheel, and never
// further than its ends. The content is expected anchored to the top of the
// viewport with its pivot at its top edge, so its anchored position's y is how
// far it has scrolled. A position of 1 shows the top, 0 the bottom.
class ScrollRect : public CopyableComponent<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    // Canvas units moved per wheel step.
    float scrollSensitivity = 20.0f;
    // Told the new position whenever the content moves.
    UiEvent<float> onValueChanged;

    // How far the content can move: its height less the viewport's (0 when it fits).
    float ScrollRange() const;
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // Dragging moves the content with the pointer; the wheel moves it by `scrollSensitivity` a step.
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;
    // A copied scroll view moves its own copied content.
    void RemapReferences(const CloneMap& map) override;

private:
    const RectTransform* View() const;
    // Moves the content to `offset` from the top, kept within the range.
    void SetOffset(float offset);

    bool dragging = false;
    glm::vec2 dragStart{0.0f};
    float offsetAtDragStart = 0.0f;
};

}  // namespace gs
