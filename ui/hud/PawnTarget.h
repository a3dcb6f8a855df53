#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/gui/PointerEvents.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralUiElement.h"
#include "widgets/UiObjectScaler.h"

namespace gs {

class PawnTargetGroup;
class Weapon;

// One target marker of the weapons step: a symbol in the shooter's colour that
// follows a robot on the screen, for the weapons of one shooter that reach
// that robot. An active marker of a person's shooter pulses, lies on top of
// the others and, pressed, opens the row of those weapons (PawnTargetGroup);
// the weapon chosen there is the marker's `selectedItem`. A marker of a
// computer or remote shooter is never active and never opens a row.
//
// The marker follows a fixed point of the board: the robot's tile, where the
// robot stands while the shooters choose, plus `offset`. It grows as the
// camera zooms in. Its rectangle is anchored at the canvas's lower-left corner.
class PawnTarget : public CopyableComponent<PawnTarget, GeneralUiElement>, public IPointerDownHandler {
public:
    // Base distance between the marker and its weapon row, canvas units.
    float spaceBetweenTargetAndGroup = 120.0f;
    // From the robot's position to the point the marker follows.
    glm::vec3 offset{0.0f, -0.4f, -0.4f};

    // The parent of the marker graphic, scaled with the zoom; the graphic and its pulse.
    Handle<GeneralUiElement> targetParentTransform;
    Handle<GeneralImage> targetMarker;
    Handle<UiObjectScaler> scaler;
    Handle<PawnTargetGroup> targetGroup;

    // The robot marked, and the shooter whose weapons reach it.
    std::string pawnUid;
    std::string shooterUid;
    // The point of the board the marker follows.
    glm::vec3 followed{0.0f};
    std::vector<const Weapon*> weapons;
    // The weapon chosen on this marker; none until chosen.
    const Weapon* selectedItem = nullptr;
    bool isActive = false;
    bool clickable = false;

    PawnTarget() = default;
    PawnTarget(const PawnTarget& other);

    // Marks the robot `pawn` standing at `position` for the weapons of `shooter`
    // that reach it, in `color` (packed RGBA, brightened by half); a marker that is
    // not `clickable` never opens a row.
    void Init(const std::string& pawn, const std::string& shooter, glm::vec3 position,
              std::vector<const Weapon*> reaching, std::uint32_t color, bool clickable);
    // Lets the marker take presses: it pulses and lies on top.
    void Activate();
    // Opens the weapon row for a press of pointer `pointer`; nothing unless active and without a row.
    void ActivateTargetSelection(int pointer = -1);
    // Ends at the first frame at which a weapon is chosen, after calling `callback`.
    Routine WaitForSelection(std::function<void()> callback);
    // The scale of a further marker of the same robot, and back.
    void MinimizeAppearance();
    void NormalAppearance();
    // The marker's anchored y on the canvas.
    float yScreenPosition() const { return GetPosition().y; }

    void OnPointerDown(PointerEventData& event) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Polls the open row each frame until it gives a weapon.
    Routine SelectItem();
    // Follows the robot on the screen and places the open row.
    void Place();
};

}  // namespace gs
