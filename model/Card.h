#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Routine.h"

namespace gs {

class Board;
class InfoSymbolDisplay;
class Pawn;

// The base of every instruction card and every piece of equipment: a name, a
// 64-bit id and the card's effect on a board and a robot. Instruction cards
// pass their fixed deck ids; every other card takes a unique id from one
// counter that starts at the current UTC time in ticks when cards are first
// used. Symbols are named by their template's entry in the view's symbol
// group ("ShieldPrefab"); the view resolves the name, the model never does.
class Card {
public:
    virtual ~Card() = default;

    // The card's name.
    virtual std::string ToString() const { return name; }
    // The symbol entry of the card's class.
    virtual std::string_view GetCardClassSymbol() const = 0;
    // Applies the card; true when it was applied.
    virtual bool Play(Board& board, Pawn& pawn) = 0;
    // The symbol entry of the card's kind.
    virtual std::string_view GetCardSymbol() const = 0;
    // A hook for a played card's own animation; does nothing.
    virtual void AnimatePlay(Board& board, Pawn& pawn);
    // Shows the card's symbol over the robot's badges in off-white for `time`
    // seconds; ends when it has gone.
    Routine AnimateSymbol(InfoSymbolDisplay& display, const Pawn& pawn, float time) const;

    // Takes the next unique card id.
    static int64_t NextId();

    std::string name;
    int64_t id = 0;

protected:
    // A card with the next unique id.
    explicit Card(std::string name);
    // A card with a given id.
    Card(std::string name, int64_t id);
    Card(const Card&) = default;
    Card& operator=(const Card&) = default;
};

}  // namespace gs
