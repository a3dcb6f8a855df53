#pragma once

#include "platform/scene/Routine.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// The hand drawer: a panel that slides up to show the hand of cards and down
// to put it away. It rests lowered when it wakes. Every slide goes from where
// the drawer is to its target and replaces the slide before it, so the drawer
// always ends where the last request sent it.
class DrawerAuto : public CopyableComponent<DrawerAuto, GeneralUiElement> {
public:
    // Seconds of one slide.
    static constexpr float fullDrawerTime = 0.4f;

    // The y the drawer moves to or rests at.
    float targetPosition = 0.0f;
    // The lowered and the raised y.
    float minPosition = 0.0f;
    float maxPosition = 0.0f;

    DrawerAuto() = default;
    // A copy takes the settings, not the running slide.
    DrawerAuto(const DrawerAuto& other);

    // Raises or lowers the drawer unless it already heads there.
    void Open();
    void Close();
    // Slides the drawer to the anchored y `y`, replacing a running slide.
    void MoveTo(float y);
    // Raises the drawer and ends when it is up, or when another request took
    // it elsewhere first; ends at once when it is up already.
    Routine WaitForOpen();
    // True while a slide runs.
    bool IsMoving() const { return move.IsRunning(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Routine Slide(float y);

    RoutineHandle move;
};

// An area whose bottom edge stays on the top edge of another element: after
// every frame's updates its bottom inset becomes that element's y plus its height.
class DrawerCanvas : public CopyableComponent<DrawerCanvas, GeneralUiElement> {
public:
    Handle<GeneralUiElement> objectToCopy;

    void RemapReferences(const CloneMap& map) override;

protected:
    void LateUpdate() override;
};

}  // namespace gs
