#pragma once

#include <chrono>
#include <cstdint>

namespace gs {

// The time sources of a run, advanced once per frame by the frame loop: frame
// time, smoothed frame time, game time (scaled), real time and frame count.
// One clock is current at a time; tests install a ManualClock so that nothing
// waits on the wall clock.
class Clock {
public:
    // Step of the fixed update, in game seconds.
    static constexpr float fixedDeltaTime = 0.02f;

    virtual ~Clock() = default;

    // Starts the next frame: advances every time source by this frame's step.
    virtual void BeginFrame() = 0;

    // Game seconds of the current frame (scaled, capped by maximumDeltaTime).
    float DeltaTime() const { return deltaTime; }
    // Real seconds of the current frame.
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    // Frame time smoothed over recent frames.
    float SmoothDeltaTime() const { return smoothDeltaTime; }
    // Game seconds since start (sum of DeltaTime).
    double Time() const { return gameTime; }
    // Real seconds since start.
    double RealTime() const { return realTime; }
    // Frames begun so far.
    int64_t FrameCount() const { return frameCount; }

    // Factor from real to game time (1 = normal speed, 0 = paused).
    float timeScale = 1.0f;
    // The longest game step one frame may take.
    float maximumDeltaTime = 1.0f / 3.0f;

    // The clock every time query of the game reads.
    static Clock& Current();
    // Makes `clock` current (nullptr restores the real clock); returns the previous one.
    static Clock* Install(Clock* clock);

protected:
    // Moves every source on by `realSeconds` of real time.
    void Advance(double realSeconds) { Advance(realSeconds, realSeconds); }
    // Moves real time on by `realSeconds` and game time as `gameSeconds` of real time would.
    void Advance(double realSeconds, double gameSeconds);

private:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    double gameTime = 0;
    double realTime = 0;
    int64_t frameCount = 0;
};

// The wall clock: each frame takes the real time passed since the previous one.
class RealClock : public Clock {
public:
    RealClock();
    void BeginFrame() override;

private:
    std::chrono::steady_clock::time_point last;
};

// A clock that tests drive: every frame lasts `step` real seconds.
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step(step) {}
    void BeginFrame() override { Advance(step); }

    double step;
};

// The wall clock for real time, while game time moves by a fixed step every
// frame: an unattended run that plays as fast as the machine allows (its
// animations and pauses take frames, not seconds) and still measures the
// waits that involve other machines in real seconds.
class SteppedRealClock : public Clock {
public:
    explicit SteppedRealClock(double gameStep = 1.0 / 60.0);
    void BeginFrame() override;

private:
    double gameStep;
    std::chrono::steady_clock::time_point last;
};

// Installs a clock for the lifetime of a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous(Clock::Install(&clock)) {}
    ~ScopedClock() { Clock::Install(previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous;
};

}  // namespace gs
