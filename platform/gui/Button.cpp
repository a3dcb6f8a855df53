/*
 * Sends pointer clicks and calls from code through one usability check.
 */
#include "platform/gui/Button.h"

namespace gs {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (Usable()) onClick.Invoke();
}

}  // namespace gs
