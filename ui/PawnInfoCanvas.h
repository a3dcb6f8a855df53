#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class CameraComponent;
class Pawn;
class PawnInfo;
class SceneObject;
class SceneRuntime;

// The screen layer of the robots' floating badges: it makes one badge per
// robot as the board's robots are built and, after every frame's updates,
// stands each badge over its robot on screen, scaled with the robot's
// distance from the camera, the nearer robots' badges drawn over the farther
// ones. The layer is a canvas of its own, one canvas unit a pixel, on the
// badges' layer, so that a drag of the camera across a badge is no press on
// the interface; a tap on a badge opens its robot (`onTap`).
class PawnInfoCanvas : public CopyableComponent<PawnInfoCanvas, GeneralUiElement> {
public:
    // The badge template.
    std::string pawnInfoPrefab = "pawnInfoPrefab";
    // How far the badge's anchor lies from the robot along the camera's view
    // direction, in world units (negative: towards the camera).
    float pawnGraphicsOffsetFactor = -1.14f;
    Handle<CameraComponent> mainCamera;
    std::vector<Handle<PawnInfo>> pawnInfoList;
    // The badge's size at scale 1.
    glm::vec2 referenceSize{200.0f, 250.0f};
    // What a tap on a robot's badge does (the HUD opens the robot in the drawer);
    // a click sound plays first.
    std::function<void(const Pawn&)> onTap;

    PawnInfoCanvas() = default;
    // A copy takes the settings, not the badges.
    PawnInfoCanvas(const PawnInfoCanvas& other);

    // The live canvas, or null.
    static PawnInfoCanvas* Instance();
    // A canvas object for the badges under `parent` (a root when null), drawn
    // below the screens of sorting order `sortingOrder` and above.
    static PawnInfoCanvas& Create(SceneRuntime& runtime, SceneObject* parent = nullptr,
                                  int sortingOrder = -1);

    // A new badge for `pawn`, bound to it and kept as its badge (`Pawn::info`).
    PawnInfo* CreatePawnInfo(Pawn& pawn);
    // Destroys every badge at once.
    void DestroyAllObjects();
    // Lets the badges take taps, or not.
    void SetActiveRaycaster(bool on);
    // The floating badge of `pawn`, or null.
    PawnInfo* Find(const Pawn& pawn) const;
    // Orders and places every badge over its robot now (done after every frame's updates).
    void PlaceBadges();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static Handle<PawnInfoCanvas> instance;
};

}  // namespace gs
