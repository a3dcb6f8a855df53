#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"

namespace gs {

class SceneLoad;

// The base of every screen that ends a game: the classic result screen, the
// puzzle result screen and the online end panel. It shows and hides the
// screen's object and leaves the game for the main menu. A screen without a
// wake step of its own preloads the main menu when it wakes and holds the
// loaded scene back, so that leaving only has to let it in; the screens with
// their own wake step have the main menu loaded when the player leaves.
class EndMenu : public CopyableComponent<EndMenu> {
public:
    // Leaves the game for the main menu, given what lets a held main-menu load
    // in (empty: the main menu is to be loaded); the play manager's Quit.
    using Quit = std::function<void(std::function<void()> allowMainMenuActivation)>;

    // The preloaded main-menu load, held back from activation; none when not preloaded.
    std::shared_ptr<SceneLoad> asyncLoadOperation;
    // How the screen leaves the game; empty: through the game manager alone.
    Quit quit;

    EndMenu() = default;
    // A copy takes the way to leave, not a held load.
    EndMenu(const EndMenu& other) : CopyableComponent<EndMenu>(other), quit(other.quit) {}

    // Shows or hides the screen's object.
    void Activate();
    void Deactivate();
    // Stops the screen's routines and leaves the game, letting in the preloaded main menu if there is one.
    void GoToMainMenu();

protected:
    // Preloads the main menu, held back.
    void Awake() override;
    // Starts the main-menu load through the game manager and holds its activation back.
    void PreloadMainMenu();
    // Leaves the game, letting in `load` when given; once.
    void Leave(std::shared_ptr<SceneLoad> load);

private:
    bool leaving = false;
};

}  // namespace gs
