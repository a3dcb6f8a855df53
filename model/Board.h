#pragma once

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
    // grows by the position. Low level: the caller keeps the invariant.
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

    // Consumables lying on tiles (one per tile at most).
    // The consumable on that tile; nullptr off the board or when there is none.
    const Consumable* GetConsumable(Vector position) const;
    // Lays a consumable on a tile; false (and a log line) off the board or when one lies there.
    bool SetConsumable(Vector position, std::shared_ptr<const Consumable> consumable);
    // Empties the tile's consumable cell.
    void RemoveConsumable(Vector position);

    // Start boosts, shared with copies.
    const std::vector<std::shared_ptr<const BoostAddOn>>& boostAddOns() const { return boosts; }
    // Appends a boost.
    void AddBoostToTile(BoostAddOn boost);
    void AddBoostToTile(std::shared_ptr<const BoostAddOn> boost);
    // Removes every boost.
    void ClearBoostAddOns() { boosts.clear(); }

    // A new board for simulation: copies of the robots, the same static part.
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

    Board() = default;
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
};

}  // namespace gs
