// The HUD's clock, its choice overlays (weapon targets and respawn poses), the
// workshop hook, and the development release's report of its widgets.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/scene/SceneObject.h"
#include "ui/ActionPanel.h"
#include "ui/CardUi.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/PuzzleLevelController.h"
#include "ui/PuzzlePanel.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotUi.h"
#include "ui/TextPopUp.h"
#include "ui/hud/HUD.h"
#include "ui/hud/PawnSpawnSelectionCanvas.h"
#include "ui/hud/PawnTarget.h"
#include "ui/hud/PawnTargetCanvas.h"
#include "ui/hud/PawnTargetGroup.h"
#include "ui/hud/ScreenPointer.h"
#include "widgets/GeneralButton.h"

namespace gs {

// --- The clock ---

void HUD::OpenClock(const std::string& symbol) {
    // Announces the change to the device's sleep setting, which is made even when no clock is
    // wired.
    Log::Warning("Clock: Never sleep");
    // A person may think for a long time without touching the device, and the screen would
    // otherwise go dark during the countdown.
    Screen::SetSleepTimeout(Screen::NeverSleep);
    if (clock) clock->Activate(Symbol(symbol));
}

void HUD::SetClock(int seconds) {
    // Must be read before timeCounter is overwritten, because expiry is the step from a
    // non-negative value to a negative one. For the calls 1, 0, -1, -2 it is true only at -1, so
    // the block below runs once per countdown.
    const bool expired = seconds < 0 && timeCounter >= 0;
    timeCounter = seconds;
    if (clock) clock->Set(seconds);
    if (expired && programming.IsRunning()) {
        Log::Info("HUD: Timer expired");
        // Only an empty hand row is closed here; a hand that still holds cards stays open when the
        // time runs out.
        if (handUi && handUi->GetAttachedCards().empty()) CloseHandWithInstructions();
    }
}

void HUD::AbortClock() {
    Log::Warning("Clock: Abort");
    if (clock) clock->Abort();
}

// --- The target overlay ---

void HUD::ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) {
    PawnTargetCanvas* layer = targetCanvas.Get();
    if (!layer) return;
    for (const auto& [target, weapons] : targets) {
        // A marker needs a robot to stand on and at least one weapon to offer, so entries lacking
        // either get none.
        if (!target || weapons.empty()) continue;
        const glm::vec3 at(float(target->position.x), 0.0f, float(target->position.z));
        // The marker carries the shooter's uid as well as the target's; SelectedWeapon and
        // ClearTargets later find it by the shooter's.
        layer->CreateTargetIndicator(target->uid, shooter.uid, at, weapons, color, true);
    }
    // Sorted once after the loop, when all new markers exist.
    layer->SortTargetIndicators();
}

// Polled until a weapon comes back. Null means that nothing is chosen yet, or that there is no
// target layer. The first poll also activates the shooter's markers, and the first marker holding
// a selection ends the search.
const Weapon* HUD::SelectedWeapon(const Pawn& shooter) const {
    PawnTargetCanvas* layer = targetCanvas.Get();
    if (!layer) return nullptr;
    // The round asks for the choice of a person's shooter only: its markers take presses from now on.
    for (PawnTarget* marker : layer->IndicatorsOf(shooter.uid)) {
        if (!marker->isActive) marker->Activate();
        if (marker->selectedItem) return marker->selectedItem;
    }
    return nullptr;
}

void HUD::ClearTargets(const Pawn& shooter) {
    PawnTargetCanvas* layer = targetCanvas.Get();
    if (!layer) return;
    for (PawnTarget* marker : layer->IndicatorsOf(shooter.uid)) layer->ClearTargetIndicator(*marker);
    // The remaining markers, such as those of another shooter, are put in order again after the
    // removal.
    layer->SortTargetIndicators();
}

// --- The respawn overlay ---

