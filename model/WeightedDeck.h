#pragma once

#include "model/BasicDeck.h"
#include "model/InstructionDeck.h"

namespace gs {

// The deck every player is dealt from: a move pile (Forward, Forward2,
// Forward3, Back) and a turn pile (RTurn, LTurn, UTurn), so that every hand
// holds a share of both. A hand of n cards takes k = min(n / 2, 3) cards from
// each pile and then draws each remaining card from a pile chosen at random.
class WeightedDeck : public InstructionDeck {
public:
    // The 90 cards with both piles shuffled.
    WeightedDeck();

    // Returns a move card to the move pile and a turn card to the turn pile.
    // A Repair card is only logged; a card of no pile of this deck is logged.
    void Return(Instruction& card) override;
    // A hand of n cards. With SPEED the hand begins with a Forward3 and, where
    // it fits, a Forward2, both taken out of the move pile; NONE and ACCURACY
    // deal alike. When one pile is empty the other deals in its place.
    std::vector<Instruction*> GetItems(int n, BoostMode boost) override;
    void GetItems_RemoveFromIds(const std::vector<int64_t>& ids) override;
    bool IsInPile(const Instruction& card) const override;

    BasicDeck movesDeck;
    BasicDeck turnsDeck;

private:
    // `count` cards from `first`, and from `second` what `first` cannot give.
    void Draw(BasicDeck& first, BasicDeck& second, int count, std::vector<Instruction*>& hand);
    // Takes the first card of the list that lies in the move pile into the hand.
    bool TakeBoostCard(const std::vector<Instruction*>& kind, std::vector<Instruction*>& hand);
};

}  // namespace gs
