/*
 * Stands in for the whole set of round screens, so that round code runs the same path with or
 * without a person. Commands are dropped, waits complete without suspending, and queries return
 * fixed answers that let a polling caller leave its loop at the first check. Nothing is remembered
 * between calls: a Start or Show call does not change what a later query returns.
 */
#include "ui/HeadlessScreens.h"

namespace gs {

// Built on the first call and kept until the program ends, so the reference can be stored.
HeadlessScreens& HeadlessScreens::Shared() {
    static HeadlessScreens none;
    return none;
}

// The result holds plain pointers to this object, which must therefore outlive every use of them.
RoundScreens HeadlessScreens::Screens() {
    return RoundScreens{this, this, this, this, this};
}

void HeadlessScreens::DisplayRegisterSlotVisuals(bool, int) {}
void HeadlessScreens::HighLightRegister(int) {}
void HeadlessScreens::DisplayInstructions(const std::vector<Instruction*>&) {}
void HeadlessScreens::DisplayLockedCards(const Player&) {}
void HeadlessScreens::LockCardsAndSlots() {}
// The tick callback is dropped without being called, so nothing may depend on a tick arriving.
void HeadlessScreens::StartNewRound(bool, std::function<void(int)>) {}
Routine HeadlessScreens::WaitForStartOrExecute() {
    co_return;
}
void HeadlessScreens::StartDrawInstructionSequence(const Player&) {}
void HeadlessScreens::SetupInstructions(const Player&) {}
// True even before a round starts; together with the empty register below, it reads as a finished
// step with no cards laid.
bool HeadlessScreens::ExecutePressed() const {
    return true;
}
std::vector<Instruction*> HeadlessScreens::GetCardsInRegister() const {
    return {};
}
std::vector<Instruction*> HeadlessScreens::GetCardsInCache() const {
    return {};
}

bool HeadlessScreens::CanChoose() const {
    return false;
}
void HeadlessScreens::OpenClock(const std::string&) {}
void HeadlessScreens::SetClock(int) {}
void HeadlessScreens::AbortClock() {}
void HeadlessScreens::ShowTargets(const Pawn&, const WeaponPlanner::Targets&, uint32_t) {}
// Null means no weapon was picked, also right after ShowTargets.
const Weapon* HeadlessScreens::SelectedWeapon(const Pawn&) const {
    return nullptr;
}
void HeadlessScreens::ClearTargets(const Pawn&) {}
void HeadlessScreens::StartSpawnSelection(const std::vector<Vector>&) {}
std::optional<SpawnPlanner::SpawnPose> HeadlessScreens::SelectedSpawn() const {
    return std::nullopt;
}
void HeadlessScreens::AbortSpawnSelection() {}
void HeadlessScreens::StartShopping(const std::vector<std::shared_ptr<Equipment>>&, Player&, int) {}
// False even straight after StartShopping, so a loop that waits for the shop to close does not
// run.
bool HeadlessScreens::ShoppingInProgress() const {
    return false;
}
void HeadlessScreens::ExitShopping() {}

void HeadlessScreens::ShowMessage(const RoundEvent&) {}
Routine HeadlessScreens::WaitForPlayerNotifier(const RoundEvent&) {
    co_return;
}
void HeadlessScreens::StartWaitingDisplay(const RoundEvent&) {}
void HeadlessScreens::StopWaitingDisplay() {}
Routine HeadlessScreens::WaitForStopWaitingDisplay() {
    co_return;
}
void HeadlessScreens::SetMainPlayerName(const Player*) {}
void HeadlessScreens::DisplayWaitForNextActionPanel(bool) {}
void HeadlessScreens::InGameMenuActive(bool) {}

void HeadlessScreens::SetupPlayerInfo(const Pawn&, int) {}
void HeadlessScreens::ActivatePawnInfo(const Pawn&) {}
void HeadlessScreens::DeactivatePawnInfo(const Pawn&) {}
void HeadlessScreens::UpdatePawnInfo(const Pawn&, bool) {}
// The display time is ignored: awaiting this takes no time, whatever `time` says.
Routine HeadlessScreens::DisplayInfoSymbol(const Pawn&, const std::string&, float, uint32_t) {
    co_return;
}

void HeadlessScreens::DisplayClassicGameEndMenu(const std::vector<Player*>&,
                                                const std::vector<ClassicStats::CourseEntry>&, bool) {}
void HeadlessScreens::DisplayDroppedFromCloud(const RoundEvent&) {}
int HeadlessScreens::fastForwards() const {
    return 0;
}
// The three frame rates are 0 because nothing is measured; code that divides by them must check
// first.
float HeadlessScreens::maxFrameRate() const {
    return 0.0f;
}
float HeadlessScreens::minFrameRate() const {
    return 0.0f;
}
float HeadlessScreens::meanFrameRate() const {
    return 0.0f;
}

}  // namespace gs
