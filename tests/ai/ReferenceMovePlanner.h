/*
 * Plan runs one path search to the robot's next checkpoint, lets Choose and Order build candidate
 * programs from the hand, appends the locked cards and drops repeats. Total then plays each
 * remaining program on its own copy of the board and adds up penalties; the lowest sum wins. Cost
 * and Total read the dijkstras member that Plan fills, so they depend on its search having run
 * first.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "ai/AiManager.h"
#include "ai/Dijkstras.h"
#include "model/Board.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Tiles.h"

namespace gs::test {

// The move planner's search written the plain way, to hold the fast planner to:
// every program built by recursion, the distinct ones kept by key, each
// simulated on a fresh Board::Copy with the same cost model. It draws from the
// shared generator in the same order as the planner (one path search, then the
// programs in order), so with the same seed both see the same trails and respawns.
class ReferenceMovePlanner {
public:
    struct Result {
        Ai::Program program;
        // Entry k belongs to the k-th distinct program, and best is an index into this list. With
        // no candidates the list and the program are empty while best stays 0, so check before
        // indexing.
        std::vector<float> totals;
        size_t best = 0;
    };

    ReferenceMovePlanner(std::string uid, const AiManager::Constants& c) : uid(std::move(uid)), c(c) {}

    Result Plan(const Board& board, const Ai::Program& hand, const Ai::Program& locked) {
        Result result;
        const Pawn* robot = board.GetPawn(uid);
        dijkstras.CalculatePathTo(board, board.GetCheckPointTileWithIndex(robot->NextCptIndex()));
        // The robot picks n cards and the locked ones fill the slots after them. Total reads
        // maxSlotSize cards, so n plus the locked count must reach it: with 5 slots and life 3,
        // two locked cards. A hand smaller than n yields no program at all.
        const int n = std::min(robot->life, GameSettings::Get().maxSlotSize);

        std::vector<Ai::Program> all;
        std::vector<Instruction*> chosen;
        Choose(hand, n, 0, chosen, all);
        for (Ai::Program& program : all) program.insert(program.end(), locked.begin(), locked.end());

        std::vector<Ai::Program> distinct;
        std::map<std::string, size_t> seen;
        for (const Ai::Program& program : all) {
            const std::string key = Ai::RegisterToString(program);
            auto found = seen.find(key);
            if (found == seen.end()) {
                seen.emplace(key, distinct.size());
                distinct.push_back(program);
            } else {
                // The later program takes over the earlier one's place, so the cards returned are
                // the last with that key, while simulation order follows first appearance.
                distinct[found->second] = program;
            }
        }
        for (const Ai::Program& program : distinct) {
            Board copy = board.Copy();
            result.totals.push_back(Total(copy, *copy.GetPawn(uid), program));
        }
        // The strict comparison keeps the first of equal totals.
        for (size_t k = 1; k < result.totals.size(); ++k)
            if (result.totals[k] < result.totals[result.best]) result.best = k;
        if (!distinct.empty()) result.program = distinct[result.best];
        return result;
    }

private:
    // Every choice of n cards in order of hand positions, each choice in every ordering.
    static void Choose(const Ai::Program& hand, int n, size_t from, std::vector<Instruction*>& chosen,
                       std::vector<Ai::Program>& out) {
        if (static_cast<int>(chosen.size()) == n) {
            std::vector<Instruction*> ordering;
            Order(chosen, ordering, out);
            return;
        }
        for (size_t i = from; i < hand.size(); ++i) {
            chosen.push_back(hand[i]);
            // Going on from i + 1 keeps a card from being used twice: three cards with n 2 give
            // three choices, six programs once ordered.
            Choose(hand, n, i + 1, chosen, out);
            chosen.pop_back();
        }
    }

    // Every ordering, the first card varying slowest.
    static void Order(const std::vector<Instruction*>& rest, std::vector<Instruction*>& ordering,
                      std::vector<Ai::Program>& out) {
        if (rest.empty()) {
            out.push_back(ordering);
            return;
        }
        for (size_t i = 0; i < rest.size(); ++i) {
            std::vector<Instruction*> others = rest;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            ordering.push_back(rest[i]);
            Order(others, ordering, out);
            ordering.pop_back();
        }
    }

    float Cost(const Board& board, Vector position) const {
        // A position off the board becomes null, which HasCost has to accept. The 1000 keeps a
        // tile without a way from passing as a cheap one.
        const Tile* tile = board.IsTile(position) ? board.Item(position) : nullptr;
        return dijkstras.HasCost(tile) ? dijkstras.GetCostFrom(tile) : 1000.0f;
    }

    float Total(Board& board, Pawn& pawn, const Ai::Program& program) {
        const int slots = GameSettings::Get().maxSlotSize;
        float push = 0, shop = 0, checkpoint = 0, a = 1;
        for (int i = 0; i < slots; ++i) {
            const std::vector<bool> alive = board.AlivePawns();
            Ai::MovePawn(board, pawn, program[static_cast<size_t>(i)], i);
            board.RepairPawns();
            if (i == slots - 1) board.ReSpawnKilledPawns();
            const std::vector<Pawn*> killed = board.KilledPawns(alive);
            if (board.IsTile(pawn.position)) {
                const Tile* tile = board.Item(pawn.position);
                if (GameManager::IsCheckpointTouchDoneAfterRegister() || i == slots - 1) {
                    if (tile->Is<ShopTile>() && !pawn.IsShopVisited(tile->As<ShopTile>()->index)) {
                        shop += c.shop;
                        pawn.SetShopVisited(tile->As<ShopTile>()->index);
                    }
                    if (pawn.NextCptIndex() < static_cast<int>(board.checkPoints().size()) &&
                        tile == board.GetCheckPointTileWithIndex(pawn.NextCptIndex())) {
                        pawn.SetCptVisited(0);
                        // Lower totals win and i - slots is negative, so an early touch gains
                        // more: with 5 slots, -5 in the first and -1 in the last.
                        checkpoint += c.checkPoint + static_cast<float>(i - slots);
                    }
                }
                // A running product: risks of 0.5 and 0.2 leave 0.5 * 0.8 = 0.4. Clamping keeps a
                // factor from going negative.
                a = a * (1 - std::clamp(Ai::CalculateCloseEnemiesRisk(board, pawn), 0.0f, 1.0f));
            }
            if (i == 0 && pawn.IsAlive()) {
                for (Pawn* victim : killed) {
                    const std::vector<Pawn*> order = board.SortPawnsByPriority(board.playingPawns());
                    // A victim missing from the order is found at end, so the robot then counts as
                    // first and gets the full value.
                    const bool first = std::find(order.begin(), order.end(), &pawn) <
                                       std::find(order.begin(), order.end(), victim);
                    push += first ? c.pushEnemy : c.pushEnemy * 0.5f;
                }
            }
        }
        const float deathByBelt = Ai::CalculateDeathByBeltRisk(board, pawn);
        const float f = a * (1 - deathByBelt);
        // f weighs the way from where the robot stands against the way from home: with f 0.4 and
        // costs 10 and 30 this is 0.4 * 10 + 0.6 * 30 = 22, before the factor c.distance.
        const float distance =
            c.distance * (f * Cost(board, pawn.position) + (1 - f) * Cost(board, pawn.homePosition));
        const float life = c.life * Ai::CalculateLifeRisk(pawn.life);
        float direction = 0;
        const Tile* finalTile = board.IsTile(pawn.position) ? board.Item(pawn.position) : nullptr;
        const Dijkstras::Path path = dijkstras.GetPathFrom(finalTile);
        // On the goal, or with no way to it, there is no step to face and the term stays 0.
        if (path.trail.size() >= 2) {
            const Vector step = path.trail[1]->position - path.trail[0]->position;
            direction = step == pawn.orientation ? 0.0f : step == -pawn.orientation ? 2.0f : 1.0f;
        }
        const float closeEnemies = 1 - a;
        // Float sums depend on the order of adding. Regrouping these terms can change the last
        // bits and so the winner of a near tie.
        float total = distance + life;
        total = total + checkpoint;
        total = total + shop;
        total = total + closeEnemies;
        total = total + push;
        total = total + deathByBelt;
        total = total + direction;
        return total;
    }

    std::string uid;
    // Held by reference, so the constants must outlive the planner.
    const AiManager::Constants& c;
    Dijkstras dijkstras;
};

}  // namespace gs::test
