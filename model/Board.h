#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/BoostAddOn.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Vector.h"
#include "model/Wall.h"
#include "platform/core/OrderedMap.h"

namespace gs {

class Consumable;

// The logical board every rule runs on: the tile grid indexed [x, z], which
// robot stands on which tile, which consumable lies where, the robots still
// playing and those finished, the walls, the tiles by kind, the antenna and the
// start boosts. The board draws nothing and keeps no time; its operations
// change the logical state and report what they affected.
//
// A board has two parts. The static part (tiles with their links, walls, the
// tile lists, the antenna) is built once by the board construction and then
// shared read-only by every copy; it can be changed only while no copy of the
// board exists. The dynamic part (robots with their holsters, the robot map,
// consumables, boosts) belongs to each board. The computer players copy
// boards many thousands of times per decision: Copy gives a new board, and
// CopyFrom turns an existing board into a copy while reusing its storage, so a
// planner that keeps its scratch boards copies without allocating.
//
// The board owns its robots. A robot stays owned (and pointers to it stay
// valid) for the board's lifetime, also after it has left every list.
//
// The board elements (boosts, belts, pushers, gears, consumables) and the
// targeting, checkpoint, workshop, repair, respawn and priority rules are
// operations of the board too, so that the planners run them on their copies.
// They run once per register in the planners' inner loop, so the frequent ones
// keep their working lists in the board and reuse them: a result returned by
// reference belongs to the board and holds until the next call of the same
// operation or the next CopyFrom into this board (copy it to keep it).
//
// Invariant kept by every operation: a robot is in the robot map exactly while
// it is in `playingPawns` and alive, at the cell of its position, and a cell
// holds at most one robot. A destroyed robot keeps the position where it was
// destroyed, which may lie one step beyond the board edge; every grid access
// with such a position is checked, logged and skipped.
class Board {
public:
    // An empty board of sizeX columns and sizeZ rows.
    Board(std::string name, int sizeX, int sizeZ);
    ~Board();
    Board(Board&&) noexcept;
    Board& operator=(Board&&) noexcept;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Boards constructed or copied in this process so far.
    static int NumberOfBoardsCreated() { return numberOfBoardsCreated.load(); }
    // This board's number, taken when it was built or copied.
    int BoardId() const { return boardId; }

    // Grid.
    int GetTileSizeX() const { return layout->sizeX; }
    int GetTileSizeZ() const { return layout->sizeZ; }
    // Whether the position lies on the board.
    bool IsTile(Vector position) const {
        return position.x >= 0 && position.z >= 0 && position.x < layout->sizeX && position.z < layout->sizeZ;
    }
    // The tile of a cell; nullptr (and a log line) off the board or for a cell without a tile.
    const Tile* Item(Vector position) const;
    const Tile* Item(int x, int z) const { return Item(Vector(x, z)); }

    // Building the static part (board construction, test pictures), before the first copy.
    // Puts a tile into the cell of its position and appends it to the list of its kind
    // (call in scan order: x ascending, then z ascending); start tiles are kept sorted by
    // start number, equal numbers in call order. Returns the tile, or nullptr when refused.
    Tile* SetTile(std::unique_ptr<Tile> tile);
    // The tile of a cell for giving it its links; nullptr when refused.
    Tile* EditTile(Vector position);
    // Takes a wall: one with lasers becomes a wall shooter, one with only a pusher a wall pusher.
    Wall* AddWall(std::unique_ptr<Wall> wall);
    // Makes the antenna tile at `position` the board's antenna; false when there is none there.
    bool SetAntennaTile(Vector position);
    // Appends the checkpoint tile at `position` to the race order and gives it its index.
    bool AddCheckpoint(Vector position);

