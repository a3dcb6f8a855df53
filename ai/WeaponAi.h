#pragma once

#include <string>

#include "ai/Ai.h"
#include "model/PlayerPlanners.h"

namespace gs {

class Board;
class Pawn;
class Weapon;

// A player's weapon planner: when its robot may fire, it tries each weapon
// that reaches a target on a copy of the board and fires the one that leaves
// the other robots worst off and its own robot best off. It runs on the main
// thread and keeps no state between calls.
class WeaponAi : public Ai, public WeaponPlanner {
public:
    WeaponAi(std::string name, std::string uid);

    // The weapon with the best trial score, the first of equal ones in target and
    // list order; nullptr when there is none.
    const Weapon* SelectWeapon(const Pawn& shooter, const Targets& targets, const Board& board) override;
    // Fires `weapon` from the shooter on a copy of the board: the sum of the other
    // robots' status scores afterwards minus the shooter's own.
    float CalculateWeaponScore(const Pawn& shooter, const Pawn& target, const Weapon& weapon,
                               const Board& board) const;
    // How badly off a robot is: 100 when destroyed, else its life risk plus 50 times its belt death risk.
    static float CalculatePawnStatusScore(const Board& board, const Pawn& pawn);

    // The player's name, for log lines.
    const std::string name;
    // The player's and its robot's uid.
    const std::string uid;
};

}  // namespace gs
