#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/BadgeScreen.h"
#include "ui/ChoiceScreen.h"
#include "ui/EndScreen.h"
#include "ui/NoticeScreen.h"
#include "ui/ProgrammingScreen.h"
#include "ui/RoundScreens.h"

namespace gs {

// The screens of a game without a person at the device (races, tests, tools,
// benchmarks), one object in every role, each doing nothing: it shows nothing,
// every wait ends at once, Start and Execute count as pressed, its slots hold
// no cards, and nobody can choose on it, so a timed choice takes its default
// at once and a person's free registers are filled at random. Tests derive
// their screens from it and override what they watch. Main thread only.
class HeadlessScreens : public ProgrammingScreen,
                        public ChoiceScreen,
                        public NoticeScreen,
                        public BadgeScreen,
                        public EndScreen {
public:
    // The shared instance that fills the empty roles of a play manager's screens.
    static HeadlessScreens& Shared();

    // This object in every role.
    RoundScreens Screens();

    // --- Programming ---
    void DisplayRegisterSlotVisuals(bool status, int numberOfLocks) override;
    void HighLightRegister(int index) override;
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override;
    void DisplayLockedCards(const Player& player) override;
    void LockCardsAndSlots() override;
    void StartNewRound(bool usePlayerTimer, std::function<void(int)> onTick) override;
    Routine WaitForStartOrExecute() override;
    void StartDrawInstructionSequence(const Player& player) override;
    void SetupInstructions(const Player& player) override;
    bool ExecutePressed() const override;
    std::vector<Instruction*> GetCardsInRegister() const override;
    std::vector<Instruction*> GetCardsInCache() const override;

    // --- Choices ---
    bool CanChoose() const override;
    void OpenClock(const std::string& symbol) override;
    void SetClock(int seconds) override;
    void AbortClock() override;
    void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) override;
    const Weapon* SelectedWeapon(const Pawn& shooter) const override;
    void ClearTargets(const Pawn& shooter) override;
    void StartSpawnSelection(const std::vector<Vector>& candidates) override;
    std::optional<SpawnPlanner::SpawnPose> SelectedSpawn() const override;
    void AbortSpawnSelection() override;
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                       int shopIndex) override;
    bool ShoppingInProgress() const override;
    void ExitShopping() override;

    // --- Notices ---
    void ShowMessage(const RoundEvent& event) override;
    Routine WaitForPlayerNotifier(const RoundEvent& event) override;
    void StartWaitingDisplay(const RoundEvent& event) override;
    void StopWaitingDisplay() override;
    Routine WaitForStopWaitingDisplay() override;
    void SetMainPlayerName(const Player* player) override;
    void DisplayWaitForNextActionPanel(bool noButtons) override;
    void InGameMenuActive(bool active) override;

    // --- Badges ---
    void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) override;
    void ActivatePawnInfo(const Pawn& pawn) override;
    void DeactivatePawnInfo(const Pawn& pawn) override;
    void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) override;
    Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                              uint32_t color) override;

    // --- End screens ---
    void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                   const std::vector<ClassicStats::CourseEntry>& entries,
                                   bool observe) override;
    void DisplayDroppedFromCloud(const RoundEvent& event) override;
    int fastForwards() const override;
    float maxFrameRate() const override;
    float minFrameRate() const override;
    float meanFrameRate() const override;
};

}  // namespace gs
