/*
 * Runs the sliding menu panel, whose x moves between `closedPosition` (negative, hidden) and 0
 * (open), with a blocker behind it that darkens in step. Awake works out the closed place and
 * Start relies on it to park the panel, wire the buttons and look up the running game. Opening,
 * closing and the end of a drag all go through MoveToPosition, which replaces the running slide.
 * Buttons run the actions supplied in `actions` or commands of the play manager, and most then
 * close the menu.
 */
#include "ui/InGameMenu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/GameManager.h"
#include "model/UtilityMotion.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "ui/TestingCommands.h"
#include "view/Controller.h"
#include "widgets/GeneralButton.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

namespace {

void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

// Fields are listed by hand, so a new one must be added here to reach a copy. The slide, the drag
// speed and the play manager are left out on purpose: a copy has no motion under way, and its own
// Start looks up the game. The handles still point at the original's widgets until RemapReferences
// has run.
InGameMenu::InGameMenu(const InGameMenu& other)
    : CopyableComponent<InGameMenu, GeneralUiElement>(other),
      state(other.state),
      raycastBlocker(other.raycastBlocker),
      quitButton(other.quitButton),
      helpButton(other.helpButton),
      replayButton(other.replayButton),
      priorityButton(other.priorityButton),
      locatePlayerButton(other.locatePlayerButton),
      locateCheckpointButton(other.locateCheckpointButton),
      showRobotBreadCrumbsButton(other.showRobotBreadCrumbsButton),
      showAiPathButton(other.showAiPathButton),
      hightlightInnerWallsButton(other.hightlightInnerWallsButton),
      devButtonsParent(other.devButtonsParent),
      closedPosition(other.closedPosition),
      active(other.active),
      functionButtonsIsActive(other.functionButtonsIsActive),
      actions(other.actions) {}

// Each handle copied by the constructor needs its line here; one left out would keep a cloned menu
// working on the original's widget.
void InGameMenu::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(raycastBlocker);
    map.Remap(quitButton);
    map.Remap(helpButton);
    map.Remap(replayButton);
    map.Remap(priorityButton);
    map.Remap(locatePlayerButton);
    map.Remap(locateCheckpointButton);
    map.Remap(showRobotBreadCrumbsButton);
    map.Remap(showAiPathButton);
    map.Remap(hightlightInnerWallsButton);
    map.Remap(devButtonsParent);
}

void InGameMenu::Awake() {
    GeneralUiElement::Awake();
    // Far enough to the left to hide the whole panel plus a margin: a margin of 20 and a width of
    // 300 give -320. The width must be known by now, since the value is not worked out again here.
    closedPosition = -closedMargin - GetWidth();
    if (GeneralButton* walls = hightlightInnerWallsButton.Get()) {
        walls->SetButtonInteractable(false);
        walls->SetButtonSymbolGray();
    }
}

