/*
 * Lets a person pick a tile and then a heading on the board overlay, with one coroutine driving
 * both steps. StartSelection launches it; it makes the markers, then waits frame by frame until a
 * click callback fills selectedPosition and later selectedOrientation. Apart from playing a sound,
 * the callbacks only write the chosen values and positionSelector; removing markers and making
 * arrows is left to the coroutine. The result stays in the two fields, where Complete() reads it,
 * until a new selection or AbortSelection clears it.
 */
#include "ui/hud/PawnSpawnSelectionCanvas.h"

#include <glm/vec3.hpp>

#include "platform/gui/Canvas.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "ui/hud/HudTemplates.h"
#include "view/Controller.h"
#include "widgets/GeneralUiElement.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/UiObjectTransparency.h"

namespace gs {

namespace {

Handle<PawnSpawnSelectionCanvas> published;

// The four headings in the order their arrows are made, with their turn about the vertical axis.
struct Heading {
    Vector direction;
    float yaw;
};
const Heading headings[] = {
    {Vector::forward(), 0.0f}, {Vector::right(), 90.0f}, {Vector::back(), 180.0f}, {Vector::left(), 270.0f}};

RaycastBlockerUI* Blocker(SceneObject& node) {
    if (RaycastBlockerUI* blocker = node.GetComponent<RaycastBlockerUI>()) return blocker;
    return node.GetComponentInChildren<RaycastBlockerUI>();
}

}  // namespace

PawnSpawnSelectionCanvas* PawnSpawnSelectionCanvas::instance() {
    return published.Get();
}

void PawnSpawnSelectionCanvas::Awake() {
    // The first overlay to wake keeps the slot. The flag stops the second one's OnDestroy from
    // touching the published handle.
    if (published && published.Get() != this) {
        duplicate = true;
        Runtime().Destroy(Object());
        return;
    }
    published = Handle<PawnSpawnSelectionCanvas>(this);
}

void PawnSpawnSelectionCanvas::OnDestroy() {
    if (!duplicate && published.Get() == this) published.Reset();
}

void PawnSpawnSelectionCanvas::LateUpdate() {
    // The board camera casts the pointer's rays at the overlay.
    if (Canvas* canvas = Object().GetComponent<Canvas>()) {
        CameraComponent* camera = Controller::MainCamera();
        // Set anew every frame, so a change of main camera is followed, and a missing one leaves
        // null instead of the previous camera.
        canvas->eventCamera = camera ? &camera->Synced() : nullptr;
    }
}

SceneObject* PawnSpawnSelectionCanvas::HomeMarker(Vector tile) {
    SceneObject* marker = Runtime().Instantiate(HudTemplates::HOME_SELECTOR, &Object());
    if (!marker) return nullptr;
    marker->SetName("Home:" + std::to_string(tile.x) + "," + std::to_string(tile.z));
    // Board x and z become the canvas's x and y: tile (3, 5) lands at (300, 500).
    if (GeneralUiElement* element = marker->GetComponent<GeneralUiElement>())
        element->SetPosition(float(tile.x) * unitsPerTile, float(tile.z) * unitsPerTile);
    return marker;
}

void PawnSpawnSelectionCanvas::StartSelection(const std::vector<Vector>& locations) {
    // The old routine must end first, or it would go on beside the new one and act on the same
    // markers and fields.
    selection.Stop();
    selection = StartRoutine(Selection(locations));
}

// The locations come by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait. The self handle is tested after each wait because
// the component may be destroyed meanwhile.
Routine PawnSpawnSelectionCanvas::Selection(std::vector<Vector> locations) {
    Handle<PawnSpawnSelectionCanvas> self(this);
    RemoveMarkers();
    selectedPosition.reset();
    selectedOrientation.reset();
    if (locations.empty()) co_return;
    // A lone candidate needs no click, but its marker is still made, since the arrows become its
    // children.
    if (locations.size() < 2) {
        selectedPosition = locations.front();
        if (SceneObject* marker = HomeMarker(locations.front()))
            positionSelector = Handle<SceneObject>(marker);
    } else {
        for (const Vector tile : locations) {
            SceneObject* marker = HomeMarker(tile);
            if (!marker) continue;
            selectors.emplace_back(marker);
            Handle<SceneObject> chosen(marker);
            if (RaycastBlockerUI* blocker = Blocker(*marker))
                blocker->SetPointerClickCallback([self, chosen, tile] {
                    // Several clicks can arrive before the routine wakes; the first one counts and
                    // the others do nothing.
                    if (!self || self->selectedPosition) return;
                    ScreenSounds::Play(ScreenSounds::Sound::WEAPON_SELECT_CONFIRM, 1.0f);
                    self->selectedPosition = tile;
                    self->positionSelector = chosen;
                });
        }
        while (self && !self->selectedPosition) co_await NextFrame();
        if (!self) co_return;
        for (const Handle<SceneObject>& marker : selectors)
            if (marker && marker != positionSelector) Runtime().Destroy(*marker);
        selectors.clear();
    }
    // Without a marker there is nothing to hang the arrows on: the routine ends with a tile but no
    // heading, and Complete() stays false.
    SceneObject* chosen = positionSelector.Get();
    if (!chosen) co_return;
    // The pulse and the blocker are looked up among the children too, so both steps come before
    // the arrows are added and can't pick up an arrow's parts.
    if (UiObjectTransparency* pulse = chosen->GetComponentInChildren<UiObjectTransparency>())
        pulse->Enable(false);
    if (RaycastBlockerUI* blocker = Blocker(*chosen)) blocker->ResetCallbacks();
    for (const Heading& heading : headings) {
        SceneObject* arrow = Runtime().Instantiate(HudTemplates::DIRECTION_ARROW, chosen);
        if (!arrow) continue;
        arrow->SetName(std::string("Arrow:") + (heading.direction == Vector::forward() ? "forward"
                                                : heading.direction == Vector::right() ? "right"
                                                : heading.direction == Vector::back()  ? "back"
                                                                                       : "left"));
        if (GeneralUiElement* element = arrow->GetComponent<GeneralUiElement>())
            element->SetPosition(float(heading.direction.x) * unitsPerTile,
                                 float(heading.direction.z) * unitsPerTile);
        // Seen from above, the arrow turns clockwise with the heading.
        arrow->SetLocalEulerAngles({0.0f, 0.0f, -heading.yaw});
        const Vector direction = heading.direction;
        if (RaycastBlockerUI* blocker = Blocker(*arrow))
            blocker->SetPointerClickCallback([self, direction] {
                if (!self || self->selectedOrientation) return;
                ScreenSounds::Play(ScreenSounds::Sound::WEAPON_SELECT_CONFIRM, 1.0f);
                self->selectedOrientation = direction;
            });
    }
    while (self && !self->selectedOrientation) co_await NextFrame();
    if (!self) co_return;
    // The arrows are the marker's children and go with it; the chosen tile and heading stay in
    // their fields.
    if (positionSelector) Runtime().Destroy(*positionSelector);
    positionSelector.Reset();
}

void PawnSpawnSelectionCanvas::RemoveMarkers() {
    for (const Handle<SceneObject>& marker : selectors)
        if (marker) Runtime().Destroy(*marker);
    selectors.clear();
    if (positionSelector) Runtime().Destroy(*positionSelector);
    positionSelector.Reset();
}

void PawnSpawnSelectionCanvas::AbortSelection() {
    // Stopped first, so the routine can't wake later and add arrows to an overlay that has been
    // cleared.
    selection.Stop();
    selection = RoutineHandle();
    RemoveMarkers();
    selectedPosition.reset();
    selectedOrientation.reset();
}

}  // namespace gs
