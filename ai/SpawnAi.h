#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AiManager.h"
#include "ai/Dijkstras.h"
#include "model/PlayerPlanners.h"
#include "model/Vector.h"

namespace gs {

class Board;
class Pawn;

// A player's respawn planner: when its destroyed robot comes back, it tries
// every offered position in each of the four headings on a copy of the board
// and takes the cheapest pose, judged by the path cost to the robot's next
// checkpoint, the way it faces and the danger of belts carrying it to its
// death. It runs on the main thread; besides its path search it keeps no
// state between calls.
class SpawnAi : public SpawnPlanner {
public:
    // What a pose on a tile with no way to the goal costs: more than any reachable one.
    static constexpr float noWayCost = 1.0e6f;

    // A planner for the player of that name and uid, with the AI manager's constants.
    SpawnAi(std::string name, std::string uid);
    // A planner with a given constants record (tests, tools).
    SpawnAi(std::string name, std::string uid, std::shared_ptr<const AiManager::Constants> constants);

    // The cheapest pose (the first of equal ones, positions in the given order, headings
    // forward, right, back, left). An empty list, or a robot missing from the board, gives
    // the robot's home pose at cost 0 with an error line.
    SpawnPose SelectSpawnPoint(const Board& localBoard, const std::vector<Vector>& spawnCandidates) override;
    // The cost of the robot's present pose against the goal of the last search.
    float CalculateCost(const Board& localBoard, const Pawn& pawn) override;

    // The player's name, for log lines.
    const std::string name;
    // The player's and its robot's uid.
    const std::string uid;
    const AiManager::Constants& c;
    Dijkstras dijkstras;

private:
    // The path cost from the tile at `position`; noWayCost when the search did not reach it.
    float CostFrom(const Board& board, Vector position) const;

    std::shared_ptr<const AiManager::Constants> constantsRecord;
};

}  // namespace gs
