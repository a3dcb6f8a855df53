/*
 * Holds a game board as a static layout plus its own robots, robot map, consumables and boosts; a
 * copy duplicates the robots and shares the layout. Edits to the layout are refused while a copy
 * shares it. pawnStore owns the robots, while playing, finished, frozen and the map hold plain
 * pointers to them. Moves, deaths and respawns clear a robot's cell while its position still names
 * that cell, and change the position afterwards. Adding, respawning and copying enter a robot in
 * the map just when it is alive and in play.
 */
#include "model/Board.h"

#include <algorithm>
#include <climits>

#include "model/Equipment.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Shortens a trail that outgrew Pawn::kMaxTrail: each position keeps only its
// latest visit, in visiting order, and of those only the latest half of the
// maximum. The trail display looks only at the latest visits of the last few
// positions, and every older position's marker went off long before, so what
// it shows stays the same.
void ShortenTrail(std::vector<Vector>& trail) {
    std::vector<Vector> latest;
    latest.reserve(trail.size());
    // Walks back from the newest visit and keeps a position the first time it turns up: A, B, A, C
    // gives C, A, B, which the reversed assign below stores as B, A, C. Stopping at half the
    // maximum leaves room, so that the very next steps need no shortening.
    for (auto it = trail.rbegin(); it != trail.rend() && latest.size() < Pawn::kMaxTrail / 2; ++it)
        if (std::find(latest.begin(), latest.end(), *it) == latest.end()) latest.push_back(*it);
    trail.assign(latest.rbegin(), latest.rend());
}

}  // namespace

// Atomic, so that boards made or copied on several threads lose no count.
std::atomic<int> Board::numberOfBoardsCreated{0};

Board::Board(std::string name, int sizeX, int sizeZ)
    : name(std::move(name)), layout(std::make_shared<Layout>()) {
    boardId = numberOfBoardsCreated.fetch_add(1);
    if (sizeX < 0 || sizeZ < 0) {
        Log::Error("Board: refusing a board of " + std::to_string(sizeX) + " x " + std::to_string(sizeZ) +
                   " tiles");
        sizeX = sizeZ = 0;
    }
    layout->sizeX = sizeX;
    layout->sizeZ = sizeZ;
    // Both factors are widened before multiplying, so the product cannot overflow an int. The same
    // count sizes the tiles and the robot map, which lets one CellIndex serve both.
    const size_t cells = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeZ);
    layout->tiles.resize(cells);
    pawnLocationMap.assign(cells, nullptr);
}

Board::~Board() = default;
// Robots are separate heap objects, so moving pawnStore hands over their ownership without
// relocating them, and the plain pointers in the lists and the map stay valid.
Board::Board(Board&&) noexcept = default;
Board& Board::operator=(Board&&) noexcept = default;

void Board::LogOffBoard(Vector position, const char* what) const {
    Log::Error(std::string("Board: ") + what + ": position " + position.ToString() + " lies off board " +
               name);
}

const Tile* Board::Item(Vector position) const {
    if (!IsTile(position)) {
        LogOffBoard(position, "no tile");
        return nullptr;
    }
    return layout->tiles[CellIndex(position)].get();
}

// Building the static part.

Board::Layout* Board::EditLayout(const char* what) {
    // A count above one means that a copy uses this very layout, and an edit here would change the
    // copy's tiles too. Editing works again once the other owners are gone.
    if (layout.use_count() > 1) {
        Log::Error(std::string("Board: ") + what + " refused: board " + name + " is shared with its copies");
        return nullptr;
    }
    return layout.get();
}

