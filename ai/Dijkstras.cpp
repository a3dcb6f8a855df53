/*
 * Searches backwards from the goal with a first in, first out queue, reopening a tile whenever a
 * cheaper way to it turns up. Entries are appended to a pool and linked by index towards the goal,
 * while a table by cell names the accepted entry of each tile. The queries read that table and
 * follow the links, so they answer for the last search and depend on its tiles still existing.
 */
#include "ai/Dijkstras.h"

#include <charconv>
#include <limits>
#include <optional>

#include "model/Board.h"
#include "model/Device_CheapNavigator.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

Dijkstras::Dijkstras() : slots{0, 1, 2, 3} {}

// Cells are numbered along z first: with sizeZ 4, the tile at x 2, z 3 is cell 11. An absent tile
// or one outside the board gives -1.
int Dijkstras::CellOf(const Tile* tile) const {
    if (!tile) return -1;
    const Vector p = tile->position;
    if (p.x < 0 || p.z < 0 || p.x >= sizeX || p.z >= sizeZ) return -1;
    return p.x * sizeZ + p.z;
}

// Runs both when an entry is built and when it leaves the queue, as a better one may have been
// accepted in between. With 5 accepted, a cost of 3 clears the cell and passes, while 5 or 6 is
// refused. Refusing equal cost lets the first of two equal ways win and stops endless requeueing.
bool Dijkstras::Admit(int cell, float cost) {
    const int accepted = visitedCell[static_cast<size_t>(cell)];
    if (accepted < 0) return true;
    if (pool[static_cast<size_t>(accepted)].cost <= cost) return false;
    visitedCell[static_cast<size_t>(cell)] = -1;
    return true;
}

void Dijkstras::CalculatePathTo(const Board& board, const Tile* goalTile) {
    if (!goalTile) return;
    sizeX = board.GetTileSizeX();
    sizeZ = board.GetTileSizeZ();
    goal = goalTile;
    pool.clear();
    frontier.clear();
    visitedCell.assign(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeZ), -1);
    const int goalCell = CellOf(goalTile);
    if (goalCell < 0) {
        Log::Error("Dijkstras: goal " + goalTile->Name() + " lies off the board");
        return;
    }
    pool.push_back(Entry{goalTile, goalCell, -1, 0.0f});
    frontier.push_back(0);
    int counter = 0;
    for (size_t head = 0; head < frontier.size(); ++head) {
        const int nodeIndex = frontier[head];
        // Copy: the pool may grow below.
        const Entry node = pool[static_cast<size_t>(nodeIndex)];
        if (!Admit(node.cell, node.cost)) continue;
        visitedCell[static_cast<size_t>(node.cell)] = nodeIndex;
        const Tile* previousTile =
            node.previous >= 0 ? pool[static_cast<size_t>(node.previous)].tile : nullptr;

        Utility::RandomizeList(slots, -1);
        for (int slot : slots) {
            const Tile::Neighbour& link = node.tile->GetNeighbour(slot);
            if (!link.IsMoveable()) continue;
            if (!board.IsTile(link.position)) continue;
            const Tile* next = board.Item(link.position);
            if (!next) continue;
            if (previousTile && previousTile->position == next->position) continue;
            // The step is the robot's, from the neighbour towards the goal, and the neighbour pays
            // for it. A node at cost 2 and a neighbour with planning cost 1 give 3; the goal
            // itself starts at 0.
            const float cost = node.cost + next->GetPlanningCost(node.tile->position - next->position);
            const int cell = CellOf(next);
            if (!Admit(cell, cost)) continue;
            pool.push_back(Entry{next, cell, nodeIndex, cost});
            frontier.push_back(static_cast<int>(pool.size()) - 1);
        }

        // Entries refused on leaving the queue skip this count. The limit ends searches whose
        // costs would keep falling, as around a loop of negative total cost.
        if (counter == maxIterations) {
            Log::Error("Dijkstras: Max number of iteration reached, terminating");
            break;
        }
        ++counter;
    }
}

bool Dijkstras::HasCost(const Tile* tile) const {
    const int cell = CellOf(tile);
    return cell >= 0 && static_cast<size_t>(cell) < visitedCell.size() &&
           visitedCell[static_cast<size_t>(cell)] >= 0;
}

float Dijkstras::GetCostFrom(const Tile* tile) const {
    if (!HasCost(tile)) {
        Log::Error("Dijkstras: no way from " + (tile ? tile->Name() : std::string("an absent tile")) +
                   " to the goal");
        return 0.0f;
    }
    return pool[static_cast<size_t>(visitedCell[static_cast<size_t>(CellOf(tile))])].cost;
}

Dijkstras::Path Dijkstras::GetPathFrom(const Tile* tile) const {
    Path path;
    if (!HasCost(tile)) return path;
    path.hasTrail = true;
    int index = visitedCell[static_cast<size_t>(CellOf(tile))];
    path.cost = pool[static_cast<size_t>(index)].cost;
    // The links already point at the goal, so the trail comes out in walking order. Starting on
    // the goal gives one tile and cost 0.
    while (index >= 0) {
        path.trail.push_back(pool[static_cast<size_t>(index)].tile);
        index = pool[static_cast<size_t>(index)].previous;
    }
    return path;
}

const Tile* Dijkstras::GetFirstStepFrom(const Tile* tile) const {
    if (!HasCost(tile)) return nullptr;
    const int next = pool[static_cast<size_t>(visitedCell[static_cast<size_t>(CellOf(tile))])].previous;
    return next >= 0 ? pool[static_cast<size_t>(next)].tile : nullptr;
}

float Dijkstras::GetDeltaCost(const Tile* tile, Vector moveDirection) {
    return tile ? tile->GetPlanningCost(moveDirection) : 0.0f;
}

std::vector<Dijkstras::Node> Dijkstras::Visited() const {
    std::vector<Node> nodes;
    // Nodes come out in cell order, not in order of discovery. Their previous index refers to the
    // pool, so it can't be used to index the returned list.
    for (int index : visitedCell) {
        if (index < 0) continue;
        const Entry& entry = pool[static_cast<size_t>(index)];
        nodes.push_back(Node{entry.tile, entry.previous, entry.cost, entry.previous >= 0});
    }
    return nodes;
}

namespace {

void SwitchLights(const std::vector<const Tile*>& trail, bool state, std::optional<uint32_t> color) {
    if (trail.size() < 2 || !Device_CheapNavigator::routeLights) return;
    // The first tile is where the robot stands, so it is left out.
    const std::vector<const Tile*> lit(trail.begin() + 1, trail.end());
    Device_CheapNavigator::routeLights(lit, state, color);
}

}  // namespace

void Dijkstras::Path::Lights(bool state) const {
    SwitchLights(trail, state, std::nullopt);
}

void Dijkstras::Path::Lights(bool state, uint32_t color) const {
    SwitchLights(trail, state, color);
}

std::string Dijkstras::Path::TrailToString() const {
    std::string text;
    for (const Tile* tile : trail) text += tile->Name() + ", ";
    return text;
}

std::string Dijkstras::Path::CostToString() const {
    std::string text;
    for (size_t i = 1; i < trail.size(); ++i) {
        char buffer[32];
        // This charges a tile for the step that enters it, whereas the path's cost charges the
        // tile being left, so these numbers need not add up to that cost.
        const float cost = trail[i]->GetPlanningCost(trail[i]->position - trail[i - 1]->position);
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, cost);
        // The conversion writes no terminating zero, so the end pointer sets the length.
        text.append(buffer, result.ptr);
        text += ", ";
    }
    return text;
}

}  // namespace gs
