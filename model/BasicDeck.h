#pragma once

#include <cstdint>
#include <vector>

namespace gs {

class Instruction;

// One shuffled pile of instruction cards with its discard pile. It holds
// references to cards its deck owns. A pile that runs short is rebuilt from
// the cards still in it and its discard pile; a card is in at most one of the
// two piles, and a dealt card is in neither until it is returned.
class BasicDeck {
public:
    // The list becomes the draw pile, shuffled; the discard pile is emptied.
    void Setup(std::vector<Instruction*> list);
    // The top n cards of the draw pile, in pile order. When the draw pile holds
    // fewer, the draw and discard piles are first shuffled together into a new
    // draw pile; when even both together hold fewer, every card they have is
    // dealt and the shortage logged.
    std::vector<Instruction*> GetItems(int n);
    // Appends a dealt card to the discard pile; a card still in either pile is
    // refused with a log line.
    void Return(Instruction& card);
    // Takes every card with one of these ids out of the draw pile.
    void GetItems_RemoveFromIds(const std::vector<int64_t>& ids);
    // Takes that very card out of the draw or the discard pile; false when it is in neither.
    bool Take(const Instruction* card);

    // Cards in the draw pile.
    int Count() const { return static_cast<int>(content.size()); }
    // Cards in the discard pile.
    int Used() const { return static_cast<int>(used.size()); }
    // Whether the card lies in the draw or the discard pile.
    bool Holds(const Instruction* card) const;

    // The draw pile, top first.
    std::vector<Instruction*> content;
    // The discard pile, in the order the cards came back.
    std::vector<Instruction*> used;
};

}  // namespace gs
