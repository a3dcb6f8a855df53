#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/BadgeScreen.h"

namespace gs {

class PawnInfoCanvas;
class PlayerInfoUi;

// The badge role of the in-game screen on the real badges: each robot's
// floating badge on the badges' canvas and its entry in the information
// drawer. A robot without a floating badge (none made for it, or gone) or
// outside the drawer is passed over. Main thread only.
class PawnBadgeScreen : public BadgeScreen {
public:
    PawnBadgeScreen(PawnInfoCanvas* floating, PlayerInfoUi* drawer);

    void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) override;
    void ActivatePawnInfo(const Pawn& pawn) override;
    void DeactivatePawnInfo(const Pawn& pawn) override;
    // Refreshes the floating badge; the drawer refreshes its own badges.
    void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) override;
    // Starts the symbol on both badges at once; the routine ends once the floating badge has shown it.
    Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                              uint32_t color) override;
    // Shows or hides the robot's floating badge alone.
    void ActiveInfo(const Pawn& pawn, bool status);

private:
    Handle<PawnInfoCanvas> floating;
    Handle<PlayerInfoUi> drawer;
};

}  // namespace gs
