/*
 * Simulates puzzle programs on a real board and searches for the one with the lowest score. Both
 * entry points build a fresh board through StartBoard and advance it one card at a time through
 * PlayRegister, so a replay and the search follow the same rules. The search goes depth first over
 * the cards in hand, copying the board before each card and cutting branches that cannot beat the
 * best score so far. Register count and score both read the global GameSettings, so the level's
 * set-up has to run before either is used.
 */
#include "tests/guided/PuzzleSolver.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "ai/Ai.h"
#include "guided/GuidePlayManager.h"
#include "guided/PuzzleLevel.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"

namespace gs::test {

namespace {

constexpr const char* kUid = "Player";

// Gives null for a name without a card kind; callers check for that before playing the card.
std::unique_ptr<Instruction> CardOf(const std::string& name) {
    const std::string kind = GuidePlayManager::CardKind(name);
    return kind.empty() ? nullptr : Instruction::FromName(kind);
}

// The level's board with its robot, its limits set.
std::unique_ptr<Board> StartBoard(PuzzleLevel& level) {
    level.PuzzleSetup();
    BoardConstruction construction;
    std::unique_ptr<Board> board = construction.ConfigureBoard(level);
    // A failed spawn drops the board too, so callers need only one null check.
    if (board && !construction.SpawnPawn(*board, kUid, kUid, 0, 0xFFFFFFFFu)) board.reset();
    return board;
}

// Looks only among the playing robots. One that has finished must be looked up in finishedPawns
// instead.
Pawn* Robot(const Board& board) {
    return Board::FindPawn(board.playingPawns(), kUid);
}

// Lower is better. With five registers, a win in round 2 at phase 2 without damage scores 2 + 0 +
// 5 = 7.
int Score(int phase, int damage, int round) {
    return phase + damage + GameSettings::Get().maxSlotSize * (round - 1);
}

// Plays one card as one register; true while the robot stands and has not finished.
struct RegisterResult {
    bool finished = false;
    bool destroyed = false;
};
RegisterResult PlayRegister(Board& board, Instruction& card, int registerIndex) {
    Pawn* pawn = Robot(board);
    Ai::MovePawn(board, *pawn, &card, registerIndex);
    // A destroyed robot returns before the checkpoint is resolved, so it cannot count as finished.
    if (!pawn->IsAlive()) return {false, true};
    board.CheckPointResolution();
    return {Board::FindPawn(board.finishedPawns(), kUid) != nullptr, false};
}

// The exhaustive search with a bound on the score.
class Search {
public:
    // Groups equal cards so that swapping two copies is not searched twice: forward, forward,
    // rturn becomes kinds {forward, rturn} with counts {2, 1}. The vectors kinds, counts and cards
    // share one index.
    explicit Search(PuzzleLevel& level) : maxRounds(level.maxRounds()) {
        for (const std::string& name : level.cardNames) {
            auto known = std::find(kinds.begin(), kinds.end(), name);
            if (known == kinds.end()) {
                kinds.push_back(name);
                counts.push_back(0);
                cards.push_back(CardOf(name));
                // The push may have moved the vector's storage, so the iterator is taken again.
                known = kinds.end() - 1;
            }
            ++counts[static_cast<size_t>(known - kinds.begin())];
        }
    }

    std::optional<PuzzleProgram> Run(const Board& start) {
        path = {{}};
        Visit(start, 1, 0, 0);
        return found;
    }

private:
    // One board per depth, reused by sibling branches. Holding them by pointer keeps a returned
    // reference valid while deeper calls grow the vector.
    Board& Scratch(size_t depth) {
        while (scratch.size() <= depth) scratch.push_back(std::make_unique<Board>("scratch", 0, 0));
        return *scratch[depth];
    }

