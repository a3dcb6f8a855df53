#include "ui/hud/AutoPlayWorker.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "ai/AiThread.h"
#include "model/Board.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "platform/core/Log.h"

namespace gs {

// What one search reads and writes, owned by the search alone.
struct AutoPlayWorker::Search {
    explicit Search(Board board) : calculation{nullptr, std::move(board), {}, {}} {}

    // The game's settings record while the search reads it (none when the application owns it).
    std::shared_ptr<Settings> settings;
    std::unique_ptr<MovePlanner> planner;
    // The search's own cards, and the player's card each stands for.
    std::vector<std::unique_ptr<Instruction>> copies;
    std::vector<Instruction*> originals;
    AiThread::Calculation calculation;
    // Raised when the search has ended, however it ended; it publishes what the search wrote.
    std::atomic<bool> done{false};
};

namespace {

// The running workers, and the searches they run, kept until they end.
struct Kept {
    std::unique_ptr<AiThread> thread;
};

std::vector<Kept>& Workers() {
    static std::vector<Kept> workers;
    return workers;
}

// Lets go of the workers that have ended.
void Reap() {
    std::erase_if(Workers(), [](const Kept& kept) { return !kept.thread || !kept.thread->isAlive(); });
}

}  // namespace

AutoPlayWorker::AutoPlayWorker(std::shared_ptr<Search> search) : search(std::move(search)) {}

AutoPlayWorker::~AutoPlayWorker() = default;

std::shared_ptr<AutoPlayWorker> AutoPlayWorker::Start(const Board& board, const Player& player) {
    Reap();
    PlannerFactory* factory = PlannerFactory::Installed();
    std::unique_ptr<MovePlanner> planner =
        factory ? factory->CreateMovePlanner(player.name, player.uid) : nullptr;
    if (!planner) {
        Log::Error("HUD: there is no move planner for the auto-play of " + player.name);
        return nullptr;
    }
    auto search = std::make_shared<Search>(board.Copy());
    search->settings = GameSettings::Owner();
    search->planner = std::move(planner);
    auto copy = [&search](Instruction* card) -> Instruction* {
        std::unique_ptr<Instruction> own = card ? Instruction::FromName(card->name) : nullptr;
        if (!own) return nullptr;
        Instruction* mine = own.get();
        search->copies.push_back(std::move(own));
        search->originals.push_back(card);
        return mine;
    };
    // The cache cards lie in the hand with the dealt ones.
    for (const std::vector<Instruction*>* list : {&player.cardsInCache, &player.cards})
        for (Instruction* card : *list)
            if (Instruction* mine = copy(card)) search->calculation.cards.push_back(mine);
    for (Instruction* card : player.cardsInLockedRegister)
        if (Instruction* mine = copy(card)) search->calculation.lockedCards.push_back(mine);
    search->calculation.planner = search->planner.get();

    // The worker holds the search; the process holds the worker.
    auto work = [search] {
        struct Ended {
            std::atomic<bool>& done;
            ~Ended() { done.store(true, std::memory_order_release); }
        } ended{search->done};
        AiThread::RunCalculation(search->calculation);
    };
    auto thread = std::make_unique<AiThread>(std::move(work), player.uid);
    Workers().push_back(Kept{std::move(thread)});
    return std::shared_ptr<AutoPlayWorker>(new AutoPlayWorker(search));
}

bool AutoPlayWorker::IsAlive() const {
    return search && !search->done.load(std::memory_order_acquire);
}

std::optional<std::vector<Instruction*>> AutoPlayWorker::Program(
    std::vector<std::unique_ptr<Instruction>>& made) const {
    if (!search || IsAlive()) return std::nullopt;
    std::optional<std::vector<Instruction*>> found = search->planner->GetCardsInRegister();
    if (!found) return std::nullopt;
    std::vector<Instruction*> program;
    for (Instruction* card : *found) {
        if (!card) continue;
        const auto copy =
            std::find_if(search->copies.begin(), search->copies.end(),
                         [card](const std::unique_ptr<Instruction>& own) { return own.get() == card; });
        if (copy != search->copies.end()) {
            program.push_back(search->originals[static_cast<size_t>(copy - search->copies.begin())]);
            continue;
        }
        // A card the planner made: a new one of the same kind outlives the search.
        std::unique_ptr<Instruction> own = Instruction::FromName(card->name);
        if (!own) continue;
        program.push_back(own.get());
        made.push_back(std::move(own));
    }
    return program;
}

int AutoPlayWorker::KeptWorkers() {
    Reap();
    return static_cast<int>(Workers().size());
}

void AutoPlayWorker::StopAll() {
    for (Kept& kept : Workers())
        if (kept.thread) kept.thread->Abort();
    Workers().clear();
}

}  // namespace gs
