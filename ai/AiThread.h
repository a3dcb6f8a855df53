#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Board.h"
#include "platform/core/WorkerThread.h"

namespace gs {

class Clock;
class Instruction;
class MovePlanner;
class Player;

// A worker thread of the lowest priority that runs one piece of the computer
// players' work: the move calculation of one player, or of every computer
// player one after the other. The main thread polls `isAlive` once per frame
// and reads what the work wrote only after the worker has ended; the end of
// the worker publishes everything it wrote.
//
// A worker is stopped by a request, not from outside: `Abort` asks the work
// to stop and waits until it has reached its next stop check (the move
// calculations check between candidate programs), so once it returns the
// worker has ended and touches nothing any more. A stopped worker logs
// nothing; any other error that ends the work is logged under the thread's
// name. Destroying a worker aborts it, so a worker never outlives what its
// owner destroys after it.
//
// StartCalculations is the usual way in: it copies the board, each player's
// hand and locked cards on the calling thread before any worker starts, so
// the workers never read the main board and the main thread may change it as
// soon as the call returns.
class AiThread {
public:
    // The work of a worker: no arguments, no result.
    using Function = std::function<void()>;

    // What a calculation throws at a stop check once its worker was asked to
    // stop; the worker drops it silently.
    struct AbortRequest {};

    // Starts a worker at once, called "AiThread_" + name, or "AiThread" without a name.
    explicit AiThread(Function function, const std::string& name = {});
    // Aborts the worker and waits for it.
    ~AiThread();
    AiThread(const AiThread&) = delete;
    AiThread& operator=(const AiThread&) = delete;

    // True while the work runs.
    bool isAlive() const { return thread.IsAlive(); }
    // Asks the work to stop and waits until it has ended; nothing is logged.
    void Abort();
    // The thread's name, as its log lines show it.
    const std::string& Name() const { return thread.Name(); }

    // Stop checks for the work. True when the calling thread is a worker that was asked to stop
    // (always false on any other thread, so a calculation on the main thread runs to its end).
    static bool IsAbortRequested();
    // Throws AbortRequest when IsAbortRequested.
    static void CheckAbort();

    // One player's move calculation with its own copies of its inputs.
    struct Calculation {
        MovePlanner* planner = nullptr;
        Board board;
        std::vector<Instruction*> cards;
        std::vector<Instruction*> lockedCards;
    };

    // Copies the board, the hand and the locked cards of each player (players without a
    // move planner are skipped) on the calling thread.
    static std::vector<Calculation> TakeSnapshots(const Board& board, const std::vector<Player*>& players);

    // Starts the move calculations of `players` (in list order) on `board`: without worker
    // threads each runs at once on the calling thread and no worker is returned; otherwise
    // one worker per player, named after its uid, when the processor count minus the
    // number of players is greater than 0, else one worker that runs them all in turn (a
    // calculation failing there is logged and the next one still runs).
    // The inputs are copied before any worker starts. The players' planners must outlive
    // the returned workers.
    static std::vector<std::unique_ptr<AiThread>> StartCalculations(const Board& board,
                                                                    const std::vector<Player*>& players,
                                                                    int processorCount, bool useThreads);

    // The main thread's wait for the workers, polled once per frame: counts the real
    // time waited and logs a reminder every 3 s while any worker is alive.
    class Wait {
    public:
        // True while any worker is alive; then adds the clock's real frame time and
        // logs "PlayManager: Waiting for AIs (3s reminder)" each time 3 s have piled up.
        bool Poll(const std::vector<std::unique_ptr<AiThread>>& workers, const Clock& clock);

        // Real seconds waited so far.
        double secondsWaited = 0;

    private:
        double reminder = 0;
    };

    // Runs one calculation on the current worker, so that an abort reaches the
    // planner's own stop check (the work of a worker started with its own calculation).
    static void RunCalculation(Calculation& calculation);

private:
    WorkerThread thread;
};

}  // namespace gs
