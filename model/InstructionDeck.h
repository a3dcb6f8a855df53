#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gs {

class Instruction;

// The 90 numbered instruction cards of one player, with the piles they are
// dealt from. The deck owns its cards for the whole game; hands, registers,
// locked registers and caches hold references to them. The ids are stable:
// Forward 0-17, Forward2 18-29, Forward3 30-41, Back 42-47, RTurn 48-65,
// LTurn 66-83 and UTurn 84-89, so a saved game stores ids and a new deck
// gives the same cards back.
//
// Every card is at any time either in one of the deck's piles or out (dealt
// into a hand, kept in a register or the cache). A card that is out comes back
// only through Return, so a holder that lets go of a card must return it;
// CardsOut and ReturnAllExcept let a player bring its bookkeeping in line with
// the deck, so that a long game never runs a pile dry.
//
// A deck is neither copied nor moved: its cards point back to it.
class InstructionDeck {
public:
    enum class BoostMode { NONE = 0, SPEED = 1, ACCURACY = 2 };

    // The number of cards of a deck.
    static constexpr int size = 90;

    virtual ~InstructionDeck();
    InstructionDeck(const InstructionDeck&) = delete;
    InstructionDeck& operator=(const InstructionDeck&) = delete;

    // Takes a dealt card back into its pile's discard pile.
    virtual void Return(Instruction& card) = 0;
    // n cards for a hand; fewer only when the piles together hold fewer.
    virtual std::vector<Instruction*> GetItems(int n, BoostMode boost) = 0;
    // Takes the cards with these ids out of the draw piles (the cards a loaded
    // game's player holds).
    virtual void GetItems_RemoveFromIds(const std::vector<int64_t>& ids) = 0;
    // Whether the card lies in one of the deck's piles (draw or discard).
    virtual bool IsInPile(const Instruction& card) const = 0;

    // The cards for a list of saved ids, in list order: -1 gives a Repair card
    // (kept by the deck), another negative id is logged and skipped, any other
    // id gives the deck's own card; an id the deck does not have is skipped.
    std::vector<Instruction*> GetItems_RefFromIds(const std::vector<int64_t>& ids);

    // Whether the card is one of this deck's 90.
    bool Owns(const Instruction& card) const;
    // The deck's cards that are in none of its piles, in id order.
    std::vector<Instruction*> CardsOut() const;
    // Returns every card that is out and not among `kept`; gives how many came back.
    int ReturnAllExcept(const std::vector<Instruction*>& kept);

    // The deck's own card with that id, or nullptr.
    Instruction* CardWithId(int64_t id) const;

    // Card lists, fixed at construction; `all` is in id order.
    const std::vector<Instruction*>& all() const { return allCards; }
    const std::vector<Instruction*>& moves() const { return moveCards; }
    const std::vector<Instruction*>& turns() const { return turnCards; }
    const std::vector<Instruction*>& forward() const { return forwardCards; }
    const std::vector<Instruction*>& forward2() const { return forward2Cards; }
    const std::vector<Instruction*>& forward3() const { return forward3Cards; }
    const std::vector<Instruction*>& back() const { return backCards; }
    const std::vector<Instruction*>& rTurn() const { return rTurnCards; }
    const std::vector<Instruction*>& lTurn() const { return lTurnCards; }
    const std::vector<Instruction*>& uTurn() const { return uTurnCards; }

protected:
    // Builds the 90 cards in id order.
    InstructionDeck();

    // Whether the card is one of `moves` (or of `turns`).
    bool IsMove(const Instruction& card) const;
    bool IsTurn(const Instruction& card) const;

private:
    std::vector<std::unique_ptr<Instruction>> cards;
    // Repair cards made for saved programs; they live as long as the deck.
    std::vector<std::unique_ptr<Instruction>> repairCards;
    std::vector<Instruction*> allCards;
    std::vector<Instruction*> moveCards;
    std::vector<Instruction*> turnCards;
    std::vector<Instruction*> forwardCards;
    std::vector<Instruction*> forward2Cards;
    std::vector<Instruction*> forward3Cards;
    std::vector<Instruction*> backCards;
    std::vector<Instruction*> rTurnCards;
    std::vector<Instruction*> lTurnCards;
    std::vector<Instruction*> uTurnCards;
};

}  // namespace gs
