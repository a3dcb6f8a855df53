#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Tells the game manager that a game's play scenes have gone. It sits in the
// interface scene, which is unloaded after the shared board scene and so after
// the play manager has stopped and joined the computer players' workers; the
// game manager then ends the game's settings and switches before the main
// menu's scene wakes, so the menu's start sets the application's own.
class PlayScenesEnd : public Component {
protected:
    void OnDestroy() override;
};

}  // namespace gs
