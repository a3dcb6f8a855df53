/*
 * Drives coroutines by keeping one heap-allocated entry per started routine, in start order.
 * StartFrame runs a routine to its first wait, Suspend records what its innermost frame waits for,
 * and ResumeAll continues the entries whose wait is met. BeginFrame has to advance the frame
 * number before ResumeAll, or waits begun under the old number stay parked. Finish destroys the
 * coroutine frames but leaves the entry in the list, marked finished, until ResumeAll or StopAll
 * erases it.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace gs {

void routine_detail::PromiseBase::unhandled_exception() noexcept {
    try {
        // Rethrows the exception being handled, which is how its type and message are recovered
        // here.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: uncaught exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine: uncaught exception");
    }
}

void routine_detail::Suspend(RoutineEntry* entry, std::coroutine_handle<> leaf, RoutineWait wait) {
    if (!entry) {
        // Only happens to a routine resumed by hand; it stays parked until destroyed.
        Log::Error("Routine: a wait outside a started routine");
        return;
    }
    const Clock& clock = Clock::Current();
    entry->leaf = leaf;
    // The duration becomes an absolute deadline: a wait of 0.5 begun at game time 10.0 is met from
    // 10.5 on.
    if (wait.kind == RoutineWait::Kind::GAME_SECONDS) entry->deadline = clock.Time() + wait.seconds;
    if (wait.kind == RoutineWait::Kind::REAL_SECONDS) entry->deadline = clock.RealTime() + wait.seconds;
    entry->wait = std::move(wait);
    entry->waitFrame = entry->scheduler->currentFrame;
}

void RoutineHandle::Stop() const {
    if (state && state->running && state->scheduler) state->scheduler->Stop(*state);
}

RoutineScheduler::~RoutineScheduler() {
    // Also clears the running flag in the shared states, so a RoutineHandle that outlives the
    // scheduler no longer calls into it.
    StopAll();
}

RoutineHandle RoutineScheduler::StartFrame(std::coroutine_handle<> root, routine_detail::PromiseBase& promise,
                                           Component* owner) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->scheduler = this;
    entry->root = root;
    entry->leaf = root;
    entry->owner = owner;
    entry->waitFrame = currentFrame;
    entry->state = std::make_shared<RoutineState>();
    entry->state->scheduler = this;
    entry->state->entry = entry.get();
    if (owner) ++owner->ownedRoutines;
    promise.entry = entry.get();
    RoutineEntry& started = *entry;
    RoutineHandle handle(started.state);
    // Listed before its first run, so routines it starts land behind it. The reference stays valid
    // when the vector grows because the entry lives on the heap.
    entries.push_back(std::move(entry));
    Resume(started, root);
    return handle;
}

void RoutineScheduler::Resume(RoutineEntry& entry, std::coroutine_handle<> frame) {
    entry.running = true;
    frame.resume();
    entry.running = false;
    // Checking the root is enough: a nested routine that ends passes control to its parent within
    // the same resume.
    if (entry.root.done() || entry.stopRequested) Finish(entry);
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (entry.finished) return;
    // Set before the frames are destroyed, since destructors of their locals may call back into
    // the scheduler and must find this entry already ended.
    entry.finished = true;
    entry.state->running = false;
    entry.state->entry = nullptr;
    if (entry.owner) {
        --entry.owner->ownedRoutines;
        entry.owner = nullptr;
    }
    entry.wait = {};
    // Destroying the outermost frame destroys the nested routines it awaits.
    auto root = std::exchange(entry.root, {});
    if (root) root.destroy();
}

bool RoutineScheduler::IsReady(const RoutineEntry& entry) const {
    const Clock& clock = Clock::Current();
    switch (entry.wait.kind) {
        case RoutineWait::Kind::NEXT_FRAME:
            return true;
        case RoutineWait::Kind::GAME_SECONDS:
            return clock.Time() >= entry.deadline;
        case RoutineWait::Kind::REAL_SECONDS:
            return clock.RealTime() >= entry.deadline;
        case RoutineWait::Kind::CONDITION:
            return !entry.wait.condition || entry.wait.condition();
        case RoutineWait::Kind::ROUTINE:
            // Order matters here: if entry 2 ends during a pass, entry 5 waiting for it can resume
            // in that pass, while entry 1 has to wait for the next one.
            return !entry.wait.other || !entry.wait.other->running;
    }
    return true;
}

void RoutineScheduler::ResumeAll() {
    resuming = true;
    // Indices stay valid while routines start others: new entries go to the end
    // and are visited in this same pass (their waits began this frame, so they wait).
    for (size_t i = 0; i < entries.size(); ++i) {
        RoutineEntry& entry = *entries[i];
        // A wait begun in frame 7 is skipped while the current frame is 7 and first examined in
        // frame 8, even if its deadline has already passed.
        if (entry.finished || entry.running || entry.waitFrame >= currentFrame) continue;
        bool ready;
        try {
            ready = IsReady(entry);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine: uncaught exception in a wait condition: ") + e.what());
            Stop(*entry.state);
            continue;
        } catch (...) {
            Log::Error("Routine: uncaught exception in a wait condition");
            Stop(*entry.state);
            continue;
        }
        if (!ready) continue;
        // A condition may have stopped this routine.
        if (entry.finished) continue;
        Resume(entry, entry.leaf);
    }
    resuming = false;
    std::erase_if(entries, [](const std::unique_ptr<RoutineEntry>& entry) { return entry->finished; });
}

void RoutineScheduler::Stop(RoutineState& state) {
    RoutineEntry* entry = state.entry;
    if (!entry || entry->finished) return;
    // Handles report the routine as ended from here on, even if its code is still executing.
    state.running = false;
    // A coroutine may be destroyed only while suspended, so Resume finishes this one when control
    // returns to it.
    if (entry->running) {
        // It is on the call stack: drop it once it reaches its next wait.
        entry->stopRequested = true;
        // Released now because the component may be gone by the next wait; the null owner also
        // keeps Finish from lowering the count twice.
        if (entry->owner) {
            --entry->owner->ownedRoutines;
            entry->owner = nullptr;
        }
        return;
    }
    Finish(*entry);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (!owner || owner->ownedRoutines == 0) return;
    // Indexed because destroying a frame can run code that starts routines and reallocates the
    // vector.
    for (size_t i = 0; i < entries.size(); ++i) {
        RoutineEntry& entry = *entries[i];
        if (!entry.finished && entry.owner == owner) Stop(*entry.state);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries.size(); ++i) {
        RoutineEntry& entry = *entries[i];
        if (!entry.finished) Stop(*entry.state);
    }
    // During a ResumeAll pass, erasing would shift the entries under its index, so that pass does
    // the cleanup itself.
    if (!resuming) {
        std::erase_if(entries, [](const std::unique_ptr<RoutineEntry>& entry) { return entry->finished; });
    }
}

int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->finished && !entry->stopRequested;
    }));
}

}  // namespace gs
