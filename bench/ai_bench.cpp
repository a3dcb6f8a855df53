// Move planner decisions on real course boards, single-threaded.
//
// Each iteration runs one full decision (power-down estimate and program
// search) for the next situation of a fixed set: several courses, 2 to 8 robots
// spread over the board, fixed hands. It reports the mean and median time per decision, the
// programs simulated per decision, the heap allocations per simulated program
// (whole decision, and inside the simulation alone), and prints a signature of
// the chosen programs so that a change of behaviour shows at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ai/MoveAi.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

}  // namespace

// GCC cannot see that this operator new allocates with malloc when it inlines it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace gs {
namespace {

struct Situation {
    std::unique_ptr<Board> board;
    std::vector<std::unique_ptr<Instruction>> cards;
    std::vector<Instruction*> hand;
    std::string uid;
};

// The share of each card kind in a deck.
const char* DrawKind(std::mt19937& random) {
    static const std::pair<const char*, int> kinds[] = {{"UTurn", 6},   {"RTurn", 18},   {"LTurn", 18},
                                                        {"Back", 6},    {"Forward", 18}, {"Forward2", 12},
                                                        {"Forward3", 6}};
    int pick = static_cast<int>(random() % 84);
    for (const auto& [name, share] : kinds) {
        if (pick < share) return name;
        pick -= share;
    }
    return "Forward";
}

std::vector<Situation> MakeSituations(int handSize) {
    GameSettings::Get().startLife = 9;
    RegisterLayouts();
    std::vector<Situation> situations;
    std::mt19937 random(17);
    const auto& names = CourseLayoutNames();
    for (size_t course = 0; course < names.size() && situations.size() < 24; ++course) {
        for (int robots : {2, 4, 6, 8}) {
            Utility::SeedSharedGenerators(100 + course, 200 + static_cast<uint64_t>(robots));
            auto config = CreateLayout(names[course]);
            if (!config) continue;
            BoardConstruction construction;
            Situation s;
            s.board = construction.ConfigureBoard(*config);
            if (!s.board) continue;
            for (int i = 0; i < robots; ++i)
                construction.SpawnPawn(*s.board, "Robot" + std::to_string(i), std::to_string(i), 0,
                                       0xFFFFFFFFu);
            // Spread the robots over the floor so belts, pits and neighbours come into play.
            for (Pawn* pawn : s.board->playingPawns()) {
                for (int attempt = 0; attempt < 50; ++attempt) {
                    const Vector p(
                        static_cast<int>(random() % static_cast<unsigned>(s.board->GetTileSizeX())),
                        static_cast<int>(random() % static_cast<unsigned>(s.board->GetTileSizeZ())));
                    const Tile* tile = s.board->Item(p);
                    if (!tile || tile->Is<PitTile>() || s.board->HasPawn(p)) continue;
                    const Vector headings[] = {Vector::forward(), Vector::right(), Vector::back(),
                                               Vector::left()};
                    s.board->PawnMove_Custom(*pawn, p, headings[random() % 4]);
                    break;
                }
            }
            if (s.board->playingPawns().empty()) continue;
            s.uid = s.board->playingPawns().front()->uid;
            for (int i = 0; i < handSize; ++i) {
                s.cards.push_back(Instruction::FromName(DrawKind(random)));
                s.hand.push_back(s.cards.back().get());
            }
            situations.push_back(std::move(s));
        }
    }
    return situations;
}

uint64_t Digest(uint64_t hash, const std::string& text) {
    for (unsigned char ch : text) hash = (hash ^ ch) * 1099511628211ull;
    return (hash ^ '|') * 1099511628211ull;
}

// The hand sizes measured, each a benchmark of its own.
constexpr int HAND_SIZES[] = {5, 7, 9, 12};

// One round of decisions over every situation.
struct Round {
    uint64_t signature = 14695981039346656037ull;
    long long programs = 0;
    long long allocations = 0;
};

// One planner per situation.
std::vector<std::unique_ptr<MoveAi>> MakePlanners(const std::vector<Situation>& situations) {
    std::vector<std::unique_ptr<MoveAi>> planners;
    auto constants = std::make_shared<AiManager::Constants>();
    for (const Situation& s : situations)
        planners.push_back(std::make_unique<MoveAi>("Bench", s.uid, constants));
    return planners;
}

// Decides every situation twice from the same seeds, the first round warming up,
// and digests the programs chosen in the second, counting its heap allocations.
Round DecideAll(const std::vector<Situation>& situations, std::vector<std::unique_ptr<MoveAi>>& planners) {
    Round round;
    Utility::SeedSharedGenerators(1, 2);
    for (size_t k = 0; k < situations.size(); ++k)
        planners[k]->Start(*situations[k].board, situations[k].hand, {});
    Utility::SeedSharedGenerators(1, 2);
    allocations = 0;
    counting = true;
    for (size_t k = 0; k < situations.size(); ++k) {
        planners[k]->Start(*situations[k].board, situations[k].hand, {});
        round.programs += planners[k]->SimulatedPrograms();
    }
    counting = false;
    round.allocations = allocations.load();
    for (const auto& planner : planners)
        round.signature = Digest(round.signature, Ai::RegisterToString(*planner->GetCardsInRegister()));
    return round;
}

void PrintSignature(int handSize, uint64_t signature, size_t situations) {
    std::printf("MovePlannerDecision/%d signature %016llx over %zu situations\n", handSize,
                static_cast<unsigned long long>(signature), situations);
}

void MovePlannerDecision(benchmark::State& state) {
    const int handSize = static_cast<int>(state.range(0));
    const bool echo = Log::SetEcho(false);
    std::vector<Situation> situations = MakeSituations(handSize);
    std::vector<std::unique_ptr<MoveAi>> planners = MakePlanners(situations);

    // One warm-up round, which also gives the signature and the allocation figures.
    const Round round = DecideAll(situations, planners);
    const uint64_t signature = round.signature;
    const long long programs = round.programs;
    const long long decisionAllocations = round.allocations;

    // The simulation alone: a scratch board refilled and one program simulated, as the search does.
    long long simulationAllocations = 0;
    long long simulations = 0;
    {
        Board scratch = situations.front().board->Copy();
        for (size_t k = 0; k < situations.size(); ++k) {
            const Ai::Program program(situations[k].hand.begin(), situations[k].hand.begin() + 5);
            for (int warm = 0; warm < 2; ++warm) {
                allocations = 0;
                counting = warm == 1;
                for (int repeat = 0; repeat < 20; ++repeat) {
                    scratch.CopyFrom(*situations[k].board);
                    planners[k]->CalculateCosts(scratch, *scratch.GetPawn(situations[k].uid), program);
                }
                counting = false;
                if (warm == 1) {
                    simulationAllocations += allocations.load();
                    simulations += 20;
                }
            }
        }
    }

    // One decision per iteration, the situations in turn; each decision timed for the median.
    std::vector<double> milliseconds;
    milliseconds.reserve(4096);
    size_t next = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        planners[next]->Start(*situations[next].board, situations[next].hand, {});
        benchmark::DoNotOptimize(planners[next]->cardsInRegister);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        next = (next + 1) % situations.size();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double count = static_cast<double>(situations.size());
    state.counters["situations"] = count;
    state.counters["median_ms"] = milliseconds.empty() ? 0.0 : milliseconds[milliseconds.size() / 2];
    state.counters["max_ms"] = milliseconds.empty() ? 0.0 : milliseconds.back();
    state.counters["programs_per_decision"] = static_cast<double>(programs) / count;
    state.counters["allocs_per_program"] =
        programs ? static_cast<double>(decisionAllocations) / programs : 0.0;
    state.counters["sim_allocs_per_program"] =
        simulations ? static_cast<double>(simulationAllocations) / static_cast<double>(simulations) : 0.0;
    static std::vector<int> printed;
    if (std::find(printed.begin(), printed.end(), handSize) == printed.end()) {
        printed.push_back(handSize);
        PrintSignature(handSize, signature, situations.size());
    }
    Log::SetEcho(echo);
}

BENCHMARK(MovePlannerDecision)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int handSize : HAND_SIZES) b->Arg(handSize);
    })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Prints the signature line of every hand size, as the benchmark does, without
// timing anything.
int PrintSignatures() {
    const bool echo = Log::SetEcho(false);
    for (int handSize : HAND_SIZES) {
        std::vector<Situation> situations = MakeSituations(handSize);
        std::vector<std::unique_ptr<MoveAi>> planners = MakePlanners(situations);
        PrintSignature(handSize, DecideAll(situations, planners).signature, situations.size());
    }
    Log::SetEcho(echo);
    return 0;
}

}  // namespace
}  // namespace gs

// "ai_bench --signatures" prints the signatures alone: a quick check that the
// planners still choose the programs they chose before. Any other arguments go
// to Google Benchmark.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--signatures") return gs::PrintSignatures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
