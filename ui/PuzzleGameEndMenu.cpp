/*
 * Runs a puzzle result as two routines side by side: one lights the stars, the other waits for a
 * press and then hides the screen. Activate stops both, resets the stars and the buttons, and
 * starts them again. The button handlers are wired once in Awake and look up the stored actions at
 * the press, so a new showing only has to replace the actions. They share buttonPressed with the
 * waiting routine.
 */
#include "ui/PuzzleGameEndMenu.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "ui/EndScreenMotion.h"
#include "ui/ScreenSounds.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

PuzzleGameEndMenu::PuzzleGameEndMenu(const PuzzleGameEndMenu& other)
    : CopyableComponent<PuzzleGameEndMenu, EndMenu>(other),
      raycastBlocker(other.raycastBlocker),
      nextLevelButton(other.nextLevelButton),
      restartLevelButton(other.restartLevelButton),
      exitButton(other.exitButton),
      starsOnText(other.starsOnText) {}

void PuzzleGameEndMenu::RemapReferences(const CloneMap& map) {
    EndMenu::RemapReferences(map);
    map.Remap(raycastBlocker);
    map.Remap(nextLevelButton);
    map.Remap(restartLevelButton);
    map.Remap(exitButton);
    for (Handle<CardSymbol>& star : starsOnText) map.Remap(star);
}

void PuzzleGameEndMenu::Awake() {
    if (RaycastBlockerUI* blocker = raycastBlocker.Get()) blocker->SetActive(true);
    Handle<PuzzleGameEndMenu> self(this);
    if (GeneralButton* next = nextLevelButton.Get())
        next->AddCallback([self] {
            if (self) self->Next();
        });
    if (GeneralButton* restart = restartLevelButton.Get())
        restart->AddCallback([self] {
            if (self) self->Restart();
        });
    if (GeneralButton* exit = exitButton.Get())
        exit->AddCallback([self] {
            if (!self) return;
            self->StopAllRoutines();
            self->Leave(nullptr);
        });
}

void PuzzleGameEndMenu::Activate(int stars, ButtonCallback next, ButtonCallback restart) {
    // An earlier showing's stars and wait end here.
    starAnimation.Stop();
    // Without this stop, two waits would watch the same flag and both would hide the screen.
    pressWait.Stop();
    EndMenu::Activate();
    if (GeneralButton* button = nextLevelButton.Get()) {
        button->SetTextAlpha(next ? 1.0f : disabledTextAlpha);
        button->SetButtonInteractable(next != nullptr);
    }
    if (GeneralButton* button = restartLevelButton.Get()) button->SetButtonInteractable(restart != nullptr);
    // Moved only after the buttons were set, because a moved-from function may test as empty and
    // would disable its button.
    nextCallback = std::move(next);
    restartCallback = std::move(restart);
    buttonPressed = false;
    for (const Handle<CardSymbol>& star : starsOnText) {
        CardSymbol* symbol = star.Get();
        if (!symbol) continue;
        // The identity rotation and scale 1 undo a spin or pop that the stop above cut short.
        symbol->Object().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        symbol->Object().SetLocalScale(glm::vec3(1.0f));
        symbol->Enable(true);
        symbol->SetColor(GeneralColors::lightGray);
        symbol->EnableThinOutline(true);
    }
    // The clamp keeps the index inside the three-star array: 5 lights three stars, -1 leaves all
    // gray.
    starAnimation = StartRoutine(StarAnimation(std::clamp(stars, 0, 3)));
    pressWait = StartRoutine(WaitForPress());
}

Routine PuzzleGameEndMenu::StarAnimation(int stars) {
    for (int i = 0; i < stars; ++i) {
        CardSymbol* symbol = starsOnText[static_cast<size_t>(i)].Get();
        if (!symbol) continue;
        SceneObject& star = symbol->Object();
        // Drawn over the stars before it.
        auto toTop = [](SceneObject& object) {
            if (SceneObject* parent = object.Parent()) object.SetSiblingIndex(parent->ChildCount() - 1);
        };
        // The parent moves to the end of its siblings first, then the star within the parent; with
        // four children the last index is 3.
        if (SceneObject* parent = star.Parent()) toTop(*parent);
        toTop(star);
        const Handle<SceneObject> handle(star);
        co_await EndScreenMotion::WaitForSpin(handle, 1.0f, spinTime);
        // Looked up again because the star may have gone during the spin's frames.
        if (CardSymbol* lit = starsOnText[static_cast<size_t>(i)].Get()) lit->SetColor(GeneralColors::golden);
        co_await EndScreenMotion::WaitForScale(handle, glm::vec3(popScale), popTime);
        co_await EndScreenMotion::WaitForScale(handle, glm::vec3(1.0f), popTime);
        ScreenSounds::Play(ScreenSounds::Sound::UI_STAR);
    }
}

// Hides the screen on a later frame, after the action has been called. If that action calls
// Activate again, this wait is stopped and the flag cleared, so the new showing stays up.
Routine PuzzleGameEndMenu::WaitForPress() {
    while (!buttonPressed) co_await NextFrame();
    starAnimation.Stop();
    Deactivate();
}

void PuzzleGameEndMenu::Next() {
    // Calling an empty function would throw; returning before the flag is set also keeps the
    // screen shown.
    if (!nextCallback) return;
    buttonPressed = true;
    nextCallback();
}

void PuzzleGameEndMenu::Restart() {
    if (!restartCallback) return;
    buttonPressed = true;
    restartCallback();
}

}  // namespace gs
