#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/BoardSceneBinding.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gs {

class Material;
class SceneRuntime;

// Binds a logical board under construction to the board scene object of the
// running scene: the object named after the layout's class name with "Pawns",
// "Tiles", "Objects", "Walls", "Combined" and "MarkerCanvas". It hands the
// construction each cell's TileGraphics and each wall cell's WallGraphics by
// their names, takes the shared belt materials that the round engine scrolls,
// puts the antenna tower and the flag poles on their tiles, shows the boost
// markers and creates the robot models under "Pawns".
class SceneBoardBinding : public BoardSceneBinding {
public:
    // Binds in `runtime`, or in the current runtime when none is given.
    explicit SceneBoardBinding(SceneRuntime* runtime = nullptr);

    bool BindBoard(const BoardConfig& boardConfig) override;
    int TileObjectCount() const override { return static_cast<int>(tileObjects.size()); }
    Handle<TileGraphics> PrepareTileObject(Vector cell) override;
    void BindBeltMaterial(TileGraphics* tileObject, int speed) override;
    Handle<WallGraphics> WallObject(Vector cell, bool vertical) override;
    void PlaceAntenna(const AntennaTile& tile) override;
    void PlaceCheckpointFlag(const CheckpointTile& tile, int flagIndex) override;
    void ShowBoostMarker(const BoostAddOn& boost) override;
    void HideBoostMarker(Vector position) override;
    void SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color) override;

    // The bound groups of the board scene object (empty before BindBoard).
    Handle<SceneObject> boardGraphicsParent;
    Handle<SceneObject> pawnGraphicsParent;
    Handle<SceneObject> tileGraphicsParent;
    Handle<SceneObject> objectGraphicsParent;
    Handle<SceneObject> wallGraphicsParent;
    Handle<SceneObject> combinedParent;
    // The surface materials shared by all normal and all express belts.
    std::shared_ptr<Material> sharedBeltRubber1;
    std::shared_ptr<Material> sharedBeltRubber2;

    // The robot model of a robot, by uid (null when it has none).
    SceneObject* PawnModel(const std::string& uid) const;

private:
    TileGraphics* TileObject(Vector cell) const;

    SceneRuntime* runtime;
    std::map<std::string, Handle<TileGraphics>> tileObjects;
    std::map<std::string, Handle<WallGraphics>> wallObjects;
    std::map<std::string, Handle<SceneObject>> pawnModels;
};

}  // namespace gs
