#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "model/RotationMatrix.h"
#include "model/Vector.h"
#include "platform/scene/Handle.h"

namespace gs {

class TileGraphics;

// The kind of a tile, kept in the base so that the rules can test a tile's kind
// without a cast in their inner loops.
enum class TileKind { PLAIN, START, SHOP, ANTENNA, CHECKPOINT, BELT, GEAR, PIT };

// One square of the logical board. Tiles are made once by the board
// construction, given their four neighbour links, and never change afterwards;
// every copy of a board shares them, and the computer players' worker threads
// read them at the same time as the main thread. The view object is only
// carried along for the view: no rule reads or changes it.
class Tile {
public:
    // One of the four links of a tile: what a robot leaving the tile this way
    // meets, and the grid position one step away.
    struct Neighbour {
        enum class Kind : unsigned char { NONE, Moveable, Obstructed, Void };
        Kind kind = Kind::NONE;
        Vector position;

        bool IsMoveable() const { return kind == Kind::Moveable; }
        bool IsObstructed() const { return kind == Kind::Obstructed; }
        bool IsVoid() const { return kind == Kind::Void; }
        // False for a link that was never filled in.
        explicit operator bool() const { return kind != Kind::NONE; }
    };
    // The neighbouring position is a tile and no wall lies between.
    static constexpr Neighbour::Kind Moveable = Neighbour::Kind::Moveable;
    // A wall lies on this side of the tile.
    static constexpr Neighbour::Kind Obstructed = Neighbour::Kind::Obstructed;
    // The board edge without a wall: a robot leaving this way falls off.
    static constexpr Neighbour::Kind Void = Neighbour::Kind::Void;

    // Planning cost of an ordinary tile.
    static constexpr float baseCost = 3.0f;
    // Slot of each unit direction (dx, dz), indexed [dx + 1][dz + 1]: forward 0,
    // back 1, left 2, right 3; the diagonals and zero have none (-1).
    static constexpr int nIndex[3][3] = {{-1, 2, -1}, {1, -1, 0}, {-1, 3, -1}};

    Tile(TileKind kind, Vector position, Handle<TileGraphics> graphics);
    virtual ~Tile() = default;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // The slot of a unit direction, or -1 for any other vector.
    static int SlotOf(Vector direction);

    // The cost the computer players' path search charges for leaving this tile in `moveDirection`.
    virtual float GetPlanningCost(Vector moveDirection) const;

    // Puts a link of the given kind towards `direction` into its slot, replacing what was there.
    void AddMoveable(Vector direction);
    void AddObstructed(Vector direction);
    void AddVoid(Vector direction);

    // The link towards a unit direction; an empty link for any other vector.
    const Neighbour& GetNeighbour(Vector direction) const;
    // The link in slot 0 to 3; an empty link for any other index.
    const Neighbour& GetNeighbour(int index) const;

    // The position as "x:z" without padding (3:11).
    std::string Name() const;

    // The tile as kind T, or nullptr when it is of another kind.
    template <class T>
    const T* As() const {
        return kind == T::kindId ? static_cast<const T*>(this) : nullptr;
    }
    template <class T>
    bool Is() const {
        return kind == T::kindId;
    }

    const TileKind kind;
    const Vector position;
    // The tile's view object; empty for boards built without a scene and once
    // the scene object is gone.
    const Handle<TileGraphics> graphics;

private:
    void SetLink(Neighbour::Kind linkKind, Vector direction);

    std::array<Neighbour, 4> neighbours{};
};

// Plain floor; the only kind on which a consumable can be laid.
class PlainTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::PLAIN;
    PlainTile(Vector position, Handle<TileGraphics> graphics) : Tile(kindId, position, std::move(graphics)) {}
};

// A start tile with its start number from the layout.
class StartTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::START;
    StartTile(Vector position, Handle<TileGraphics> graphics, int index)
        : Tile(kindId, position, std::move(graphics)), index(index) {}
    const int index;
};

// A workshop tile with its 0-based workshop index.
class ShopTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::SHOP;
    ShopTile(Vector position, Handle<TileGraphics> graphics, int index)
        : Tile(kindId, position, std::move(graphics)), index(index) {}
    const int index;
};

// The tile of the priority antenna (or a candidate for it).
class AntennaTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::ANTENNA;
    AntennaTile(Vector position, Handle<TileGraphics> graphics)
        : Tile(kindId, position, std::move(graphics)) {}
};

// A checkpoint candidate. Its `index` is its place in the race order, set by the
// board construction when the candidate is chosen; only the tiles of the board's
// checkpoint list are checkpoints for the rules.
class CheckpointTile : public Tile {
public:
    // The working record of the checkpoint choice.
    struct Data {
        int candidate = 0;
        int group = -1;
        int index = -1;
        Vector position;
    };

    static constexpr TileKind kindId = TileKind::CHECKPOINT;
    CheckpointTile(Vector position, Handle<TileGraphics> graphics, int candidate, int group)
        : Tile(kindId, position, std::move(graphics)), data{candidate, group, -1, position} {}

    // Place in the race order; 0 until the construction chooses this tile.
    int index = 0;
    const Data data;
};

// A conveyor belt carrying robots towards `outDirection`. On a curve exactly
// one of `left` and `right` is set and holds `inDirection`.
class BeltTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::BELT;
    BeltTile(Vector position, Handle<TileGraphics> graphics, int speed, Vector inDirection,
             Vector outDirection, std::optional<Vector> left, std::optional<Vector> right)
        : Tile(kindId, position, std::move(graphics)),
          speed(speed),
          inDirection(inDirection),
          outDirection(outDirection),
          left(left),
          right(right) {}

    // Along the belt 3 - speed, against it speed + 4, across it 4.
    float GetPlanningCost(Vector moveDirection) const override;

    // 1 normal, 2 express.
    const int speed;
    const Vector inDirection;
    const Vector outDirection;
    const std::optional<Vector> left;
    const std::optional<Vector> right;
};

// A gear turning the robot on it a quarter left or right.
class GearTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::GEAR;
    GearTile(Vector position, Handle<TileGraphics> graphics, RotationMatrix gearRotation)
        : Tile(kindId, position, std::move(graphics)), gearRotation(gearRotation) {}
    float GetPlanningCost(Vector moveDirection) const override;
    const RotationMatrix gearRotation;
};

// A pit; the void cells of a layout are pits too. A robot entering it is destroyed.
class PitTile : public Tile {
public:
    static constexpr TileKind kindId = TileKind::PIT;
    PitTile(Vector position, Handle<TileGraphics> graphics) : Tile(kindId, position, std::move(graphics)) {}
    float GetPlanningCost(Vector moveDirection) const override;
};

}  // namespace gs
