#pragma once

#include "platform/scene/Component.h"

namespace gs {

// What the in-game interface does for leaving a game, until it has its end
// screen and its in-game menu: in the autoplay test mode, as soon as the play
// manager reports the game finished, it counts the game with the game
// manager and goes back to the main menu, which starts the next game; in any
// mode, Escape released on the board leaves the game for the main menu (the
// play manager's quit), the game's saved state kept for a resume.
class GameEndReturn : public Component {
protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool returned = false;
};

}  // namespace gs
