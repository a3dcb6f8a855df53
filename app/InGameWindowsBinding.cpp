/*
 * Gives the in-game windows their access to the game and lays their screens over the play
 * manager's. What the windows get from the play manager comes through closures over a handle, so
 * each call reads the current board and players, and gives null or does nothing once the play
 * manager is gone. Waking needs both the windows and a play manager, and does nothing lasting
 * without them.
 */
#include "app/InGameWindowsBinding.h"

#include <algorithm>

#include "app/ExceptionDisplay.h"
#include "model/Board.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"
#include "ui/InGameWindows.h"
#include "view/Controller.h"

namespace gs {

namespace {

// The robot of the one person of this device still playing; null when none or several still play.
const Pawn* YourRobot(const PlayManager& game) {
    // Counts this device's people who are still among the playing players. With two of three left
    // the count is 2, and no single robot can be picked.
    const auto playing =
        std::count_if(game.mainPlayers.begin(), game.mainPlayers.end(), [&](const Player* p) {
            return std::find(game.playingPlayers.begin(), game.playingPlayers.end(), p) !=
                   game.playingPlayers.end();
        });
    const Player* one = game.playerOne();
    if (playing > 1 || !one || !game.mainBoard) return nullptr;
    return game.mainBoard->GetPlayingPawn(one->uid);
}

}  // namespace

void InGameWindowsBinding::Awake() {
    InGameWindows* shown = windows.Get();
    PlayManager* game = PlayManager::instance();
    if (!shown) return;
    if (!game) {
        Log::Warning("InGameWindowsBinding: there is no play manager to show the windows for");
        return;
    }
    manager = Handle<PlayManager>(game);
    Handle<PlayManager> live = manager;
    InGameWindows::Game bound;
    bound.board = [live]() -> const Board* { return live ? live->mainBoard.get() : nullptr; };
    bound.yourRobot = [live]() -> const Pawn* { return live ? YourRobot(*live) : nullptr; };
    bound.quit = [live](std::function<void()> allowMainMenuActivation) {
        if (live) live->Quit(std::move(allowMainMenuActivation));
    };
    // Works on a copy, so menuActions keeps just what was put there; a command that is already
    // filled in is not replaced.
    InGameMenu::Actions actions = menuActions;
    if (!actions.replay)
        actions.replay = [live] {
            if (live && live->HasReplay()) live->ReplayMoves();
        };
    if (!actions.priority)
        actions.priority = [live] {
            if (!live || !live->mainBoard) return;
            Board& board = *live->mainBoard;
            live->StartRoutine(live->WaitForAntenna(board, board.playingPawns(), 360.0f, 1.0f, 5.0f));
        };
    if (!actions.displayLogs)
        actions.displayLogs = [] {
            if (ExceptionDisplay::instance) ExceptionDisplay::instance->DisplayLogs();
        };
    shown->Bind(std::move(bound), std::move(actions));
    game->SetScreens(shown->Over(game->Screens()));
    if (backKey) {
        Handle<InGameWindows> target = windows;
        Controller::SetBackAction([target] {
            if (target) target->Back();
        });
    }
}

void InGameWindowsBinding::OnDestroy() {
    if (backKey) Controller::SetBackAction({});
    // No earlier set is kept here, unlike in HudBinding, so screens that lay beneath the windows
    // are dropped as well.
    if (manager) manager->SetScreens({});
}

}  // namespace gs
