#pragma once

#include "ui/TutorialScreen.h"

namespace gs {

// The tutorial's part of the screens of a game without a person at the
// device: it shows nothing, the wait for the start button ends at once and
// a power-down button with an action runs it as soon as it is shown.
// Tests derive their scripted people from it. Main thread only.
class HeadlessTutorialScreen : public TutorialScreen {
public:
    // The shared instance that fills an empty tutorial role.
    static HeadlessTutorialScreen& Shared();

    void CreateActionPanel_Demo() override;
    void CreateActionPanel_Demo_Start() override;
    void CreateActionPanel_Demo_Shutdown(Action callback) override;
    void CreateActionPanel_Demo_Inventory(bool clickable) override;
    void CreateActionPanel_Null() override;
    Routine WaitForStartPress() override;
    void DisplayRegisterDamagedLock(bool status, int numberOfLocks) override;
    void DisableLocalizeButton(bool disabled) override;
};

}  // namespace gs
