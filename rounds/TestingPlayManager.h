#pragma once

#include "rounds/PlayManager.h"
#include "ui/TestingCommands.h"

namespace gs {

// The play manager of the classic mode below its game loop: the commands of
// the in-game menu. Every player has the two display switches (the trail of a
// human's robot and its suggested path); the developer commands are offered
// only in development releases. The commands act on the running classic
// game; those that need the current human are offered only during its turn.
// While it lives it publishes its commands for the in-game menu.
class TestingPlayManager : public PlayManager, public TestingCommands {
public:
    // The trail of each human's robot on or off.
    void ShowMainPlayerBreadCrumbs(bool status) override;
    // The suggested path of each human's robot on or off.
    void ShowMainPlayerAiPath(bool status) override;
    // Turns auto-play of every human over. Switched on at a human's start step
    // (its hand not yet dealt), it also begins that start step again and starts
    // the computer players' search on the hands they hold unless one is running;
    // at any other moment only the flag changes.
    void ToggleAutoPlay() override;
    // Auto-play of every human on or off.
    void SetAutoPlay(bool status);
    // Does nothing.
    void Forfeit() override;
    // The first human's robot counts as first at every checkpoint it has not reached.
    void Win() override;
    // The destruction and respawn animations of the current human's robot; its state stays.
    void KillMainPlayerPawn() override;
    // Damages the current human's robot, lending it the player's equipment; saves on request.
    void GivePlayerDamage(int damage, bool saveData) override;
    // Damages the playing robot with the uid and refreshes its display.
    void GivePawnDamage(const std::string& name, int damage);
    // Full health, then the damage.
    void SetPawnDamage(const std::string& name, int damage);
    // A workshop of three items for the current human, unless its holster is full.
    void StartRiggedShop() override;
    // The target indicators of the current human's weapons until one is chosen.
    void ShowPawnTarget() override;
    // Destroys the current human's living robot and respawns it as in a round.
    void RespawnPawn() override;
    // Every robot and wall shooter plays its weapon animation; nobody is hurt.
    void FireAllWeaponsNow() override;
    // The end-of-round reset and a new computer search.
    void ResetRound();
    // A new start step of the current human.
    void PlayRound();

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine GoRiggedShopping(Pawn& pawn);
    Routine ShowTargets();
    Routine KillRespawn();
    Routine KillResurrect();
    Routine FireAllWeapons();
};

}  // namespace gs
