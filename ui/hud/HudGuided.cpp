#include <string>
#include <utility>

#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/PuzzleLevelController.h"
#include "ui/PuzzlePanel.h"
#include "ui/TextPopUp.h"
#include "ui/hud/HUD.h"
#include "view/PrefabManager.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"

namespace gs {

Routine HUD::WaitForPlayerCardSelection_Demo(const Player&, bool fastPlay) {
    Handle<HUD> self(this);
    // A turn of its own, without the Start set and without a clock.
    EndTurn();
    const int myTurn = ++turn;
    executePressed = false;
    executeAccepted = false;
    fastPlayTurn = fastPlay;
    usePlayerTimer = false;
    // The cards of an earlier step may be gone: the new deal starts on an empty row.
    DisplayInstructions({});
    programming = StartRoutine(WaitForPlayerTimer(fastPlay));
    if (!executeAccepted) CreateActionPanel_Wait();
    while (self && self->turn == myTurn && !self->executeAccepted) co_await NextFrame();
    if (self && self->turn == myTurn) self->fastPlayTurn = false;
}

TextPopUp* HUD::DisplayTextPopUpMessage() {
    SceneObject* layer = popUpParent ? popUpParent.Get() : &Object();
    SceneObject* copy = Runtime().Instantiate(PrefabManager::GUI().textPopUpPrefab, layer);
    if (!copy) {
        Log::Error("HUD: there is no text pop-up template");
        return nullptr;
    }
    return copy->GetComponent<TextPopUp>();
}

void HUD::RemovePlayerInfo(const Pawn& pawn) {
    // The HUD shows no player information of its own yet: nothing to take away.
    Log::Info("HUD: removed the player information of " + pawn.name);
}

PuzzlePanel& HUD::Puzzle() {
    if (!puzzlePanel) puzzlePanel = Handle<PuzzlePanel>(&PuzzlePanel::Build(Object()));
    return *puzzlePanel;
}

void HUD::ShowPuzzleLevel(const PuzzleLabels& labels) {
    Puzzle().Show(labels);
}

void HUD::ShowPuzzleDamage(int damage) {
    Puzzle().ShowDamage(damage);
}

void HUD::ActivatePuzzleLevelController(Action previous, Action next, Action restart) {
    if (PuzzleLevelController* controller = Puzzle().controller.Get())
        controller->Activate(std::move(previous), std::move(next), std::move(restart));
}

void HUD::ActivatePuzzleLevelController(bool status) {
    if (PuzzleLevelController* controller = Puzzle().controller.Get()) controller->Activate(status);
}

void HUD::DisplayPuzzleEndMenu(int stars, Action, Action) {
    Log::Info("HUD: puzzle solved with " + std::to_string(stars) + " stars");
    // The level is over: the programming step ends as on Execute. The end
    // screen with its stars is the windows' (InGameWindows), in front of the HUD.
    EndTurn();
    executeAccepted = true;
    executePressed = true;
    CreateActionPanel_Null();
    CloseHandWithInstructions();
}

}  // namespace gs
