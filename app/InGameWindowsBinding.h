#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class InGameWindows;
class PlayManager;

// Binds the play scene's in-game windows and its play manager to each other:
// when it wakes in the interface scene (after the shared board scene, whose
// loader added the play manager) it binds the windows to the game (the live
// board, the robot of the one person still playing here, leaving for the main
// menu, the menu's replay, priority and error-log commands) and puts them in
// front of the play manager's screens. With `backKey` it also hands the
// Escape key to the windows' back chain, for a play scene whose in-game screen
// does not take it. When it goes, the play manager gets the do-nothing
// screens back.
class InGameWindowsBinding : public Component {
public:
    // The windows to bind.
    Handle<InGameWindows> windows;
    // Escape walks the windows' back chain.
    bool backKey = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Handle<PlayManager> manager;
};

}  // namespace gs