    // Tries each card left for this register, then ending the round here. The depth is the number
    // of cards laid so far, and counts and path are back to their entry state on return.
    void Visit(const Board& board, int round, int registerIndex, size_t depth) {
        const int damage = Robot(board)->damageTaken;
        // A win from here scores at least this much, provided damageTaken does not fall later. An
        // equal score is cut as well, which keeps the first program found among equals.
        if (registerIndex < GameSettings::Get().maxSlotSize && Score(registerIndex, damage, round) < best) {
            for (size_t kind = 0; kind < kinds.size(); ++kind) {
                if (counts[kind] == 0 || !cards[kind]) continue;
                Board& next = Scratch(depth);
                // Each card starts from the unchanged parent position.
                next.CopyFrom(board);
                const RegisterResult result = PlayRegister(next, *cards[kind], registerIndex);
                --counts[kind];
                path.back().push_back(kinds[kind]);
                if (result.finished) {
                    const Pawn* pawn = Board::FindPawn(next.finishedPawns(), kUid);
                    const int total = Score(registerIndex, pawn->damageTaken, round);
                    if (total < best) {
                        best = total;
                        found = path;
                    }
                } else if (!result.destroyed) {
                    Visit(next, round, registerIndex + 1, depth + 1);
                }
                path.back().pop_back();
                ++counts[kind];
            }
        }
        // The round ends after at least one card; the next one starts at its first register.
        if (registerIndex >= 1 && round < maxRounds && Score(0, damage, round + 1) < best) {
            // No card is laid here, so the depth stays the same. The bound for round 2 without
            // damage is 5, so a best score of 5 or less rules that round out.
            path.emplace_back();
            Visit(board, round + 1, 0, depth);
            path.pop_back();
        }
    }

    int maxRounds;
    std::vector<std::string> kinds;
    std::vector<int> counts;
    std::vector<std::unique_ptr<Instruction>> cards;
    std::vector<std::unique_ptr<Board>> scratch;
    PuzzleProgram path;
    int best = INT_MAX;
    std::optional<PuzzleProgram> found;
};

}  // namespace

// Ends at the first card that wins, so anything after it is neither played nor checked. A program
// that runs out without a win fails.
PuzzleOutcome PlayPuzzleProgram(PuzzleLevel& level, const PuzzleProgram& program) {
    PuzzleOutcome outcome;
    std::unique_ptr<Board> board = StartBoard(level);
    if (!board) {
        outcome.failed = true;
        return outcome;
    }
    // A copy that lasts over all rounds: a card laid in round 1 is gone in round 2, and a name can
    // be used only as often as the hand holds it.
    std::vector<std::string> hand = level.cardNames;
    const int registers = GameSettings::Get().maxSlotSize;
    for (size_t r = 0; r < program.size(); ++r) {
        const int round = static_cast<int>(r) + 1;
        // An empty round, an overlong one or one past the level's last ends the play as a failure
        // before any of its cards is laid.
        if (round > level.maxRounds() || program[r].empty() ||
            static_cast<int>(program[r].size()) > registers)
            break;
        for (size_t i = 0; i < program[r].size(); ++i) {
            auto held = std::find(hand.begin(), hand.end(), program[r][i]);
            std::unique_ptr<Instruction> card = CardOf(program[r][i]);
            if (held == hand.end() || !card) {
                outcome.failed = true;
                return outcome;
            }
            hand.erase(held);
            const RegisterResult result = PlayRegister(*board, *card, static_cast<int>(i));
            if (result.destroyed) {
                outcome.failed = true;
                return outcome;
            }
            if (result.finished) {
                const Pawn* pawn = Board::FindPawn(board->finishedPawns(), kUid);
                outcome.solved = true;
                outcome.round = round;
                outcome.phase = static_cast<int>(i);
                outcome.damage = pawn->damageTaken;
                outcome.score = Score(outcome.phase, outcome.damage, round);
                outcome.stars = level.GetStars(outcome.phase, round, outcome.damage);
                return outcome;
            }
        }
    }
    outcome.failed = true;
    return outcome;
}

std::optional<PuzzleProgram> SolvePuzzle(PuzzleLevel& level) {
    std::unique_ptr<Board> board = StartBoard(level);
    if (!board) return std::nullopt;
    return Search(level).Run(*board);
}

// Writes the form that PuzzleSolution::Program reads: {{forward, back}, {back}} becomes "forward
// back | back".
std::string ProgramText(const PuzzleProgram& program) {
    std::string text;
    for (size_t r = 0; r < program.size(); ++r) {
        if (r > 0) text += " | ";
        for (size_t i = 0; i < program[r].size(); ++i) text += (i ? " " : "") + program[r][i];
    }
    return text;
}

}  // namespace gs::test
