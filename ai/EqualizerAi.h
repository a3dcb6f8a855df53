#pragma once

#include <vector>

#include "model/BoardConstruction.h"
#include "model/Vector.h"
#include "platform/scene/Component.h"

namespace gs {

class Board;
class Pawn;

// The start equalizer: measures, in plain-tile steps along the computer
// players' path costs, how far each robot is behind the leading one. Board
// construction uses the start measure to place boosts in front of the robots
// that start behind; the race measure and the two debug prints serve the
// scene's developer. The measures are class operations and change nothing;
// the component only holds the target cell of the distance print.
class EqualizerAi : public CopyableComponent<EqualizerAi> {
public:
    // One robot's standing.
    struct PawnStatus {
        const Pawn* pawn = nullptr;
        // Path distance to the robot's target, in plain-tile steps.
        float distance = 0;
        // How far the robot is behind the leader.
        float distanceLeader = 0;
    };

    // The standings, furthest behind first and the leader last; they hand over to the
    // start boosts of the board construction as they stand.
    class PawnStatusList : public std::vector<PawnStatus> {
    public:
        using std::vector<PawnStatus>::vector;
        operator std::vector<BoardConstruction::LeaderDistance>() const;
    };

    // The way from `position` to `target` in plain-tile steps (a third of its path cost);
    // 0 when `target` lies off the board.
    static float GetDistanceToTarget(const Board& board, Vector position, Vector target);
    // The distances between consecutive checkpoints: leg k runs from checkpoint k to k + 1.
    static std::vector<float> CalcluateDistanceBetweenCheckpoints(const Board& board);
    // The start measure: each robot from its start position to checkpoint 0, no compensation.
    static PawnStatusList PawnPositionStatusStart(const Board& board, const std::vector<const Pawn*>& pawns);
    // The race measure: each robot from where it stands to its next checkpoint, the legs
    // between the checkpoints it still lacks behind the leader added.
    static PawnStatusList PawnPositionStatus(const Board& board, const std::vector<const Pawn*>& pawns);
    // The common core: robot i measured from positions[i] to targets[i].
    static PawnStatusList PawnPositionStatus(const Board& board, const std::vector<const Pawn*>& pawns,
                                             const std::vector<Vector>& positions,
                                             const std::vector<Vector>& targets, bool checkpointCompensation);
    // The status with its lag behind `leader` filled in.
    static PawnStatus CalculateDistanceToLeader(const Board& board, PawnStatus status,
                                                const PawnStatus& leader, bool checkpointCompensation);

    // Logs each playing robot's distance to the target cell (x_target, z_target).
    void PrintDistanceToTarget(const Board& mainBoard) const;
    // Logs the race standing of the playing robots.
    void PrintPawnStatus(const Board& mainBoard) const;

    // The target cell of PrintDistanceToTarget.
    int x_target = 0;
    int z_target = 0;

private:
    static PawnStatus DistanceToLeader(PawnStatus status, const PawnStatus& leader,
                                       const std::vector<float>* legs);
};

}  // namespace gs
