#include "ui/DrawerAuto.h"

#include "platform/scene/CloneMap.h"

namespace gs {

DrawerAuto::DrawerAuto(const DrawerAuto& other)
    : CopyableComponent<DrawerAuto, GeneralUiElement>(other),
      targetPosition(other.targetPosition),
      minPosition(other.minPosition),
      maxPosition(other.maxPosition) {}

void DrawerAuto::Awake() {
    GeneralUiElement::Awake();
    targetPosition = minPosition;
    SetPositionY(minPosition);
}

void DrawerAuto::OnDisable() {
    // A slide cut off by hiding the drawer ends at once where it was going.
    SetPositionY(targetPosition);
}

void DrawerAuto::Open() {
    if (targetPosition == maxPosition) return;
    targetPosition = maxPosition;
    MoveTo(maxPosition);
}

void DrawerAuto::Close() {
    if (targetPosition == minPosition) return;
    targetPosition = minPosition;
    MoveTo(minPosition);
}

void DrawerAuto::MoveTo(float y) {
    move.Stop();
    move = StartRoutine(Slide(y));
}

Routine DrawerAuto::Slide(float y) {
    Routine slide = WaitForMoveY(y - GetPosition().y, fullDrawerTime);
    co_await std::move(slide);
    SetPositionY(y);
}

Routine DrawerAuto::WaitForOpen() {
    if (targetPosition < maxPosition) {
        targetPosition = maxPosition;
        MoveTo(maxPosition);
    }
    // The slide up is the drawer's running slide, so a Close meanwhile replaces it.
    if (move.IsRunning()) co_await move;
}

void DrawerCanvas::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(objectToCopy);
}

void DrawerCanvas::LateUpdate() {
    if (const GeneralUiElement* other = objectToCopy.Get())
        SetOffsetBottom(other->GetPosition().y + other->GetHeight());
}

}  // namespace gs
