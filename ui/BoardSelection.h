#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gs {

class Board;
class CameraComponent;
class MeshRenderer;
class Pawn;
class RichTextFontAwesome;
class TileGraphics;

// The tile inspector: a still press on the board, away from the interface,
// held for more than 0.6 s, puts a selection box on the tile a little above
// the finger and shows that tile's rules in the info strip. While the finger
// stays down it may slide to other tiles; box and text follow. Releasing
// hides both. The camera does not move while the inspector is up; on release
// it may move exactly when it could before. A press that moved beyond the drag
// threshold never brings it up.
//
// It runs by itself every frame; the play scene tells it the live board and
// the one person's robot that the texts address (none when more than one
// person still plays here). One inspector per scene runtime: the first is the
// instance, a second destroys its own object. Main thread only.
class BoardSelection : public CopyableComponent<BoardSelection> {
public:
    // Seconds of a still press before the inspector comes up.
    static constexpr float pointerPressTime = 0.6f;
    // How far above the pointer the board is probed, in pixels at the reference density.
    static constexpr float probeOffset = 100.0f;

    // The live inspector, or null.
    static BoardSelection* instance();

    Handle<RichTextFontAwesome> symbol;
    Handle<MeshRenderer> meshRenderer;
    Handle<CameraComponent> mainCamera;
    uint32_t layerMask = 1u;
    float raycastOffset = probeOffset;
    Handle<TileGraphics> lastRaycastedTile;
    bool boardSelectionBoxActive = false;
    // Whether the camera could move before the inspector came up.
    bool cameraMovement = false;
    // The live board, and the robot the texts address (null: the general texts).
    std::function<const Board*()> board;
    std::function<const Pawn*()> yourRobot;

    BoardSelection() = default;
    // A copy takes the wiring, not a press.
    BoardSelection(const BoardSelection& other);

    // Shows the rules of the tile whose graphics are given in the info strip; null hides the strip.
    void SetSelectedGraphicsInformantion(const TileGraphics* graphics);
    // Shows or hides the box and its symbol; hiding forgets the last tile.
    void ActivateBoxVisual();
    void DeactivateBoxVisual();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Probes the tile under the pointer; false when the ray meets nothing.
    bool Probe();
    bool duplicate = false;
};

}  // namespace gs