    // The static lists, in the order the rules visit them.
    const std::vector<Wall*>& wallShooters() const { return layout->wallShooters; }
    const std::vector<Wall*>& wallPushers() const { return layout->wallPushers; }
    const std::vector<const StartTile*>& startPositions() const { return layout->startPositions; }
    const std::vector<const CheckpointTile*>& checkPoints() const { return layout->checkPoints; }
    const std::vector<const BeltTile*>& beltTiles() const { return layout->beltTiles; }
    const std::vector<const PitTile*>& pitTiles() const { return layout->pitTiles; }
    const std::vector<const GearTile*>& gearTiles() const { return layout->gearTiles; }
    const std::vector<const ShopTile*>& shopTiles() const { return layout->shopTiles; }
    // The priority antenna's tile, or nullptr.
    const AntennaTile* antennaTile() const { return layout->antennaTile; }

    // Robot map.
    // The robot standing on a tile, or nullptr.
    Pawn* GetPawn(const Tile* tile) const { return tile ? GetPawn(tile->position) : nullptr; }
    Pawn* GetPawn(Vector position) const;
    bool HasPawn(const Tile* tile) const { return GetPawn(tile) != nullptr; }
    bool HasPawn(Vector position) const { return GetPawn(position) != nullptr; }
    // Writes a cell (nullptr empties it); with recordPawnTrail a placed robot's trail
    // grows by the position, and a trail longer than Pawn::kMaxTrail is shortened
    // to its latest distinct positions. Low level: the caller keeps the invariant.
    void SetPawn(Vector position, Pawn* pawn);
    // One line per row from the far edge down, "* " for an occupied cell, "o " for an empty one.
    std::string PrintPawnLocationMap() const;

    // Robot sets and lookups.
    const std::vector<Pawn*>& playingPawns() const { return playing; }
    const std::vector<Pawn*>& finishedPawns() const { return finished; }
    const std::vector<Pawn*>& frozenPawns() const { return frozen; }
    // The playing, then the finished, then the frozen robots.
    std::vector<Pawn*> allPawns() const;
    // The first robot of the list with that uid; logs a warning and gives nullptr when none.
    Pawn* GetPawn(const std::vector<Pawn*>& list, std::string_view uid) const;
    // The same for a robot that may well be absent: nullptr without a warning.
    static Pawn* FindPawn(const std::vector<Pawn*>& list, std::string_view uid);
    Pawn* GetPlayingPawn(std::string_view uid) const { return GetPawn(playing, uid); }
    Pawn* GetFinishedPawn(std::string_view uid) const { return GetPawn(finished, uid); }
    Pawn* GetPawn(std::string_view uid) const;
    // Whether each playing robot is alive, in list order.
    std::vector<bool> AlivePawns() const;
    // The playing robots that were alive in `alivePawnsBefore` (from AlivePawns) and are not now.
    std::vector<Pawn*> KilledPawns(const std::vector<bool>& alivePawnsBefore) const;

    // Moves of a living robot; nothing for a destroyed one.
    void PawnMove_FORWARD(Pawn& pawn);
    // One tile against the heading; the heading stays.
    void PawnMove_BACK(Pawn& pawn);
    void PawnMove_LTURN(Pawn& pawn);
    void PawnMove_RTURN(Pawn& pawn);
    void PawnMove_UTURN(Pawn& pawn);
    // The pushing move one tile in `dir`: robots ahead are pushed along (all of the
    // line or none), a robot pushed into a pit or over a wall-less edge is
    // destroyed. False when the robot did not move. Only for a robot standing in
    // this board's robot map; any other is refused with a log line.
    bool Move(Pawn& pawn, Vector dir);
    // Places a robot directly, without pushing, and sets its heading when one is given.
    // Refused with a log line when another robot stands there or it lies off the board.
    void PawnMove_Custom(Pawn& pawn, Vector position, std::optional<Vector> orientation);

