/*
 * Picks the pose in which a destroyed robot returns to the board. One path search towards its next
 * checkpoint serves the whole choice: SelectSpawnPoint runs it first, and CalculateCost then reads
 * the result for each trial pose through CostFrom. So CalculateCost means something only after a
 * search, and it measures against that search's goal.
 */
#include "ai/SpawnAi.h"

#include <algorithm>

#include "ai/Ai.h"
#include "model/Board.h"
#include "model/Pawn.h"
#include "platform/core/Log.h"

namespace gs {

SpawnAi::SpawnAi(std::string name, std::string uid)
    : SpawnAi(std::move(name), std::move(uid), AiManager::GetSharedConstants()) {}

// The reference c is bound before the pointer is moved into constantsRecord, because c is declared
// first in the class. constantsRecord then keeps the record alive for c.
SpawnAi::SpawnAi(std::string name, std::string uid, std::shared_ptr<const AiManager::Constants> constants)
    : name(std::move(name)), uid(std::move(uid)), c(*constants), constantsRecord(std::move(constants)) {}

SpawnPlanner::SpawnPose SpawnAi::SelectSpawnPoint(const Board& localBoard,
                                                  const std::vector<Vector>& spawnCandidates) {
    const Pawn* pawn = localBoard.GetPawn(uid);
    if (pawn == nullptr || spawnCandidates.empty()) {
        Log::Error("SpawnAi " + name + ": no respawn pose to choose from");
        if (pawn == nullptr)
            return SpawnPose{Vector::forward(), spawnCandidates.empty() ? Vector() : spawnCandidates.front(),
                             0.0f};
        return SpawnPose{pawn->homeOrientation, pawn->homePosition, 0.0f};
    }
    dijkstras.CalculatePathTo(localBoard, localBoard.GetCheckPointTileWithIndex(pawn->NextCptIndex()));

    static const Vector headings[] = {Vector::forward(), Vector::right(), Vector::back(), Vector::left()};
    std::vector<SpawnPose> poses;
    poses.reserve(spawnCandidates.size() * 4);
    for (Vector position : spawnCandidates) {
        for (Vector heading : headings) {
            // Every trial starts from a fresh copy, so a robot placed for one pose can't affect
            // the next.
            Board copy = localBoard.Copy();
            Pawn* robot = copy.GetPawn(uid);
            // A position the board refuses (taken or off the board) is no pose; the board logs it.
            if (robot == nullptr || !copy.RespawnPawn(*robot, position, heading)) continue;
            poses.push_back(SpawnPose{heading, position, CalculateCost(copy, *robot)});
        }
    }
    if (poses.empty()) {
        Log::Error("SpawnAi " + name + ": no offered position takes the robot");
        return SpawnPose{pawn->homeOrientation, spawnCandidates.front(), 0.0f};
    }
    // The stable sort lets the earlier pose win a tie.
    std::stable_sort(poses.begin(), poses.end(),
                     [](const SpawnPose& a, const SpawnPose& b) { return a.cost < b.cost; });
    return poses.front();
}

float SpawnAi::CalculateCost(const Board& localBoard, const Pawn& pawn) {
    const float here = CostFrom(localBoard, pawn.position);
    const float home = CostFrom(localBoard, pawn.homePosition);
    float direction = 0.0f;
    const Tile* tile = localBoard.IsTile(pawn.position) ? localBoard.Item(pawn.position) : nullptr;
    if (const Tile* next = tile ? dijkstras.GetFirstStepFrom(tile) : nullptr) {
        const Vector step = next->position - tile->position;
        // A turn penalty: 0 facing the first step, 1 sideways, 2 facing away. It stays 0 without a
        // first step.
        direction = step == pawn.orientation ? 0.0f : step == -pawn.orientation ? 2.0f : 1.0f;
    }
    const float risk = Ai::CalculateDeathByBeltRisk(localBoard, pawn);
    // Dying means starting again from home, so the risk scales the home cost. With both weights 1,
    // here 5, home 8, risk 0.5 and a sideways heading give 4 + 5 + 1 = 10.
    return ((c.deathByBelt * home) * risk + c.distance * here) + direction;
}

float SpawnAi::CostFrom(const Board& board, Vector position) const {
    if (!board.IsTile(position)) return noWayCost;
    const Tile* tile = board.Item(position);
    return tile != nullptr && dijkstras.HasCost(tile) ? dijkstras.GetCostFrom(tile) : noWayCost;
}

}  // namespace gs
