#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace gs {

// A named background thread of the lowest priority that runs one piece of work.
// The work is stopped cooperatively: it checks its stop token. The owner polls
// IsAlive once per frame and joins before destroying anything the work reads;
// the destructor requests a stop and joins.
class WorkerThread {
public:
    using Work = std::function<void(std::stop_token)>;

    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `work` on a new thread called `name`. A worker that is still running
    // is stopped and joined first.
    void Start(std::string name, Work work);

    // Asks the work to stop at its next check.
    void RequestStop();
    // True from Start until the work has returned; the end publishes what the work wrote.
    bool IsAlive() const { return alive.load(std::memory_order_acquire); }
    // Waits for the thread to end (does nothing when none runs).
    void Join();

    // The full name, as logs show it.
    const std::string& Name() const { return name; }

    // The name as the system keeps it: at most 15 bytes, cut at a character boundary.
    static std::string SystemName(const std::string& name);

private:
    std::string name;
    std::atomic<bool> alive{false};
    std::jthread thread;
};

}  // namespace gs
