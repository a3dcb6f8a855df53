/*
 * Fills in the choice object it is handed straight away, so PlayManager finds the answer there
 * once the routine ends; the pause after a weapon choice is the sole wait.
 */
#include "rounds/ComputerChooser.h"

#include "model/Player.h"
#include "rounds/PlayManager.h"

namespace gs {

ComputerChooser::ComputerChooser(const PlayManager& manager) : manager(manager) {}

Routine ComputerChooser::ChooseWeapon(WeaponChoice& choice) {
    choice.weapon = choice.player.SelectWeaponAi(choice.pawn, choice.targets, choice.board);
    if (manager.playSpeed() != Settings::AnimationSpeed::OFF) co_await WaitSeconds(0.6);
}

Routine ComputerChooser::ChooseSpawn(SpawnChoice& choice) {
    // Without a planner the pose keeps its incoming value, and PlayRespawnPawns draws a random one
    // if it is empty.
    if (choice.player.spawnAi)
        choice.pose = choice.player.spawnAi->SelectSpawnPoint(choice.board, choice.candidates);
    co_return;
}

Routine ComputerChooser::ChooseItem(ItemChoice& choice) {
    if (choice.hasRoom)
        choice.player.ShoppingAi(choice.offer);
    else if (manager.IsOnline())
        // The other devices wait for an answer: a full holster answers "nothing".
        choice.player.Shopping(nullptr);
    co_return;
}

}  // namespace gs
