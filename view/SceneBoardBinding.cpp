/*
 * Links the board model to the objects of the loaded scene. BindBoard comes first: it finds the
 * board's root by name, stores its group objects and indexes tiles and walls by object name. The
 * cell lookups then rebuild those names from coordinates, so both sides must keep the naming of
 * BoardSceneConstruction. Antennas, flags and robot models are created from the templates of
 * ConfigurationManager, and without it those calls do nothing.
 */
#include "view/SceneBoardBinding.h"

#include "assets/BoardAssets.h"
#include "model/BoardConfig.h"
#include "model/BoostAddOn.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AntennaGraphics.h"
#include "view/BoardSceneConstruction.h"
#include "view/ConfigurationManager.h"
#include "view/FlagPoleGraphics.h"
#include "view/LaserSight.h"
#include "view/MarkerTemplates.h"
#include "view/PawnBadges.h"
#include "view/PawnGraphics.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// Red sits in the lowest byte: 0xFF00FF00 unpacks to (0, 255, 0, 255) and becomes (0, 1, 0, 1),
// opaque green.
glm::vec4 Unpack(std::uint32_t color) {
    return glm::vec4(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, (color >> 24) & 0xFF) / 255.0f;
}

}  // namespace

SceneBoardBinding::SceneBoardBinding(SceneRuntime* runtime) : runtime(runtime) {}

// Returns false only when there is no scene or no object with the board's class name. A runtime
// given to the constructor takes precedence over the current one.
bool SceneBoardBinding::BindBoard(const BoardConfig& boardConfig) {
    SceneRuntime* scene = runtime ? runtime : SceneRuntime::Current();
    SceneObject* root = scene ? scene->FindObject(boardConfig.className) : nullptr;
    // Both indexes are emptied before the root is tested, so a failed binding cannot leave the
    // tiles of an earlier board to be found.
    tileObjects.clear();
    wallObjects.clear();
    if (!root) return false;
    boardGraphicsParent = root;
    pawnGraphicsParent = root->FindChild("Pawns");
    tileGraphicsParent = root->FindChild("Tiles");
    objectGraphicsParent = root->FindChild("Objects");
    wallGraphicsParent = root->FindChild("Walls");
    combinedParent = root->FindChild("Combined");
    // A missing tile group is logged but does not fail the binding; the tile index stays empty and
    // lookups by cell return null.
    if (!tileGraphicsParent) Log::Error("BoardConstruction: NO transform");
    if (SceneObject* canvas = root->FindChild("MarkerCanvas")) {
        // The canvas is shared by all tiles, and a board without one leaves the previous setting
        // in place.
        TileGraphics::markerCanvas = canvas;
        MarkerTemplates::UseMainCamera(*canvas);
    }

    // The first object of each name counts.
    if (tileGraphicsParent)
        for (TileGraphics* tile : tileGraphicsParent->GetComponentsInChildren<TileGraphics>(true))
            tileObjects.try_emplace(tile->Object().Name(), tile);
    if (wallGraphicsParent)
        for (WallGraphics* wall : wallGraphicsParent->GetComponentsInChildren<WallGraphics>(true))
            wallObjects.try_emplace(wall->Object().Name(), wall);
    return true;
}

TileGraphics* SceneBoardBinding::TileObject(Vector cell) const {
    auto found = tileObjects.find(BoardSceneConstruction::TileName(cell.x, cell.z));
    return found == tileObjects.end() ? nullptr : found->second.Get();
}

// Use this rather than TileObject when the tile's own objects must be set up; a cell without a
// tile gives an empty handle.
Handle<TileGraphics> SceneBoardBinding::PrepareTileObject(Vector cell) {
    TileGraphics* tile = TileObject(cell);
    if (tile) tile->InitObjects();
    return tile;
}

// Stores the belt material for one speed, 1 or 2. The tile's own belt part is tried first, then
// the combined mesh of the board. A later successful call for the same speed replaces the
// material, and a failed one leaves it as it was.
void SceneBoardBinding::BindBeltMaterial(TileGraphics* tileObject, int speed) {
    if (!tileObject || (speed != 1 && speed != 2)) return;
    SceneObject* belt = nullptr;
    tileObject->Object().ForEachInTree([&](SceneObject& part) {
        // The walk visits the whole tree, so the test on belt keeps the first tagged part.
        if (!belt && part.tag == BoardAssets::BELT_TAG) belt = &part;
    });
    MeshRenderer* renderer = belt ? belt->GetComponent<MeshRenderer>() : nullptr;
    // This also covers a tagged part that has no renderer. Speed 2, for instance, looks for
    // CombinedBelt2 and fills sharedBeltRubber2.
    if (!renderer && combinedParent)
        if (SceneObject* combined = combinedParent->FindChild(speed == 1 ? "CombinedBelt1" : "CombinedBelt2"))
            renderer = combined->GetComponent<MeshRenderer>();
    if (!renderer) return;
    (speed == 1 ? sharedBeltRubber1 : sharedBeltRubber2) = renderer->SharedMaterial();
}

