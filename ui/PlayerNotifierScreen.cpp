/*
 * Shows and hides one notice by switching its click blocker on and off, so no separate flag can
 * disagree with the screen. Setup arms the blocker to switch itself off at a click, Close does so
 * from code, and without a blocker Setup does nothing.
 */
#include "ui/PlayerNotifierScreen.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void PlayerNotifierScreen::RemapReferences(const CloneMap& map) {
    map.Remap(raycastBlocker);
    map.Remap(notifierText);
}

void PlayerNotifierScreen::Awake() {
    if (raycastBlocker) raycastBlocker->SetActive(false);
}

void PlayerNotifierScreen::Setup(const std::string& text) {
    RaycastBlockerUI* blocker = raycastBlocker.Get();
    if (!blocker) return;
    blocker->SetActive(true);
    // One dismissal at a time: a notice set up again does not pile up its callbacks.
    blocker->ResetCallbacks();
    // The callback tests a handle when the click comes, so it never touches a blocker that is
    // gone.
    Handle<RaycastBlockerUI> self(blocker);
    blocker->SetPointerClickCallback([self] {
        if (self) self->SetActive(false);
    });
    if (notifierText) notifierText->SetText(text);
}

void PlayerNotifierScreen::Close() {
    if (raycastBlocker) raycastBlocker->SetActive(false);
}

bool PlayerNotifierScreen::isActive() const {
    return raycastBlocker && raycastBlocker->IsActiveAndEnabled();
}

}  // namespace gs
