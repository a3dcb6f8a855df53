/*
 * Tracks whether the pointer is over and pressed on a control, and tints a graphic to match. The
 * event handlers, the enable and disable hooks and SetInteractable change a flag or nothing, then
 * call ApplyState, which derives the state afresh. Writing colors or targetGraphic directly shows
 * at the next such call.
 */
#include "platform/gui/Selectable.h"

#include "platform/scene/CloneMap.h"

namespace gs {

// The pointer flags are left out, so a copy starts neither hovered nor pressed.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      targetGraphic(other.targetGraphic),
      colors(other.colors),
      interactable(other.interactable) {}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyState();
}

Selectable::State Selectable::CurrentState() const {
    if (!interactable) return State::DISABLED;
    // The press survives leaving the control, so sliding back over it shows PRESSED again.
    if (pointerDown && pointerInside) return State::PRESSED;
    if (pointerInside) return State::HIGHLIGHTED;
    return State::NORMAL;
}

void Selectable::ApplyState() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    glm::vec4 tint = colors.normalColor;
    switch (CurrentState()) {
        case State::NORMAL:
            break;
        case State::HIGHLIGHTED:
            tint = colors.highlightedColor;
            break;
        case State::PRESSED:
            tint = colors.pressedColor;
            break;
        case State::DISABLED:
            tint = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha as well as colour.
    graphic->tint = tint * colors.colorMultiplier;
}

void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    ApplyState();
}

}  // namespace gs
