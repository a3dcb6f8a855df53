/*
 * Keeps one replaceable pointer to the active screen and supplies do-nothing behaviour for every
 * call on it. Callers go through Current, so they need no null check whether or not a screen is
 * installed. A derived screen that leaves a method out inherits the neutral answer given here.
 */
#include "view/RoundDisplay.h"

namespace gs {

namespace {
// This pointer does not own the screen. Whoever installed it must install null or another screen
// before destroying it.
RoundDisplay* installed = nullptr;
}

RoundDisplay* RoundDisplay::Installed() {
    return installed;
}

// The previous screen is simply replaced, not remembered, so removing the new one leads to the
// fallback and not back to the old one.
void RoundDisplay::Install(RoundDisplay* display) {
    installed = display;
}

RoundDisplay& RoundDisplay::Current() {
    // The fallback is created on first use and shared afterwards. A reference kept from here does
    // not follow a later Install, so ask again each time.
    static RoundDisplay none;
    return installed ? *installed : none;
}

void RoundDisplay::DisplayRegisterSlotVisuals(bool, int) {}
void RoundDisplay::HighLightRegister(int) {}
void RoundDisplay::DisplayInstructions(const std::vector<Instruction*>&) {}
void RoundDisplay::DisplayLockedCards(const Player&) {}
void RoundDisplay::LockCardsAndSlots() {}
void RoundDisplay::ShowMessage(const std::string&, float) {}
void RoundDisplay::SetMainPlayerName(const Player*) {}

void RoundDisplay::SetupPlayerInfo(const Pawn&, int) {}
void RoundDisplay::ActivatePawnInfo(const Pawn&) {}
void RoundDisplay::DeactivatePawnInfo(const Pawn&) {}
void RoundDisplay::UpdatePawnInfo(const Pawn&, bool) {}
Routine RoundDisplay::DisplayInfoSymbol(const Pawn&, const std::string&, float, uint32_t) {
    // The bare co_return is what makes this body a coroutine; it finishes without waiting for the
    // given time.
    co_return;
}

// The tick callback is dropped without being called, so no countdown may depend on it here.
void RoundDisplay::StartNewRound(bool, std::function<void(int)>) {}
Routine RoundDisplay::WaitForStartOrExecute() {
    co_return;
}
void RoundDisplay::StartDrawInstructionSequence(const Player&) {}
void RoundDisplay::SetupInstructions(const Player&) {}
bool RoundDisplay::ExecutePressed() const {
    // True lets a caller that polls for Execute go on at once instead of waiting for a press that
    // cannot come.
    return true;
}
std::vector<Instruction*> RoundDisplay::GetCardsInRegister() {
    return {};
}
std::vector<Instruction*> RoundDisplay::GetCardsInCache() {
    return {};
}
int RoundDisplay::fastForwards() const {
    return 0;
}
float RoundDisplay::maxFrameRate() const {
    return 0.0f;
}
float RoundDisplay::minFrameRate() const {
    return 0.0f;
}
float RoundDisplay::averageFrameRate() const {
    return 0.0f;
}

Routine RoundDisplay::WaitForPlayerNotifier(const std::string&) {
    co_return;
}
void RoundDisplay::StartWaitingDisplay(const std::string&) {}
void RoundDisplay::StopWaitingDisplay() {}
Routine RoundDisplay::WaitForStopWaitingDisplay() {
    co_return;
}
void RoundDisplay::DisplayWaitForNextActionPanel(bool) {}
void RoundDisplay::DisplayDroppedFromCloud(const std::string&, bool) {}
void RoundDisplay::DisplayClassicGameEndMenu(const std::vector<Player*>&,
                                             const std::vector<ClassicStats::CourseEntry>&, bool) {}
void RoundDisplay::InGameMenuActive(bool) {}

bool RoundDisplay::CanChoose() const {
    return false;
}
void RoundDisplay::OpenClock(const std::string&) {}
void RoundDisplay::SetClock(int) {}
void RoundDisplay::AbortClock() {}
void RoundDisplay::ShowTargets(const Pawn&, const WeaponPlanner::Targets&, uint32_t) {}
const Weapon* RoundDisplay::SelectedWeapon(const Pawn&) const {
    // Null, like the empty spawn pose below, means that nothing has been chosen.
    return nullptr;
}
void RoundDisplay::ClearTargets(const Pawn&) {}
void RoundDisplay::StartSpawnSelection(const std::vector<Vector>&) {}
std::optional<SpawnPlanner::SpawnPose> RoundDisplay::SelectedSpawn() const {
    return std::nullopt;
}
void RoundDisplay::AbortSpawnSelection() {}
void RoundDisplay::StartShopping(const std::vector<std::shared_ptr<Equipment>>&, Player&, int) {}
bool RoundDisplay::ShoppingInProgress() const {
    // False means the window counts as closed, so a loop waiting for the shopping to end stops
    // immediately.
    return false;
}
void RoundDisplay::ExitShopping() {}

}  // namespace gs
