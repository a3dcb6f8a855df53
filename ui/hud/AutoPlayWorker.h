#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace gs {

class Board;
class Instruction;
class Player;

// The search of a person's auto-play, which the HUD starts on a worker thread
// of the lowest priority. The search owns everything it reads: a move planner
// of its own from the installed planner factory, a copy of the board and
// copies of the hand, the cache and the locked cards, all taken on the main
// thread before the worker starts, and a share of the game's settings record.
// So the person may leave the game while it searches: leaving stops no
// search, the worker runs on until its search ends, nothing it reads goes away
// with the game, and its result is simply dropped.
//
// The workers are kept by the process, not by the HUD, until they end: each
// start lets go of the workers that have ended, and StopAll stops and joins
// the rest when the application ends. Main thread only, apart from the
// search itself.
class AutoPlayWorker {
public:
    ~AutoPlayWorker();
    AutoPlayWorker(const AutoPlayWorker&) = delete;
    AutoPlayWorker& operator=(const AutoPlayWorker&) = delete;

    // Starts the search for the player's hand, cache and locked cards on a copy
    // of `board`; null (logged) when no planner can be made for it.
    static std::shared_ptr<AutoPlayWorker> Start(const Board& board, const Player& player);

    // True while the search runs.
    bool IsAlive() const;
    // The program found, one card per register, as the player's own cards; a
    // card the planner made itself (a Repair or an empty move) is a new card
    // kept in `made`. None while the search runs or when it found none.
    std::optional<std::vector<Instruction*>> Program(std::vector<std::unique_ptr<Instruction>>& made) const;

    // The workers still kept (running, or ended and not let go of yet).
    static int KeptWorkers();
    // Stops every worker still running and waits for it (the application ends).
    static void StopAll();

private:
    struct Search;
    explicit AutoPlayWorker(std::shared_ptr<Search> search);

    std::shared_ptr<Search> search;
};

}  // namespace gs
