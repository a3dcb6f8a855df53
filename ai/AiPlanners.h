#pragma once

#include <memory>
#include <string>

#include "model/PlayerPlanners.h"

namespace gs {

// Gives every player the computer opponents' planners: the move search, the
// weapon choice and the respawn choice. The application installs it once at
// start-up with InstallAiPlanners, before any player is created.
class AiPlanners : public PlannerFactory {
public:
    // A MoveAi with the AI manager's constants.
    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string& name, const std::string& uid) override;
    // A WeaponAi.
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string& name,
                                                       const std::string& uid) override;
    // A SpawnAi with the AI manager's constants.
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string& name,
                                                     const std::string& uid) override;
};

// Installs the computer opponents' planners as the players' planner factory,
// and the path search as the navigator's route search.
void InstallAiPlanners();

}  // namespace gs