    // Adding, destroying and removing robots.
    // Takes the robot into `playingPawns`, into the robot map when it is alive. A living
    // robot whose cell is off the board or taken is refused with a log line (nullptr).
    Pawn* AddPawn(std::unique_ptr<Pawn> pawn);
    // Empties the robot's cell and destroys it.
    void KillPawn(Pawn& pawn);
    // One more than the largest destruction stamp among the playing robots (0 for none).
    int CalculateNextDestroyedIndex() const;
    // Puts a destroyed robot back on a spawn pose at full life (no direction: its home heading).
    // Refused with a log line (false) when the cell is off the board or taken.
    bool RespawnPawn(Pawn& pawn, Vector position, std::optional<Vector> direction);
    // Takes the robot out of the game into `finishedPawns`.
    void FinishPawn(Pawn& pawn);
    // Finishes the robot and takes it out of every list (the board still owns it).
    void DeletePawnCompletely(Pawn& pawn);
    // Marks the robot frozen with the next frozen order.
    void FreezePawn(Pawn& pawn);

    // Each robot's final place: 1-based for the finished robots, -1 for the others.
    OrderedMap<Pawn*, int> PawnPlacement() const;

    // Shots and damage.
    // The first robot 1 to `range` steps from `position` along `direction`, stopping at walls and the edge.
    Pawn* FindTarget_excludeStart(Vector position, Vector direction, int range) const;
    // The same, looking at the tile at `position` first.
    Pawn* FindTarget_includeStart(Vector position, Vector direction, int range) const;
    // The shooter deals `damage` to the victim; a destroyed victim leaves the robot map.
    // Nothing without a victim.
    void DamagePawn(Shooter& shooter, Pawn* victim, int damage);

    // Whether `target` is `position` itself or lies on the straight line from it along
    // `direction` before the first wall or the board edge; robots do not block the line.
    // False (and a log line) when `position` lies off the board.
    bool IsPositionInLineOfSight(Vector position, Vector direction, Vector target) const;

    // Board elements, in the order they act after the cards of a register.
    // The boosts whose owner stood on them, each after driving its owner `speed`
    // pushing moves along its direction (fewer once the owner is destroyed).
    const std::vector<const BoostAddOn*>& MovePawnOnBoost();
    // The robots standing on belts of at least `speed`, in belt-tile order.
    std::vector<Pawn*> PawnOnBelts(int speed) const;
    // Carries the robots on belts of at least `speed` one tile along their belts, into
    // free tiles only; robots whose exits lead into the same tile all stay. Returns
    // the robots whose destination was not contested, whatever then became of them.
    const std::vector<Pawn*>& MoveBelts(int speed);
    // The resolution of a belt move: decides the robots of `valid` one at a time while
    // one can be decided; a robot moves, falls, or joins `invalid` (blocked). Robots
    // waiting behind a robot that cannot move stay in `valid`, in place.
    void ResolveValidBeltMoves(std::vector<Pawn*>& valid, std::vector<Pawn*>& invalid);
    // Turns the robots that the last belt move of `speed` carried onto a curve along
    // the belt, a quarter towards the curve; no other robot is turned.
    void TurnPawnOnBelt(int speed);
    // What the pushers of one register did.
    struct ActivePushers {
        // Active pushers that pushed a robot.
        std::vector<Wall*> pawnPush;
        // Active pushers that pushed nothing: their tile was empty, or the robot there
        // had been pushed away by an earlier pusher of the same register.
        std::vector<Wall*> emptyPush;
    };
    // The pushers of register `registerIndex` (0-based: odd pushers act at 0, 2 and 4,
    // even ones at 1 and 3) push the robots on their tiles one tile along their facing.
    const ActivePushers& ActivatePushers(int registerIndex);
    // Turns every robot on a gear by the gear's rotation.
    void TurnPawnOnGears();

