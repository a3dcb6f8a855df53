/*
 * Ranks robots by how far they still have to travel and works out how far each lags behind the
 * leader. The start and race measures only pick positions and targets; both hand them to the
 * five-argument PawnPositionStatus, which measures each robot's way, sorts the list so that the
 * leader stands last, and then fills in the lags. Race lags also include the legs between
 * checkpoints, so that robots heading for different checkpoints can be compared. Nothing is kept
 * between calls, and null robots are dropped before the sort.
 */
#include "ai/EqualizerAi.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "ai/Dijkstras.h"
#include "model/Board.h"
#include "model/Pawn.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Path costs are charged three per plain tile.
constexpr float plainTileCost = 3.0f;
// A target cell no robot can reach: its distance is 0.
const Vector noTarget(-1, -1);

// Gives the shortest text that reads back as the same float, so 0.1f becomes "0.1". to_chars
// writes no terminating zero, hence the end is taken from result.ptr.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<const Pawn*> Playing(const Board& board) {
    return std::vector<const Pawn*>(board.playingPawns().begin(), board.playingPawns().end());
}

}  // namespace

EqualizerAi::PawnStatusList::operator std::vector<BoardConstruction::LeaderDistance>() const {
    std::vector<BoardConstruction::LeaderDistance> distances;
    distances.reserve(size());
    for (const PawnStatus& status : *this) distances.push_back({status.pawn, status.distanceLeader});
    return distances;
}

// A position off the board and an unreachable goal also answer 0, the same as standing on the
// target; only the log tells them apart.
float EqualizerAi::GetDistanceToTarget(const Board& board, Vector position, Vector target) {
    if (!board.IsTile(position)) {
        Log::Warning("EqualizerAi: " + position.ToString() + " is not on the board");
        return 0.0f;
    }
    const Tile* start = board.Item(position);
    // An off-board target such as noTarget makes the start its own goal, which yields the distance
    // 0 without a warning.
    const Tile* goal = board.IsTile(target) ? board.Item(target) : start;
    if (start == nullptr || goal == nullptr) return 0.0f;
    Dijkstras dijkstras;
    dijkstras.CalculatePathTo(board, goal);
    if (!dijkstras.HasCost(start)) {
        Log::Warning("EqualizerAi: no way from " + position.ToString() + " to " + target.ToString());
        return 0.0f;
    }
    // A path cost of 12 makes 4 steps; other costs can give fractions, as 10 gives about 3.33.
    return dijkstras.GetCostFrom(start) / plainTileCost;
}

std::vector<float> EqualizerAi::CalcluateDistanceBetweenCheckpoints(const Board& board) {
    std::vector<const CheckpointTile*> checkpoints(board.checkPoints().begin(), board.checkPoints().end());
    // DistanceToLeader looks legs up by checkpoint index, so the order of the board's own
    // collection must not matter.
    std::stable_sort(checkpoints.begin(), checkpoints.end(),
                     [](const CheckpointTile* a, const CheckpointTile* b) { return a->index < b->index; });
    std::vector<float> legs;
    // Comparing k + 1 keeps the unsigned size from wrapping at zero: no checkpoint or a single one
    // gives no legs, three give two.
    for (size_t k = 0; k + 1 < checkpoints.size(); ++k)
        legs.push_back(GetDistanceToTarget(board, checkpoints[k]->position, checkpoints[k + 1]->position));
    return legs;
}

EqualizerAi::PawnStatusList EqualizerAi::PawnPositionStatusStart(const Board& board,
                                                                 const std::vector<const Pawn*>& pawns) {
    const CheckpointTile* first = board.GetCheckPointTileWithIndex(0);
    const Vector target = first ? first->position : noTarget;
    std::vector<Vector> positions;
    // A null robot still gets an entry, because the three lists are matched by index.
    for (const Pawn* pawn : pawns) positions.push_back(pawn ? pawn->startPosition : noTarget);
    return PawnPositionStatus(board, pawns, positions, std::vector<Vector>(pawns.size(), target), false);
}

EqualizerAi::PawnStatusList EqualizerAi::PawnPositionStatus(const Board& board,
                                                            const std::vector<const Pawn*>& pawns) {
    std::vector<Vector> positions;
    std::vector<Vector> targets;
    for (const Pawn* pawn : pawns) {
        positions.push_back(pawn ? pawn->position : noTarget);
        const CheckpointTile* next = pawn ? board.GetCheckPointTileWithIndex(pawn->NextCptIndex()) : nullptr;
        // A robot without a next checkpoint tile is measured as distance 0.
        targets.push_back(next ? next->position : noTarget);
    }
    return PawnPositionStatus(board, pawns, positions, targets, true);
}

