#include "rounds/TestingPlayManager.h"

#include <memory>
#include <string>
#include <vector>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Wall.h"
#include "platform/core/Log.h"
#include "view/KillPawn.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/ShortAnimation.h"
#include "view/WallGraphics.h"

namespace gs {

namespace {

// The robot of the player among the playing robots of the board, or null; no warning when there is none.
Pawn* PlayingPawnOf(const Board* board, const Player* player) {
    return board && player ? Board::FindPawn(board->playingPawns(), player->uid) : nullptr;
}

}  // namespace

void TestingPlayManager::Awake() {
    PlayManager::Awake();
    if (PlayManager::instance() == this) TestingCommands::Publish(this);
}

void TestingPlayManager::OnDestroy() {
    TestingCommands::Withdraw(this);
    PlayManager::OnDestroy();
}

void TestingPlayManager::ShowMainPlayerBreadCrumbs(bool status) {
    showMainPlayerBreadCrumbs = status;
    for (Player* player : mainPlayers)
        if (Pawn* pawn = PlayingPawnOf(mainBoard.get(), player)) UpdateInfo(*mainBoard, *pawn, false);
}

void TestingPlayManager::ShowMainPlayerAiPath(bool status) {
    showMainPlayerAiPath = status;
    for (Player* player : mainPlayers)
        if (Pawn* pawn = PlayingPawnOf(mainBoard.get(), player)) UpdateInfo(*mainBoard, *pawn, false);
}

void TestingPlayManager::ToggleAutoPlay() {
    if (mainPlayers.empty()) {
        Log::Warning("PlayManager: no human player to toggle autoplay for");
        return;
    }
    const bool status = !mainPlayers.front()->autoPlay;
    SetAutoPlay(status);
    Log::Info(std::string("Toggle autoplay = ") + (status ? "True" : "False"));
    // Only a human's start step is taken up again: while registers execute,
    // between turns or once the hand is dealt the flag alone changes, and the
    // next step reads it.
    if (!status || executingMoveSequence || !mainPlayer || !mainPlayer->cards.empty()) return;
    // The computer players keep the hands they were dealt for this round; a
    // search still running is left to finish and delivers their programs.
    if (!isWaitingForAi) StartNextRound_Phase1_StartAi(false);
    StartNextRound_Phase2_StartPlayer({});
}

void TestingPlayManager::SetAutoPlay(bool status) {
    for (Player* player : mainPlayers) player->autoPlay = status;
}

void TestingPlayManager::Forfeit() {}

void TestingPlayManager::Win() {
    Pawn* pawn = mainPlayers.empty() ? nullptr : PlayingPawnOf(mainBoard.get(), mainPlayers.front());
    if (!pawn) {
        Log::Warning("PlayManager: no playing robot of the first human to win with");
        return;
    }
    const int checkpoints = static_cast<int>(mainBoard->checkPoints().size());
    for (int index = pawn->NextCptIndex(); index < checkpoints; ++index) {
        pawn->SetCptVisited(0);
        Log::Info("PlayManager: pawn wins on checkpoint " + std::to_string(index));
    }
}

void TestingPlayManager::KillMainPlayerPawn() {
    if (!PlayingPawnOf(mainBoard.get(), mainPlayer)) {
        Log::Warning("PlayManager: no current human robot to show destroyed");
        return;
    }
    StartRoutine(KillResurrect());
}

void TestingPlayManager::GivePlayerDamage(int damage, bool saveData) {
    if (!PlayingPawnOf(mainBoard.get(), mainPlayer)) {
        Log::Warning("PlayManager: no current human robot to damage");
        return;
    }
    Player& player = *mainPlayer;
    EquipPawnsWithWeapons(player);
    GivePawnDamage(player.uid, damage);
    UnequipPawnsWithWeapons(player);
    if (saveData) SaveGameData(false, false);
}

void TestingPlayManager::GivePawnDamage(const std::string& name, int damage) {
    Pawn* pawn = mainBoard ? mainBoard->GetPlayingPawn(name) : nullptr;
    if (!pawn || !pawn->IsAlive()) {
        Log::Warning("PlayManager: no living robot " + name + " to damage");
        return;
    }
    pawn->TakeDamage(damage, -1);
    // A robot destroyed by the damage leaves its tile, as one destroyed in a round does.
    if (!pawn->IsAlive()) mainBoard->KillPawn(*pawn);
    UpdateInfo(*mainBoard, *pawn, true);
}

void TestingPlayManager::SetPawnDamage(const std::string& name, int damage) {
    Pawn* pawn = mainBoard ? mainBoard->GetPlayingPawn(name) : nullptr;
    // A destroyed robot is off the board until it respawns; healing it would leave it off the robot map.
    if (!pawn || !pawn->IsAlive()) {
        Log::Warning("PlayManager: no living robot " + name + " to set the damage of");
        return;
    }
    pawn->RecoverFullHealth();
    GivePawnDamage(name, damage);
}

void TestingPlayManager::StartRiggedShop() {
    Pawn* pawn = PlayingPawnOf(mainBoard.get(), mainPlayer);
    if (!pawn || !pawn->IsAlive()) {
        Log::Warning("PlayManager: no current human robot to go shopping with");
        return;
    }
    StartRoutine(GoRiggedShopping(*pawn));
}

void TestingPlayManager::ShowPawnTarget() {
    if (!PlayingPawnOf(mainBoard.get(), mainPlayer)) {
        Log::Warning("PlayManager: no current human robot to show targets on");
        return;
    }
    StartRoutine(ShowTargets());
}

void TestingPlayManager::RespawnPawn() {
    Pawn* pawn = PlayingPawnOf(mainBoard.get(), mainPlayer);
    if (!pawn || !pawn->IsAlive()) {
        Log::Warning("PlayManager: no living current human robot to respawn");
        return;
    }
    StartRoutine(KillRespawn());
}

void TestingPlayManager::FireAllWeaponsNow() {
    if (!mainBoard) return;
    StartRoutine(FireAllWeapons());
}

void TestingPlayManager::ResetRound() {
    // Cleaning up the hands would pull them from under a running search.
    if (executingMoveSequence || isWaitingForAi) {
        Log::Warning("PlayManager: a round cannot be reset while it executes or computer players search");
        return;
    }
    StartNextRound_Phase0_Reset();
    StartNextRound_Phase1_StartAi(true);
}

void TestingPlayManager::PlayRound() {
    StartNextRound_Phase2_StartPlayer({});
}

Routine TestingPlayManager::GoRiggedShopping(Pawn& pawn) {
    Handle<TestingPlayManager> self(this);
    if (!mainPlayer || pawn.holster.Count() >= GameManager::settings().maxEquipmentInInventory) co_return;
    Player* player = mainPlayer;
    const std::vector<std::shared_ptr<Equipment>> offer = GetShopItems(*player, 3);
    screens.choices->StartShopping(offer, *player, -1);
    while (screens.choices->ShoppingInProgress()) {
        co_await NextFrame();
        if (!self) co_return;
    }
    pawn.inShoopingQueue = 0;
    EquipPawnsWithWeapons(*player);
    UpdateInfo(*mainBoard, pawn, false);
    SaveGameData(false, false);
    StartNextRound_Phase2_StartPlayer({});
}

Routine TestingPlayManager::ShowTargets() {
    Handle<TestingPlayManager> self(this);
    Pawn* pawn = PlayingPawnOf(mainBoard.get(), mainPlayer);
    if (!pawn) co_return;
    const std::string uid = pawn->uid;
    WeaponPlanner::Targets targets;
    targets[pawn] = mainPlayer->holster.GetAll<Weapon>();
    // An indicator without weapons could never be chosen.
    if (targets[pawn].empty()) co_return;
    screens.choices->ShowTargets(*pawn, targets, mainPlayer->color);
    // A screen nobody can choose on would keep the indicators up for ever.
    while (screens.choices->CanChoose() && !screens.choices->SelectedWeapon(*pawn)) {
        co_await NextFrame();
        if (!self) co_return;
        pawn = mainBoard->GetPawn(std::string_view(uid));
        if (!pawn) co_return;
    }
    screens.choices->ClearTargets(*pawn);
}

Routine TestingPlayManager::KillRespawn() {
    Handle<TestingPlayManager> self(this);
    Pawn* pawn = mainPlayer && mainBoard ? mainBoard->GetPawn(std::string_view(mainPlayer->uid)) : nullptr;
    if (!pawn || !pawn->IsAlive()) co_return;
    mainBoard->KillPawn(*pawn);
    if (pawn->graphics)
        if (gs::KillPawn* kill = pawn->graphics->KillPawn()) co_await kill->AnimateGraphics();
    if (!self) co_return;
    // Leaving the home tile out would leave no candidate whenever it is free
    // (the nearest free tile is then the home tile alone) and the robot would
    // stay destroyed; it respawns as in a round instead.
    co_await PlayRespawnPawns(*mainBoard, false, nullptr);
}

Routine TestingPlayManager::KillResurrect() {
    Handle<TestingPlayManager> self(this);
    Pawn* pawn = PlayingPawnOf(mainBoard.get(), mainPlayer);
    if (!pawn || !pawn->graphics) co_return;
    if (gs::KillPawn* kill = pawn->graphics->KillPawn()) co_await kill->AnimateGraphics();
    if (!self || !pawn->graphics) co_return;
    if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn)) co_await respawn->AnimateGraphics();
}

Routine TestingPlayManager::FireAllWeapons() {
    AnimationList animations;
    auto collect = [&animations](Graphics* graphics, const Weapon* weapon) {
        if (!graphics || !weapon) return;
        if (std::optional<std::vector<ShortAnimation*>> shots = graphics->Shoot(*weapon))
            for (ShortAnimation* shot : *shots) animations.emplace_back(shot);
    };
    for (Pawn* pawn : mainBoard->playingPawns())
        if (pawn->IsAlive()) collect(pawn->graphics.Get(), pawn->GetWeapon());
    for (Wall* wall : mainBoard->wallShooters()) {
        Log::Info("PlayManager: wall shooter at " + wall->position.ToString());
        collect(wall->graphics.Get(), wall->GetWeapon());
    }
    co_await WaitForAnimations(*mainBoard, animations);
}

}  // namespace gs
