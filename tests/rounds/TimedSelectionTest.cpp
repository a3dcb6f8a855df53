/*
 * Checks how long the play manager waits for a player's choice, and what it shows and calls
 * meanwhile. Each test starts the waiting coroutine with callbacks that note the real time at
 * which they run, then steps frames until it ends. Whether a clock appears depends on the timer
 * switch in the game record and on whether the screen can take a choice at the start. With a
 * clock, the wait lasts one second longer than the selection time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using test::ChoiceDisplay;
using test::RoundFixture;
using test::ScopedPlayerTimer;

TEST(TimedSelection, CountsRealSecondsOnTheClockAndFallsBackWhenNobodyChooses) {
    // Far beyond the 1000 frames allowed, which are 62.5 seconds.
    constexpr double never = 1e9;
    struct Case {
        const char* what;
        bool timer;
        bool canChoose;
        double chooseAt;      // real seconds after the start
        double screenLostAt;  // the screen stops taking choices
        bool expires;
        double endsAt;           // real seconds after the start, to the frame
        std::vector<int> ticks;  // the distinct clock values in order
    };
    // The selection time is 2 s. The clock shows 2 from the start, 1 from 1.0 s, 0 from 2.0 s and
    // -1 at 3.0 s, when time runs out. Waits with a clock end one frame later, at 3.0625 s, while
    // untimed ones end on the frame of the choice or loss. All times are multiples of 1/16 s, so
    // they are exact in binary and can be compared directly.
    const Case cases[] = {
        {"timer runs out", true, true, never, never, true, 3.0 + RoundFixture::FRAME, {2, 1, 0, -1}},
        {"choice before the time is up", true, true, 1.25, never, false, 1.25 + RoundFixture::FRAME, {2, 1}},
        {"untimed waits for the choice", false, true, 7.5, never, false, 7.5, {}},
        {"a screen nobody can choose on", true, false, never, never, true, 0, {}},
        {"untimed, nobody can choose", false, false, never, never, true, 0, {}},
        {"screen lost while the clock runs", true, true, never, 1.5, true, 1.5 + RoundFixture::FRAME, {2, 1}},
        {"untimed, screen lost", false, true, never, 4.0, true, 4.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        // Declared after the fixture, so it leaves the manager while the manager still exists.
        ChoiceDisplay display(*fixture.playManager);
        display.canChoose = c.canChoose;
        // The 20 seconds in the record do not set the length here; the 2 passed to the wait does.
        ScopedPlayerTimer timer(c.timer, 20);
        test::LogCapture log;
        const double start = Clock::Current().RealTime();
        int expirations = 0;
        double expiredAt = -1;
        std::vector<int> ticks;
        // The check is polled during the wait, so it can also take the screen away in the middle
        // of it.
        PlayManager::TimedSelectionCheck chosen = [&] {
            const double elapsed = Clock::Current().RealTime() - start;
            if (elapsed >= c.screenLostAt) display.canChoose = false;
            return elapsed >= c.chooseAt;
        };
        PlayManager::TimedSelectionExpiration expire = [&] {
            ++expirations;
            expiredAt = Clock::Current().RealTime() - start;
        };
        PlayManager::TimedSelectionTick tick = [&](int seconds) {
            // The tick comes many times a second; repeats are dropped to leave the sequence of
            // values.
            if (ticks.empty() || ticks.back() != seconds) ticks.push_back(seconds);
        };
        // Named locals outlive the coroutine, which may hold its arguments by reference across
        // frames.
        const std::string symbol = "Home";
        RoutineHandle selection = fixture.playManager->StartRoutine(
            fixture.playManager->WaitForTimedSelection(symbol, 2, chosen, expire, tick));
        ASSERT_GE(fixture.RunUntilDone(selection, 1000), 0);

        EXPECT_DOUBLE_EQ(Clock::Current().RealTime() - start, c.endsAt);
        EXPECT_EQ(expirations, c.expires ? 1 : 0);
        EXPECT_EQ(ticks, c.ticks);
        // Uses the state at the start: a screen lost later has already opened a clock, which must
        // then be closed once.
        const bool clock = c.timer && c.canChoose;
        if (!clock) {
            EXPECT_TRUE(display.clockValues.empty());
        }
        EXPECT_EQ(display.clockSymbols,
                  clock ? std::vector<std::string>{"Home"} : std::vector<std::string>{});
        EXPECT_EQ(display.clocksClosed, clock ? 1 : 0);
        EXPECT_EQ(log.Contains("PlayManager: Setting timer to {selectionTime}"), clock);
        // Time runs out on the first frame at which the selection time and one second have passed.
        if (c.expires && clock && c.screenLostAt == never) {
            EXPECT_GE(expiredAt, 3.0);
            EXPECT_LT(expiredAt, 3.0 + RoundFixture::FRAME);
        }
    }
}

TEST(TimedSelection, ClockShowsTheWholeSecondsLeftRoundedUp) {
    RoundFixture fixture;
    ChoiceDisplay display(*fixture.playManager);
    ScopedPlayerTimer timer(true, 20);
    const double start = Clock::Current().RealTime();
    std::vector<std::pair<double, int>> shown;
    PlayManager::TimedSelectionCheck never = [] { return false; };
    // Left empty: running out of time has to work without anything to call.
    PlayManager::TimedSelectionExpiration none;
    PlayManager::TimedSelectionTick tick = [&](int seconds) {
        shown.emplace_back(Clock::Current().RealTime() - start, seconds);
    };
    const std::string symbol = "PawnTarget";
    RoutineHandle selection = fixture.playManager->StartRoutine(
        fixture.playManager->WaitForTimedSelection(symbol, 20, never, none, tick));
    // Running out takes 21 s, or 336 frames, well within the limit.
    ASSERT_GE(fixture.RunUntilDone(selection, 1000), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().second, 20);
    EXPECT_EQ(shown.back().second, -1);
    for (const auto& [elapsed, seconds] : shown) {
        // 20 during the first second, 0 during the 21st.
        if (elapsed < 1.0) {
            EXPECT_EQ(seconds, 20) << elapsed;
        }
        if (elapsed > 20.0 && elapsed < 21.0) {
            EXPECT_EQ(seconds, 0) << elapsed;
        }
    }
    // Every value given to the callback was also set on the screen's clock.
    EXPECT_EQ(display.clockValues.size(), shown.size());
}

}  // namespace
}  // namespace gs
