#pragma once

#include <string>

#include "platform/scene/Routine.h"

namespace gs {

class Player;

// What the in-game screen tells everybody at the device while a game runs:
// the queued game messages, the full-screen hand-over notice between the
// people at the device, the waiting display of an online wait, the name label
// of the person whose turn it is, the execution panel and whether the in-game
// menu may open. Main thread only.
class NoticeScreen {
public:
    virtual ~NoticeScreen() = default;

    // Queues a game message shown for `time` seconds (negative: by the length of the text).
    virtual void ShowMessage(const std::string& text, float time) = 0;
    // The full-screen hand-over notice; ends when it has been dismissed.
    virtual Routine WaitForPlayerNotifier(const std::string& text) = 0;
    // Shows the waiting display, noting the real time it came up.
    virtual void StartWaitingDisplay(const std::string& text) = 0;
    // Hides the waiting display.
    virtual void StopWaitingDisplay() = 0;
    // Ends when the waiting display has been up for at least 2 s of real time, then hides it.
    virtual Routine WaitForStopWaitingDisplay() = 0;
    // Shows the player's name in the name label; null empties it.
    virtual void SetMainPlayerName(const Player* player) = 0;
    // The execution panel, with a fast-forward button unless `noButtons`.
    virtual void DisplayWaitForNextActionPanel(bool noButtons) = 0;
    // Lets the in-game menu open (true) or makes it quit the game (false).
    virtual void InGameMenuActive(bool active) = 0;
};

}  // namespace gs
