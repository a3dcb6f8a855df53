/*
 * Sends each line to stderr and then to subscribers, which are called on the main thread. Write
 * calls them directly when it runs there; from another thread it queues the line until
 * DeliverPending. One mutex guards the subscriber list, the queue and the main thread's identity,
 * and it is released before any subscriber runs.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace gs {

namespace {

struct LogState {
    std::mutex mutex;  // guards everything below
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    std::deque<Log::Line> pending;
    int nextId = 1;
    std::thread::id mainThread;
    bool mainThreadSet = false;
    // Atomic because Write and SetEcho access it without taking the mutex.
    std::atomic<bool> echo{true};
};

LogState& State() {
    static LogState state;
    return state;
}

// The caller must hold the mutex. The first thread to get here becomes the main thread until
// SetMainThread overrides it.
void ClaimMainThreadIfUnset(LogState& s) {
    if (!s.mainThreadSet) {
        s.mainThread = std::this_thread::get_id();
        s.mainThreadSet = true;
    }
}

}  // namespace

const char* Log::LevelName(Level level) {
    switch (level) {
        case Level::INFO:
            return "info";
        case Level::WARNING:
            return "warning";
        case Level::ERROR:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) {
    Write(Level::INFO, text);
}
void Log::Warning(std::string_view text) {
    Write(Level::WARNING, text);
}
void Log::Error(std::string_view text) {
    Write(Level::ERROR, text);
}

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    // The view need not end in a NUL, so the format below passes its length as the precision.
    if (s.echo.load(std::memory_order_relaxed)) {
        // One fprintf per line keeps lines of different threads from interleaving.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    Line line{level, std::string(text)};
    std::vector<Subscriber> targets;
    {
        std::lock_guard lock(s.mutex);
        ClaimMainThreadIfUnset(s);
        // Without subscribers nothing is queued, so a later subscriber does not see earlier lines.
        if (s.subscribers.empty()) return;
        if (std::this_thread::get_id() != s.mainThread) {
            s.pending.push_back(std::move(line));
            return;
        }
        targets.reserve(s.subscribers.size());
        // Copies keep the loop below valid if a subscriber changes the list. One that is removed
        // meanwhile still receives this line.
        for (auto& entry : s.subscribers) targets.push_back(entry.second);
    }
    // Called outside the lock, so a subscriber may log or unsubscribe.
    for (auto& target : targets) target(line);
}

int Log::Subscribe(Subscriber subscriber) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    ClaimMainThreadIfUnset(s);
    // Ids only count up, so a stale id cannot remove a newer subscriber.
    int id = s.nextId++;
    s.subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.subscribers, [id](const auto& entry) { return entry.first == id; });
}

void Log::DeliverPending() {
    LogState& s = State();
    std::deque<Line> lines;
    std::vector<Subscriber> targets;
    {
        std::lock_guard lock(s.mutex);
        if (s.pending.empty()) return;
        // Swapping empties the queue in one step under the lock. Lines queued during delivery wait
        // for the next call, and lines whose subscribers have all left are dropped.
        lines.swap(s.pending);
        for (auto& entry : s.subscribers) targets.push_back(entry.second);
    }
    for (const Line& line : lines)
        for (auto& target : targets) target(line);
}

void Log::SetMainThread() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    s.mainThreadSet = true;
}

bool Log::IsMainThread() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    ClaimMainThreadIfUnset(s);
    return std::this_thread::get_id() == s.mainThread;
}

bool Log::SetEcho(bool on) {
    return State().echo.exchange(on);
}

}  // namespace gs
