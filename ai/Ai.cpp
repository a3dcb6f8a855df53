/*
 * Plays register steps out on a board and boils positions down to risk numbers. Belt danger is
 * found by simulation on a scratch copy, so the judged board stays as it was, while pit and edge
 * danger is read from tile links and scaled by the number of robots near. Programs become text
 * keys made of card names, which serve both to drop repeated programs and to find boards stored by
 * program prefix.
 */
#include "ai/Ai.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/Equipment.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Wall.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Whether a robot of the robot map stands on a belt of at least `speed`. Looking
// at the few robots is much cheaper than a belt pass over every belt tile, and a
// pass with no robot on its belts moves and turns nothing.
bool AnyPawnOnBelt(const Board& board, int speed) {
    for (const Pawn* pawn : board.playingPawns()) {
        if (!pawn->IsAlive() || !board.IsTile(pawn->position)) continue;
        if (board.GetPawn(pawn->position) != pawn) continue;
        const Tile* tile = board.Item(pawn->position);
        if (const BeltTile* belt = tile ? tile->As<BeltTile>() : nullptr; belt && belt->speed >= speed)
            return true;
    }
    return false;
}

}  // namespace

void Ai::MoveBelts(Board& board) {
    // The check is repeated for each speed because a faster pass may have carried a robot onto or
    // off a belt. With a top speed of 2, a robot still on a belt after the first pass triggers the
    // second as well.
    for (int speed = GameSettings::Get().maxBeltSpeed; speed >= 1; --speed) {
        if (!AnyPawnOnBelt(board, speed)) continue;
        board.MoveBelts(speed);
        board.TurnPawnOnBelt(speed);
    }
}

void Ai::MovePawn(Board& board, Pawn& pawn, Instruction* instruction, int instructionIndex) {
    // The order matters, since each step acts on wherever the one before it left the robots.
    if (instruction) instruction->Play(board, pawn);
    board.MovePawnOnBoost();
    MoveBelts(board);
    board.ActivatePushers(instructionIndex);
    board.TurnPawnOnGears();
    for (Wall* wall : board.wallShooters()) {
        if (const Weapon* weapon = wall->GetWeapon()) weapon->Shoot(board, *wall, true);
    }
}

namespace {

const Tile* TileUnder(const Board& board, Vector position) {
    return board.IsTile(position) ? board.Item(position) : nullptr;
}

}  // namespace

float Ai::CalculateDeathByBeltRisk(const Board& board, const Pawn& pawn) {
    // Tested before the copy, so a robot off the belts costs no board copy.
    if (!TileUnder(board, pawn.position) || !TileUnder(board, pawn.position)->Is<BeltTile>()) return 0.0f;
    Board scratch = board.Copy();
    return CalculateDeathByBeltRisk(board, pawn, scratch);
}

float Ai::CalculateDeathByBeltRisk(const Board& board, const Pawn& pawn, Board& scratch) {
    const Tile* tile = TileUnder(board, pawn.position);
    if (!tile || !tile->Is<BeltTile>()) return 0.0f;

    scratch.CopyFrom(board);
    Pawn* carried = scratch.GetPawn(pawn.uid);
    if (!carried) return 0.0f;
    MoveBelts(scratch);
    if (carried->IsAlive()) return 0.0f;

    // Escapes: one step forward, two steps forward, one step back.
    struct Escape {
        int forward;
        int back;
        float worth;
    };
    static constexpr Escape escapes[] = {{1, 0, 0.5f}, {2, 0, 0.3f}, {0, 1, 0.2f}};
    float risk = 0.0f;
    for (const Escape& escape : escapes) {
        // The trial before has moved robots, so each escape starts from the given board again.
        scratch.CopyFrom(board);
        Pawn* trial = scratch.GetPawn(pawn.uid);
        if (!trial) continue;
        for (int i = 0; i < escape.forward; ++i) scratch.PawnMove_FORWARD(*trial);
        for (int i = 0; i < escape.back; ++i) scratch.PawnMove_BACK(*trial);
        MoveBelts(scratch);
        // An escape fails if the robot dies or ends on its starting tile. The worths add up to 1:
        // if one step forward and one step back fail but two steps forward succeed, the risk is
        // 0.5 + 0.2 = 0.7.
        if (!trial->IsAlive() || trial->position == pawn.position) risk += escape.worth;
    }
    return risk;
}