Tile* Board::SetTile(std::unique_ptr<Tile> tile) {
    if (!tile) return nullptr;
    Layout* edit = EditLayout("SetTile");
    if (!edit) return nullptr;
    const Vector position = tile->position;
    if (!IsTile(position)) {
        LogOffBoard(position, "SetTile");
        return nullptr;
    }
    auto& cell = edit->tiles[CellIndex(position)];
    // The lists filled below, and the antenna and checkpoint references, keep plain pointers to
    // placed tiles. Replacing a tile would leave them dangling, so a cell is filled once.
    if (cell) {
        Log::Error("Board: SetTile refused: cell " + position.ToString() + " already holds a tile");
        return nullptr;
    }
    cell = std::move(tile);
    Tile* placed = cell.get();
    switch (placed->kind) {
        case TileKind::START: {
            auto* start = placed->As<StartTile>();
            auto& list = edit->startPositions;
            // Keeps the start tiles sorted by index, with equal indices in the order they were
            // set: a 6 added to 1, 6, 8 goes behind the first 6 and before the 8.
            auto after = std::upper_bound(list.begin(), list.end(), start->index,
                                          [](int index, const StartTile* t) { return index < t->index; });
            list.insert(after, start);
            break;
        }
        case TileKind::SHOP:
            edit->shopTiles.push_back(placed->As<ShopTile>());
            break;
        case TileKind::BELT:
            edit->beltTiles.push_back(placed->As<BeltTile>());
            break;
        case TileKind::PIT:
            edit->pitTiles.push_back(placed->As<PitTile>());
            break;
        case TileKind::GEAR:
            edit->gearTiles.push_back(placed->As<GearTile>());
            break;
        default:
            break;
    }
    return placed;
}

Tile* Board::EditTile(Vector position) {
    Layout* edit = EditLayout("EditTile");
    if (!edit) return nullptr;
    if (!IsTile(position)) {
        LogOffBoard(position, "EditTile");
        return nullptr;
    }
    return edit->tiles[CellIndex(position)].get();
}

Wall* Board::AddWall(std::unique_ptr<Wall> wall) {
    if (!wall) return nullptr;
    Layout* edit = EditLayout("AddWall");
    if (!edit) return nullptr;
    Wall* added = wall.get();
    // A wall with both a weapon and a pusher is listed as a shooter alone. The lists keep plain
    // pointers, which stay valid when the owning vector grows, because only the owners move.
    if (added->GetWeapon()) {
        edit->wallShooters.push_back(added);
    } else if (added->hasEvenPusher || added->hasOddPusher) {
        edit->wallPushers.push_back(added);
    }
    edit->walls.push_back(std::move(wall));
    return added;
}

bool Board::SetAntennaTile(Vector position) {
    Layout* edit = EditLayout("SetAntennaTile");
    if (!edit) return false;
    const Tile* tile = IsTile(position) ? edit->tiles[CellIndex(position)].get() : nullptr;
    if (!tile || !tile->Is<AntennaTile>()) {
        Log::Error("Board: no antenna tile at " + position.ToString());
        return false;
    }
    edit->antennaTile = tile->As<AntennaTile>();
    return true;
}

bool Board::AddCheckpoint(Vector position) {
    Layout* edit = EditLayout("AddCheckpoint");
    if (!edit) return false;
    Tile* tile = IsTile(position) ? edit->tiles[CellIndex(position)].get() : nullptr;
    if (!tile || !tile->Is<CheckpointTile>()) {
        Log::Error("Board: no checkpoint tile at " + position.ToString());
        return false;
    }
    auto* checkpoint = static_cast<CheckpointTile*>(tile);
    // The index is the list size before appending, so checkpoints are numbered from 0 in the order
    // of these calls.
    checkpoint->index = static_cast<int>(edit->checkPoints.size());
    edit->checkPoints.push_back(checkpoint);
    return true;
}

// Robot map.

Pawn* Board::GetPawn(Vector position) const {
    if (!IsTile(position)) {
        LogOffBoard(position, "GetPawn");
        return nullptr;
    }
    return pawnLocationMap[CellIndex(position)];
}

