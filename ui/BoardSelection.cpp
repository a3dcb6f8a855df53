/*
 * Runs the tile inspector as a two-state machine in Update. While idle it waits for a press that
 * is long and still enough, then probes the board and takes the camera's movement away; while
 * active it probes every frame until the pointer is released, then gives the camera back and hides
 * everything. Probe turns the pointer into a ray, finds the tile it meets, moves the inspector's
 * object there and has the tile's rules shown. A single published handle names the live instance.
 */
#include "ui/BoardSelection.h"

#include <optional>
#include <string>

#include "model/Board.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/TextGameMessageManager.h"
#include "ui/TileRulesText.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"
#include "view/ShortAnimation.h"
#include "view/TileGraphics.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {

namespace {

// A static inside the function is made at first use, so it does not depend on the order in which
// globals are initialised.
Handle<BoardSelection>& Published() {
    static Handle<BoardSelection> published;
    return published;
}

}  // namespace

BoardSelection* BoardSelection::instance() {
    return Published().Get();
}

// The camera, the probe offset, the last tile and the active state are left at their defaults;
// Start finds the camera and works out the offset for the copy.
BoardSelection::BoardSelection(const BoardSelection& other)
    : CopyableComponent<BoardSelection>(other),
      symbol(other.symbol),
      meshRenderer(other.meshRenderer),
      layerMask(other.layerMask),
      board(other.board),
      yourRobot(other.yourRobot) {}

// The copied handles still name the source's box and symbol, so without this a clone would switch
// the source's visuals.
void BoardSelection::RemapReferences(const CloneMap& map) {
    map.Remap(symbol);
    map.Remap(meshRenderer);
}

void BoardSelection::Awake() {
    Log::Info("BoardSelection: BoardSelection awake");
    if (BoardSelection* other = instance(); other && other != this) {
        // Set before the object is destroyed, so that OnDestroy leaves the first inspector's
        // handle alone.
        duplicate = true;
        Runtime().Destroy(Object());
        return;
    }
    Published() = Handle<BoardSelection>(this);
    // Parts wired beforehand are kept; only missing ones are searched for among the children.
    if (!symbol)
        symbol = Handle<RichTextFontAwesome>(Object().GetComponentInChildren<RichTextFontAwesome>(true));
    if (!meshRenderer)
        meshRenderer = Handle<MeshRenderer>(Object().GetComponentInChildren<MeshRenderer>(true));
    DeactivateBoxVisual();
    BoardLayers::Name();
    // The ray meets only colliders on this layer.
    layerMask = LayerMask::GetMask({"Default"});
}

void BoardSelection::Start() {
    // A camera that is already set wins, then the controller's, then the runtime's main camera.
    if (!mainCamera) mainCamera = Handle<CameraComponent>(Controller::MainCamera());
    if (!mainCamera) mainCamera = Handle<CameraComponent>(CameraComponent::Main(Runtime()));
    // At a density scale of 2 the probe lies 200 pixels above the pointer.
    raycastOffset = probeOffset * GameManager::ScaleDPI();
}

void BoardSelection::OnDestroy() {
    if (!duplicate && Published().Get() == this) Published().Reset();
}

void BoardSelection::Update() {
    if (boardSelectionBoxActive) {
        // The result is ignored on purpose of sliding: when the ray meets nothing, the box and
        // text stay on the last tile.
        Probe();
        if (CustomInputDevice::PointerDown()) return;
        boardSelectionBoxActive = false;
        Controller::AllowCameraMovement(cameraMovement);
        DeactivateBoxVisual();
        SetSelectedGraphicsInformantion(nullptr);
        return;
    }
    if (CustomInputDevice::HasMovedSinceLastPointerDown() || CustomInputDevice::PointerOverUi()) return;
    // A press of exactly 0.6 s still waits.
    if (CustomInputDevice::PointerDownTime() <= pointerPressTime) return;
    if (!Probe()) return;
    boardSelectionBoxActive = true;
    // Must be read before the camera is locked; the other way round it would store false and the
    // camera would stay locked after the release.
    cameraMovement = Controller::IsCameraMovementAllowed();
    Controller::AllowCameraMovement(false);
}

bool BoardSelection::Probe() {
    CameraComponent* camera = mainCamera.Get();
    if (!camera) return false;
    const glm::vec3 pointer = CustomInputDevice::GetPointerPosition();
    const Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y + raycastOffset});
    const std::optional<RaycastHit> hit =
        Physics::Raycast(ray.origin, ray.direction, Physics::UNLIMITED, layerMask);
    if (!hit || !hit->collider) return false;
    SceneObject& object = hit->collider->Object();
    TileGraphics* tile = object.GetComponentInParent<TileGraphics>(true);
    // Text and box are renewed only when the tile changes, so a finger resting on one tile for
    // many frames formats its rules once.
    if (tile && tile != lastRaycastedTile.Get()) {
        Log::Info("BoardSelection: " + tile->Object().Name());
        SetSelectedGraphicsInformantion(tile);
        Object().SetPosition(tile->Object().Position());
        ActivateBoxVisual();
    }
    // Meeting something that is no tile clears the memory, so sliding back to the same tile shows
    // it afresh.
    lastRaycastedTile = tile ? Handle<TileGraphics>(tile) : Handle<TileGraphics>();
    return true;
}

void BoardSelection::SetSelectedGraphicsInformantion(const TileGraphics* graphics) {
    // The board is asked for only when there is a tile and a callback, since calling an empty
    // std::function throws. Without a live board the strip is hidden, just as for a null tile.
    const Board* live = graphics && board ? board() : nullptr;
    if (!graphics || !live) {
        TextGameMessageManager::ShowInfo(std::nullopt);
        return;
    }
    const Vector position(graphics->Object().Position());
    TileRulesText::Shown shown;
    shown.flagPole = static_cast<bool>(graphics->flagPole);
    shown.antenna = static_cast<bool>(graphics->antenna);
    shown.activeCheckpoint = graphics->activeCheckpoint();
    shown.activeHomeMarker = graphics->activeHomeMarker();
    const Pawn* robot = yourRobot ? yourRobot() : nullptr;
    TextGameMessageManager::ShowInfo(
        TileRulesText::Format(TileRulesText::For(*live, position, robot, shown)));
}

void BoardSelection::ActivateBoxVisual() {
    if (MeshRenderer* box = meshRenderer.Get()) box->SetEnabled(true);
    if (RichTextFontAwesome* glyph = symbol.Get()) glyph->Enable(true);
}

void BoardSelection::DeactivateBoxVisual() {
    if (MeshRenderer* box = meshRenderer.Get()) box->SetEnabled(false);
    if (RichTextFontAwesome* glyph = symbol.Get()) glyph->Enable(false);
    // Without this, a second press on the same tile would count as unchanged and show no box.
    lastRaycastedTile.Reset();
}

}  // namespace gs
