#pragma once

#include "rounds/Chooser.h"

namespace gs {

class PlayManager;

// The choices of a player on auto-play (every computer player, and a person
// who switched auto-play on): its planners choose at once. A weapon choice is
// followed by a short pause unless animation is off, so that the shots can be
// followed; a workshop purchase is the first weapon offered, else the first
// item.
class ComputerChooser : public Chooser {
public:
    explicit ComputerChooser(const PlayManager& manager);

    // The weapon planner's choice among the targets, then 0.6 s unless animation is off.
    Routine ChooseWeapon(WeaponChoice& choice) override;
    // The respawn planner's pose; none without a planner.
    Routine ChooseSpawn(SpawnChoice& choice) override;
    // Buys with room in the holster; online a full holster answers that it took nothing.
    Routine ChooseItem(ItemChoice& choice) override;

private:
    const PlayManager& manager;
};

}  // namespace gs