// Overwrites the cell without looking at its holder and leaves the robot's former cell alone, so
// moving a robot takes a check of the target and ClearCellOf beforehand. A null pawn empties the
// cell and records no trail.
void Board::SetPawn(Vector position, Pawn* pawn) {
    if (!IsTile(position)) {
        LogOffBoard(position, "SetPawn");
        return;
    }
    if (recordPawnTrail && pawn && pawn->positionTrail) {
        pawn->positionTrail->push_back(position);
        if (pawn->positionTrail->size() > Pawn::kMaxTrail) ShortenTrail(*pawn->positionTrail);
    }
    pawnLocationMap[CellIndex(position)] = pawn;
}

std::string Board::PrintPawnLocationMap() const {
    std::string text;
    // Starts with the highest z, so that z grows upwards in the printed text.
    for (int z = GetTileSizeZ() - 1; z >= 0; --z) {
        for (int x = 0; x < GetTileSizeX(); ++x) text += pawnLocationMap[CellIndex({x, z})] ? "* " : "o ";
        text += "\n";
    }
    return text;
}

bool Board::Owns(const Pawn& pawn) const {
    for (const auto& owned : pawnStore)
        if (owned.get() == &pawn) return true;
    return false;
}

bool Board::IsPlaying(const Pawn& pawn) const {
    return std::find(playing.begin(), playing.end(), &pawn) != playing.end();
}

// The position alone is not enough: a dead robot keeps one, and another robot may stand there by
// now. Comparing the pointer keeps ClearCellOf from wiping out that other robot.
bool Board::IsOnMap(const Pawn& pawn) const {
    return IsTile(pawn.position) && pawnLocationMap[CellIndex(pawn.position)] == &pawn;
}

void Board::ClearCellOf(const Pawn& pawn) {
    if (IsOnMap(pawn)) pawnLocationMap[CellIndex(pawn.position)] = nullptr;
}

// Works from pawn.position, which must be set before the call. A cell already held by the same
// robot is no conflict; one held by another robot is left untouched and the call fails.
bool Board::PlaceOnMap(Pawn& pawn, const char* what) {
    if (!IsTile(pawn.position)) {
        LogOffBoard(pawn.position, what);
        return false;
    }
    Pawn* holder = pawnLocationMap[CellIndex(pawn.position)];
    if (holder && holder != &pawn) {
        Log::Error(std::string("Board: ") + what + ": " + pawn.name + " cannot stand on " +
                   pawn.position.ToString() + ", held by " + holder->name);
        return false;
    }
    SetPawn(pawn.position, &pawn);
    return true;
}

// Robot sets and lookups.

std::vector<Pawn*> Board::allPawns() const {
    // The order of the three lists matters to PawnPlacement, whose stable sort leaves tied robots
    // in it.
    std::vector<Pawn*> all;
    all.reserve(playing.size() + finished.size() + frozen.size());
    all.insert(all.end(), playing.begin(), playing.end());
    all.insert(all.end(), finished.begin(), finished.end());
    all.insert(all.end(), frozen.begin(), frozen.end());
    return all;
}

// Silent when nothing matches, unlike GetPawn, which logs a warning.
Pawn* Board::FindPawn(const std::vector<Pawn*>& list, std::string_view uid) {
    for (Pawn* pawn : list)
        if (pawn->uid == uid) return pawn;
    return nullptr;
}

Pawn* Board::GetPawn(const std::vector<Pawn*>& list, std::string_view uid) const {
    if (Pawn* pawn = FindPawn(list, uid)) return pawn;
    Log::Warning("Board: Pawn " + std::string(uid) + " does not exist in set");
    return nullptr;
}

Pawn* Board::GetPawn(std::string_view uid) const {
    for (const auto* list : {&playing, &finished, &frozen})
        for (Pawn* pawn : *list)
            if (pawn->uid == uid) return pawn;
    Log::Warning("Board: Pawn " + std::string(uid) + " does not exist in set");
    return nullptr;
}

std::vector<bool> Board::AlivePawns() const {
    std::vector<bool> alive;
    alive.reserve(playing.size());
    for (const Pawn* pawn : playing) alive.push_back(pawn->IsAlive());
    return alive;
}

