#include "app/GameEndReturn.h"

#include "app/ApplicationManager.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"

namespace gs {

void GameEndReturn::Update() {
    if (returned || !GameManager::IsInAutoplayTestMode()) return;
    PlayManager* manager = PlayManager::instance();
    if (!manager || !manager->gameIsFinished) return;
    returned = true;
    Log::Info("GameEndReturn: the game is over, back to the main menu");
    // The end screen of the test mode may have started the main menu's load already.
    const ApplicationManager* application = ApplicationManager::instance;
    if (!application || application->gameIsRunning) GameManager::LoadMainMenu();
}

}  // namespace gs
