#pragma once

#include "ui/GuideScreen.h"

namespace gs {

// The guided part of the screens of a game without a person at the device:
// it shows nothing and every wait ends at once, so a guided programming step
// lays no card and an explanation closes by itself. Tests derive their
// scripted people from it. Main thread only.
class HeadlessGuideScreen : public GuideScreen {
public:
    // The shared instance that fills an empty guide role.
    static HeadlessGuideScreen& Shared();

    Routine WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) override;
    Routine WaitForScreenPress() override;
    void HighLightAllRegister(bool status) override;
    void Abort() override;
    TextPopUp* DisplayTextPopUpMessage() override;
    void RemovePlayerInfo(const Pawn& pawn) override;
    void ButtonDrawerStatus(bool status) override;
    void ButtonDrawerHide(bool status) override;
    void ShowPuzzleLevel(const PuzzleLabels& labels) override;
    void ShowPuzzleDamage(int damage) override;
    void ActivatePuzzleLevelController(Action previous, Action next, Action restart) override;
    void ActivatePuzzleLevelController(bool status) override;
    void DisplayPuzzleEndMenu(int stars, Action next, Action restart) override;
};

}  // namespace gs
