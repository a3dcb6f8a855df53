/*
 * Builds a player's numbered cards and answers which are out, using the derived deck's IsInPile
 * and Return for the piles themselves. Lookup rests on one invariant: a card's id is its index in
 * allCards. The ownership, move and turn tests all build on that.
 */
#include "model/InstructionDeck.h"

#include <algorithm>
#include <string>

#include "model/Instructions.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
// Appends `count` cards with consecutive ids from `first`. The lists hold pointers to the heap
// objects, not to vector slots, so they stay valid when the vectors grow.
template <class Kind>
void Build(std::vector<std::unique_ptr<Instruction>>& cards, std::vector<Instruction*>& list, int first,
           int count, InstructionDeck& deck) {
    for (int id = first; id < first + count; ++id) {
        cards.push_back(std::make_unique<Kind>(id, deck));
        list.push_back(cards.back().get());
    }
}
}  // namespace

InstructionDeck::InstructionDeck() {
    cards.reserve(size);
    // Each range starts where the last one ended: 0 + 18 = 18, 18 + 12 = 30, and so on up to 84 +
    // 6 = 90. A gap or overlap would break lookup by id.
    Build<Instruction_Forward>(cards, forwardCards, 0, 18, *this);
    Build<Instruction_Forward2>(cards, forward2Cards, 18, 12, *this);
    Build<Instruction_Forward3>(cards, forward3Cards, 30, 12, *this);
    Build<Instruction_Back>(cards, backCards, 42, 6, *this);
    Build<Instruction_RTurn>(cards, rTurnCards, 48, 18, *this);
    Build<Instruction_LTurn>(cards, lTurnCards, 66, 18, *this);
    Build<Instruction_UTurn>(cards, uTurnCards, 84, 6, *this);
    // The lists are joined in id order, which gives 18 + 12 + 12 + 6 = 48 moves with ids 0-47,
    // followed by the turns from 48.
    for (const auto* list : {&forwardCards, &forward2Cards, &forward3Cards, &backCards})
        moveCards.insert(moveCards.end(), list->begin(), list->end());
    for (const auto* list : {&rTurnCards, &lTurnCards, &uTurnCards})
        turnCards.insert(turnCards.end(), list->begin(), list->end());
    allCards = moveCards;
    allCards.insert(allCards.end(), turnCards.begin(), turnCards.end());
}

// Defined here because deleting through unique_ptr needs the complete Instruction type, which the
// header only declares.
InstructionDeck::~InstructionDeck() = default;

// The result can be shorter than `ids`: {-1, 5, -2, 90} gives a new Repair card and card 5.
// Callers must not match positions between the two lists.
std::vector<Instruction*> InstructionDeck::GetItems_RefFromIds(const std::vector<int64_t>& ids) {
    std::vector<Instruction*> items;
    for (int64_t id : ids) {
        if (id == Instruction::repairId) {
            repairCards.push_back(std::make_unique<Instruction_Repair>());
            items.push_back(repairCards.back().get());
        } else if (id < 0) {
            Log::Error("InstructionDeck: There should not be any other cards saved. Id = " +
                       std::to_string(id));
        } else if (Instruction* card = CardWithId(id)) {
            items.push_back(card);
        } else {
            Log::Warning("InstructionDeck: no card with id " + std::to_string(id));
        }
    }
    return items;
}

Instruction* InstructionDeck::CardWithId(int64_t id) const {
    if (id < 0 || id >= static_cast<int64_t>(allCards.size())) return nullptr;
    return allCards[static_cast<size_t>(id)];
}

// Compares addresses as well as ids, so a card with the same id from another player's deck is not
// owned.
bool InstructionDeck::Owns(const Instruction& card) const {
    return card.deck == this && CardWithId(card.id) == &card;
}

std::vector<Instruction*> InstructionDeck::CardsOut() const {
    std::vector<Instruction*> out;
    for (Instruction* card : allCards)
        if (!IsInPile(*card)) out.push_back(card);
    return out;
}

int InstructionDeck::ReturnAllExcept(const std::vector<Instruction*>& kept) {
    int returned = 0;
    // CardsOut gives a separate list, so Return can change the piles during the loop.
    for (Instruction* card : CardsOut()) {
        if (std::find(kept.begin(), kept.end(), card) != kept.end()) continue;
        Return(*card);
        ++returned;
    }
    return returned;
}

// The Owns test is needed first: a Repair card's id -1 is also below 48. Card 47 is the last move
// and card 48 the first turn.
bool InstructionDeck::IsMove(const Instruction& card) const {
    return Owns(card) && card.id < static_cast<int64_t>(moveCards.size());
}

bool InstructionDeck::IsTurn(const Instruction& card) const {
    return Owns(card) && card.id >= static_cast<int64_t>(moveCards.size());
}

}  // namespace gs
