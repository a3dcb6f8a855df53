#include "ai/AiPlanners.h"

#include "ai/MoveAi.h"
#include "ai/SpawnAi.h"
#include "ai/WeaponAi.h"

namespace gs {

std::unique_ptr<MovePlanner> AiPlanners::CreateMovePlanner(const std::string& name, const std::string& uid) {
    return std::make_unique<MoveAi>(name, uid);
}

std::unique_ptr<WeaponPlanner> AiPlanners::CreateWeaponPlanner(const std::string& name, const std::string& uid) {
    return std::make_unique<WeaponAi>(name, uid);
}

std::unique_ptr<SpawnPlanner> AiPlanners::CreateSpawnPlanner(const std::string& name, const std::string& uid) {
    return std::make_unique<SpawnAi>(name, uid);
}

void InstallAiPlanners() {
    static AiPlanners planners;
    PlannerFactory::Install(&planners);
}

}  // namespace gs
