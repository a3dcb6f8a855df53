/*
 * Holds a preloaded main menu back while the end screen shows, then leaves the game once, through
 * `quit` when it is set and otherwise by releasing or starting the load here.
 */
#include "ui/EndMenu.h"

#include <utility>

#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void EndMenu::Awake() {
    PreloadMainMenu();
}

void EndMenu::PreloadMainMenu() {
    asyncLoadOperation = GameManager::LoadMainMenu();
    if (asyncLoadOperation) asyncLoadOperation->SetAllowActivation(false);
}

void EndMenu::Activate() {
    Object().SetActive(true);
}

void EndMenu::Deactivate() {
    Object().SetActive(false);
}

void EndMenu::GoToMainMenu() {
    StopAllRoutines();
    Leave(asyncLoadOperation);
}

void EndMenu::Leave(std::shared_ptr<SceneLoad> load) {
    // A second click while the main menu comes in changes nothing.
    if (leaving) return;
    leaving = true;
    Log::Info("EndMenu: back to the main menu");
    std::function<void()> allow;
    // The callback keeps its own share of the load, so it still works after this screen has gone.
    if (load) allow = [load] { load->SetAllowActivation(true); };
    if (quit) {
        quit(std::move(allow));
        return;
    }
    if (allow)
        allow();
    else
        GameManager::LoadMainMenu();
}

}  // namespace gs
