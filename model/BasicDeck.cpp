/*
 * Deals cards from the front of a shuffled draw pile and collects them in a discard pile that
 * feeds the next shuffle. Cards are told apart by pointer, except in the removal by ids. Dealt
 * cards leave both piles and come back through Return.
 */
#include "model/BasicDeck.h"

#include <algorithm>
#include <string>

#include "model/Instructions.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
bool Contains(const std::vector<Instruction*>& pile, const Instruction* card) {
    return std::find(pile.begin(), pile.end(), card) != pile.end();
}
}  // namespace

void BasicDeck::Setup(std::vector<Instruction*> list) {
    content = std::move(list);
    used.clear();
    Utility::RandomizeList(content);
}

std::vector<Instruction*> BasicDeck::GetItems(int n) {
    std::vector<Instruction*> items;
    if (n <= 0) return items;
    if (Count() < n) {
        // Joins the piles in a separate list, because Setup overwrites content and clears used.
        // With 2 cards left, 5 used and n = 4, Setup shuffles 7 cards, 4 are dealt and 3 remain.
        std::vector<Instruction*> joined = content;
        joined.insert(joined.end(), used.begin(), used.end());
        Setup(std::move(joined));
        if (Count() < n)
            Log::Warning("BasicDeck: asked for " + std::to_string(n) + " cards, only " +
                         std::to_string(Count()) + " are left");
    }
    const auto count = static_cast<std::ptrdiff_t>(std::min(n, Count()));
    items.assign(content.begin(), content.begin() + count);
    content.erase(content.begin(), content.begin() + count);
    return items;
}

void BasicDeck::Return(Instruction& card) {
    if (Contains(content, &card)) {
        Log::Error("BasicDeck: Trying to return " + card.name + " while it has not been removed");
        return;
    }
    if (Contains(used, &card)) {
        Log::Error("BasicDeck: Trying to return " + card.name + " to wrong deck");
        return;
    }
    used.push_back(&card);
}

void BasicDeck::GetItems_RemoveFromIds(const std::vector<int64_t>& ids) {
    // Discarded cards with these ids stay where they are and come back into the draw pile at the
    // next reshuffle.
    std::erase_if(content, [&](const Instruction* card) {
        return std::find(ids.begin(), ids.end(), card->id) != ids.end();
    });
}

bool BasicDeck::Take(const Instruction* card) {
    for (auto* pile : {&content, &used}) {
        auto found = std::find(pile->begin(), pile->end(), card);
        if (found != pile->end()) {
            // Erasing invalidates the iterator, so the search ends here; a card lies in one pile
            // at most.
            pile->erase(found);
            return true;
        }
    }
    return false;
}

bool BasicDeck::Holds(const Instruction* card) const {
    return Contains(content, card) || Contains(used, card);
}

}  // namespace gs
