#pragma once

#include "platform/scene/Component.h"

namespace gs {

// The end of a game in the autoplay test mode: as soon as the play manager
// reports the game finished, it goes back to the main menu (where the game
// manager counts the game), which starts the next game, unless the end screen
// has already started the main menu's load. Outside the test mode it does nothing.
class GameEndReturn : public Component {
protected:
    void Update() override;

private:
    bool returned = false;
};

}  // namespace gs
