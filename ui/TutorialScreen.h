#pragma once

#include <functional>

#include "platform/scene/Routine.h"

namespace gs {

// The in-game screen's part in the tutorial: the demonstration sets of the
// action panel, whose buttons only show what the real ones look like (the
// start button ends a wait, the power-down button runs the chapter's action
// or nothing), the damaged lock shown on register slots, and the switch that
// makes the locate-robot action do nothing. The tutorial's chapters talk to
// the person through this role and the guided and round roles. Main thread only.
class TutorialScreen {
public:
    // A button's action; empty for an inert button.
    using Action = std::function<void()>;

    virtual ~TutorialScreen() = default;

    // The start button and an inert power-down button.
    virtual void CreateActionPanel_Demo() = 0;
    // The start button alone.
    virtual void CreateActionPanel_Demo_Start() = 0;
    // The power-down button alone, running `callback` when pressed.
    virtual void CreateActionPanel_Demo_Shutdown(Action callback) = 0;
    // The inventory button; `clickable` enables the info drawer and opens it.
    virtual void CreateActionPanel_Demo_Inventory(bool clickable) = 0;
    // No button.
    virtual void CreateActionPanel_Null() = 0;
    // Ends once the start button of a demonstration set has been pressed.
    virtual Routine WaitForStartPress() = 0;
    // Shows (true) or hides the damaged lock on the last `numberOfLocks` register slots.
    virtual void DisplayRegisterDamagedLock(bool status, int numberOfLocks) = 0;
    // While `disabled`, the locate-robot action does nothing.
    virtual void DisableLocalizeButton(bool disabled) = 0;
};

}  // namespace gs
