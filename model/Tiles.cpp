/*
 * Keeps what lies on the four sides of a tile and prices steps for the path search. Links are
 * written and read through the same direction-to-slot mapping, so the numbering agrees. A
 * direction without a slot is logged on writing and answered with an empty link on reading.
 */
#include "model/Tiles.h"

#include "platform/core/Log.h"

namespace gs {

namespace {
// Static because the lookups return a reference that must outlive the call.
const Tile::Neighbour& NoLink() {
    static const Tile::Neighbour none{};
    return none;
}
}  // namespace

Tile::Tile(TileKind kind, Vector position, Handle<TileGraphics> graphics)
    : kind(kind), position(position), graphics(std::move(graphics)) {}

// The range test guards the table access: (1, 0) reads nIndex[2][1] and gives 3, while (2, 0)
// would read past the table.
int Tile::SlotOf(Vector direction) {
    if (direction.x < -1 || direction.x > 1 || direction.z < -1 || direction.z > 1) return -1;
    return nIndex[direction.x + 1][direction.z + 1];
}

float Tile::GetPlanningCost(Vector) const {
    return baseCost;
}

void Tile::SetLink(Neighbour::Kind linkKind, Vector direction) {
    const int slot = SlotOf(direction);
    if (slot < 0) {
        Log::Error("Tile: no link slot for direction " + direction.ToString() + " at " + Name());
        return;
    }
    neighbours[slot] = Neighbour{linkKind, position + direction};
}

void Tile::AddMoveable(Vector direction) {
    SetLink(Moveable, direction);
}
void Tile::AddObstructed(Vector direction) {
    SetLink(Obstructed, direction);
}
void Tile::AddVoid(Vector direction) {
    SetLink(Void, direction);
}

const Tile::Neighbour& Tile::GetNeighbour(Vector direction) const {
    const int slot = SlotOf(direction);
    return slot < 0 ? NoLink() : neighbours[slot];
}

const Tile::Neighbour& Tile::GetNeighbour(int index) const {
    return index < 0 || index > 3 ? NoLink() : neighbours[index];
}

std::string Tile::Name() const {
    return position.TrailToString();
}

// Speed 2 costs 1 along, 6 against and 4 across; speed 1 costs 2, 5 and 4.
float BeltTile::GetPlanningCost(Vector moveDirection) const {
    if (moveDirection == outDirection) return static_cast<float>(3 - speed);
    if (moveDirection == -outDirection) return static_cast<float>(speed + 4);
    return 4.0f;
}

float GearTile::GetPlanningCost(Vector) const {
    return 4.0f;
}

float PitTile::GetPlanningCost(Vector) const {
    return 100.0f;
}

}  // namespace gs
