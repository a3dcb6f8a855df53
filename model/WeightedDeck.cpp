/*
 * Deals hands from a move pile and a turn pile and puts returned cards back into the pile of their
 * kind. GetItems first fixes how many cards each pile owes, lets boost cards use up some of those
 * places, and then fills the rest through Draw, which turns to the other pile when one runs short.
 */
#include "model/WeightedDeck.h"

#include <algorithm>
#include <string>

#include "model/Instructions.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

WeightedDeck::WeightedDeck() {
    movesDeck.Setup(moves());
    turnsDeck.Setup(turns());
}

void WeightedDeck::Return(Instruction& card) {
    if (card.id == Instruction::repairId) {
        Log::Warning("WeightedDeck: Returning " + card.name + " to deck");
    } else if (IsMove(card)) {
        movesDeck.Return(card);
    } else if (IsTurn(card)) {
        turnsDeck.Return(card);
    } else {
        Log::Error("WeightedDeck: There is no deck to return card to: " + std::to_string(card.id));
    }
}

std::vector<Instruction*> WeightedDeck::GetItems(int n, BoostMode boost) {
    std::vector<Instruction*> hand;
    if (n <= 0) return hand;
    hand.reserve(static_cast<size_t>(n));
    // Nine cards give k = 3 and three further cards, five give k = 2 and one; 2 * k + further is
    // n.
    const int k = std::min(n / 2, 3);
    int fromMoves = k;
    int further = n - 2 * k;
    // Each boost card taken lowers one count, so the hand stays at n. For n = 5, Forward3 uses the
    // one further place and Forward2 a move place, leaving one move card, two turn cards and no
    // random draw.
    if (boost == BoostMode::SPEED) {
        // The boost cards take the places of further cards first, then of move cards.
        if (further >= 2) {
            if (TakeBoostCard(forward3(), hand)) --further;
            if (TakeBoostCard(forward2(), hand)) --further;
        } else if (further == 1) {
            if (TakeBoostCard(forward3(), hand)) --further;
            if (k >= 1 && TakeBoostCard(forward2(), hand)) --fromMoves;
        } else if (k >= 1) {
            if (TakeBoostCard(forward3(), hand)) --fromMoves;
            if (k >= 2 && TakeBoostCard(forward2(), hand)) --fromMoves;
        }
    }
    Draw(movesDeck, turnsDeck, fromMoves, hand);
    Draw(turnsDeck, movesDeck, k, hand);
    for (int i = 0; i < further; ++i) {
        if (Utility::Random(0, 2) == 0)
            Draw(movesDeck, turnsDeck, 1, hand);
        else
            Draw(turnsDeck, movesDeck, 1, hand);
    }
    if (static_cast<int>(hand.size()) < n)
        Log::Warning("WeightedDeck: dealt " + std::to_string(hand.size()) + " of " + std::to_string(n) +
                     " cards");
    return hand;
}

void WeightedDeck::Draw(BasicDeck& first, BasicDeck& second, int count, std::vector<Instruction*>& hand) {
    for (BasicDeck* pile : {&first, &second}) {
        // The cap leaves the shortfall in `count`, which the next round of the loop asks of the
        // second pile.
        const int take = std::min(count, pile->Count() + pile->Used());
        if (take <= 0) continue;
        for (Instruction* card : pile->GetItems(take)) hand.push_back(card);
        count -= take;
    }
}

bool WeightedDeck::TakeBoostCard(const std::vector<Instruction*>& kind, std::vector<Instruction*>& hand) {
    for (Instruction* card : kind) {
        if (movesDeck.Take(card)) {
            hand.push_back(card);
            return true;
        }
    }
    return false;
}

void WeightedDeck::GetItems_RemoveFromIds(const std::vector<int64_t>& ids) {
    movesDeck.GetItems_RemoveFromIds(ids);
    turnsDeck.GetItems_RemoveFromIds(ids);
}

bool WeightedDeck::IsInPile(const Instruction& card) const {
    return movesDeck.Holds(&card) || turnsDeck.Holds(&card);
}

}  // namespace gs
