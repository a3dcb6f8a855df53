/*
 * Connects the model's planner and navigator hooks to the search classes, so that model code can
 * reach them through its own interfaces. Installation sets both the factory and the route search,
 * and each route request runs a complete search of its own.
 */
#include "ai/AiPlanners.h"

#include "ai/Dijkstras.h"
#include "ai/MoveAi.h"
#include "ai/SpawnAi.h"
#include "ai/WeaponAi.h"
#include "model/Device_CheapNavigator.h"

namespace gs {

std::unique_ptr<MovePlanner> AiPlanners::CreateMovePlanner(const std::string& name, const std::string& uid) {
    return std::make_unique<MoveAi>(name, uid);
}

std::unique_ptr<WeaponPlanner> AiPlanners::CreateWeaponPlanner(const std::string& name,
                                                               const std::string& uid) {
    return std::make_unique<WeaponAi>(name, uid);
}

std::unique_ptr<SpawnPlanner> AiPlanners::CreateSpawnPlanner(const std::string& name,
                                                             const std::string& uid) {
    return std::make_unique<SpawnAi>(name, uid);
}

void InstallAiPlanners() {
    // Static because its address is handed out and must stay valid after this function returns.
    static AiPlanners planners;
    PlannerFactory::Install(&planners);
    Device_CheapNavigator::routeSearch =
        [](const Board& board, const Tile& start,
           const Tile& target) -> std::optional<Device_CheapNavigator::Route> {
        Dijkstras dijkstras;
        dijkstras.CalculatePathTo(board, &target);
        Dijkstras::Path path = dijkstras.GetPathFrom(&start);
        if (!path.hasTrail) return std::nullopt;
        Device_CheapNavigator::Route route;
        // The cost text is built from the trail, so it must be made before the trail is moved out.
        route.costText = path.CostToString();
        route.tiles = std::move(path.trail);
        return route;
    };
}

}  // namespace gs
