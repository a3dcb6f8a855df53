#pragma once

#include <string>

namespace gs {

class Pawn;

// The in-game displays that the round engine drives while registers execute:
// the register slots and their highlight, the queued game messages and the
// robots' information badges. The interface screens implement it and install
// their implementation when the play scene's interface is up; with none
// installed (tests, tools, headless runs) the round engine shows nothing of
// this kind. Main thread only.
class RoundDisplay {
public:
    virtual ~RoundDisplay() = default;

    // Shows the register slots, the last `lockedSlots` of them locked by damage (0 or fewer: none).
    virtual void DisplayRegisterSlotVisuals(bool showCards, int lockedSlots) = 0;
    // Makes register `instruction` blink; -1 stops every blink.
    virtual void HighLightRegister(int instruction) = 0;
    // Queues a game message shown for `time` seconds (negative: by the length of the text).
    virtual void ShowMessage(const std::string& text, float time) = 0;
    // Shows or hides a robot's information badge.
    virtual void ActivatePawnInfo(const Pawn& pawn) = 0;
    virtual void DeactivatePawnInfo(const Pawn& pawn) = 0;
    // Refreshes a robot's information badge, with flying damage tokens when asked.
    virtual void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) = 0;

    // The installed displays, or null.
    static RoundDisplay* Installed();
    // Installs `display` (null removes it); the caller keeps it alive while installed.
    static void Install(RoundDisplay* display);
};

}  // namespace gs
