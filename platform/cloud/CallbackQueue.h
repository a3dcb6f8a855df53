#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace gs {

// Calls that other threads hand to the main thread: the network clients' worker
// threads post their completions and snapshots here, and the owner's Pump runs
// them on the main thread in the order they were posted.
class CallbackQueue {
public:
    // Queues `call`. Any thread.
    void Post(std::function<void()> call);
    // Runs the calls queued before it started; returns how many ran. Main thread only.
    int Pump();
    // Waits until a call is queued or `timeout` has passed; true when one is queued.
    bool Wait(std::chrono::milliseconds timeout);

private:
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> calls;
};

}  // namespace gs
