// The board elements that act after the cards of every register: start boosts,
// conveyor belts with their turns at curves, wall pushers, gears and the
// consumables lying on tiles.
#include <algorithm>

#include "model/Board.h"
#include "model/Equipment.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

bool Contains(const std::vector<Pawn*>& list, const Pawn* pawn) {
    return std::find(list.begin(), list.end(), pawn) != list.end();
}

}  // namespace

// Boosts.

const std::vector<const BoostAddOn*>& Board::MovePawnOnBoost() {
    std::vector<const BoostAddOn*>& used = boostsUsed;
    used.clear();
    // Moves change no boost, so the list itself can be walked.
    for (const auto& boost : boosts) {
        if (!boost->active || !IsTile(boost->position)) continue;
        Pawn* pawn = pawnLocationMap[CellIndex(boost->position)];
        if (!pawn || pawn->uid != boost->ownerUid) continue;
        // A blocked step leaves the robot in place; the remaining steps are still tried.
        // No robot gets further than across the board, so a boost read from a file with
        // an absurd speed takes no longer than that.
        const int steps = std::min(boost->speed, std::max(layout->sizeX, layout->sizeZ) + 1);
        for (int step = 0; step < steps && pawn->IsAlive(); ++step) Move(*pawn, boost->direction);
        used.push_back(boost.get());
    }
    return used;
}

// Belts.

std::vector<Pawn*> Board::PawnOnBelts(int speed) const {
    std::vector<Pawn*> onBelts;
    for (const BeltTile* belt : layout->beltTiles)
        if (belt->speed >= speed)
            if (Pawn* pawn = pawnLocationMap[CellIndex(belt->position)]) onBelts.push_back(pawn);
    return onBelts;
}

const std::vector<Pawn*>& Board::MoveBelts(int speed) {
    beltResult.clear();
    beltBlocked.clear();
    beltCarried.clear();
    beltCarriedSpeed = speed;

    // The robots on the belts of this pass with the links their belts lead them over,
    // kept in the waiting list for the moment.
    std::vector<Pawn*>& onBelts = beltWaiting;
    onBelts.clear();
    for (const BeltTile* belt : layout->beltTiles)
        if (belt->speed >= speed)
            if (Pawn* pawn = pawnLocationMap[CellIndex(belt->position)]) onBelts.push_back(pawn);
    auto exitOf = [&](const Pawn* pawn) -> const Tile::Neighbour& {
        const Tile* tile = layout->tiles[CellIndex(pawn->position)].get();
        return tile->GetNeighbour(tile->As<BeltTile>()->outDirection);
    };

    // Two exits into the same open tile: both robots stay.
    for (Pawn* pawn : onBelts) {
        const Tile::Neighbour& exit = exitOf(pawn);
        bool contested = false;
        if (exit.IsMoveable()) {
            for (const Pawn* other : onBelts) {
                if (other == pawn) continue;
                const Tile::Neighbour& otherExit = exitOf(other);
                if (otherExit.IsMoveable() && otherExit.position == exit.position) {
                    contested = true;
                    break;
                }
            }
        }
        (contested ? beltBlocked : beltResult).push_back(pawn);
    }

    beltWaiting.assign(beltResult.begin(), beltResult.end());
    ResolveValidBeltMoves(beltWaiting, beltBlocked);
    return beltResult;
}

void Board::ResolveValidBeltMoves(std::vector<Pawn*>& valid, std::vector<Pawn*>& invalid) {
    // Each pass decides the first robot it can. A pass that decides none ends the
    // resolution: whoever still waits queues behind a robot that will not move now
    // (blocked, on a belt too slow for this pass, or round a closed loop of belts).
    bool decided = true;
    while (!valid.empty() && decided) {
        decided = false;
        for (size_t i = 0; i < valid.size() && !decided; ++i) {
            Pawn* pawn = valid[i];
            const Tile* tile =
                IsTile(pawn->position) ? layout->tiles[CellIndex(pawn->position)].get() : nullptr;
            const BeltTile* belt = tile ? tile->As<BeltTile>() : nullptr;
            if (!belt || !IsOnMap(*pawn)) {
                Log::Error("Board: Impossible state: " + pawn->name + " is carried by no belt at " +
                           pawn->position.ToString());
                continue;
            }
            const Tile::Neighbour& exit = belt->GetNeighbour(belt->outDirection);
            if (exit.IsVoid()) {
                // Carried over the edge.
                valid.erase(valid.begin() + static_cast<std::ptrdiff_t>(i));
                Move(*pawn, belt->outDirection);
                decided = true;
            } else if (exit.IsObstructed()) {
                valid.erase(valid.begin() + static_cast<std::ptrdiff_t>(i));
                invalid.push_back(pawn);
                decided = true;
            } else if (exit.IsMoveable() && IsTile(exit.position)) {
                const Pawn* ahead = pawnLocationMap[CellIndex(exit.position)];
                const Tile* target = layout->tiles[CellIndex(exit.position)].get();
                if (!ahead) {
                    valid.erase(valid.begin() + static_cast<std::ptrdiff_t>(i));
                    // The tile is free, so this move pushes nobody; into a pit it destroys the robot.
                    Move(*pawn, belt->outDirection);
                    if (pawn->IsAlive()) beltCarried.push_back({pawn, pawn->position});
                    decided = true;
                } else if (!target || !target->Is<BeltTile>() || Contains(invalid, ahead)) {
                    valid.erase(valid.begin() + static_cast<std::ptrdiff_t>(i));
                    invalid.push_back(pawn);
                    decided = true;
                }
                // Otherwise the robot ahead may still move away: this one waits.
            } else {
                Log::Error("Board: Impossible state: belt exit of " + belt->Name());
            }
        }
    }
}

