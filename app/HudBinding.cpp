/*
 * Connects the HUD and the play manager in both directions: waking gives the HUD this object as
 * its game and fills the play manager's unclaimed screen roles, and destruction undoes both. In
 * between, the HUD's questions and commands are passed on through a handle that is tested on each
 * call, so a play manager that has gone gives null, false or no action. The play manager is looked
 * up only on waking, so it has to exist by then.
 */
#include "app/HudBinding.h"

#include <functional>
#include <utility>

#include "model/Board.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessScreens.h"
#include "ui/HeadlessTutorialScreen.h"
#include "ui/hud/HUD.h"

namespace gs {

void HudBinding::Awake() {
    PlayManager* game = PlayManager::instance();
    if (!hud) return;
    // Set before the play manager is checked: without one the HUD still has a game to ask, which
    // answers null or false.
    hud->game = this;
    if (!game) {
        Log::Warning("HudBinding: there is no play manager to show on the HUD");
        return;
    }
    manager = Handle<PlayManager>(game);
    // The online end panel leaves the game as the play manager's quit does.
    if (CloudGameEndMenu* end = hud->cloudGameEndMenu.Get()) {
        // The closure keeps its own copy of the handle, so quitting does not depend on this object
        // being alive.
        Handle<PlayManager> live = manager;
        end->quit = [live](std::function<void()> allowMainMenuActivation) {
            if (live) live->Quit(std::move(allowMainMenuActivation));
        };
    }
    // The HUD takes the roles that still have the do-nothing screen: screens
    // the play scene was given (a test's scripted person, a guided mode's) stay.
    previous = game->Screens();
    const RoundScreens mine = hud->Screens();
    RoundScreens bound = previous;
    HeadlessScreens& none = HeadlessScreens::Shared();
    // Roles are compared by address with the shared do-nothing object, so a role that holds null
    // is left null.
    if (bound.programming == &none) bound.programming = mine.programming;
    if (bound.choices == &none) bound.choices = mine.choices;
    if (bound.notices == &none) bound.notices = mine.notices;
    if (bound.badges == &none) bound.badges = mine.badges;
    if (bound.ends == &none) bound.ends = mine.ends;
    if (bound.guide == &HeadlessGuideScreen::Shared()) bound.guide = mine.guide;
    if (bound.tutorial == &HeadlessTutorialScreen::Shared()) bound.tutorial = mine.tutorial;
    game->SetScreens(bound);
}

void HudBinding::OnDestroy() {
    // Another binding may have claimed the HUD since, and its pointer must stay.
    if (hud && hud->game == this) hud->game = nullptr;
    if (manager) manager->SetScreens(previous);
}

Player* HudBinding::MainPlayer() {
    return manager ? manager->mainPlayer : nullptr;
}

const Board* HudBinding::MainBoard() {
    return manager ? manager->mainBoard.get() : nullptr;
}

bool HudBinding::IsWaitingForAi() {
    return manager && manager->isWaitingForAi;
}

bool HudBinding::HasReplay() {
    return manager && manager->HasReplay();
}

void HudBinding::ReplayMoves() {
    if (manager) manager->ReplayMoves();
}

void HudBinding::ShowPriority() {
    if (!manager || !manager->mainBoard) return;
    Board& board = *manager->mainBoard;
    manager->StartRoutine(manager->WaitForAntenna(board, board.playingPawns(), 360.0f, 1.0f, 5.0f));
}

void HudBinding::ManualControl_Stop() {
    if (manager) manager->ManualControl_Stop();
}

void HudBinding::ManualControl_FastForward() {
    if (manager) manager->ManualControl_FastForward();
}

void HudBinding::UseCard(const Equipment& equipment, Player& player) {
    if (manager) manager->UseCard(equipment, player);
}

void HudBinding::Quit() {
    if (manager) manager->Quit();
}

}  // namespace gs
