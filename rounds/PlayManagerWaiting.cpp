// The play manager's collection of the round's programs: the computer players'
// workers, the human programming step, the online waits, and the dropping of
// players that fell silent.
#include <algorithm>
#include <charconv>

#include "ai/AiThread.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"
#include "rounds/RemoteChoices.h"

namespace gs {

namespace {

bool Contains(const std::vector<Player*>& players, const Player* player) {
    return std::find(players.begin(), players.end(), player) != players.end();
}

bool Refers(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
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
    filledRegisters.reset();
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
    const Settings& settings = GameManager::settings();
    const bool online = settings.cloudBased;
    NoticeScreen& display = *screens.notices;
    if (online)
        display.StartWaitingDisplay(
            {RoundEvent::Kind::WAITING_FOR_PROGRAMS, {}, {}, static_cast<int>(playingPlayers.size())});
    else if (isWaitingForAi)
        display.StartWaitingDisplay({RoundEvent::Kind::WAITING_FOR_COMPUTERS});

    while (isWaitingForAi) co_await NextFrame();

    if (online) {
        MultiplayerManager::InstructionTable roundData;
        if (MultiplayerManager* multiplayer = MultiplayerManager::instance.Get()) {
            const int nPlayers = static_cast<int>(playingPlayers.size());
            const int maxWaitTime = selectionTimeLeft + settings.cloudWaitTime;
            co_await multiplayer->WaitForInstructionsData(round, nPlayers, maxWaitTime, roundData);
        } else {
            Log::Error("PlayManager: There is no online connection to read the programs from");
        }
        co_await screens.notices->WaitForStopWaitingDisplay();

        const std::vector<std::string> committed = roundData.keys();
        std::vector<Player*> expected = playingPlayers;
        if (mainBoard) co_await ValidatePlayers(*mainBoard, expected, committed, nullptr);

        // Remote programs are untrusted: a bad one is refused and its registers hold Dummy cards.
        const std::vector<Player*> validated = playingPlayers;
        for (Player* player : validated) {
            if (player->type == Player::Type::MAIN) continue;
            const FirebaseManager::InstructionData* record = roundData.get(player->uid);
            std::vector<std::unique_ptr<Instruction>> program;
            if (record) {
                Log::Info("Reading instructions for player " + player->name);
                program =
                    RemoteChoices::CheckProgram(player->name, record->instructions, settings.maxSlotSize);
            } else {
                // Dropped above. Its registers are filled all the same, so that nothing
                // takes this device's screen cards for a remote program.
                for (int index = 0; index < settings.maxSlotSize; ++index)
                    program.push_back(Instruction::FromName("Dummy"));
            }
            player->cardsInRegister.clear();
            for (std::unique_ptr<Instruction>& card : program) {
                player->cardsInRegister.push_back(card.get());
                remoteCards.push_back(std::move(card));
            }
        }
        // Forget the remote cards of earlier rounds that no player's list holds any more.
        std::erase_if(remoteCards, [this](const std::unique_ptr<Instruction>& card) {
            for (const auto& [uid, player] : players)
                if (Refers(player->cardsInRegister, card.get()) ||
                    Refers(player->cardsInLockedRegister, card.get()) || Refers(player->cards, card.get()) ||
                    Refers(player->cardsInCache, card.get()))
                    return false;
            return true;
        });
    } else {
        co_await screens.notices->WaitForStopWaitingDisplay();
    }

    screens.notices->DisplayWaitForNextActionPanel(settings.cloudBased);
    isWaitingForPlayers = false;
}

Routine PlayManager::ValidatePlayers(Board& localBoard, std::vector<Player*> expectedPlayers,
                                     std::vector<std::string> commitedPlayers,
                                     std::vector<Pawn*>* invalidPawns) {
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
