#include "ui/HeadlessTutorialScreen.h"

namespace gs {

HeadlessTutorialScreen& HeadlessTutorialScreen::Shared() {
    static HeadlessTutorialScreen none;
    return none;
}

void HeadlessTutorialScreen::CreateActionPanel_Demo() {}
void HeadlessTutorialScreen::CreateActionPanel_Demo_Start() {}
void HeadlessTutorialScreen::CreateActionPanel_Demo_Shutdown(Action callback) {
    // Nobody can press it: it counts as pressed at once, as the start button does.
    if (callback) callback();
}
void HeadlessTutorialScreen::CreateActionPanel_Demo_Inventory(bool) {}
void HeadlessTutorialScreen::CreateActionPanel_Null() {}
Routine HeadlessTutorialScreen::WaitForStartPress() {
    co_return;
}
void HeadlessTutorialScreen::DisplayRegisterDamagedLock(bool, int) {}
void HeadlessTutorialScreen::DisableLocalizeButton(bool) {}

}  // namespace gs
