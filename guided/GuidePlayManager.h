#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guided/ScriptedChooser.h"
#include "model/Instructions.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/Routine.h"
#include "rounds/PlayManager.h"

namespace gs {

class Equipment;
class GuideScreen;
class Instruction;
class Pawn;

// The play manager of scripted play, the base of the puzzle and tutorial
// modes. It gives a script (a tutorial chapter, or a puzzle level through its
// guide) the operations to repair, damage, re-equip and remove robots, to deal
// chosen cards and wait for the person to lay them, and to execute registers
// with cards the script chooses. Robots are named by their uid.
//
// Cards are named by short texts ("forward", "forward2", "forward3", "back",
// "lturn", "rturn", "uturn"; any other text is an empty move); MoveStore makes
// a fresh card without a deck for each name, kept by the manager while a
// player's lists or a script may still hold it.
//
// The players' choices during execution go through the scripted chooser: a
// script may answer them beforehand, and what it did not answer is chosen as
// for any player of that kind. Every operation runs on the main thread; the
// frame-stepped ones are routines the script awaits.
class GuidePlayManager : public PlayManager {
public:
    // Robot uid to its cards, entry i being the card of register i, in key order.
    using InstructionSet = OrderedMap<std::string, std::vector<Instruction*>>;

    GuidePlayManager();

    // The guided play manager of the loaded play scene, or null.
    static GuidePlayManager* instance();

    // A new deckless card of the kind named (compared exactly); an empty move for other names.
    Instruction* MoveStore(const std::string& name);
    // The instruction kind a script's card name stands for ("forward" is "Forward"); empty for none.
    static std::string CardKind(const std::string& name);

    // Repairs the playing robot fully and refreshes its displays.
    void HealPawn(const std::string& name);
    // Damages the playing robot (shields first) and shows the damage on its badge.
    void GivePawnDamage(const std::string& name, int damage);
    // Replaces the playing robot's equipment by `equipment`.
    void ResetPawnEquipment(const std::string& name,
                            const std::vector<std::shared_ptr<Equipment>>& equipment);
    // Starts the removal of the robot (playing or not) as a routine of its own and returns at once.
    void DeletePawnCompletely(const std::string& name);

    // Plays the robot's destruction when it is shown, then removes it for good
    // from the board, its model from the scene and its entry from the player information.
    Routine WaitForPawnDeletion(Pawn& pawn);
    // One register in which the named robot plays `instruction`; with no name
    // one register in which only the board acts.
    Routine MovePawn(std::optional<std::string> name, Instruction* instruction, bool shooting);
    // `nPhases` registers of the set (shown in the registers when it holds
    // "Player"), without the end-of-game check; empties the set when done.
    Routine MovePawn(InstructionSet& instructionSet, int nPhases, bool shooting);
    // Deals the named cards, shuffled (a normal hand from the deck when none is
    // named), and waits for the person to lay them.
    Routine WaitForPlayerCardSelection(bool fastPlay, std::vector<std::string> newInstructionNames);
    // Deals a normal hand and waits for the person to fill every register.
    Routine WaitForPlayerCardSelection_Draw();
    // Deals again, shuffled, the cards of the hand that the person did not lay
    // into the registers, and waits for the person to lay them.
    Routine WaitForPlayerCardSelection_Keep();
    // Executes the person's registers: one register per card laid, with
    // shooting and the end-of-game check.
    Routine WaitForPlayerMove();
    // Executes `nPhases` registers of the set on the main board: robots whose
    // list holds a Repair card for every register power down first; a list
    // shorter than nPhases plays nothing in the missing registers.
    Routine WaitForMovePawn(InstructionSet instructionCollection, int nPhases, bool shooting,
                            bool endGameCheck, bool checkpointGraphics);

    // Removes the robot at once, without its destruction: board, model and player information.
    void RemovePawnNow(Pawn& pawn);
    // Forgets the stored cards that no player's list holds any more.
    void ReleaseStoredCards();

    // The scripted choices of the guided players.
    Chooser& ChooserOf(const Player& player) override;
    ScriptedChooser scriptedChooser;

protected:
    // The screen's part in scripted play.
    GuideScreen& Guide() const;
    // The cards the person laid in the register slots, in register order: each
    // a card of the main player's hand, each at most once.
    std::vector<Instruction*> ReadRegisterSlots() const;

private:
    // The robot with the uid among every robot of the main board, or null.
    Pawn* AnyPawn(const std::string& uid) const;
    // The playing robot with the uid, or null (logged).
    Pawn* PlayingPawn(const std::string& uid) const;

    std::vector<std::unique_ptr<Instruction>> storedCards;
};

}  // namespace gs
