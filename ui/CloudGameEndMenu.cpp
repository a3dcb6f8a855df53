/*
 * Puts a message on the panel and gives the full-screen blocker the click that ends it. Each
 * setter replaces the click of the one before, so the last message decides whether a click hides
 * the panel or leaves the game. Neither setter activates the panel's object.
 */
#include "ui/CloudGameEndMenu.h"

#include <utility>

#include "model/GameManager.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void CloudGameEndMenu::RemapReferences(const CloneMap& map) {
    map.Remap(raycastBlocker);
    map.Remap(text);
}

void CloudGameEndMenu::Awake() {
    if (raycastBlocker) raycastBlocker->SetActive(true);
}

bool CloudGameEndMenu::IsShown() const {
    return Object().ActiveInHierarchy();
}

void CloudGameEndMenu::SetTempText(const std::string& message) {
    if (text) text->SetText(message);
    // The callback outlives this call, so it holds a handle and checks it before use.
    Handle<CloudGameEndMenu> self(this);
    OnClick([self] {
        if (self) self->Deactivate();
    });
}

void CloudGameEndMenu::SetEndText(const std::string& message) {
    if (text) text->SetText(message);
    Handle<CloudGameEndMenu> self(this);
    OnClick([self] {
        if (!self) return;
        if (GameManager::IsDevelopmentRelease())
            self->Deactivate();
        else
            self->GoToMainMenu();
    });
}

void CloudGameEndMenu::OnClick(std::function<void()> click) {
    RaycastBlockerUI* blocker = raycastBlocker.Get();
    if (!blocker) return;
    blocker->ResetCallbacks();
    blocker->SetPointerClickCallback(std::move(click));
}

}  // namespace gs
