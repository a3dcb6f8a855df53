#pragma once

#include "model/BasicDeck.h"
#include "model/InstructionDeck.h"

namespace gs {

// A deck dealt from one shuffled pile of all 90 cards, ignoring the boost.
class ClassicDeck : public InstructionDeck {
public:
    // The 90 cards in one shuffled pile.
    ClassicDeck();

    // Returns one of this deck's cards to the pile; any other card is logged.
    void Return(Instruction& card) override;
    std::vector<Instruction*> GetItems(int n, BoostMode boost) override;
    void GetItems_RemoveFromIds(const std::vector<int64_t>& ids) override;
    bool IsInPile(const Instruction& card) const override { return basicDeck.Holds(&card); }

    BasicDeck basicDeck;
};

}  // namespace gs
