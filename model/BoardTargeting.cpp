// The rules that decide who is in line of fire, who reached what, where a
// destroyed robot comes back and in which order the robots act.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/Board.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

// Line of sight.

bool Board::IsPositionInLineOfSight(Vector position, Vector direction, Vector target) const {
    // The walk follows the tiles' own links from cell to cell, so a wall or a board edge ends the
    // sight just as it would end a move. The start must be a board cell before CellIndex may be
    // used on it.
    if (!IsTile(position)) {
        LogOffBoard(position, "IsPositionInLineOfSight");
        return false;
    }
    // The own cell counts as in sight in every direction, even with walls on all sides, because
    // this test comes before any link is looked at.
    if (target == position) return true;
    // A straight line crosses the board at most once.
    const int longest = std::max(layout->sizeX, layout->sizeZ);
    const Tile* tile = layout->tiles[CellIndex(position)].get();
    // On a board of 10 by 13 cells the walk makes at most 13 steps. A cell without a tile ends it
    // early, and the target then counts as hidden.
    for (int step = 0; tile && step < longest; ++step) {
        const Tile::Neighbour& link = tile->GetNeighbour(direction);
        // Tested before the comparison with the target, so a wall hides even the adjacent cell.
        // The IsTile test also guards the index used for the next tile.
        if (!link.IsMoveable() || !IsTile(link.position)) return false;
        if (link.position == target) return true;
        tile = layout->tiles[CellIndex(link.position)].get();
    }
    return false;
}

// Checkpoints, workshops and repair.

std::vector<Pawn*> Board::CheckPointResolution() {
    std::vector<Pawn*> reached;
    const auto& checkpoints = layout->checkPoints;
    for (const CheckpointTile* checkpoint : checkpoints) {
        Pawn* pawn = pawnLocationMap[CellIndex(checkpoint->position)];
        // Checkpoints count only in order: a robot standing on one that is not its next is passed
        // over and gets neither a visit nor a new home.
        if (!pawn || pawn->NextCptIndex() != checkpoint->index) continue;
        // Arrival order among every robot of the race, finished ones included, so
        // that only the first robot to arrive gets 0.
        int latest = -1;
        // If earlier robots hold the orders 0 and 1 here, latest becomes 1 and the new arrival
        // gets 2.
        for (const auto* list : {&playing, &finished, &frozen})
            for (const Pawn* other : *list)
                latest = std::max(latest, other->CptVisitedOrder(checkpoint->index));
        // The visit has to be recorded before the count below, or a robot on its last checkpoint
        // would not be finished in this call. The home set next is where ReSpawnKilledPawns starts
        // its search.
        pawn->SetCptVisited(latest + 1);
        pawn->SetHomePosition(checkpoint->position);
        Log::Info("Board: Updating home position for " + pawn->name + " to " + pawn->homePosition.ToString());
        reached.push_back(pawn);
        if (pawn->NumberOfVisitedCheckpoints() >= static_cast<int>(checkpoints.size())) FinishPawn(*pawn);
    }
    return reached;
}

const CheckpointTile* Board::GetCheckPointTileWithIndex(int index) const {
    for (const CheckpointTile* checkpoint : layout->checkPoints)
        if (checkpoint->index == index) return checkpoint;
    Log::Warning("Board: Returning null checkpoint: index = " + std::to_string(index));
    return nullptr;
}

int Board::GetShopIndex(const Pawn& pawn) const {
    const Tile* tile = Item(pawn.position);
    const ShopTile* shop = tile ? tile->As<ShopTile>() : nullptr;
    return shop ? shop->index : -1;
}

std::vector<Pawn*> Board::ShopResolution() {
    std::vector<Pawn*> visitors;
    for (const ShopTile* shop : layout->shopTiles) {
        Pawn* pawn = pawnLocationMap[CellIndex(shop->position)];
        // The visit mark set below keeps a robot that stays on the shop from being reported again
        // while the mark lasts.
        if (!pawn || pawn->IsShopVisited(shop->index)) continue;
        pawn->SetShopVisited(shop->index);
        visitors.push_back(pawn);
    }
    return visitors;
}

// Each robot standing on a checkpoint gets one point, whether or not that checkpoint is its next
// one. A shop likewise heals robots that have visited it before.
void Board::RepairPawns() {
    for (const CheckpointTile* checkpoint : layout->checkPoints)
        if (Pawn* pawn = pawnLocationMap[CellIndex(checkpoint->position)]) pawn->RecoverHealth(1);
    for (const ShopTile* shop : layout->shopTiles)
        if (Pawn* pawn = pawnLocationMap[CellIndex(shop->position)]) pawn->RecoverHealth(1);
}

// Respawning.

