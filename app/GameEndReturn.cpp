#include "app/GameEndReturn.h"

#include "app/ApplicationManager.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"
#include "view/Controller.h"

namespace gs {

void GameEndReturn::Start() {
    Handle<GameEndReturn> self(*this);
    Controller::SetBackAction([self] {
        PlayManager* manager = PlayManager::instance();
        if (!self || self->returned || !manager) return;
        self->returned = true;
        Log::Info("GameEndReturn: leaving the game for the main menu");
        manager->Quit();
    });
}

void GameEndReturn::OnDestroy() {
    Controller::SetBackAction({});
}

void GameEndReturn::Update() {
    if (returned || !GameManager::IsInAutoplayTestMode()) return;
    PlayManager* manager = PlayManager::instance();
    if (!manager || !manager->gameIsFinished) return;
    returned = true;
    Log::Info("GameEndReturn: the game is over, back to the main menu");
    if (ApplicationManager::instance) ++ApplicationManager::instance->gamesFinished;
    GameManager::LoadMainMenu();
}

}  // namespace gs
