#pragma once

#include <optional>
#include <vector>

#include "model/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class SceneObject;

// The respawn overlay: a world-space layer lying flat on the board on which a
// person picks where a destroyed robot of theirs comes back and which way it
// faces. It offers a home marker on every candidate tile; a click on one
// chooses the tile, the other markers go, and four arrows around the chosen
// tile offer the headings; a click on an arrow chooses the heading, and the
// selection is complete. With a single candidate the tile is chosen at once.
// While it offers, clicks on the robots' floating badges are off.
//
// One per play scene: a second destroys its own object. Main thread only.
class PawnSpawnSelectionCanvas : public CopyableComponent<PawnSpawnSelectionCanvas> {
public:
    // Canvas units per tile: a marker and an arrow are one tile large.
    static constexpr float unitsPerTile = 100.0f;

    // The chosen tile and heading (forward, right, back or left); none until chosen.
    std::optional<Vector> selectedPosition;
    std::optional<Vector> selectedOrientation;
    // The home marker of the chosen tile (the arrows are its children), and the markers still offered.
    Handle<SceneObject> positionSelector;
    std::vector<Handle<SceneObject>> selectors;

    // The live overlay, or null.
    static PawnSpawnSelectionCanvas* instance();

    // Offers the candidate tiles (at least one; none offers nothing) and waits for the choice.
    void StartSelection(const std::vector<Vector>& locations);
    // Stops a selection, removes every marker and arrow, forgets the choice and
    // turns the badges' clicks back on.
    void AbortSelection();
    // The selection is complete.
    bool Complete() const { return selectedPosition && selectedOrientation; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine Selection(std::vector<Vector> locations);
    // A home marker on the tile, or null when its template is missing.
    SceneObject* HomeMarker(Vector tile);
    void RemoveMarkers();

    RoutineHandle selection;
    bool duplicate = false;
};

}  // namespace gs