// Pairs the flags with playing by index, so the list must keep its order since AlivePawns was
// called. Flags true, true, false with the last two robots dead now give just the second one. The
// shorter length bounds the loop.
std::vector<Pawn*> Board::KilledPawns(const std::vector<bool>& alivePawnsBefore) const {
    std::vector<Pawn*> killed;
    const size_t count = std::min(playing.size(), alivePawnsBefore.size());
    for (size_t i = 0; i < count; ++i)
        if (alivePawnsBefore[i] && !playing[i]->IsAlive()) killed.push_back(playing[i]);
    return killed;
}

// Moves.

void Board::PawnMove_FORWARD(Pawn& pawn) {
    if (pawn.IsAlive()) Move(pawn, pawn.orientation);
}

void Board::PawnMove_BACK(Pawn& pawn) {
    if (pawn.IsAlive()) Move(pawn, -pawn.orientation);
}

void Board::PawnMove_LTURN(Pawn& pawn) {
    if (pawn.IsAlive()) pawn.TurnLeft();
}

void Board::PawnMove_RTURN(Pawn& pawn) {
    if (pawn.IsAlive()) pawn.TurnRight();
}

void Board::PawnMove_UTURN(Pawn& pawn) {
    if (pawn.IsAlive()) pawn.UTurn();
}

// The map is checked here once; Push can then recurse freely, since it takes each robot ahead from
// the map itself.
bool Board::Move(Pawn& pawn, Vector dir) {
    if (!IsOnMap(pawn)) {
        Log::Error("Board: cannot move " + pawn.name + ": it does not stand on board " + name + " at " +
                   pawn.position.ToString());
        return false;
    }
    return Push(pawn, dir);
}

bool Board::Push(Pawn& pawn, Vector dir) {
    const Tile* tile = Item(pawn.position);
    if (!tile) return false;
    const Tile::Neighbour& link = tile->GetNeighbour(dir);
    if (link.IsObstructed()) return false;
    // A void link leads to no tile, so the position simply steps one field on. KillPawn goes
    // first, because it finds the cell to clear through pawn.position. The result is true even
    // though the robot dies: its cell is free for a robot pushing from behind.
    if (link.IsVoid()) {
        KillPawn(pawn);
        pawn.UpdatePositionTo(pawn.position + dir);
        return true;
    }
    if (!link.IsMoveable()) return false;
    const Tile* target = Item(link.position);
    if (!target) return false;
    if (Pawn* ahead = pawnLocationMap[CellIndex(target->position)]) {
        // The line moves from its front: either all of it advances or none.
        if (ahead == &pawn || !ahead->IsMoveable()) return false;
        // With A pushing B and B pushing C, the calls go down to C first. If C is blocked, false
        // comes back before anything has changed; if C moves or dies, its cell is empty when B
        // enters it, and B's when A does.
        if (!Push(*ahead, dir)) return false;
    }
    if (target->Is<PitTile>()) {
        KillPawn(pawn);
    } else {
        ClearCellOf(pawn);
        SetPawn(target->position, &pawn);
    }
    pawn.UpdatePositionTo(target->position);
    return true;
}

void Board::PawnMove_Custom(Pawn& pawn, Vector position, std::optional<Vector> orientation) {
    if (!Owns(pawn)) {
        Log::Error("Board: cannot place " + pawn.name + ": it is no robot of board " + name);
        return;
    }
    if (!IsTile(position)) {
        LogOffBoard(position, "PawnMove_Custom");
        return;
    }
    Pawn* holder = pawnLocationMap[CellIndex(position)];
    if (holder && holder != &pawn) {
        Log::Error("Board: Cannot ad-hoc move pawn to allready occupied tile");
        return;
    }
    // Has to run while pawn.position still names the old cell. A robot that is dead or out of play
    // is then moved without being entered in the map again.
    ClearCellOf(pawn);
    if (position != pawn.position) pawn.UpdatePositionTo(position);
    if (orientation && *orientation != pawn.orientation) pawn.UpdateOrientationTo(*orientation);
    // Only a living robot in play belongs in the robot map.
    if (pawn.IsAlive() && IsPlaying(pawn)) SetPawn(position, &pawn);
}

