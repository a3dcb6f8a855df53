// The play manager's equipment use during programming, the hand-over of
// equipment between a player and its robot, the players' tile markers, the
// current-player name label and the placing of robots by guided play.

#include <algorithm>
#include <memory>
#include <string>

#include "assets/BoardAssets.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerHolster.h"
#include "model/Tiles.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "rounds/PlayManager.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/TileGraphics.h"
#include "widgets/GeneralColors.h"

namespace gs {

void PlayManager::UseCard(const Equipment& equipment, Player& player) {
    // The routine keeps its own copy: the caller's item leaves the holster on the way.
    std::shared_ptr<Equipment> item = equipment.Copy();
    StartRoutine(PlayUseCard(item, player));
}

Routine PlayManager::PlayUseCard(std::shared_ptr<Equipment> equipment, Player& player) {
    if (!equipment || !mainBoard) co_return;
    Board& board = *mainBoard;
    const std::string className = Equipment::ClassNameOf(*equipment);
    Pawn* pawn = Board::FindPawn(board.playingPawns(), player.uid);
    if (!pawn) {
        Log::Warning("PlayManager: " + player.name + " has no robot on the board to use " + className);
        co_return;
    }
    // Only an item the player still holds can be used, and only once.
    const int index = player.holster.IndexOfClass(className);
    if (index < 0) {
        Log::Warning("PlayManager: " + player.name + " holds no " + className + " to use");
        co_return;
    }
    const std::shared_ptr<const Equipment> held = player.holster.Share(index);
    player.UseEquipment(*held);
    Log::Info("Using " + className);
    RemoteChooser::RemoveByClassName(pawn->holster, className);

    // The item takes effect before the registers are redrawn and the game is
    // saved, so a repair releases the registers it unlocks and a resumed game
    // holds the effect together with the used item.
    const bool applied = equipment->Play(board, *pawn);
    player.ModifyLockedRegister(*pawn);
    screens.programming->DisplayRegisterSlotVisuals(true, GameManager::settings().maxSlotSize - pawn->life);
    SaveGameData(false, false);

    Handle<PlayManager> self(this);
    if (applied) {
        Routine shown = equipment->AnimateSymbol(*screens.badges, *pawn, 2.0f);
        co_await std::move(shown);
        if (!self) co_return;
    }
    AnimationList animations;
    AddAllPawnGraphics(animations, board, nullptr);
    co_await WaitForAnimations(board, animations);
}

void PlayManager::UnequipPawnsWithWeapons(Player& player) {
    if (!mainBoard) return;
    if (Pawn* pawn = mainBoard->GetPlayingPawn(player.uid)) player.holster = pawn->holster.Copy();
}

void PlayManager::ActivatePlayerMarkers(Board& localBoard) {
    std::vector<Player*> considered;
    if (IsOnline()) {
        for (const auto& [uid, player] : players) considered.push_back(player.get());
    } else {
        considered = mainPlayers;
    }
    // A lone player's markers need no colour to tell them apart.
    const bool fallback = considered.size() == 1;
    const bool puzzleLook = UsesPuzzleCheckpointMarkers();
    const std::vector<Pawn*> pawns = localBoard.allPawns();
    for (const Player* player : considered) {
        const Pawn* pawn = player ? Board::FindPawn(pawns, player->uid) : nullptr;
        if (!pawn) continue;
        if (!pawn->inGame) {
            for (const StartTile* tile : localBoard.startPositions())
                if (tile->graphics) tile->graphics->ClearMarker(*player);
            for (const CheckpointTile* tile : localBoard.checkPoints())
                if (tile->graphics) tile->graphics->ClearMarker(*player);
            continue;
        }
        for (const StartTile* tile : localBoard.startPositions()) {
            if (!tile->graphics) continue;
            if (tile->position == pawn->homePosition)
                tile->graphics->HomeMarker(*player, fallback);
            else
                tile->graphics->ClearMarker(*player);
        }
        for (const CheckpointTile* tile : localBoard.checkPoints()) {
            if (!tile->graphics) continue;
            if (tile->position == pawn->homePosition)
                tile->graphics->HomeMarker(*player, fallback);
            else if (tile->index == pawn->NextCptIndex() && puzzleLook)
                tile->graphics->CheckpointMarkerPuzzle(*player, fallback);
            else if (tile->index == pawn->NextCptIndex())
                tile->graphics->CheckpointMarker(*player, fallback);
            else
                tile->graphics->ClearMarker(*player);
        }
        for (const ShopTile* tile : localBoard.shopTiles()) {
            if (!tile->graphics) continue;
            if (pawn->IsShopVisited(tile->index))
                tile->graphics->ClearMarker(*player);
            else
                tile->graphics->ShopMarker(*player, fallback);
        }
    }
}

void PlayManager::HighlightBoardTile(Vector position, bool status, uint32_t color) {
    const Tile* tile = mainBoard ? mainBoard->Item(position) : nullptr;
    if (!tile) {
        Log::Warning("PlayManager: no tile at " + position.ToString() + " to highlight");
        return;
    }
    if (tile->graphics) tile->graphics->NavigationMarker(status, color);
}

void PlayManager::HighlightBoardTile(Vector position, bool status) {
    HighlightBoardTile(position, status, GeneralColors::navigation);
}

void PlayManager::ShowMainPlayerName(const Player* player) {
    if (showMainPlayerName && MoreThanOneMainPlayerLeft()) screens.notices->SetMainPlayerName(player);
}

namespace {

// The model of a robot a script creates: the third model, or the last one
// there is when the game has fewer, so that the robot is always shown.
int ScriptedRobotModel() {
    return std::min(2, BoardAssets::PAWN_MODEL_COUNT - 1);
}

}  // namespace

Routine PlayManager::SpawnPawn(std::string name, std::string uid, Vector position, Vector orientation) {
    if (!mainBoard) {
        Log::Warning("PlayManager: no board to place " + name + " on");
        co_return;
    }
    Board& board = *mainBoard;
    // The robot is found by its uid, under which a robot created here is kept,
    // so placing the same robot again moves it instead of making another.
    if (Pawn* pawn = Board::FindPawn(board.playingPawns(), uid)) {
        board.PawnMove_Custom(*pawn, position, orientation);
        if (pawn->graphics && !pawn->graphics->Object().ActiveSelf()) {
            if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn))
                StartRoutine(respawn->AnimateGraphics());
            ActivateGraphics(*pawn);
        }
        if (pawn->graphics) pawn->graphics->Teleport(*pawn);
        UpdateInfo(board, *pawn, false);
    } else if (Pawn* created = boardConstruction->SpawnPawn(board, name, uid, ScriptedRobotModel(),
                                                            GeneralColors::ai, position, orientation)) {
        created->holster = PlayerHolster();
        UpdateInfo(board, *created, false);
        screens.badges->SetupPlayerInfo(*created, 2);
    } else {
        Log::Warning("PlayManager: " + name + " could not be placed at " + position.ToString());
    }
    co_await NextFrame();
}

}  // namespace gs
