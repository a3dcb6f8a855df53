#pragma once

#include <glm/vec4.hpp>

#include "platform/gui/Graphic.h"
#include "platform/gui/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// The tints of a control's target graphic in each of its states.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

// The base of the controls: whether they can be used, and the state they show
// by tinting their target graphic: disabled when not interactable, pressed
// while the pointer that went down on it is held over it, highlighted while the
// pointer is over it, normal otherwise.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { NORMAL, HIGHLIGHTED, PRESSED, DISABLED };

    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const { return interactable; }
    // Enables or disables the control; its look follows at once.
    void SetInteractable(bool value);
    State CurrentState() const;
    // A copied control points at the copies of its graphics.
    void RemapReferences(const CloneMap& map) override;

    // Pointer over and press tracking, which the state follows.
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    // Tints the target graphic for the current state.
    void ApplyState();
    // True when the control is active, enabled and interactable.
    bool Usable() const { return interactable && IsActiveAndEnabled(); }

private:
    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
};

}  // namespace gs