void HUD::StartSpawnSelection(const std::vector<Vector>& candidates) {
    // Kept so that SelectedSpawn can check the chosen tile against the offer.
    offeredTiles = candidates;
    if (spawnCanvas) spawnCanvas->StartSelection(candidates);
}

std::optional<SpawnPlanner::SpawnPose> HUD::SelectedSpawn() const {
    const PawnSpawnSelectionCanvas* overlay = spawnCanvas.Get();
    // Complete() has to be tested first, since the lines below dereference the chosen position and
    // orientation.
    if (!overlay || !overlay->Complete()) return std::nullopt;
    // Only an offered tile is a choice.
    if (std::find(offeredTiles.begin(), offeredTiles.end(), *overlay->selectedPosition) == offeredTiles.end())
        return std::nullopt;
    return SpawnPlanner::SpawnPose{*overlay->selectedOrientation, *overlay->selectedPosition, 0.0f};
}

void HUD::AbortSpawnSelection() {
    // With no offered tiles left, SelectedSpawn returns nothing from here on, whatever the overlay
    // still holds.
    offeredTiles.clear();
    if (spawnCanvas) spawnCanvas->AbortSelection();
}

// --- The workshop: the window is the play scene's (InGameWindows), in front of the HUD ---

void HUD::StartShopping(const std::vector<std::shared_ptr<Equipment>>&, Player&, int) {
    // Outside development releases the menu is out of reach while the window is open.
    if (GeneralButton* button = menuButton.Get(); button && !GameManager::IsDevelopmentRelease()) {
        button->SetButtonInteractable(false);
        button->SetButtonSymbolGray();
    }
}

void HUD::ExitShopping() {
    // Done in every release, without the condition used in StartShopping; where the button was
    // never disabled this just sets the enabled look again.
    if (GeneralButton* button = menuButton.Get()) {
        button->SetButtonInteractable(true);
        button->SetButtonSymbolWhite();
    }
}

// --- The development release's report of the widgets ---

