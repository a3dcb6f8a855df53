#pragma once

#include <functional>
#include <string>
#include <vector>

#include "view/RoundDisplay.h"

namespace gs {

class PlayManager;
class Player;

// The screen of a game without a person at the device (races, tests, tools):
// the programming step plays itself. Start is pressed at once; dealing gives
// the current human its hand and either runs its move calculation (auto-play)
// or fills the free registers at random from the shuffled hand, as the
// countdown's expiry does; Execute is pressed at once and the game is saved
// with the timer flag, as after a dealt hand on the real screen. A resumed
// step fills the empty registers at random and presses Execute. Notices and
// the waiting display end at once; nobody can choose during execution.
class HeadlessRoundDisplay : public RoundDisplay {
public:
    // Plays the steps of `manager`'s game, or of the scene's play manager when none is given.
    explicit HeadlessRoundDisplay(PlayManager* manager = nullptr);

    void StartNewRound(bool usePlayerTimer, std::function<void(int)> tick) override;
    Routine WaitForStartOrExecute() override;
    Routine WaitForExecute() override;
    // Deals the current human's hand, programs the registers and saves with the timer flag.
    void StartDrawInstructionSequence() override;
    // Fills the current human's empty registers at random from its hand and presses Execute.
    void ContinueRound(bool autostart, bool showResumeMessage) override;
    std::vector<Instruction*> GetCardsInRegister() override;
    std::vector<Instruction*> GetCardsInCache() override;
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override;

    // Times Start and Execute were pressed since the display was made.
    int startPresses = 0;
    int executePresses = 0;

private:
    // The play manager whose game is shown, or null.
    PlayManager* Manager() const;
    // The register cards of `player`: the cards it already holds there, then
    // random cards of its hand for the free registers, then its locked cards.
    void FillRegisters(Player& player);

    PlayManager* manager;
    std::vector<Instruction*> registers;
};

}  // namespace gs