void InGameMenu::Start() {
    // The callbacks hold a handle instead of `this`, as a button may call after the menu is gone;
    // the handle then tests false and the press is ignored.
    Handle<InGameMenu> self(this);
    auto bind = [self](const Handle<GeneralButton>& button, void (InGameMenu::*command)()) {
        if (GeneralButton* target = button.Get())
            target->AddCallback([self, command] {
                if (self) ((*self).*command)();
            });
    };
    if (RaycastBlockerUI* blocker = raycastBlocker.Get()) {
        blocker->SetPointerClickCallback([self] {
            if (self) self->Close();
        });
        // While the menu is closed the blocker must let touches through to the game;
        // MoveToPosition turns it on for opening.
        blocker->SetRaycastTarget(false);
    }
    SetPositionX(closedPosition);
    state = State::CLOSED;
    UpdateBlocker();

    bind(quitButton, &InGameMenu::Quit_Callback);
    bind(helpButton, &InGameMenu::Help_Callback);
    bind(replayButton, &InGameMenu::Replay_Callback);
    bind(priorityButton, &InGameMenu::Priority_Callback);
    bind(locatePlayerButton, &InGameMenu::LocatePlayer_Callback);
    bind(locateCheckpointButton, &InGameMenu::LocateCheckpoint_Callback);
    bind(showRobotBreadCrumbsButton, &InGameMenu::BreadCrumbs_Callback);
    bind(showAiPathButton, &InGameMenu::AiPath_Callback);

    // Each developer button is identified by its scene object's name, which DevCommand looks up in
    // its table. Renaming such an object without changing the table cuts the button off from its
    // command.
    if (SceneObject* dev = devButtonsParent.Get()) {
        dev->SetActive(GameManager::IsDevelopmentRelease());
        for (GeneralButton* button : dev->GetComponentsInChildren<GeneralButton>(true)) {
            const std::string operation = button->Object().Name();
            button->AddCallback([self, operation] {
                if (self) self->DevCommand(operation);
            });
        }
    }

    // Null when no classic game is running; the rest of the class tests this pointer before it
    // uses the game.
    playManager = TestingCommands::Running();
    const bool classic = playManager != nullptr;
    // The flag is raised first because SetFunctionButtonsActive returns early without it. Outside
    // the classic mode the buttons are thus greyed once, and the flag then drops so that later
    // requests cannot enable them.
    functionButtonsIsActive = true;
    SetFunctionButtonsActive(classic);
    functionButtonsIsActive = classic;
}

// --- Opening and closing ---

void InGameMenu::Open() {
    // A menu that is switched off does not slide in; asking for it goes straight to the quit
    // action.
    if (!active) {
        Run(actions.quit);
        return;
    }
    MoveToPosition(State::OPEN, false);
}

void InGameMenu::Close() {
    if (active) MoveToPosition(State::CLOSED, false);
}

// Changes only the flag, not the panel's place. Close the menu before switching it off, because
// Close and the drag handlers do nothing afterwards.
void InGameMenu::SetActive(bool status) {
    active = status;
}

// The open share from 0 to 1: with a closed place of -320 and x at -80 it is 240 / 320 = 0.75. The
// first test avoids a division by zero when the closed place is not left of 0, and counts the
// panel as open.
float InGameMenu::GetOpenScreenStatus() const {
    if (closedPosition >= 0.0f) return 1.0f;
    return std::clamp((GetPosition().x - closedPosition) / (0.0f - closedPosition), 0.0f, 1.0f);
}

void InGameMenu::UpdateBlocker() {
    if (RaycastBlockerUI* blocker = raycastBlocker.Get())
        blocker->SetAlpha(blockerAlpha * GetOpenScreenStatus());
}

// The distance is taken from the present x, so a slide can be reversed midway: closed at -320 and
// now at -80, opening moves by 80 and closing by -240. The blocker switches before the motion
// starts, so it catches touches during the whole opening and frees the game as soon as closing
// begins.
void InGameMenu::MoveToPosition(State newState, bool afterDrag) {
    const float x = GetPosition().x;
    float distance = 0.0f;
    if (newState == State::OPEN) {
        if (RaycastBlockerUI* blocker = raycastBlocker.Get()) blocker->SetRaycastTarget(true);
        distance = 0.0f - x;
    } else {
        if (RaycastBlockerUI* blocker = raycastBlocker.Get()) blocker->SetRaycastTarget(false);
        distance = closedPosition - x;
    }
    state = newState;
    // Both slides would add their steps to the same x, so the old one has to end before the new
    // one starts.
    slide.Stop();
    slide = StartRoutine(Slide(distance, afterDrag));
}

