#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/RoundScreens.h"
#include "ui/hud/HudGame.h"

namespace gs {

class HUD;
class PlayManager;

// Binds the play scene's HUD and its play manager to each other: when it
// wakes in the interface scene (after the shared board scene, whose loader
// added the play manager) it hands the play manager the HUD as its screens
// (in every role still left to the do-nothing screen) and gives the HUD the
// game it shows, answered from the play manager. When it goes, the play
// manager gets back the screens it had.
class HudBinding : public Component, public HudGame {
public:
    // The HUD to bind.
    Handle<HUD> hud;

    Player* MainPlayer() override;
    const Board* MainBoard() override;
    bool IsWaitingForAi() override;
    bool HasReplay() override;
    void ReplayMoves() override;
    void ShowPriority() override;
    void ManualControl_Stop() override;
    void ManualControl_FastForward() override;
    void UseCard(const Equipment& equipment, Player& player) override;
    void Quit() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Handle<PlayManager> manager;
    // The play manager's screens before the HUD took its roles.
    RoundScreens previous;
};

}  // namespace gs
