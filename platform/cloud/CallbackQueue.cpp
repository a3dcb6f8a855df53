/*
 * Collects calls under a mutex and runs them in batches outside it, so a running call may itself
 * post.
 */
#include "platform/cloud/CallbackQueue.h"

namespace gs {

void CallbackQueue::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    posted.notify_all();
}

int CallbackQueue::Pump() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Calls posted while the batch runs land in the emptied queue and wait for the next Pump.
        batch.swap(calls);
    }
    for (auto& call : batch) call();
    return static_cast<int>(batch.size());
}

bool CallbackQueue::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return posted.wait_for(lock, timeout, [this] { return !calls.empty(); });
}

}  // namespace gs
