// The play manager's collection of the round's programs: the computer players'
// workers, the start of a person's programming step, the wait for every
// program (the remote ones through the remote chooser's exchange), and the
// dropping of players that fell silent.
#include <algorithm>
#include <charconv>

#include "ai/AiThread.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"

namespace gs {

namespace {

bool Contains(const std::vector<Player*>& players, const Player* player) {
    return std::find(players.begin(), players.end(), player) != players.end();
}

// Seconds as the log shows them: the shortest text that reads back the same (0, 7.0625).
std::string SecondsText(double seconds) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(seconds));
    return std::string(buffer, result.ptr);
}

}  // namespace

void PlayManager::StartNextRound_Phase0_Reset() {
    for (Player* player : playingPlayers) {
        Pawn* pawn = mainBoard ? mainBoard->GetPlayingPawn(player->uid) : nullptr;
        if (pawn) pawn->PowerUp();
        player->CleanupCards(pawn);
    }
}

void PlayManager::StartNextRound_Phase1_StartAi(bool drawCards) {
    std::vector<Player*> aiPlayers;
    for (Player* player : playingPlayers)
        if (player->type == Player::Type::AI) aiPlayers.push_back(player);
    if (drawCards && mainBoard)
        for (Player* player : aiPlayers)
            if (Pawn* pawn = mainBoard->GetPlayingPawn(player->uid)) player->DrawCards(*pawn);
    // Runs beside the human programming step; WaitForAllPlayers waits for its end.
    StartRoutine(WaitForAiPlayers(aiPlayers));
}

void PlayManager::StartNextRound_Phase2_StartPlayer(std::function<void(int)> tick) {
    ProgrammingScreen& display = *screens.programming;
    screenChooser.NewTurn();
    if (mainPlayers.size() == 1) display.DisplayLockedCards(*mainPlayers.front());
    const CommonGameData* gameData = GameManager::commonGameData();
    display.StartNewRound(gameData && gameData->usePlayerTimer, std::move(tick));
}

Routine PlayManager::WaitForAiPlayers(std::vector<Player*> aiCalculationPlayers) {
    isWaitingForPlayers = true;
    isWaitingForAi = true;
    aiCalculationsAborted = false;
    AiThread::Wait wait;
    if (mainBoard) {
        // The workers take their copies of the board here, before the main thread changes it again.
        std::vector<std::unique_ptr<AiThread>> started = AiThread::StartCalculations(
            *mainBoard, aiCalculationPlayers, GameManager::cpuCores(), GameManager::settings().useAiThreads);
        for (std::unique_ptr<AiThread>& worker : started) aiThreads.push_back(std::move(worker));
        while (wait.Poll(aiThreads, Clock::Current())) co_await NextFrame();
    } else {
        Log::Error("PlayManager: There is no board for the Ai calculations");
    }
    Log::Info("PlayManager: Ai calculations took " + SecondsText(wait.secondsWaited));
    aiThreads.clear();
    // A stopped calculation has no program to take (the game is being left).
    if (!aiCalculationsAborted)
        for (Player* player : aiCalculationPlayers) player->GetCardsInRegister(-1);
    isWaitingForAi = false;
}

Routine PlayManager::WaitForAllPlayers(int selectionTimeLeft) {
    Log::Info("PlayManager: Start waiting for all players");
    const bool online = IsOnline();
    NoticeScreen& display = *screens.notices;
    if (online)
        display.StartWaitingDisplay(
            {RoundEvent::Kind::WAITING_FOR_PROGRAMS, {}, {}, static_cast<int>(playingPlayers.size())});
    else if (isWaitingForAi)
        display.StartWaitingDisplay({RoundEvent::Kind::WAITING_FOR_COMPUTERS});

    while (isWaitingForAi) co_await NextFrame();

    // Online the remote programs come with the exchange, which ends the waiting display.
    if (online)
        co_await remoteChooser.WaitForPrograms(selectionTimeLeft);
    else
        co_await display.WaitForStopWaitingDisplay();

    display.DisplayWaitForNextActionPanel(online);
    isWaitingForPlayers = false;
}

Routine PlayManager::ValidatePlayers(Board& localBoard, std::vector<Player*> expectedPlayers,
                                     std::vector<std::string> commitedPlayers,
                                     std::vector<Pawn*>* invalidPawns) {
    auto committed = [&](const std::string& uid) {
        return std::find(commitedPlayers.begin(), commitedPlayers.end(), uid) != commitedPlayers.end();
    };
    if (!mainPlayers.empty()) {
        Player* local = mainPlayers.front();
        const std::string status = remoteChooser.PlayerStatus(local->uid);
        const bool connected = remoteChooser.Connected();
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
        if (!isObserving()) remoteChooser.WriteDropped(player->uid);
        screens.ends->DisplayDroppedFromCloud({RoundEvent::Kind::PLAYER_DROPPED, player->name, player->uid});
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
        if (worker) {
            worker->Abort();
            aiCalculationsAborted = true;
        }
}

void PlayManager::Quit(std::function<void()> allowMainMenuActivation) {
    KillAllAiCalculations();
    if (allowMainMenuActivation)
        allowMainMenuActivation();
    else
        GameManager::LoadMainMenu();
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
