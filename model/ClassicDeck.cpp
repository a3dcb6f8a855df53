/*
 * Forwards deals and returns to one pile, so the boost mode has no effect on a deal, and a card
 * the deck does not own is kept out of the pile.
 */
#include "model/ClassicDeck.h"

#include <string>

#include "model/Instructions.h"
#include "platform/core/Log.h"

namespace gs {

ClassicDeck::ClassicDeck() {
    basicDeck.Setup(all());
}

void ClassicDeck::Return(Instruction& card) {
    if (Owns(card))
        basicDeck.Return(card);
    else
        Log::Error("ClassicDeck: There is no deck to return card to: " + std::to_string(card.id));
}

std::vector<Instruction*> ClassicDeck::GetItems(int n, BoostMode) {
    return basicDeck.GetItems(n);
}

void ClassicDeck::GetItems_RemoveFromIds(const std::vector<int64_t>& ids) {
    basicDeck.GetItems_RemoveFromIds(ids);
}

}  // namespace gs
