#pragma once

#include <cstdint>

#include "model/Vector.h"
#include "platform/scene/Handle.h"

namespace gs {

class AntennaTile;
class BoardConfig;
class CheckpointTile;
class Pawn;
class TileGraphics;
class WallGraphics;
struct BoostAddOn;

// The link between the board construction and the 3D board of a scene. The
// construction builds the logical board on its own; wherever the scene has a
// part in it (finding the board object, handing each tile and wall its view
// object, putting the antenna tower and the flag poles on their tiles, binding
// the belt materials, showing boost markers, giving a robot its model) it calls
// this interface. The view implements it; boards built for the rules, the
// computer players and the tests have no binding at all.
//
// The view objects are passed as handles that the model only carries along and
// never dereferences; the scene owns them, and a handle reads as empty once its
// object is gone.
class BoardSceneBinding {
public:
    virtual ~BoardSceneBinding() = default;

    // Finds the board object named after the layout's class name and binds its
    // groups; false when the scene has no such object.
    virtual bool BindBoard(const BoardConfig& boardConfig) = 0;
    // The number of tile objects found under the bound board.
    virtual int TileObjectCount() const = 0;
    // The tile object of a cell, prepared for use; empty when the scene lacks it.
    virtual Handle<TileGraphics> PrepareTileObject(Vector cell) = 0;
    // Takes the belt surface material of a belt tile's object for belts of `speed`.
    virtual void BindBeltMaterial(TileGraphics* tileObject, int speed) = 0;
    // The wall object of a vertical or horizontal wall cell; empty when the scene lacks it.
    virtual Handle<WallGraphics> WallObject(Vector cell, bool vertical) = 0;
    // Puts the antenna tower on the chosen antenna tile and shows its marker.
    virtual void PlaceAntenna(const AntennaTile& tile) = 0;
    // Puts a flag pole showing flag `flagIndex` on a chosen checkpoint tile.
    virtual void PlaceCheckpointFlag(const CheckpointTile& tile, int flagIndex) = 0;
    // Shows the marker of a boost on the tile of its position.
    virtual void ShowBoostMarker(const BoostAddOn& boost) = 0;
    // Hides the boost marker of the tile at `position`.
    virtual void HideBoostMarker(Vector position) = 0;
    // Gives a robot its model (template `pawnResourceIndex`, coloured `color`) and its badge.
    virtual void SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color) = 0;
};

}  // namespace gs