float Ai::CalculateNeighbourRisk(const Board& board, const Tile* tile, Vector direction, int length,
                                 int iterations) {
    const Tile* current = tile;
    for (int i = iterations; i <= length; ++i) {
        if (!current) return 0.0f;
        const Tile::Neighbour& link = current->GetNeighbour(direction);
        if (!link) return 0.0f;
        // The step number is the divisor, so nearer danger weighs more: counting from 1, an edge
        // at the first step gives 1 and a pit two tiles away gives 0.5. The count must therefore
        // start at 1 or more.
        if (link.IsVoid()) return 1.0f / static_cast<float>(i);
        if (!link.IsMoveable()) return 0.0f;
        current = TileUnder(board, link.position);
        if (current && current->Is<PitTile>()) return 1.0f / static_cast<float>(i);
    }
    return 0.0f;
}

int Ai::NumberOfCloseEnemies(const Board& board, const Pawn& pawn, const Tile* tile, int distance) {
    if (!tile) return 0;
    int count = 0;
    for (const Pawn* other : board.playingPawns()) {
        if (other->uid == pawn.uid) continue;
        if ((other->position - tile->position).ManhattanDistance() <= distance) ++count;
    }
    return count;
}

float Ai::CalculateCloseEnemiesRisk(const Board& board, const Pawn& pawn) {
    const Tile* tile = TileUnder(board, pawn.position);
    if (!tile) return 0.0f;
    const int n = NumberOfCloseEnemies(board, pawn, tile, 5);
    if (n == 0) return 0.0f;
    // Up to four enemies the two roots multiply to n / 2; beyond that this one stays at 1. With a
    // single adjacent pit, one enemy gives 0.5 and nine give 3, so the result can exceed 1.
    const float crowd = std::sqrt(static_cast<float>(std::min(n, 4)) * 0.25f);
    const float weight = std::sqrt(static_cast<float>(n));
    float sum = 0.0f;
    for (Vector direction : {Vector::forward(), Vector::back(), Vector::right(), Vector::left()})
        sum += weight * CalculateNeighbourRisk(board, tile, direction, 3, 1);
    return crowd * sum;
}

float Ai::CalculateLifeRisk(int life) {
    // The first five life points lower the risk by 5 each and later ones by 1: life 0 gives 29,
    // life 5 gives 4, life 9 gives 0, and more life goes negative.
    return static_cast<float>(29 - life - 4 * std::min(life, 5));
}

std::string Ai::RegisterToString(const Program& program) {
    std::string key;
    for (const Instruction* card : program)
        if (card) key += card->name;
    return key;
}

std::vector<Ai::Program> Ai::CalculateUniquePermutations(const std::vector<Program>& permutations) {
    std::vector<Program> unique;
    std::unordered_map<std::string, size_t> index;
    for (const Program& program : permutations) {
        // The size is the slot a new program is about to take. A repeat overwrites its key's slot,
        // so keys A, B, A leave the third program in slot 0.
        auto [it, added] = index.emplace(RegisterToString(program), unique.size());
        if (added)
            unique.push_back(program);
        else
            unique[it->second] = program;
    }
    return unique;
}

Ai::BoardStore::BoardStore(const Board& start) {
    boardStore.emplace(std::string(), start.Copy());
}

void Ai::BoardStore::Add(const std::string& storeKey, const Board& stored) {
    if (!boardStore.emplace(storeKey, stored.Copy()).second)
        Log::Error("BoardStore: the key \"" + storeKey + "\" is stored already");
}

void Ai::BoardStore::CalculateBoard(const Program& instructions) {
    std::string prefix;
    std::string found;
    int count = 0;
    for (size_t i = 0;; ++i) {
        // The prefix grows card by card and the search ends at the first one not stored, so a
        // longer stored key behind a gap is not reached. With "" and "F" stored, the cards F, L
        // give key "F" and index 1, the register to go on from. An empty register leaves the
        // prefix unchanged but still counts.
        if (!boardStore.contains(prefix)) break;
        found = prefix;
        count = static_cast<int>(i);
        if (i == instructions.size()) break;
        if (instructions[i]) prefix += instructions[i]->name;
    }
    key = found;
    index = count;
    auto it = boardStore.find(key);
    if (it != boardStore.end()) board.emplace(it->second.Copy());
}

}  // namespace gs
