#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace gs {

struct RoutineEntry;
struct RoutineState;
class RoutineScheduler;

// What a suspended routine waits for before the frame loop resumes it.
struct RoutineWait {
    enum class Kind { NEXT_FRAME, GAME_SECONDS, REAL_SECONDS, CONDITION, ROUTINE };
    Kind kind = Kind::NEXT_FRAME;
    // Seconds to wait (GAME_SECONDS, REAL_SECONDS); the scheduler turns it into a deadline.
    double seconds = 0;
    // Resumes once this returns true (CONDITION).
    std::function<bool()> condition;
    // Resumes once that routine has ended (ROUTINE).
    std::shared_ptr<const RoutineState> other;
};

namespace routine_detail {

// Parks the routine frame `leaf` of `entry` until `wait` is met.
void Suspend(RoutineEntry* entry, std::coroutine_handle<> leaf, RoutineWait wait);

// The part of every routine's promise that the scheduler and the awaiters use.
struct PromiseBase {
    // The started routine this frame runs under (set when it is started or awaited).
    RoutineEntry* entry = nullptr;
    // The routine waiting for this one to end, if it was awaited.
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            auto next = self.promise().continuation;
            if (next) return next;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // Logs the exception as an error; the routine ends, its awaiter goes on.
    void unhandled_exception() noexcept;
};

template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct ValuePromise<void> : PromiseBase {
    void return_void() noexcept {}
};

// An awaiter that parks the routine with a fixed wait.
struct WaitAwaiter {
    RoutineWait wait;
    // Only a wait for a routine that has already ended goes on at once.
    bool await_ready() const noexcept;
    template <class P>
    void await_suspend(std::coroutine_handle<P> self) {
        Suspend(self.promise().entry, self, std::move(wait));
    }
    void await_resume() const noexcept {}
};

}  // namespace routine_detail

// A frame-stepped routine: a C++20 coroutine that runs on the main thread and is
// resumed by the frame loop once per frame after its wait is met. A routine does
// nothing until it is started (Component::StartRoutine: it runs at once to its
// first wait) or awaited by another routine (`co_await Child()`: the child runs
// at once inside its parent and the parent goes on in the same frame in which the
// child ends, receiving the child's result). T is the type of that result.
template <class T = void>
class BasicRoutine {
public:
    struct promise_type : routine_detail::ValuePromise<T> {
        BasicRoutine get_return_object() {
            return BasicRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };

    BasicRoutine(BasicRoutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    BasicRoutine& operator=(BasicRoutine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    BasicRoutine(const BasicRoutine&) = delete;
    BasicRoutine& operator=(const BasicRoutine&) = delete;
    ~BasicRoutine() {
        if (handle) handle.destroy();
    }

    // Awaits this routine nested in the awaiting one.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().entry = parent.promise().entry;
            child.promise().continuation = parent;
            return child;
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) {
                if (child && child.promise().value) return std::move(*child.promise().value);
                return T{};
            }
        }
    };

    // Runs this routine nested in the awaiting one and gives its result (a default
    // value when it ended by an exception).
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

private:
    explicit BasicRoutine(std::coroutine_handle<promise_type> h) : handle(h) {}

    std::coroutine_handle<promise_type> handle;
};

// A routine without a result.
//
// Pass routine arguments as named values, not as temporaries built inside the
// awaited call (`auto f = [...]{...}; co_await Slide(f);` rather than
// `co_await Slide([...]{...});`): GCC 12 can destroy such a temporary twice when
// the awaiting routine is resumed.
using Routine = BasicRoutine<void>;
// A routine that gives its awaiter a T.
template <class T>
using RoutineOf = BasicRoutine<T>;

// Waits until the next frame.
inline routine_detail::WaitAwaiter NextFrame() {
    return {RoutineWait{}};
}
// Waits until `seconds` of game time have passed.
inline routine_detail::WaitAwaiter WaitSeconds(double seconds) {
    return {RoutineWait{RoutineWait::Kind::GAME_SECONDS, seconds, {}, {}}};
}
// Waits until `seconds` of real time have passed.
inline routine_detail::WaitAwaiter WaitRealSeconds(double seconds) {
    return {RoutineWait{RoutineWait::Kind::REAL_SECONDS, seconds, {}, {}}};
}
// Waits until `condition` holds; it is first checked in the next frame.
inline routine_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::CONDITION, 0, std::move(condition), {}}};
}
// Waits while `condition` holds; it is first checked in the next frame.
inline routine_detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

// Shared state of a started routine, read by its handles.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    RoutineEntry* entry = nullptr;
    bool running = true;
};

inline bool routine_detail::WaitAwaiter::await_ready() const noexcept {
    return wait.kind == RoutineWait::Kind::ROUTINE && !(wait.other && wait.other->running);
}

// Refers to a started routine: tells whether it still runs, stops it, and can be
// awaited by another routine (which goes on at once when it has already ended).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state(std::move(state)) {}

    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const { return state && state->running; }
    // Stops the routine (nothing happens when it has already ended).
    void Stop() const;

    routine_detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::ROUTINE, 0, {}, state}};
    }

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state == b.state; }

private:
    std::shared_ptr<RoutineState> state;
};

}  // namespace gs