std::string HUD::WidgetRectangles() const {
    // Screen boxes count y upwards from the bottom while the report counts from the top, so y is
    // flipped with this height. On a screen 1080 high, a box from y 900 to 1000 is reported with y
    // 80 and h 100.
    const float height = Canvas::ScreenSize().y;
    std::string text;
    auto add = [&text, height](const std::string& name, const SceneObject& node) {
        // A node waiting for destruction may still count as active, but a test must not aim at it.
        if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
        glm::vec2 min, max;
        if (!ScreenPointer::ScreenBox(node, min, max)) return;
        const int x = int(std::lround(min.x));
        const int y = int(std::lround(height - max.y));
        // The size is rounded from the exact difference, not from the rounded edges: min.x 10.4
        // and max.x 20.6 give x 10 and w 10.
        const int w = int(std::lround(max.x - min.x));
        const int h = int(std::lround(max.y - min.y));
        if (!text.empty()) text += "; ";
        text += name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                std::to_string(h);
    };
    // The fixed order of the sections matters, because ReportWidgets compares whole texts to see
    // whether anything changed.
    for (const auto& [row, prefix] : {std::pair{registerUi, "Register"}, std::pair{handUi, "Hand"}}) {
        if (!row) continue;
        const std::vector<SlotUi*> slots = row->Slots();
        for (size_t i = 0; i < slots.size(); ++i) {
            // Slots are numbered from zero, so the first register is "Register0" and a card in it
            // is listed as "Card@Register0:" plus the card's name.
            const std::string slotName = prefix + std::to_string(i);
            add(slotName + (slots[i]->IsLocked() ? ":locked" : ""), slots[i]->Object());
            if (const CardUi* card = slots[i]->Occupant(); card && card->Card())
                add("Card@" + slotName + ":" + card->Card()->name, card->Object());
        }
    }
    if (actionPanel)
        for (const GeneralButton* button : actionPanel->GetButtonObjects())
            if (button->IsInteractable()) add("Button:" + button->Object().Name(), button->Object());
    if (NoticeShown() && playerNotifierScreen) add("Notice", playerNotifierScreen->Object());
    if (const GeneralButton* menu = menuButton.Get()) add("Menu", menu->Object());
    if (targetCanvas)
        for (const Handle<PawnTarget>& marker : targetCanvas->targetIndicators) {
            // Markers take presses only once SelectedWeapon has activated them, so earlier ones
            // are left out.
            if (!marker || !marker->isActive) continue;
            // Weapon entries pair the group's items with the marker's weapons by index, stopping
            // at the shorter list.
            add("Target:" + marker->pawnUid, marker->Object());
            if (const PawnTargetGroup* group = marker->targetGroup.Get())
                for (size_t i = 0; i < group->items.size() && i < marker->weapons.size(); ++i)
                    if (group->items[i]) add("Weapon:" + marker->weapons[i]->name, group->items[i]->Object());
        }
    // Guided play: the buttons of the pop-ups, a wait
    // for a tap anywhere, and the level buttons of the puzzle panel.
    if (popUpParent)
        for (const TextPopUp* popUp : popUpParent->GetComponentsInChildren<TextPopUp>()) {
            const std::string prefix = "PopUp:";
            for (const auto& [button, name] :
                 {std::pair{popUp->nextButton, "Next"}, std::pair{popUp->nextChapterButton, "NextChapter"},
                  std::pair{popUp->replayChapterButton, "Replay"}})
                if (button) add(prefix + name, button->Object());
        }
    // Listed only while some callback is waiting for the tap.
    if (screenBlocker && screenBlocker->CallbackCount() > 0) add("TapAnywhere", screenBlocker->Object());
    if (puzzlePanel && puzzlePanel->controller)
        for (const auto& [button, name] :
             {std::pair{puzzlePanel->controller->leftButton, "Level:Previous"},
              std::pair{puzzlePanel->controller->rightButton, "Level:Next"},
              std::pair{puzzlePanel->controller->restartButton, "Level:Restart"}})
            if (button && button->IsInteractable()) add(name, button->Object());
    // The pointer as the game saw it last, so that a driver knows its gesture has arrived.
    if (const EventSystem* events = EventSystem::Current())
        if (const PointerEventData* pointer = events->GetLastPointerEventData(-1)) {
            // The pointer has no scene node, so the entry is built by hand with its own separator,
            // the same y flip and a nominal size of 1 by 1.
            if (!text.empty()) text += "; ";
            text += std::string(pointer->down ? "Pointer:down " : "Pointer:up ") +
                    std::to_string(int(std::lround(pointer->position.x))) + " " +
                    std::to_string(int(std::lround(height - pointer->position.y))) + " 1 1";
        }
    if (spawnCanvas) {
        for (const Handle<SceneObject>& home : spawnCanvas->selectors)
            if (home) add(home->Name(), *home);
        // Of the chosen position's children, only those whose name begins with "Arrow:" are
        // listed; rfind from position 0 is a plain prefix test.
        if (SceneObject* chosen = spawnCanvas->positionSelector.Get())
            for (int i = 0; i < chosen->ChildCount(); ++i)
                if (chosen->Child(i).Name().rfind("Arrow:", 0) == 0)
                    add(chosen->Child(i).Name(), chosen->Child(i));
    }
    return text;
}

void HUD::ReportWidgets() {
    const std::string text = WidgetRectangles();
    // Any difference, even a pointer move of one pixel, restarts the count.
    if (text != pendingWidgets) {
        pendingWidgets = text;
        settledFrames = 0;
        return;
    }
    // The text must match on two further calls after its last change. Testing for exactly 2 logs
    // it once while it stays put, and the second condition keeps quiet when widgets move and
    // return to the layout logged last.
    if (++settledFrames == 2 && pendingWidgets != reportedWidgets) {
        reportedWidgets = pendingWidgets;
        Log::Info("HUD: widgets " + reportedWidgets);
    }
}

}  // namespace gs
