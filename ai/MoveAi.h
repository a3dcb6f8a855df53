#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "ai/AiManager.h"
#include "ai/Dijkstras.h"
#include "model/PlayerPlanners.h"

namespace gs {

class Board;
class Instruction;
class Pawn;
class Tile;

// The move planner of a computer player (and of a person on auto-play). Once
// per round it estimates whether powering down pays; otherwise it tries every
// distinct ordering of its hand that fills the free registers, followed by the
// locked cards, simulates each register by register on a copy of the board,
// charges it with the weighted cost model and keeps the cheapest (the first of
// equal totals, in enumeration order).
//
// The orderings are enumerated lazily, choice of cards by choice of cards in
// lexicographic order of hand positions and each choice in permutation order,
// and programs spelling the same card names are simulated once. Each simulation
// runs on a scratch board refilled with Board::CopyFrom, so after the first
// calculation the inner loop allocates nothing.
//
// A hand larger than the rules deal (Settings::LargestHand) is refused with an
// error and the hand's first cards are played.
//
// A calculation may run on a worker thread: it takes its own snapshot of the
// board at the start and then touches only its own fields and boards. A stop
// request ends it at the next program, or within a few thousand orderings
// that give no new program, without a log line; a stopped or failed
// calculation still leaves a full program.
class MoveAi : public MovePlanner {
public:
    // The terms of one program's cost, in the order they are summed.
    struct Costs {
        float deathByBelt = 0;
        float checkpoint = 0;
        float shop = 0;
        float closeEnemies = 0;
        float pushEnemy = 0;
        float life = 0;
        float direction = 0;
        float distance = 0;
        float total = 0;
        // The text form of the final position.
        std::string position;
        // The program's key (its card names).
        std::string instructions;
    };

    // One distinct program tried: its costs, its place among the distinct programs and its final tile.
    struct Score {
        Costs costs;
        int permutationIndex = 0;
        const Tile* tile = nullptr;
    };

    // The terms of the last power-down estimate.
    struct PowerDownCosts {
        float life = 0;
        float distance = 0;
        float belt = 0;
        float closeEnemies = 0;
    };

    using Program = Ai::Program;

    // A planner for the player of that name and uid, with the AI manager's constants.
    MoveAi(std::string name, std::string uid);
    // A planner with a given constants record (tests, tools).
    MoveAi(std::string name, std::string uid, std::shared_ptr<const AiManager::Constants> constants);
    ~MoveAi() override;

    // One calculation for the hand and the locked cards (in register order).
    void Start(const Board& board, const std::vector<Instruction*>& cards,
               const std::vector<Instruction*>& cardsInLockedRegister) override;
    // A copy of the chosen program; none before the first calculation.
    std::optional<std::vector<Instruction*>> GetCardsInRegister() const override;
    // A copy of the cache cards (always empty after a calculation); none before the first.
    std::optional<std::vector<Instruction*>> GetCardsInCache() const override;
    // The scores of the last move calculation in the player's form; none before the first.
    std::optional<std::vector<MovePlanner::Score>> GetScores() const override;

    // Whether powering down for the coming round pays off.
    bool PowerDownAi(const Board& board);
    // The cheapest program of the hand followed by the locked cards.
    Program CalculatePath(const Board& board, const Program& localCards,
                          const Program& cardsInLockedRegister);
    // Simulates the program on `board` (changed) and returns its costs.
    Costs CalculateCosts(Board& board, Pawn& pawn, const Program& program);

    // Asks a running calculation to stop at its next check (any thread).
    void RequestStop() { stopRequested.store(true, std::memory_order_relaxed); }
    // Clears a stop request (before starting the next calculation).
    void ClearStop() { stopRequested.store(false, std::memory_order_relaxed); }
    bool IsStopRequested() const { return stopRequested.load(std::memory_order_relaxed); }

    // The scores of the last move calculation; none before the first.
    const std::optional<std::vector<Score>>& scores() const { return scoreList; }
    // Number of programs simulated by the last move calculation.
    int SimulatedPrograms() const { return simulated; }

    const std::string name;
    const std::string uid;
    const AiManager::Constants& c;
    Dijkstras dijkstras;
    const Tile* pathGoal = nullptr;
    std::optional<Program> cardsInRegister;
    std::optional<Program> cardsInCache;
    Score bestScore;
    PowerDownCosts powerDownCosts;

private:
    struct Scratch;

    // The fallback program: the hand's first cards in order, Dummy cards for any
    // missing, then the locked cards, cut or padded to a full program.
    Program FallbackProgram(const Program& localCards, const Program& cardsInLockedRegister);
    // The five-Dummy program of an empty hand.
    Program DummyProgram();
    // A card this planner makes and keeps until its next calculation.
    Instruction* OwnCard(std::unique_ptr<Instruction> card);
    // Simulates `program` on the scratch board and fills `score` (strings left empty).
    void Evaluate(const Board& board, const Program& program, int index, Score& score);

    std::shared_ptr<const AiManager::Constants> constantsRecord;
    std::optional<std::vector<Score>> scoreList;
    std::vector<std::unique_ptr<Instruction>> ownCards;
    std::unique_ptr<Scratch> scratch;
    std::atomic<bool> stopRequested{false};
    int simulated = 0;
};

}  // namespace gs