Board::TileNeighbours Board::GetNeighbours(const Tile& tile) const {
    TileNeighbours neighbours;
    for (int slot = 0; slot < 4; ++slot) {
        const Tile::Neighbour& link = tile.GetNeighbour(slot);
        if (!link.IsMoveable() || !IsTile(link.position)) continue;
        const Tile* next = layout->tiles[CellIndex(link.position)].get();
        // Pits are left out here, so the search for free tiles neither crosses a pit nor reaches
        // one from its start.
        if (next && !next->Is<PitTile>()) neighbours.tiles[static_cast<size_t>(neighbours.count++)] = next;
    }
    return neighbours;
}

const std::vector<Vector>& Board::FindClosestFreeTiles(Vector startPosition) {
    // The result is a member that the next search overwrites, so a caller must copy what it wants
    // to keep, as GetClosestNeighbours does. It is empty when every tile that can be reached is
    // taken.
    freeTiles.clear();
    if (!IsTile(startPosition)) {
        LogOffBoard(startPosition, "GetClosestNeighbours");
        return freeTiles;
    }
    const Tile* start = layout->tiles[CellIndex(startPosition)].get();
    if (!start) return freeTiles;
    // Breadth first, ring by ring: the first ring that holds a free tile is the answer.
    searchSeen.assign(layout->tiles.size(), 0);
    searchRing.clear();
    searchRing.push_back(start);
    searchSeen[CellIndex(startPosition)] = 1;
    while (!searchRing.empty()) {
        // A free start tile is returned alone. If it is taken and two of its four open neighbours
        // are free, those two are returned. The pit test matters for the start, since later rings
        // come from GetNeighbours.
        for (const Tile* tile : searchRing)
            if (!tile->Is<PitTile>() && !pawnLocationMap[CellIndex(tile->position)])
                freeTiles.push_back(tile->position);
        if (!freeTiles.empty()) break;
        searchNextRing.clear();
        for (const Tile* tile : searchRing) {
            for (const Tile* next : GetNeighbours(*tile)) {
                unsigned char& seen = searchSeen[CellIndex(next->position)];
                if (seen) continue;
                // Marked when queued, not when visited: a tile next to two tiles of the ring would
                // otherwise be listed twice and be twice as likely to be drawn for a respawn.
                seen = 1;
                searchNextRing.push_back(next);
            }
        }
        searchRing.swap(searchNextRing);
    }
    return freeTiles;
}

std::vector<Vector> Board::GetClosestNeighbours(Vector startPosition) {
    return FindClosestFreeTiles(startPosition);
}

const std::vector<Pawn*>& Board::ReSpawnKilledPawns() {
    respawned.clear();
    for (Pawn* pawn : playing) {
        if (pawn->IsAlive()) continue;
        const std::vector<Vector>& candidates = FindClosestFreeTiles(pawn->homePosition);
        if (candidates.empty()) {
            Log::Warning("Board: no free tile near " + pawn->homePosition.ToString() + " to respawn " +
                         pawn->name);
            continue;
        }
        // Copied out of the shared search result before the robot is placed. The search is run
        // anew for each robot, as an earlier respawn may have taken a tile.
        const Vector spawn =
            candidates[static_cast<size_t>(Utility::Random(0, static_cast<int>(candidates.size())))];
        if (RespawnPawn(*pawn, spawn, pawn->homeOrientation)) respawned.push_back(pawn);
    }
    return respawned;
}

// Antenna priority.

std::vector<Pawn*> Board::SortPawnsByPriority(const std::vector<Pawn*>& unsortedPawns) const {
    std::vector<Pawn*> sorted(unsortedPawns);
    const AntennaTile* antenna = layout->antennaTile;
    if (!antenna || sorted.size() < 2) return sorted;

    auto keyOf = [&](Pawn* pawn) {
        const Vector d = pawn->position - antenna->position;
        // fmod keeps the sign of its input, so negative results are shifted up: -135 + 90 gives
        // -45, which becomes 315. Equal directions thus compare as equal angles between 0 and 360.
        float angle = std::fmod(d.Angle() + 90.0f, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        return PawnPriority{pawn, d.ManhattanDistance(), angle};
    };
    auto before = [](const PawnPriority& a, const PawnPriority& b) {
        // Nearest to the antenna first, and at equal distance the larger angle first. Robots at
        // distance 3 with angle 90, distance 3 with angle 270 and distance 2 act in the order
        // third, second, first.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.angle > b.angle;
    };
    // A stable insertion sort: the lists are a handful of robots, and it needs no buffer.
    constexpr size_t inlineKeys = 16;
    std::array<PawnPriority, inlineKeys> inlineStore;
    std::vector<PawnPriority> heapStore;
    PawnPriority* keys = inlineStore.data();
    if (sorted.size() > inlineKeys) {
        heapStore.resize(sorted.size());
        keys = heapStore.data();
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        const PawnPriority key = keyOf(sorted[i]);
        size_t at = i;
        // The test is strict, so robots with equal keys keep their input order. Distances 4, 2, 3
        // become 2, 4 and then 2, 3, 4.
        while (at > 0 && before(key, keys[at - 1])) {
            keys[at] = keys[at - 1];
            --at;
        }
        keys[at] = key;
    }
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = keys[i].pawn;
    return sorted;
}

}  // namespace gs
