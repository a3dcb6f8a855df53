/*
 * Lets guided play run without a device: waits are coroutines that finish without suspending on
 * anything, and commands are dropped. The class keeps no state here, so callers can share one
 * instance and call it in whatever order they like.
 */
#include "ui/HeadlessGuideScreen.h"

namespace gs {

HeadlessGuideScreen& HeadlessGuideScreen::Shared() {
    static HeadlessGuideScreen none;
    return none;
}

Routine HeadlessGuideScreen::WaitForPlayerCardSelection_Demo(const Player&, bool) {
    co_return;
}
Routine HeadlessGuideScreen::WaitForScreenPress() {
    co_return;
}
void HeadlessGuideScreen::HighLightAllRegister(bool) {}
void HeadlessGuideScreen::Abort() {}
// Null is a regular answer here, so a caller must test it before filling or destroying the pop-up.
TextPopUp* HeadlessGuideScreen::DisplayTextPopUpMessage() {
    return nullptr;
}
void HeadlessGuideScreen::RemovePlayerInfo(const Pawn&) {}
void HeadlessGuideScreen::ButtonDrawerStatus(bool) {}
void HeadlessGuideScreen::ButtonDrawerHide(bool) {}
void HeadlessGuideScreen::ShowPuzzleLevel(const PuzzleLabels&) {}
void HeadlessGuideScreen::ShowPuzzleDamage(int) {}
void HeadlessGuideScreen::ActivatePuzzleLevelController(Action, Action, Action) {}
void HeadlessGuideScreen::ActivatePuzzleLevelController(bool) {}
void HeadlessGuideScreen::DisplayPuzzleEndMenu(int, Action, Action) {}

}  // namespace gs