void Board::TurnPawnOnBelt(int speed) {
    if (speed != beltCarriedSpeed) {
        beltCarried.clear();
        return;
    }
    for (const BeltCarried& carried : beltCarried) {
        Pawn& pawn = *carried.pawn;
        // Only a robot still standing where this pass put it.
        if (!pawn.IsAlive() || pawn.position != carried.to || !IsOnMap(pawn)) continue;
        if (!pawn.previousPosition || !IsTile(*pawn.previousPosition)) continue;
        const BeltTile* from = layout->tiles[CellIndex(*pawn.previousPosition)]->As<BeltTile>();
        const BeltTile* on = layout->tiles[CellIndex(pawn.position)]->As<BeltTile>();
        if (!from || !on || from->outDirection != on->inDirection) continue;
        if (on->left) {
            pawn.TurnLeft();
        } else if (on->right) {
            pawn.TurnRight();
        }
    }
    // A robot is turned once for each time a belt carries it onto a curve.
    beltCarried.clear();
}

// Pushers.

const Board::ActivePushers& Board::ActivatePushers(int registerIndex) {
    pushers.pawnPush.clear();
    pushers.emptyPush.clear();
    const bool oddRegister = registerIndex % 2 == 0;  // registers 1, 3 and 5
    for (Wall* wall : layout->wallPushers) {
        if (!(oddRegister ? wall->hasOddPusher : wall->hasEvenPusher)) continue;
        if (!IsTile(wall->position)) {
            LogOffBoard(wall->position, "ActivatePushers");
            continue;
        }
        (pawnLocationMap[CellIndex(wall->position)] ? pushers.pawnPush : pushers.emptyPush).push_back(wall);
    }
    // Push in wall order; an earlier push may have emptied a later pusher's tile.
    std::vector<Wall*>& pushed = pushers.pawnPush;
    size_t kept = 0;
    for (Wall* wall : pushed) {
        Pawn* pawn = pawnLocationMap[CellIndex(wall->position)];
        if (!pawn) {
            pushers.emptyPush.push_back(wall);
        } else if (Move(*pawn, wall->orientation)) {
            pushed[kept++] = wall;
        }
    }
    pushed.resize(kept);
    return pushers;
}

// Gears.

void Board::TurnPawnOnGears() {
    for (const GearTile* gear : layout->gearTiles)
        if (Pawn* pawn = pawnLocationMap[CellIndex(gear->position)]) pawn->Turn(gear->gearRotation);
}

// Consumables.

std::optional<Vector> Board::PlaceConsumable(const Pawn& pawn, std::shared_ptr<const Consumable> consumable) {
    if (!consumable) return std::nullopt;
    if (!IsTile(pawn.position)) {
        LogOffBoard(pawn.position, "PlaceConsumable");
        return std::nullopt;
    }
    const Tile& own = *layout->tiles[CellIndex(pawn.position)];
    const Tile::Neighbour& behind = own.GetNeighbour(-pawn.orientation);
    const Vector candidate = behind.IsMoveable() && IsTile(behind.position) ? behind.position : pawn.position;
    const Tile* tile = layout->tiles[CellIndex(candidate)].get();
    if (!tile || !tile->Is<PlainTile>() || FindConsumable(candidate)) return std::nullopt;
    consumables.push_back({candidate, std::move(consumable)});
    return candidate;
}

std::optional<Vector> Board::PlaceConsumable(const Pawn& pawn, const Consumable& consumable) {
    std::unique_ptr<Equipment> copy = consumable.Copy();
    auto* item = dynamic_cast<Consumable*>(copy.get());
    if (!item) {
        Log::Error("Board: the copy of consumable " + consumable.name + " is no consumable");
        return std::nullopt;
    }
    copy.release();
    return PlaceConsumable(pawn, std::shared_ptr<const Consumable>(item));
}

std::shared_ptr<const Consumable> Board::ActivateConsumable(Pawn& pawn) {
    if (!pawn.IsAlive()) return nullptr;
    const auto* lying = FindConsumable(pawn.position);
    if (!lying) return nullptr;
    // Hold it: an item may take itself off the board while it acts.
    std::shared_ptr<const Consumable> consumable = *lying;
    consumable->Activate(*this, pawn);
    return consumable;
}

}  // namespace gs
