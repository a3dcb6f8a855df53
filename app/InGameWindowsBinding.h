#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/InGameMenu.h"

namespace gs {

class InGameWindows;
class PlayManager;

// Binds the play scene's in-game windows and its play manager to each other:
// when it wakes in the interface scene (after the shared board scene, whose
// loader added the play manager) it binds the windows to the game (the live
// board, the robot of the one person still playing here, leaving for the main
// menu, the menu's commands) and puts them in front of the play manager's
// screens, which are the in-game screen's when it was bound before. With `backKey` it also hands the
// Escape key to the windows' back chain, for a play scene whose in-game screen
// does not take it. When it goes, the play manager gets the do-nothing
// screens back.
class InGameWindowsBinding : public Component {
public:
    // The windows to bind.
    Handle<InGameWindows> windows;
    // Escape walks the windows' back chain.
    bool backKey = false;
    // The menu's commands that the in-game screen carries out (help, locating
    // the robot and its checkpoint, replay, priority); replay, priority, the
    // error log and quitting, left empty, are the game's own.
    InGameMenu::Actions menuActions;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Handle<PlayManager> manager;
};

}  // namespace gs