// Adding, destroying and removing robots.

Pawn* Board::AddPawn(std::unique_ptr<Pawn> pawn) {
    if (!pawn) return nullptr;
    // Placing comes before storing, so a refused robot is destroyed with its pointer and leaves no
    // trace in the lists. A dead robot skips the map but still joins playing.
    if (pawn->IsAlive() && !PlaceOnMap(*pawn, "AddPawn")) return nullptr;
    Pawn* added = pawn.get();
    pawnStore.push_back(std::move(pawn));
    playing.push_back(added);
    return added;
}

// The cell is cleared before Die, and the next index is worked out before Die can change this
// robot's own.
void Board::KillPawn(Pawn& pawn) {
    ClearCellOf(pawn);
    pawn.Die(CalculateNextDestroyedIndex());
}

// One above the largest index among the playing robots: -1, 0 and 2 give 3, and an empty list or
// nothing but -1 gives 0.
int Board::CalculateNextDestroyedIndex() const {
    int largest = -1;
    for (const Pawn* pawn : playing) largest = std::max(largest, pawn->destroyedIndex);
    return largest + 1;
}

bool Board::RespawnPawn(Pawn& pawn, Vector position, std::optional<Vector> direction) {
    if (!Owns(pawn)) {
        Log::Error("Board: cannot respawn " + pawn.name + ": it is no robot of board " + name);
        return false;
    }
    if (!IsTile(position)) {
        LogOffBoard(position, "RespawnPawn");
        return false;
    }
    Pawn* holder = pawnLocationMap[CellIndex(position)];
    if (holder && holder != &pawn) {
        Log::Error("Board: cannot respawn " + pawn.name + " on " + position.ToString() + ", held by " +
                   holder->name);
        return false;
    }
    // The old cell is found through pawn.position, so it is cleared before the robot goes to its
    // new place.
    ClearCellOf(pawn);
    pawn.MoveToHome(position, direction);
    if (pawn.IsAlive() && IsPlaying(pawn)) SetPawn(position, &pawn);
    return true;
}

// The search keeps a repeated call from listing the robot twice. Ownership stays with pawnStore,
// so pointers to the robot remain valid.
void Board::FinishPawn(Pawn& pawn) {
    pawn.RemoveFromGame();
    ClearCellOf(pawn);
    std::erase(playing, &pawn);
    if (std::find(finished.begin(), finished.end(), &pawn) == finished.end()) finished.push_back(&pawn);
}

// FinishPawn does the map and playing work, and its entry in finished is then taken back. The
// robot object stays in pawnStore, but a copy leaves it out, because copying goes by the three
// lists.
void Board::DeletePawnCompletely(Pawn& pawn) {
    FinishPawn(pawn);
    std::erase(finished, &pawn);
    std::erase(frozen, &pawn);
}

void Board::FreezePawn(Pawn& pawn) {
    // Counts the robots that already have a freezing index, so the first one frozen gets 0 and the
    // next 1.
    int order = 0;
    for (const Pawn* other : allPawns())
        if (other->frozenIndex >= 0) ++order;
    pawn.Freeze(order);
}

