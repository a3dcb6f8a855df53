#pragma once

#include <condition_variable>
#include <mutex>

namespace gs::test {

// A door a test opens once: worker threads wait at it, and the test can wait
// until a number of them have arrived.
class Gate {
public:
    void Arrive() {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void WaitForArrivals(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return arrived >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool open = false;
};

}  // namespace gs::test
