#pragma once

#include "platform/scene/Component.h"

namespace gs {

// What the end-of-game screen does in the autoplay test mode, until the
// in-game interface has that screen: as soon as the play manager reports the
// game finished, it counts the game with the game manager and goes back to
// the main menu, which starts the next game. Outside the test mode it does
// nothing.
class GameEndReturn : public Component {
protected:
    void Update() override;

private:
    bool returned = false;
};

}  // namespace gs
