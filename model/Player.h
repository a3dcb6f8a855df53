#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/InstructionDeck.h"
#include "model/PlayerHolster.h"
#include "model/PlayerPlanners.h"

namespace gs {

class Board;
class Equipment;
class Instruction;
class Pawn;
class Weapon;

// One participant of a game: a person on this device, a computer player or a
// remote player. It holds the cards of its robot's program for the round (the
// hand, the registers, the registers locked by damage and the cache), its own
// deck, its equipment between rounds, the identity and look its robot shares,
// and its three planners. The robot itself is a Pawn on the board with the
// same uid.
//
// Life turns into cards: a robot with life L is dealt L cards plus one per
// Extended Memory device, and when L is below the register count R the
// registers L+1 to R stay locked with the cards they last executed.
//
// Every card of the deck that the player lets go of goes back to the deck at
// the end of the round (CleanupCards), including cards of registers whose lock
// was released, so a long game never runs a pile dry. The player owns the
// cards of its lists that belong to no deck (Repair and Dummy cards), so a
// program outlives the planner or screen that made it.
class Player {
public:
    enum class Type : int { MAIN = 0, AI = 1, CLOUD = 2, OTHER = 3 };

    // A player with an empty hand, program, locked list, cache and holster;
    // on auto-play when it is a computer player. Its planners come from the
    // installed planner factory (none without one).
    Player(std::string name, std::string uid, int pawnResourceIndex, int pawnSelfieIndex, uint32_t color,
           std::unique_ptr<InstructionDeck> deck, Type type);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Deals the round's hand for the robot's life, and deck cards for locked
    // registers that have none.
    void DrawCards(const Pawn& pawn);
    // The hand becomes exactly the given cards (scripted play).
    void DrawCards(std::vector<Instruction*> newInstructions);
    // Closes the previous round: locks the cards of the registers the robot's
    // life locks (the start life without a robot), returns every other card of
    // the deck that the player does not keep, and empties the hand, the program
    // and the used equipment.
    void CleanupCards(const Pawn* pawn);
    // Releases the locked registers that the robot's present life no longer locks.
    void ModifyLockedRegister(const Pawn& pawn);
    // Collects the program (from the move planner on auto-play, else from the
    // HUD, and from the HUD whenever the program was laid there) and gives it, padded with Dummy cards to the
    // register count; an expectation of 0 or more is checked against the collected count.
    const std::vector<Instruction*>& GetCardsInRegister(int expectation);
    // Runs the move planner on the board with the hand and the locked cards.
    // May run on a worker thread.
    void StartAiCalculation(const Board& board);
    // The weapon the weapon planner fires among the targets, or nullptr.
    const Weapon* SelectWeaponAi(const Pawn& shooter, const WeaponPlanner::Targets& targets,
                                 const Board& board);
    // Takes the item out of the holster and notes its name as used this round.
    void UseEquipment(const Equipment& equipment);
    // A workshop purchase (or a refusal, nullptr).
    void Shopping(std::shared_ptr<Equipment> newItem);
    // The computer player's purchase: the first weapon offered, else the first item, else nothing.
    void ShoppingAi(const std::vector<std::shared_ptr<Equipment>>& equipment);

    // The player's name.
    const std::string& ToString() const { return name; }
    // The player as text: its name.
    operator const std::string&() const { return name; }

    const Type type;
    // The program, weapon and respawn planners; each nullptr without a planner factory.
    const std::unique_ptr<MovePlanner> moveAi;
    const std::unique_ptr<WeaponPlanner> weaponAi;
    const std::unique_ptr<SpawnPlanner> spawnAi;
    // Display name.
    const std::string name;
    // Equal to the robot's uid.
    const std::string uid;
    // Index of the robot model.
    const int pawnResourceIndex;
    // Index of the player's portrait.
    const int pawnSelfieIndex;
    // Equipment between rounds.
    PlayerHolster holster;
    // The move planner chooses the program.
    bool autoPlay;
    // The player's own deck.
    std::unique_ptr<InstructionDeck> deck;
    // Packed RGBA colour.
    uint32_t color;
    // The program: one card per register, the first register first.
    std::vector<Instruction*> cardsInRegister;
    // The hand dealt this round.
    std::vector<Instruction*> cards;
    // The cards that stay in the last registers because of damage, in register order.
    std::vector<Instruction*> cardsInLockedRegister;
    // Cards kept between rounds by Cache Memory devices.
    std::vector<Instruction*> cardsInCache;
    // Names of the equipment used this round.
    std::vector<std::string> usedEquipment;

private:
    // The program of a player on auto-play without a planner's program: the
    // first hand cards in order for the free registers, Dummy cards for the
    // rest of them, then the locked cards.
    std::vector<Instruction*> HandProgram();
    // Pads a short program with Dummy cards up to the register count, in front
    // of the locked cards when the program ends with them.
    void PadProgram();
    // Drops null entries and replaces every card of no deck that the player
    // does not own yet by an owned card of the same kind.
    void Adopt(std::vector<Instruction*>& list);
    // A new owned card of the named kind (a Dummy when there is no such kind).
    Instruction* MakeOwned(const std::string& cardName);
    // Forgets the owned cards that no list refers to any more.
    void PruneOwned();
    // Logs the move planner's candidate scores, one column per end tile.
    void LogScores(const std::vector<MovePlanner::Score>& scores) const;

    // The cards of no deck that the player's lists hold (Repair, Dummy, deckless moves).
    std::vector<std::unique_ptr<Instruction>> ownedCards;
};

}  // namespace gs
