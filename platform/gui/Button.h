#pragma once

#include "platform/gui/Selectable.h"
#include "platform/gui/UiEvent.h"

namespace gs {

// A control that runs its click listeners, in the order they were added, when
// it is clicked while interactable.
class Button : public CopyableComponent<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // A click from the event system: the same as Press.
    void OnPointerClick(PointerEventData& event) override;
    // Clicks the button from code (nothing when it cannot be used).
    void Press();
};

}  // namespace gs