    // Consumables lying on tiles (one per tile at most).
    // Lays a consumable behind the robot (on its own tile when a wall or the edge is
    // behind it) if that tile is plain and holds none; the tile's position, or none.
    std::optional<Vector> PlaceConsumable(const Pawn& pawn, std::shared_ptr<const Consumable> consumable);
    // The same with a copy of the item.
    std::optional<Vector> PlaceConsumable(const Pawn& pawn, const Consumable& consumable);
    // Lets the consumable under a living robot act on it and returns it; none when
    // there is none (or the robot is destroyed or off the board).
    std::shared_ptr<const Consumable> ActivateConsumable(Pawn& pawn);
    // The consumable on that tile; nullptr off the board or when there is none.
    const Consumable* GetConsumable(Vector position) const;
    // Lays a consumable on a tile; false (and a log line) off the board or when one lies there.
    bool SetConsumable(Vector position, std::shared_ptr<const Consumable> consumable);
    // Empties the tile's consumable cell.
    void RemoveConsumable(Vector position);

    // Checkpoints, workshops and repair.
    // The robots that reached their next checkpoint now (standing on it), in checkpoint
    // order; each gets its arrival order and that checkpoint as home, and one that has
    // reached every checkpoint is finished.
    std::vector<Pawn*> CheckPointResolution();
    // The checkpoint of race index `index`; nullptr (and a log line) when there is none.
    const CheckpointTile* GetCheckPointTileWithIndex(int index) const;
    // The workshop index of the robot's tile, or -1 when it is no workshop.
    int GetShopIndex(const Pawn& pawn) const;
    // The robots standing on a workshop they had not visited, each now marked as visited.
    std::vector<Pawn*> ShopResolution();
    // The planner's repair: every robot on a checkpoint or a workshop regains 1 life point.
    void RepairPawns();

    // Respawning.
    // The tiles a robot could enter from `tile`, in slot order (forward, back, left,
    // right): behind open links and not pits. A list of at most four, kept inline.
    struct TileNeighbours {
        std::array<const Tile*, 4> tiles{};
        int count = 0;
        const Tile* const* begin() const { return tiles.data(); }
        const Tile* const* end() const { return tiles.data() + count; }
        size_t size() const { return static_cast<size_t>(count); }
        const Tile* operator[](size_t index) const { return tiles[index]; }
    };
    TileNeighbours GetNeighbours(const Tile& tile) const;
    // The free tiles nearest to `startPosition` by walking (through open links, around
    // pits; robots do not block), in search order; empty when none is reachable.
    std::vector<Vector> GetClosestNeighbours(Vector startPosition);
    // The planner's respawn: each destroyed playing robot comes back on a random one of
    // the free tiles nearest its home, with its home heading; one with no free tile in
    // reach stays destroyed. Returns the robots respawned.
    const std::vector<Pawn*>& ReSpawnKilledPawns();

    // The robots in antenna priority order: nearest to the antenna first, at equal
    // distance sweeping round from just past straight behind the antenna; ties keep
    // their order. Without an antenna, the input order.
    std::vector<Pawn*> SortPawnsByPriority(const std::vector<Pawn*>& unsortedPawns) const;

    // Start boosts, shared with copies.
    const std::vector<std::shared_ptr<const BoostAddOn>>& boostAddOns() const { return boosts; }
    // Appends a boost.
    void AddBoostToTile(BoostAddOn boost);
    void AddBoostToTile(std::shared_ptr<const BoostAddOn> boost);
    // Removes every boost.
    void ClearBoostAddOns() { boosts.clear(); }

    // The board's own random draws (the turn of a cog in an online game): a
    // uniform integer in [0, n) (n > 0). A copy draws on its own copy of the
    // generator, so a simulation leaves the board's draws as they were, and
    // boards seeded alike that see the same moves draw alike (every device of
    // an online game).
    int RandomBelow(int n);
    // Seeds the board's own draws and makes its cogs use them.
    void SeedRandom(uint64_t seed) {
        randomState = seed;
        ownRandom = true;
    }
    // Whether the board has its own draws; an unseeded board's cogs draw on the game's shared random source.
    bool HasOwnRandom() const { return ownRandom; }

    // A new board for simulation: copies of the robots without their view links, the same static part.
    Board Copy() const;
    // Makes this board a copy of `source` (as Copy does), reusing this board's storage.
    void CopyFrom(const Board& source);