OrderedMap<Pawn*, int> Board::PawnPlacement() const {
    struct Keys {
        Pawn* pawn;
        int frozenOrder;
        int checkpoints;
        int lastArrival;
    };
    const int lastCheckpoint = static_cast<int>(checkPoints().size()) - 1;
    std::vector<Keys> order;
    for (Pawn* pawn : allPawns()) {
        // INT_MAX stands in for a missing value in both keys: an unfrozen robot sorts above each
        // frozen one in the descending comparison, and a robot without checkpoints sorts last in
        // the ascending arrival comparison.
        const int reached = pawn->NumberOfVisitedCheckpoints();
        order.push_back({pawn, pawn->frozenIndex == -1 ? INT_MAX : pawn->frozenIndex, reached,
                         reached == 0 ? INT_MAX : pawn->CptVisitedOrder(lastCheckpoint)});
    }
    // Unfrozen robots come first, then the later frozen before the earlier: INT_MAX, 1, 0. Ties go
    // to more checkpoints, then to the smaller arrival number.
    std::stable_sort(order.begin(), order.end(), [](const Keys& a, const Keys& b) {
        if (a.frozenOrder != b.frozenOrder) return a.frozenOrder > b.frozenOrder;
        if (a.checkpoints != b.checkpoints) return a.checkpoints > b.checkpoints;
        return a.lastArrival < b.lastArrival;
    });
    OrderedMap<Pawn*, int> placement;
    for (Pawn* pawn : allPawns()) placement[pawn] = -1;
    // Places count from 1 over all robots, but just the finished ones receive theirs; the others
    // keep the -1 set above. A finished robot sorted third gets place 3 even if the two before it
    // are still playing.
    for (size_t i = 0; i < order.size(); ++i)
        if (std::find(finished.begin(), finished.end(), order[i].pawn) != finished.end())
            placement[order[i].pawn] = static_cast<int>(i) + 1;
    return placement;
}

// Shots and damage.

Pawn* Board::FindTarget_excludeStart(Vector position, Vector direction, int range) const {
    const Tile* tile = Item(position);
    // Each step looks at one further tile, so range 3 reaches the third tile away and range 0 hits
    // nothing. The first link that is not moveable ends the search, and so does the first robot,
    // which shields those behind it.
    for (int step = 0; tile && step < range; ++step) {
        const Tile::Neighbour& link = tile->GetNeighbour(direction);
        if (!link.IsMoveable()) return nullptr;
        tile = Item(link.position);
        if (!tile) return nullptr;
        if (Pawn* pawn = pawnLocationMap[CellIndex(tile->position)]) return pawn;
    }
    return nullptr;
}

Pawn* Board::FindTarget_includeStart(Vector position, Vector direction, int range) const {
    if (!IsTile(position)) {
        LogOffBoard(position, "FindTarget_includeStart");
        return nullptr;
    }
    // The start tile costs no range, so a robot standing on it is found even with range 0.
    if (Pawn* pawn = pawnLocationMap[CellIndex(position)]) return pawn;
    return FindTarget_excludeStart(position, direction, range);
}

void Board::DamagePawn(Shooter& shooter, Pawn* victim, int damage) {
    if (!victim) return;
    // This path does not go through KillPawn, so the index for a possible death is passed along,
    // and the cell is cleared below if the victim did not survive.
    shooter.GiveDamage(damage, *victim, CalculateNextDestroyedIndex());
    if (!victim->IsAlive()) ClearCellOf(*victim);
}

// Consumables.

const std::shared_ptr<const Consumable>* Board::FindConsumable(Vector position) const {
    // The result points into the consumables vector, so adding or removing a consumable can
    // invalidate it. Keep a copy of the shared pointer to hold on to the item.
    if (!IsTile(position)) return nullptr;
    for (const auto& lying : consumables)
        if (lying.position == position) return &lying.consumable;
    return nullptr;
}

const Consumable* Board::GetConsumable(Vector position) const {
    const auto* lying = FindConsumable(position);
    return lying ? lying->get() : nullptr;
}

bool Board::SetConsumable(Vector position, std::shared_ptr<const Consumable> consumable) {
    if (!consumable) return false;
    if (!IsTile(position)) {
        LogOffBoard(position, "SetConsumable");
        return false;
    }
    if (GetConsumable(position)) {
        Log::Error("Board: a consumable already lies on " + position.ToString());
        return false;
    }
    consumables.push_back({position, std::move(consumable)});
    return true;
}

