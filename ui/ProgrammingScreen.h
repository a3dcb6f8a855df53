#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Routine.h"

namespace gs {

class Instruction;
class Player;

// The register row and a person's programming step on the in-game screen. The
// screen shows the start step, the dealt hand and the registers and reports
// what the person does there: Start, Execute, a power-down (every register slot
// holding a Repair card) and the cards lying in the slots. Dealing, auto-play,
// the programming clock, the random fill when the time runs out and the save
// are the round engine's, unless the screen runs auto-play itself
// (RunsAutoPlay). During execution the engine shows which register runs and
// which registers damage locks. Main thread only.
class ProgrammingScreen {
public:
    virtual ~ProgrammingScreen() = default;

    // --- Register row ---
    // Locks the register cards; the last `numberOfLocks` registers show as
    // damaged (0 or fewer: none), and the cards' symbols show with `status`.
    virtual void DisplayRegisterSlotVisuals(bool status, int numberOfLocks) = 0;
    // Makes register `index` blink; -1 stops every blink.
    virtual void HighLightRegister(int index) = 0;
    // Shows the cards in the register slots, entry i in register i; an empty list clears them.
    virtual void DisplayInstructions(const std::vector<Instruction*>& instructions) = 0;
    // Shows the player's register cards and the cards its damage locks in the last registers.
    virtual void DisplayLockedCards(const Player& player) = 0;
    // Locks every card of the register and hand rows and every register slot not damaged.
    virtual void LockCardsAndSlots() = 0;

    // --- The person's step ---
    // Begins a person's round with the start step (Start, Power down, the
    // toolkit); online the round-start countdown sends its seconds to `onTick`
    // and starts the step when it runs out.
    virtual void StartNewRound(bool usePlayerTimer, std::function<void(int)> onTick) = 0;
    // Ends once Start, or the Execute of a power-down, has been pressed.
    virtual Routine WaitForStartOrExecute() = 0;
    // Deals the person's hand onto the screen and lets it lay cards into the
    // registers until Execute; on auto-play it only shows the hand.
    virtual void StartDrawInstructionSequence(const Player& player) = 0;
    // Shows the person's hand and registers at once, as a saved step left them.
    virtual void SetupInstructions(const Player& player) = 0;
    // True once Execute has been pressed in this step.
    virtual bool ExecutePressed() const = 0;
    // The cards lying in the register slots, in register order, empty slots left out.
    virtual std::vector<Instruction*> GetCardsInRegister() const = 0;
    // The cards lying in the cache slots, in slot order.
    virtual std::vector<Instruction*> GetCardsInCache() const = 0;
    // One entry per register slot in register order, null for an empty slot;
    // a screen without slot positions gives its register cards in a row.
    virtual std::vector<Instruction*> GetRegisterSlotCards() const { return GetCardsInRegister(); }
    // True when the screen runs a person's auto-play itself: a planner of its
    // own lays the program in the register slots and the screen presses
    // Execute, so the program is the cards shown there. Otherwise the round
    // has the person's own planner program the registers.
    virtual bool RunsAutoPlay() const { return false; }
};

}  // namespace gs
