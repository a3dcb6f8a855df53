/*
 * Switches three level buttons on or off together and gives each its action or a disabled look.
 * The overload with actions shows the buttons and then passes each through SetUp; the one with a
 * bool changes visibility alone and leaves the actions as they are.
 */
#include "ui/PuzzleLevelController.h"

#include "platform/scene/SceneObject.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

void SetUp(const Handle<GeneralButton>& button, PuzzleLevelController::Callback callback) {
    if (!button) return;
    button->Init(button->Object().Name());
    // Tested before the move below, which may leave the callback empty.
    button->SetButtonInteractable(callback != nullptr);
    if (!callback) {
        button->SetButtonSymbolLightGray();
        return;
    }
    button->SetButtonSymbolColor(GeneralColors::offWhite);
    button->AddCallback(std::move(callback));
}

}  // namespace

void PuzzleLevelController::Awake() {
    Activate(false);
}

void PuzzleLevelController::Activate(Callback leftCallback, Callback rightCallback,
                                     Callback restartCallback) {
    Activate(true);
    SetUp(leftButton, std::move(leftCallback));
    SetUp(rightButton, std::move(rightCallback));
    SetUp(restartButton, std::move(restartCallback));
}

void PuzzleLevelController::Activate(bool status) {
    for (const Handle<GeneralButton>* button : {&leftButton, &rightButton, &restartButton})
        if (*button) (*button)->Object().SetActive(status);
}

}  // namespace gs
