#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class Weapon;

// The row of weapons that opens over a target marker: one slot per weapon
// that reaches the marked robot, each with the weapon's symbol, and a
// highlight that follows the pointer. The choosing gesture begins when the
// pointer, held down, has moved past the drag threshold from where it was
// when the row opened, or has been held for a second; from then on the slot
// nearest the pointer is highlighted, and the slot highlighted when the
// pointer comes up is the choice. So a press on the marker and a drag onto a
// weapon chooses it, and so does a press held still and released; a short
// tap leaves the row open and the next press and release anywhere chooses the
// weapon nearest to where the pointer was.
class PawnTargetGroup : public CopyableComponent<PawnTargetGroup, GeneralUiElement> {
public:
    // Slot pitch in canvas units.
    std::int32_t itemSize = 90;
    // Seconds a still pointer must be held before the highlight follows it.
    static constexpr float holdTime = 1.0f;

    Handle<GeneralUiElement> targetItemParent;
    Handle<GeneralImage> selection;
    Handle<GeneralImage> selectionShadow;
    // One weapon symbol per slot, in weapon order.
    std::vector<Handle<CardSymbol>> items;
    // The pointer's screen position when the row opened, and the pointer followed.
    glm::vec2 mouseDownStartPosition{0.0f};
    int pointerId = -1;
    std::int32_t selectionIndex = -1;
    bool selectCondition = false;
    float selectTime = 0.0f;
    // The pointer was down in the last poll (the row opens on a press).
    bool pointerWasDown = true;

    PawnTargetGroup() = default;
    PawnTargetGroup(const PawnTargetGroup& other);

    // Fills the row with one slot per weapon, followed by pointer `pointer`.
    void Init(const std::vector<const Weapon*>& weapons, int pointer);
    // The x of slot `index` of `count`: centred on the row.
    float CalculateItemPosition(int index, int count) const;
    // Places the row relative to its marker at `position` on a canvas of size
    // `referenceSize`, `space` above it: shifted in from the sides and below
    // the marker when it would leave the top.
    void SetAnchoredPosition(glm::vec2 position, glm::vec2 referenceSize, float space);
    // Polled once per frame: the slot chosen in the frame the pointer comes
    // up, else -1.
    int GetItemIndex();
    // Shows or hides the highlight.
    void EnableSelection(bool status);

    void RemapReferences(const CloneMap& map) override;

private:
    // The slot whose symbol is nearest the screen point (the lowest index on a tie).
    int NearestItem(glm::vec2 screen) const;
};

}  // namespace gs
