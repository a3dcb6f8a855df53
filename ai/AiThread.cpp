#include "ai/AiThread.h"

#include <exception>
#include <stop_token>

#include "ai/MoveAi.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// The stop token of the worker running on this thread; null on every other thread.
thread_local const std::stop_token* currentStop = nullptr;

constexpr double reminderSeconds = 3.0;

}  // namespace

AiThread::AiThread(Function function, const std::string& name) {
    std::string threadName = name.empty() ? std::string("AiThread") : "AiThread_" + name;
    thread.Start(threadName, [threadName, function = std::move(function)](std::stop_token token) {
        // The thread's start publishes what the main thread wrote before it, and the worker's
        // end (its alive flag, released after the work; or the join) publishes what the work wrote.
        currentStop = &token;
        try {
            if (function) function();
        } catch (const AbortRequest&) {
            // A requested stop: its results are not used and nothing is logged.
        } catch (const std::exception& e) {
            Log::Error(threadName + ":\n" + e.what());
        } catch (...) {
            Log::Error(threadName + ":\nunknown error");
        }
        currentStop = nullptr;
    });
}

AiThread::~AiThread() {
    Abort();
}

void AiThread::Abort() {
    thread.RequestStop();
    thread.Join();
}

void AiThread::RunCalculation(Calculation& calculation) {
    CheckAbort();
    auto* moveAi = dynamic_cast<MoveAi*>(calculation.planner);
    if (moveAi != nullptr && currentStop != nullptr) {
        // The move planner checks its own flag between programs: an abort raises it,
        // at once when it came before this point.
        moveAi->ClearStop();
        std::stop_callback forward(*currentStop, [moveAi] { moveAi->RequestStop(); });
        moveAi->Start(calculation.board, calculation.cards, calculation.lockedCards);
        return;
    }
    calculation.planner->Start(calculation.board, calculation.cards, calculation.lockedCards);
}

bool AiThread::IsAbortRequested() {
    return currentStop != nullptr && currentStop->stop_requested();
}

void AiThread::CheckAbort() {
    if (IsAbortRequested()) throw AbortRequest{};
}

std::vector<AiThread::Calculation> AiThread::TakeSnapshots(const Board& board,
                                                           const std::vector<Player*>& players) {
    std::vector<Calculation> calculations;
    calculations.reserve(players.size());
    for (Player* player : players) {
        if (player == nullptr || !player->moveAi) continue;
        calculations.push_back(
            Calculation{player->moveAi.get(), board.Copy(), player->cards, player->cardsInLockedRegister});
    }
    return calculations;
}

std::vector<std::unique_ptr<AiThread>> AiThread::StartCalculations(const Board& board,
                                                                   const std::vector<Player*>& players,
                                                                   int processorCount, bool useThreads) {
    std::vector<std::unique_ptr<AiThread>> workers;
    if (!useThreads) {
        for (Player* player : players)
            if (player != nullptr) player->StartAiCalculation(board);
        return workers;
    }
    std::vector<Calculation> calculations = TakeSnapshots(board, players);
    if (calculations.empty()) return workers;
    if (processorCount - static_cast<int>(players.size()) > 0) {
        // One worker per player; its uid names the thread.
        size_t next = 0;
        for (Player* player : players) {
            if (player == nullptr || !player->moveAi) continue;
            auto calculation = std::make_shared<Calculation>(std::move(calculations[next++]));
            workers.push_back(
                std::make_unique<AiThread>([calculation] { RunCalculation(*calculation); }, player->uid));
        }
    } else {
        // One worker for all, one calculation after the other. A calculation that fails is
        // logged and the next one still runs, so one player's fault costs no other its program.
        auto all = std::make_shared<std::vector<Calculation>>(std::move(calculations));
        workers.push_back(std::make_unique<AiThread>([all] {
            for (Calculation& calculation : *all) {
                try {
                    RunCalculation(calculation);
                } catch (const std::exception& e) {
                    Log::Error(std::string("AiThread:\n") + e.what());
                }
            }
        }));
    }
    return workers;
}

bool AiThread::Wait::Poll(const std::vector<std::unique_ptr<AiThread>>& workers, const Clock& clock) {
    bool anyAlive = false;
    for (const auto& worker : workers)
        if (worker && worker->isAlive()) anyAlive = true;
    if (!anyAlive) return false;
    double step = clock.UnscaledDeltaTime();
    secondsWaited += step;
    reminder += step;
    if (reminder > reminderSeconds) {
        reminder = 0;
        Log::Info("PlayManager: Waiting for AIs (3s reminder)");
    }
    return true;
}

}  // namespace gs