// The direction is part of the name, so one cell can have a vertical and a horizontal wall without
// a clash.
Handle<WallGraphics> SceneBoardBinding::WallObject(Vector cell, bool vertical) {
    auto found = wallObjects.find(BoardSceneConstruction::WallName(cell.x, cell.z, vertical));
    return found == wallObjects.end() ? nullptr : found->second;
}

// The tile must already have its graphics, since the tower is created beneath that object and
// recorded in it.
void SceneBoardBinding::PlaceAntenna(const AntennaTile& tile) {
    ConfigurationManager* templates = ConfigurationManager::Instance();
    TileGraphics* graphics = tile.graphics.Get();
    if (!graphics || !templates) return;
    SceneObject* tower =
        BoardSceneConstruction::ConditionalInstantiate(templates->antennaTower, &graphics->Object());
    if (!tower) return;
    // The pose comes from the model tile with no rotation, whatever pose the template had.
    tower->SetPositionAndRotation(tile.position.AsVector3(), IDENTITY);
    graphics->antenna = tower->GetComponent<AntennaGraphics>();
    graphics->AntennaMarker(true);
    // The tower may stand in an aiming beam's way.
    LaserSight::InvalidateAll();
}

void SceneBoardBinding::PlaceCheckpointFlag(const CheckpointTile& tile, int flagIndex) {
    ConfigurationManager* templates = ConfigurationManager::Instance();
    TileGraphics* graphics = tile.graphics.Get();
    if (!graphics || !templates) return;
    SceneObject* pole =
        BoardSceneConstruction::ConditionalInstantiate(templates->checkpointFlagPole, &graphics->Object());
    if (!pole) return;
    pole->SetPositionAndRotation(tile.position.AsVector3(), IDENTITY);
    FlagPoleGraphics* flag = pole->GetComponent<FlagPoleGraphics>();
    if (flag) flag->SetFlagTextureByIndex(flagIndex);
    // The handle becomes empty if the pole has no flag component; the pole itself still stands.
    graphics->flagPole = flag;
    LaserSight::InvalidateAll();
}

void SceneBoardBinding::ShowBoostMarker(const BoostAddOn& boost) {
    if (TileGraphics* tile = TileObject(boost.position))
        tile->BoostMarker(true, boost.ownerName, boost.direction, boost.speed);
}

void SceneBoardBinding::HideBoostMarker(Vector position) {
    if (TileGraphics* tile = TileObject(position)) tile->BoostMarker(false, "", Vector(0, 0), 0);
}

// Creates the robot's model beneath the board's pawn group, colours it, and links it to the pawn.
// Each early return leaves the pawn without a model and without a badge.
void SceneBoardBinding::SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color) {
    ConfigurationManager* templates = ConfigurationManager::Instance();
    if (!templates || !pawnGraphicsParent) return;
    // The index is checked before it is used below; with 8 models, 0 to 7 are accepted.
    if (pawnResourceIndex < 0 || pawnResourceIndex >= static_cast<int>(templates->pawnResources.size())) {
        Log::Error("BoardConstruction: no robot model " + std::to_string(pawnResourceIndex) + " for " +
                   pawn.uid);
        return;
    }
    const std::string& name = templates->pawnResources[pawnResourceIndex].pawnGraphics;
    SceneObject* model = BoardSceneConstruction::ConditionalInstantiate(name, pawnGraphicsParent.Get());
    if (!model) return;
    // The new model's local position serves as an offset from the pawn: a template raised by 0.1
    // on a pawn at height 0 ends up at 0.1.
    model->SetPositionAndRotation(pawn.position.AsVector3() + model->LocalPosition(),
                                  pawn.orientation.AsRotationY());
    model->SetName(pawn.uid);
    if (PawnGraphics* graphics = model->GetComponent<PawnGraphics>()) {
        graphics->PawnMarker(true, color);
        graphics->SetColor(color);
        // Only a model with PawnGraphics is linked to the pawn; one without it is merely coloured,
        // and pawn.graphics stays unchanged.
        pawn.graphics = graphics;
    } else
        BoardAssets::SetRobotColor(*model, Unpack(color));
    // Entries are keyed by uid, so a second setup for the same pawn makes PawnModel return the
    // newer model.
    pawnModels[pawn.uid] = model;
    PawnBadges::Create(pawn);
    Log::Info("BoardConstruction: robot " + pawn.uid + " gets model " + name);
}

SceneObject* SceneBoardBinding::PawnModel(const std::string& uid) const {
    auto found = pawnModels.find(uid);
    return found == pawnModels.end() ? nullptr : found->second.Get();
}

}  // namespace gs
