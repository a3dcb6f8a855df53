#pragma once

#include "platform/scene/Routine.h"
#include "ui/RoundEvent.h"

namespace gs {

class Player;

// What the in-game screen tells everybody at the device while a game runs:
// the queued game messages, the full-screen hand-over notice between the
// people at the device, the waiting display of an online wait, the name label
// of the person whose turn it is, the execution panel and whether the in-game
// menu may open. The round reports events with their figures; the screen
// words them. Main thread only.
class NoticeScreen {
public:
    virtual ~NoticeScreen() = default;

    // Queues the game message of the event, shown for a time the length of its text gives.
    virtual void ShowMessage(const RoundEvent& event) = 0;
    // The full-screen hand-over notice of a person's turn; ends when it has been dismissed.
    virtual Routine WaitForPlayerNotifier(const RoundEvent& event) = 0;
    // Shows the waiting display of an online wait, noting the real time it came up.
    virtual void StartWaitingDisplay(const RoundEvent& event) = 0;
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
