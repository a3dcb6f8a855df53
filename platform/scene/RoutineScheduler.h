#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace gs {

class Component;

// One started routine as the scheduler keeps it: its outermost coroutine frame,
// the innermost frame that waits, what it waits for and which component owns it.
struct RoutineEntry {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    double deadline = 0;
    // Frame in which the current wait began; a routine is resumed only in later frames.
    int64_t waitFrame = 0;
    Component* owner = nullptr;
    std::shared_ptr<RoutineState> state;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Runs the routines of one scene runtime: starts them at once, resumes each of
// them once per frame in the order in which they were started (routines started
// during a frame included), and stops them by handle, by owner or all together.
// A routine stopped while it runs goes on to its next wait and is then dropped.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts `routine` for `owner` (may be null) and runs it to its first wait.
    template <class T>
    RoutineHandle Start(BasicRoutine<T> routine, Component* owner) {
        auto handle = routine.Release();
        if (!handle) return {};
        return StartFrame(handle, handle.promise(), owner);
    }

    // Tells the scheduler which frame has begun (waits begun in it resume later).
    void BeginFrame(int64_t frame) { currentFrame = frame; }
    // Resumes, in start order, every routine whose wait is met.
    void ResumeAll();

    void Stop(RoutineState& state);
    // Stops every routine that `owner` started.
    void StopOwnedBy(const Component* owner);
    void StopAll();

    // Routines started and not yet ended.
    int Count() const;
    int64_t CurrentFrame() const { return currentFrame; }

private:
    friend void routine_detail::Suspend(RoutineEntry*, std::coroutine_handle<>, RoutineWait);

    RoutineHandle StartFrame(std::coroutine_handle<> root, routine_detail::PromiseBase& promise,
                             Component* owner);
    void Resume(RoutineEntry& entry, std::coroutine_handle<> frame);
    void Finish(RoutineEntry& entry);
    bool IsReady(const RoutineEntry& entry) const;

    std::vector<std::unique_ptr<RoutineEntry>> entries;
    int64_t currentFrame = 0;
    bool resuming = false;
};

}  // namespace gs
