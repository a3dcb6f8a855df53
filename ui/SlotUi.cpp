/*
 * Keeps a slot's occupant and lock flag, and tells derived slots of changes through hooks.
 */
#include "ui/SlotUi.h"

#include "platform/device/Screen.h"
#include "platform/scene/CloneMap.h"
#include "ui/CardUi.h"

namespace gs {

SlotUi::SlotUi(const SlotUi& other)
    : CopyableComponent<SlotUi, GeneralImage>(other),
      occupantShouldKeepApperance(other.occupantShouldKeepApperance),
      dropDistance(other.dropDistance) {}

void SlotUi::RemapReferences(const CloneMap& map) {
    GeneralImage::RemapReferences(map);
    map.Remap(occupant);
}

// Both anchors meet in one point, so x and y are fractions of the parent's size.
void SlotUi::SetSlotPosition(float x, float y) {
    SetPosition(0.0f, 0.0f);
    SetAnchorMin(x, y);
    SetAnchorMax(x, y);
}

// At 200 dpi this is dropDistance itself, at 400 dpi twice as much.
float SlotUi::GetDropDistance() const {
    return Screen::dpi() * float(dropDistance) / 200.0f;
}

// The hook runs first, while `occupant` still holds the previous card.
void SlotUi::Occupy(CardUi* newOccupant) {
    OnOccupied(newOccupant);
    occupant = newOccupant;
}

void SlotUi::Lock() {
    locked = true;
    OnLock();
}

void SlotUi::DamagedLock() {
    locked = true;
    OnDamagedLock();
}

void SlotUi::Reset() {
    OnReset();
    OnOccupied(nullptr);
    occupant.Reset();
    locked = false;
}

}  // namespace gs
