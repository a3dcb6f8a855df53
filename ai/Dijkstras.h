#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Vector.h"

namespace gs {

class Board;
class Tile;

// The computer players' path search: for every tile that can reach a goal, the
// planning cost of the cheapest way from that tile to the goal, and that way.
// The search runs backwards from the goal over the tiles' open links, charging
// each tile its planning cost for the step a robot on it takes towards the goal.
// Neighbours are visited in a freshly shuffled order on every expansion, so the
// costs never vary between searches while the ways between equally cheap routes
// may. One search object per planner; it is not shared between threads. Its
// storage is kept from search to search, so repeated searches do not allocate.
class Dijkstras {
public:
    // One accepted entry of a search: a tile, its cost to the goal and the next
    // entry on the way to the goal.
    struct Node {
        const Tile* tile = nullptr;
        // Index of the next entry towards the goal in the search's entry pool; -1 for none.
        int previousNode = -1;
        float cost = 0;
        bool hasPreviousNode = false;
    };

    // A way from a start tile to the goal, both included, and the start tile's cost.
    struct Path {
        // Absent (empty, hasTrail false) for a tile without an entry.
        std::vector<const Tile*> trail;
        bool hasTrail = false;
        float cost = 0;

        // Switches the navigation lights of every tile of the trail but the first on or off,
        // in the shared navigation colour or in a packed colour (through the board view's
        // route lights; nothing without a view).
        void Lights(bool state) const;
        void Lights(bool state, uint32_t color) const;
        // Every tile's name followed by ", ".
        std::string TrailToString() const;
        // For each tile from the second on, its planning cost for the step onto it, followed by ", ".
        std::string CostToString() const;
    };

    // Limit of expansions of one search, after which it stops with an error.
    static constexpr int maxIterations = 10001;

    Dijkstras();

    // Computes the entries of every tile that can reach `goal`; nullptr keeps the last results.
    void CalculatePathTo(const Board& board, const Tile* goal);
    // The cost of the entry of the tile at `tile`'s position; 0 (and a log line) for a tile without one.
    float GetCostFrom(const Tile* tile) const;
    // Whether the last search reached the tile.
    bool HasCost(const Tile* tile) const;
    // The way from `tile` to the goal; an absent trail and cost 0 for a tile without an entry.
    Path GetPathFrom(const Tile* tile) const;
    // The second tile of the way from `tile` (its first step), or nullptr for a way of
    // fewer than two tiles or a tile without an entry. Allocates nothing.
    const Tile* GetFirstStepFrom(const Tile* tile) const;
    // The tile's planning cost for leaving it in `moveDirection`.
    static float GetDeltaCost(const Tile* tile, Vector moveDirection);

    // The accepted entries of the last search, one per tile reached.
    std::vector<Node> Visited() const;
    // The goal of the last search, or nullptr.
    const Tile* Goal() const { return goal; }

private:
    struct Entry {
        const Tile* tile;
        int cell;
        int previous;  // pool index, -1 for the goal
        float cost;
    };
    // Whether an entry of `cell` with `cost` is kept; removes a dearer accepted entry.
    bool Admit(int cell, float cost);
    int CellOf(const Tile* tile) const;

    int sizeX = 0;
    int sizeZ = 0;
    const Tile* goal = nullptr;
    std::vector<Entry> pool;       // every entry built by the last search
    std::vector<int> frontier;     // pool indices, first in first out
    std::vector<int> visitedCell;  // [cell] pool index of the accepted entry, -1 for none
    std::vector<int> slots;        // neighbour slots, shuffled per expansion
};

}  // namespace gs
