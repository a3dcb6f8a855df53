#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/PlayerPlanners.h"
#include "model/Vector.h"

namespace gs {

class Equipment;
class Pawn;
class Player;
class Weapon;

// The overlays on which a person answers the round engine's questions while
// registers execute (weapon targets, a respawn pose, a workshop purchase) and
// the countdown clock of such a timed choice. The overlays only record the
// choice; the engine opens them, polls them frame by frame, runs the clock and
// takes the default when the time runs out. Main thread only.
class ChoiceScreen {
public:
    virtual ~ChoiceScreen() = default;

    // True when a person can make choices on this screen; otherwise every timed
    // choice takes its default at once.
    virtual bool CanChoose() const = 0;

    // --- Countdown clock ---
    // Shows the clock with the symbol of the choice ("Instruction", "PawnTarget", "Home", "InfoShop").
    virtual void OpenClock(const std::string& symbol) = 0;
    // Shows the whole seconds left.
    virtual void SetClock(int seconds) = 0;
    // Takes the clock away.
    virtual void AbortClock() = 0;

    // --- Target overlay ---
    // Markers over each target of the shooter, in the player's colour.
    virtual void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) = 0;
    // The weapon chosen on one of the shooter's markers, or null.
    virtual const Weapon* SelectedWeapon(const Pawn& shooter) const = 0;
    // Removes the shooter's markers.
    virtual void ClearTargets(const Pawn& shooter) = 0;

    // --- Respawn overlay ---
    // Selectable home markers on the candidate tiles.
    virtual void StartSpawnSelection(const std::vector<Vector>& candidates) = 0;
    // The chosen pose once both tile and heading are chosen.
    virtual std::optional<SpawnPlanner::SpawnPose> SelectedSpawn() const = 0;
    // Removes the overlay.
    virtual void AbortSpawnSelection() = 0;

    // --- Workshop window ---
    // Opens the window with the offer for the player at workshop `shopIndex`
    // (-1 for none); the purchase goes to Player::Shopping.
    virtual void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                               int shopIndex) = 0;
    // True while the window is open.
    virtual bool ShoppingInProgress() const = 0;
    // Closes the window.
    virtual void ExitShopping() = 0;
};

}  // namespace gs