// Moves by increments, and the blocker's darkness follows each step. The final place is read from
// `state`, which MoveToPosition sets before starting this routine.
Routine InGameMenu::Slide(float distance, bool afterDrag) {
    Handle<InGameMenu> self(this);
    Utility::Mover mover = [self](float step) {
        if (!self) return;
        self->MovePositionX(step);
        self->UpdateBlocker();
    };
    Routine move = afterDrag ? Utility::WaitForHalfSMove(distance, slideTime, std::move(mover))
                             : Utility::WaitForSMove(distance, slideTime, std::move(mover));
    co_await std::move(move);
    // The increments add up to the distance; the end lands exactly on its place.
    SetPositionX(state == State::OPEN ? 0.0f : closedPosition);
    UpdateBlocker();
}

void InGameMenu::CloseAfterCommand() {
    if (active) Close();
}

// --- Buttons ---

void InGameMenu::SetButtonActive(GeneralButton* button, bool status) {
    // A menu may lack a button; its handle then gives null and the call is skipped.
    if (!button) return;
    button->SetButtonInteractable(status);
    if (status)
        button->SetButtonSymbolWhite();
    else
        button->SetButtonSymbolLightGray();
}

void InGameMenu::SetReplayButtonActive(bool status) {
    // Outside the classic mode there is no replay to offer, whatever the screen asks.
    if (!functionButtonsIsActive) return;
    SetButtonActive(replayButton.Get(), status);
}

// Switches only the buttons for the priority and the two locators; replay, bread crumbs and AI
// path keep their state.
void InGameMenu::SetActivationButtonsActive(bool status) {
    if (!functionButtonsIsActive) return;
    SetButtonActive(priorityButton.Get(), status);
    SetButtonActive(locatePlayerButton.Get(), status);
    SetButtonActive(locateCheckpointButton.Get(), status);
}

void InGameMenu::SetFunctionButtonsActive(bool status) {
    if (!functionButtonsIsActive) return;
    SetButtonActive(replayButton.Get(), status);
    SetButtonActive(priorityButton.Get(), status);
    SetButtonActive(locatePlayerButton.Get(), status);
    SetButtonActive(locateCheckpointButton.Get(), status);
    SetButtonActive(showRobotBreadCrumbsButton.Get(), status);
    SetButtonActive(showAiPathButton.Get(), status);
}

// The action runs before the menu closes, here and in the commands below. `active` is read
// afterwards, so an action that switches the menu off also keeps it from sliding.
void InGameMenu::Quit_Callback() {
    Run(actions.quit);
    CloseAfterCommand();
}

void InGameMenu::Help_Callback() {
    Run(actions.help);
    Analytics::CustomEvent("HelpPressed");
    CloseAfterCommand();
}

void InGameMenu::Replay_Callback() {
    Run(actions.replay);
    Analytics::CustomEvent("ReplayPressed");
    CloseAfterCommand();
}

void InGameMenu::Priority_Callback() {
    Run(actions.priority);
    Analytics::CustomEvent("PriorityPressed");
    CloseAfterCommand();
}

void InGameMenu::LocatePlayer_Callback() {
    Run(actions.localizePlayer);
    Analytics::CustomEvent("LocalizePlayerPressed");
    CloseAfterCommand();
}

void InGameMenu::LocateCheckpoint_Callback() {
    Run(actions.localizeCheckpoint);
    Analytics::CustomEvent("LocalizeCheckpointPressed");
    CloseAfterCommand();
}

// Flips the button and passes the new value to the game and to the analytics event. Unlike the
// commands above, it leaves the menu open.
void InGameMenu::BreadCrumbs_Callback() {
    GeneralButton* button = showRobotBreadCrumbsButton.Get();
    if (!button) return;
    const bool status = !button->isSet;
    button->Set(status);
    if (playManager) playManager->ShowMainPlayerBreadCrumbs(status);
    Analytics::CustomEvent("BreadCrumbsPressed", {{"value", status}});
}

void InGameMenu::AiPath_Callback() {
    GeneralButton* button = showAiPathButton.Get();
    if (!button) return;
    const bool status = !button->isSet;
    button->Set(status);
    if (playManager) playManager->ShowMainPlayerAiPath(status);
    Analytics::CustomEvent("ShowAiPathPressed", {{"value", status}});
}

