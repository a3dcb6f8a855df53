// The play manager's collection of the round's programs: the computer players'
// workers, the human programming step, the online waits, and the dropping of
// players that fell silent.
#include <algorithm>

#include "ai/AiThread.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"
#include "view/RoundDisplay.h"

namespace gs {

namespace {

bool Contains(const std::vector<Player*>& players, const Player* player) {
    return std::find(players.begin(), players.end(), player) != players.end();
}

}  // namespace

Routine PlayManager::ValidatePlayers(Board& localBoard, std::vector<Player*> expectedPlayers,
                                     std::vector<std::string> commitedPlayers, std::vector<Pawn*>* invalidPawns) {
    auto committed = [&](const std::string& uid) {
        return std::find(commitedPlayers.begin(), commitedPlayers.end(), uid) != commitedPlayers.end();
    };
    MultiplayerManager* multiplayer = MultiplayerManager::instance.Get();

    if (!mainPlayers.empty()) {
        Player* local = mainPlayers.front();
        std::string status = "playing";
        if (multiplayer)
            if (const std::string* known = multiplayer->playerStatus.get(local->uid)) status = *known;
        const bool connected = multiplayer && multiplayer->connection();
        const bool silent = Contains(expectedPlayers, local) && !committed(local->uid);
        // A local robot already out of the race is not dropped a second time.
        const bool stillRacing = localBoard.GetPlayingPawn(local->uid) != nullptr;
        if (stillRacing && (!connected || status != "playing" || silent)) {
            Log::Info("PlayerStatus: " + status);
            co_await InvalidatePlayer(localBoard, *local);
            co_await EndGameCheck();
        }
    }

    const std::vector<Player*> expected = expectedPlayers;
    for (Player* player : expected) {
        if (committed(player->uid)) continue;
        // Dropped already (the local player above, or by an earlier wait of this round).
        if (!localBoard.GetPlayingPawn(player->uid)) continue;
        Log::Warning("No response from player " + player->uid);
        if (!isObserving() && multiplayer) multiplayer->WritePlayerInfo(player->uid, "dropped");
        RoundDisplay::Current().DisplayDroppedFromCloud(player->name + " disconnected from game", false);
        const std::unique_ptr<Player>* known = players.get(player->uid);
        co_await InvalidatePlayer(localBoard, known ? **known : *player);
        co_await EndGameCheck();
        if (invalidPawns)
            if (Pawn* pawn = localBoard.GetPawn(std::string_view(player->uid))) invalidPawns->push_back(pawn);
    }
}

Routine PlayManager::InvalidatePlayer(Board& localBoard, Player& player) {
    Pawn* pawn = localBoard.GetPlayingPawn(player.uid);
    if (!pawn) co_return;
    localBoard.FinishPawn(*pawn);
    localBoard.FreezePawn(*pawn);
    co_await PlayRemoveDeadPawnGraphics(localBoard);
}

void PlayManager::KillAllAiCalculations() {
    for (const std::unique_ptr<AiThread>& worker : aiThreads)
        if (worker) worker->Abort();
}

bool PlayManager::isObserving() const {
    return std::any_of(finishedPlayers.begin(), finishedPlayers.end(),
                       [](const Player* player) { return player->type == Player::Type::MAIN; });
}

bool PlayManager::MoreThanOneMainPlayerLeft() const {
    const auto left = std::count_if(mainPlayers.begin(), mainPlayers.end(),
                                    [&](const Player* player) { return !Contains(finishedPlayers, player); });
    return left > 1;
}

void PlayManager::PlayerDrawCards(Player& player) {
    Log::Info("PlayManager: Showing Player new hand");
    if (!mainBoard) return;
    if (Pawn* pawn = mainBoard->GetPlayingPawn(player.uid)) player.DrawCards(*pawn);
}

}  // namespace gs
