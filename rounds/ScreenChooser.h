#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rounds/Chooser.h"
#include "ui/RoundEvent.h"

namespace gs {

class Instruction;
class PlayManager;

// The choices of a person at this device, made on the play scene's screens.
// During execution the person answers on an overlay under the clock (its
// weapon, its respawn pose, its workshop purchase), called up by name and,
// when more than one person still plays here, by a hand-over notice; when the
// time runs out, or nobody can choose on the screen, the choice takes its
// default. Its programming step is the round's too: the hand is dealt, the
// person lays its registers on the screen (its planner programs them on
// auto-play), the free registers are filled at random when the programming
// time runs out, and the game is saved with the timer flag. The screen only
// reports what the person did.
class ScreenChooser : public Chooser {
public:
    explicit ScreenChooser(PlayManager& manager);

    // The weapon chosen on the target overlay; by default the first weapon that has a target.
    Routine ChooseWeapon(WeaponChoice& choice) override;
    // The pose chosen on the respawn overlay; none by default.
    Routine ChooseSpawn(SpawnChoice& choice) override;
    // The purchase made in the workshop window (none by default); a full holster gets a message instead.
    Routine ChooseItem(ItemChoice& choice) override;

    // --- Programming ---
    // A person's start step begins: the random fill of an earlier step is forgotten.
    void NewTurn();
    // The programming step after the start step: deals the person's hand, lets
    // it lay its registers (its planner programs them on auto-play), saves with
    // the timer flag, and waits until the person executes. When its time runs
    // out (at once on a screen nobody can program on) the free registers are
    // filled at random; offline a person still presses Execute. Gives the
    // whole seconds of game time it took; none on auto-play.
    RoutineOf<int> ChooseProgram(Player& player);
    // Takes up a person's saved programming step: on auto-play its planner
    // programs the registers unless the save holds them all; otherwise, with
    // `autostart`, the free registers are filled at random at once, else the
    // person programs them again.
    Routine ContinueProgram(Player& player, bool autostart, bool showResumeMessage);
    // The cards of the register slots: the random fill once the person's time
    // ran out, else the cards the screen reports there.
    std::vector<Instruction*> CardsInRegisterSlots() const;
    // The cards the screen reports in its cache slots.
    std::vector<Instruction*> CardsInCacheSlots() const;
    // True when the current person's program was laid on the screen (by hand,
    // or by the screen's own auto-play) and is taken from there.
    bool ProgramLaidOnScreen(const std::string& uid) const;

private:
    // Shows the person's name and, when more than one person still plays at
    // the device, the hand-over `notice`; ends when the notice is dismissed.
    Routine CallUp(const Player& player, RoundEvent notice);
    // Waits for Execute with the programming clock (see ChooseProgram), or
    // without it for a screen's own auto-play; nothing when the program is
    // not `onScreen` (the person's planner made it).
    RoutineOf<int> WaitForProgram(Player& player, bool onScreen);
    // Takes the program the person executed on the screen; one that is no
    // program of the person's cards (a card twice, one it does not hold, a
    // register left empty) is logged and its free registers filled at random.
    void TakeShownProgram(Player& player);
    // The registers of a person whose time ran out, shown locked on the screen:
    // the cards of its hand or cache it `laid` (one entry per register) keep
    // their registers, once each (empty moves count as empty), random cards of
    // its hand and cache fill the free ones, and the registers damage locks
    // keep their locked cards.
    void FillRegisters(const Player& player, const std::vector<Instruction*>& laid);

    PlayManager& manager;
    // The current person's registers filled at random when its time ran out.
    std::optional<std::vector<Instruction*>> filledRegisters;
    // The uid of the person whose program this turn was laid on the screen.
    std::string laidOnScreen;
};

}  // namespace gs