void Board::RemoveConsumable(Vector position) {
    std::erase_if(consumables, [&](const ConsumableOnTile& lying) { return lying.position == position; });
}

// Boosts.

void Board::AddBoostToTile(BoostAddOn boost) {
    boosts.push_back(std::make_shared<const BoostAddOn>(std::move(boost)));
}

void Board::AddBoostToTile(std::shared_ptr<const BoostAddOn> boost) {
    if (boost) boosts.push_back(std::move(boost));
}

// Copies.

Board Board::Copy() const {
    Board copy;
    copy.CopyFrom(*this);
    return copy;
}

void Board::CopyFrom(const Board& source) {
    // Copying a board onto itself would clear each list while reading from it.
    if (&source == this) return;
    boardId = numberOfBoardsCreated.fetch_add(1) + 1;
    // Must be off before the robots are placed below, or SetPawn would add their present position
    // to the trails again.
    recordPawnTrail = false;
    name = "BoardCopy";
    // From here on EditLayout refuses edits on the source as well as on this board, until one of
    // them lets go of the layout.
    layout = source.layout;

    // Copies of the listed robots, reusing the robots this board already holds.
    // The copies carry no view links: a copy of a copy then copies empty handles,
    // which costs no reference count.
    const size_t total = source.playing.size() + source.finished.size() + source.frozen.size();
    // Drops robots beyond the number needed. The old lists may point at them for a moment, but
    // each list is cleared before it is filled again.
    if (pawnStore.size() > total) pawnStore.resize(total);
    size_t next = 0;
    auto copyList = [&](const std::vector<Pawn*>& from, std::vector<Pawn*>& to) {
        to.clear();
        for (const Pawn* pawn : from) {
            // The index next runs on across the three lists, so no stored robot is used twice.
            // Overwriting in place saves allocations when a board is copied into repeatedly, but a
            // pointer kept from before now names whichever robot was copied there.
            if (next < pawnStore.size()) {
                *pawnStore[next] = *pawn;
            } else {
                pawnStore.push_back(std::make_unique<Pawn>(*pawn));
            }
            Pawn& copy = *pawnStore[next];
            copy.graphics.Reset();
            copy.info.Reset();
            to.push_back(&copy);
            ++next;
        }
    };
    copyList(source.playing, playing);
    copyList(source.finished, finished);
    copyList(source.frozen, frozen);

    // Rebuilt from the copied robots, since the source's map points at the source's own. Finished,
    // frozen and dead robots get no cell.
    pawnLocationMap.assign(static_cast<size_t>(layout->sizeX) * static_cast<size_t>(layout->sizeZ), nullptr);
    for (Pawn* pawn : playing)
        if (pawn->IsAlive()) PlaceOnMap(*pawn, "Copy");

    consumables = source.consumables;
    boosts = source.boosts;
    // With the same state, the copy draws the same numbers from RandomBelow as the source would
    // from this point.
    randomState = source.randomState;
    ownRandom = source.ownRandom;
    ClearScratch();
}

int Board::RandomBelow(int n) {
    // SplitMix64: cheap to copy with the board, good enough for a cog.
    uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder lies between 0 and n - 1; z = 17 with n = 5 gives 2. For n of zero or less the
    // result is 0, yet the state has still moved on.
    return n > 0 ? static_cast<int>(z % static_cast<uint64_t>(n)) : 0;
}

// Empties the working lists, which CopyFrom does not take over from the source; what an earlier
// use left in this board could otherwise name robots since overwritten or destroyed.
void Board::ClearScratch() {
    boostsUsed.clear();
    beltResult.clear();
    beltWaiting.clear();
    beltBlocked.clear();
    beltCarried.clear();
    beltCarriedSpeed = 0;
    pushers.pawnPush.clear();
    pushers.emptyPush.clear();
    searchRing.clear();
    searchNextRing.clear();
    freeTiles.clear();
    respawned.clear();
}

}  // namespace gs