    // The layout's class name for a built board, "BoardCopy" for a copy.
    std::string name;
    // Every placement of a robot into the robot map grows its position trail (the live board only).
    bool recordPawnTrail = false;

private:
    // The static part, shared by every copy.
    struct Layout {
        int sizeX = 0;
        int sizeZ = 0;
        std::vector<std::unique_ptr<Tile>> tiles;  // [x * sizeZ + z]
        std::vector<std::unique_ptr<Wall>> walls;
        std::vector<Wall*> wallShooters;
        std::vector<Wall*> wallPushers;
        std::vector<const StartTile*> startPositions;
        std::vector<const CheckpointTile*> checkPoints;
        std::vector<const BeltTile*> beltTiles;
        std::vector<const PitTile*> pitTiles;
        std::vector<const GearTile*> gearTiles;
        std::vector<const ShopTile*> shopTiles;
        const AntennaTile* antennaTile = nullptr;
    };
    struct ConsumableOnTile {
        Vector position;
        std::shared_ptr<const Consumable> consumable;
    };
    // A robot the last belt move carried, and the tile it carried it to.
    struct BeltCarried {
        Pawn* pawn;
        Vector to;
    };
    // Sort keys of one robot for the antenna priority.
    struct PawnPriority {
        Pawn* pawn;
        int distance;
        float angle;
    };

    Board() = default;
    // The state of the board's random draws.
    uint64_t randomState = 0x853C49E6748FEA9Bull;
    bool ownRandom = false;
    size_t CellIndex(Vector position) const {
        return static_cast<size_t>(position.x) * static_cast<size_t>(layout->sizeZ) +
               static_cast<size_t>(position.z);
    }
    // The layout for changing; nullptr (and a log line) once a copy shares it.
    Layout* EditLayout(const char* what);
    bool Owns(const Pawn& pawn) const;
    bool IsPlaying(const Pawn& pawn) const;
    // Whether the robot stands in this board's robot map at its position.
    bool IsOnMap(const Pawn& pawn) const;
    // Empties the cell of the robot's position when it lies on the board and holds this robot.
    void ClearCellOf(const Pawn& pawn);
    // Puts a robot into a free cell of the board; false (and a log line) otherwise.
    bool PlaceOnMap(Pawn& pawn, const char* what);
    bool Push(Pawn& pawn, Vector dir);
    void LogOffBoard(Vector position, const char* what) const;
    // The shared consumable on a tile of the board, or nullptr.
    const std::shared_ptr<const Consumable>* FindConsumable(Vector position) const;
    // The free tiles nearest `startPosition` into `freeTiles`, using the search scratch lists.
    const std::vector<Vector>& FindClosestFreeTiles(Vector startPosition);
    // Empties the scratch lists of the rules (their storage stays for reuse).
    void ClearScratch();

    static std::atomic<int> numberOfBoardsCreated;

    int boardId = 0;
    std::shared_ptr<Layout> layout;
    // Every robot this board has taken, in the order taken.
    std::vector<std::unique_ptr<Pawn>> pawnStore;
    std::vector<Pawn*> pawnLocationMap;  // [x * sizeZ + z]
    std::vector<Pawn*> playing;
    std::vector<Pawn*> finished;
    std::vector<Pawn*> frozen;
    std::vector<ConsumableOnTile> consumables;
    std::vector<std::shared_ptr<const BoostAddOn>> boosts;

    // Working lists of the rules, reused from call to call; never copied.
    std::vector<const BoostAddOn*> boostsUsed;
    std::vector<Pawn*> beltResult;
    std::vector<Pawn*> beltWaiting;
    std::vector<Pawn*> beltBlocked;
    std::vector<BeltCarried> beltCarried;
    int beltCarriedSpeed = 0;
    ActivePushers pushers;
    std::vector<unsigned char> searchSeen;  // [x * sizeZ + z]
    std::vector<const Tile*> searchRing;
    std::vector<const Tile*> searchNextRing;
    std::vector<Vector> freeTiles;
    std::vector<Pawn*> respawned;
};

}  // namespace gs
