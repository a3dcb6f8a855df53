#pragma once

#include <cstdint>
#include <string>

#include "model/InfoSymbolDisplay.h"
#include "platform/scene/Routine.h"

namespace gs {

class Pawn;

// The robots' badges: each robot's entry with its portrait in the player
// information drawer and the information badge it shows on the board, with
// life, checkpoints and the symbols of what just happened to it. Main thread only.
class BadgeScreen : public InfoSymbolDisplay {
public:
    virtual ~BadgeScreen() = default;

    // Adds the robot to the player information drawer with portrait `selfieIndex`.
    virtual void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) = 0;
    // Shows the robot's information badge.
    virtual void ActivatePawnInfo(const Pawn& pawn) = 0;
    // Hides the robot's information badge.
    virtual void DeactivatePawnInfo(const Pawn& pawn) = 0;
    // Refreshes the robot's badges, with flying damage tokens when asked.
    virtual void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) = 0;
    // DisplayInfoSymbol (of InfoSymbolDisplay) shows a symbol ("InfoFlag",
    // "InfoShop", an item's symbol) over the robot's badges.
};

}  // namespace gs
