#pragma once

namespace gs {

// The commands of the classic mode's play manager that the in-game menu
// offers: the two display switches of the people's robots (their trail and
// their suggested path) and the developer commands. The play manager lives
// above the interface; the one of the running classic game publishes itself
// here while it lives, so the menu finds it without knowing the round engine.
// Outside the classic mode nothing is published. Main thread only.
class TestingCommands {
public:
    virtual ~TestingCommands() = default;

    // The trail of each person's robot on or off.
    virtual void ShowMainPlayerBreadCrumbs(bool status) = 0;
    // The suggested path of each person's robot on or off.
    virtual void ShowMainPlayerAiPath(bool status) = 0;
    // The developer commands.
    virtual void Win() = 0;
    virtual void Forfeit() = 0;
    virtual void KillMainPlayerPawn() = 0;
    virtual void FireAllWeaponsNow() = 0;
    virtual void ToggleAutoPlay() = 0;
    virtual void GivePlayerDamage(int damage, bool saveData) = 0;
    virtual void StartRiggedShop() = 0;
    virtual void ShowPawnTarget() = 0;
    virtual void RespawnPawn() = 0;

    // The commands of the running classic game, or null.
    static TestingCommands* Running();
    // Publishes `commands` (null: none); Withdraw removes them only if they are the published ones.
    static void Publish(TestingCommands* commands);
    static void Withdraw(const TestingCommands* commands);
};

}  // namespace gs
