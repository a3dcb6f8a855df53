/*
 * Keeps one process-wide current clock and moves its time totals forward. The derived clocks
 * measure or choose a step in BeginFrame and hand it to Advance, which updates every counter
 * together. Until a clock is installed, queries fall back to a static RealClock built on first
 * use.
 */
#include "platform/core/Clock.h"

#include <algorithm>

namespace gs {

namespace {
Clock* currentClock = nullptr;

RealClock& DefaultClock() {
    static RealClock clock;
    return clock;
}
}  // namespace

Clock& Clock::Current() {
    return currentClock ? *currentClock : DefaultClock();
}

Clock* Clock::Install(Clock* clock) {
    // The fallback's address is returned instead of null, so the result can be passed straight
    // back to Install.
    Clock* previous = currentClock ? currentClock : &DefaultClock();
    currentClock = clock;
    return previous;
}

void Clock::Advance(double realSeconds, double gameSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount;
    realTime += realSeconds;
    unscaledDeltaTime = static_cast<float>(realSeconds);
    // The cap applies before the scale: a 0.5 s step with cap 1/3 and timeScale 2 yields about
    // 0.667.
    deltaTime = std::min(static_cast<float>(std::max(0.0, gameSeconds)), maximumDeltaTime) * timeScale;
    gameTime += deltaTime;
    // Exponential smoothing; the first frame seeds it.
    smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
}

RealClock::RealClock() : last(std::chrono::steady_clock::now()) {}

void RealClock::BeginFrame() {
    auto now = std::chrono::steady_clock::now();
    Advance(std::chrono::duration<double>(now - last).count());
    last = now;
}

}  // namespace gs

namespace gs {

SteppedRealClock::SteppedRealClock(double gameStep)
    : gameStep(gameStep), last(std::chrono::steady_clock::now()) {}

void SteppedRealClock::BeginFrame() {
    auto now = std::chrono::steady_clock::now();
    Advance(std::chrono::duration<double>(now - last).count(), gameStep);
    last = now;
}

}  // namespace gs