// Returns whether the name is in the table, not whether the command ran: without a game,
// "Win_Callback" still closes the menu and returns true.
bool InGameMenu::DevCommand(const std::string& operation) {
    using Command = void (*)(InGameMenu&, TestingCommands*);
    // All entries but the first use `game` without a test, so the loop below must not call them
    // with a null play manager.
    static const std::pair<const char*, Command> commands[] = {
        {"DisplayLogs_Callback", [](InGameMenu& menu, TestingCommands*) { Run(menu.actions.displayLogs); }},
        {"Win_Callback", [](InGameMenu&, TestingCommands* game) { game->Win(); }},
        {"Forfeit_Callback", [](InGameMenu&, TestingCommands* game) { game->Forfeit(); }},
        {"KillMainPlayerPawn_Callback",
         [](InGameMenu&, TestingCommands* game) { game->KillMainPlayerPawn(); }},
        {"FireAllWeapons_Callback", [](InGameMenu&, TestingCommands* game) { game->FireAllWeaponsNow(); }},
        {"ToggleAutoPlay", [](InGameMenu&, TestingCommands* game) { game->ToggleAutoPlay(); }},
        {"GivePlayerDamage", [](InGameMenu&, TestingCommands* game) { game->GivePlayerDamage(1, true); }},
        {"GoShopping", [](InGameMenu&, TestingCommands* game) { game->StartRiggedShop(); }},
        {"ShowPawnTarget", [](InGameMenu&, TestingCommands* game) { game->ShowPawnTarget(); }},
        {"RespawnPlayer_Callback", [](InGameMenu&, TestingCommands* game) { game->RespawnPawn(); }},
    };
    for (const auto& [name, command] : commands) {
        if (operation != name) continue;
        // The menu stays open for this one command, so it can be pressed several times in a row.
        if (operation != "GivePlayerDamage") CloseAfterCommand();
        // The play manager's commands do nothing outside the classic mode.
        if (playManager || operation == "DisplayLogs_Callback") command(*this, playManager);
        return true;
    }
    Log::Warning("InGameMenu: no developer command " + operation);
    return false;
}

// --- Dragging ---

float InGameMenu::ScreenScaleX() const {
    // Climbs from canvas to canvas, going on from the parent of the one just found, until none is
    // above; the topmost canvas holds the scale that counts.
    const Canvas* canvas = Object().GetComponentInParent<Canvas>(true);
    for (const Canvas* above = canvas; above;) {
        canvas = above;
        const SceneObject* parent = above->Object().Parent();
        above = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    }
    // The inverse turns pointer movement into canvas units: a scale of 2 gives 0.5. Without a
    // canvas, or with a scale of 0 or less, movement is taken as it is.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void InGameMenu::OnBeginDrag(PointerEventData&) {
    if (!active) return;
    // A slide still running would pull the panel against the finger.
    slide.Stop();
}

void InGameMenu::OnDrag(PointerEventData& event) {
    if (!active) return;
    slide.Stop();
    // Holds the movement of the latest event only, not a sum, so OnEndDrag sees how fast the
    // finger moved last.
    dragSpeed = event.delta.x * ScreenScaleX();
    SetPositionX(std::clamp(GetPosition().x + dragSpeed, closedPosition, 0.0f));
    UpdateBlocker();
}

// A quick last movement decides by its direction; otherwise the nearer end wins, and a tie opens.
// With the closed place at -320, letting go at -100 opens (220 against 100), while -200 closes
// (120 against 200).
void InGameMenu::OnEndDrag(PointerEventData&) {
    if (!active) return;
    const float x = GetPosition().x;
    State target;
    if (std::abs(dragSpeed) > Controller::dragSpeedLimit)
        target = dragSpeed >= 0.0f ? State::OPEN : State::CLOSED;
    else
        target = std::abs(x - closedPosition) >= std::abs(x) ? State::OPEN : State::CLOSED;
    MoveToPosition(target, true);
}

}  // namespace gs