EqualizerAi::PawnStatusList EqualizerAi::PawnPositionStatus(const Board& board,
                                                            const std::vector<const Pawn*>& pawns,
                                                            const std::vector<Vector>& positions,
                                                            const std::vector<Vector>& targets,
                                                            bool checkpointCompensation) {
    if (positions.size() != pawns.size() || targets.size() != pawns.size())
        Log::Error("EqualizerAi: " + std::to_string(pawns.size()) + " robots with " +
                   std::to_string(positions.size()) + " positions and " + std::to_string(targets.size()) +
                   " targets; measuring the robots that have both");
    PawnStatusList statuses;
    for (size_t i = 0; i < pawns.size() && i < positions.size() && i < targets.size(); ++i) {
        if (pawns[i] == nullptr) continue;
        statuses.push_back(PawnStatus{pawns[i], GetDistanceToTarget(board, positions[i], targets[i]), 0.0f});
    }
    // back() below needs at least one entry.
    if (statuses.empty()) return statuses;
    // Fewest checkpoints first; among equals the longest way first. The leader comes last.
    std::stable_sort(statuses.begin(), statuses.end(), [](const PawnStatus& a, const PawnStatus& b) {
        if (a.pawn->NextCptIndex() != b.pawn->NextCptIndex())
            return a.pawn->NextCptIndex() < b.pawn->NextCptIndex();
        return a.distance > b.distance;
    });
    // Worked out once for the whole list, as each leg takes a path search.
    const std::vector<float> legs =
        checkpointCompensation ? CalcluateDistanceBetweenCheckpoints(board) : std::vector<float>();
    // This is a copy because the loop rewrites every element, the leader's own included; that one
    // ends with a lag of 0.
    const PawnStatus leader = statuses.back();
    for (PawnStatus& status : statuses)
        status = DistanceToLeader(status, leader, checkpointCompensation ? &legs : nullptr);
    return statuses;
}

EqualizerAi::PawnStatus EqualizerAi::CalculateDistanceToLeader(const Board& board, PawnStatus status,
                                                               const PawnStatus& leader,
                                                               bool checkpointCompensation) {
    if (!checkpointCompensation) return DistanceToLeader(status, leader, nullptr);
    // Measures the legs anew on each call, unlike the list version, which shares one set.
    const std::vector<float> legs = CalcluateDistanceBetweenCheckpoints(board);
    return DistanceToLeader(status, leader, &legs);
}

// Example: a robot 4 steps from checkpoint 1, with the leader 2 steps from checkpoint 3 and legs 1
// and 2 being 6 and 5 long, lags 4 - 2 + 6 + 5 = 13. With equal checkpoint indices the loop adds
// nothing, and indices without a leg are skipped.
EqualizerAi::PawnStatus EqualizerAi::DistanceToLeader(PawnStatus status, const PawnStatus& leader,
                                                      const std::vector<float>* legs) {
    status.distanceLeader = status.distance - leader.distance;
    if (legs != nullptr && status.pawn != nullptr && leader.pawn != nullptr) {
        for (int k = status.pawn->NextCptIndex(); k < leader.pawn->NextCptIndex(); ++k)
            if (k >= 0 && static_cast<size_t>(k) < legs->size())
                status.distanceLeader += (*legs)[static_cast<size_t>(k)];
    }
    return status;
}

void EqualizerAi::PrintDistanceToTarget(const Board& mainBoard) const {
    const Vector target(x_target, z_target);
    for (const Pawn* pawn : mainBoard.playingPawns())
        Log::Info(pawn->ToString() + ": has " +
                  FloatText(GetDistanceToTarget(mainBoard, pawn->position, target)) +
                  " to target = " + target.ToString());
}

void EqualizerAi::PrintPawnStatus(const Board& mainBoard) const {
    const PawnStatusList statuses = PawnPositionStatus(mainBoard, Playing(mainBoard));
    // Position 0 is the robot furthest behind and the highest number is the leader.
    for (size_t i = 0; i < statuses.size(); ++i)
        Log::Info(statuses[i].pawn->ToString() + " is at position = " + std::to_string(i) + " and after by " +
                  FloatText(statuses[i].distanceLeader));
}

}  // namespace gs
