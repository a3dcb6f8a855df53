#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"

namespace gs {
namespace {

using test::ScreenFixture;

struct HandFixture : ScreenFixture {
    DrawerAuto& hand = *screen.Get<DrawerAuto>("HandDrawer");
    float Y() const { return hand.GetPosition().y; }
};

// A routine on the fixture's canvas that raises a flag when the hand drawer's WaitForOpen ends.
class OpenWaiter : public Component {
public:
    DrawerAuto* hand = nullptr;
    bool ended = false;
    void Begin() { StartRoutine(Wait()); }

private:
    Routine Wait() {
        Routine open = hand->WaitForOpen();
        co_await std::move(open);
        ended = true;
    }
};

TEST(HandDrawer, SlidesEndWhereTheLastRequestSentIt) {
    HandFixture f;
    EXPECT_EQ(f.Y(), f.hand.minPosition) << "it rests lowered";

    f.hand.Open();
    f.RunFor(DrawerAuto::fullDrawerTime + 0.1);
    EXPECT_EQ(f.Y(), f.hand.maxPosition);
    f.hand.Open();  // already raised: nothing moves
    EXPECT_FALSE(f.hand.IsMoving());

    f.hand.Close();
    f.RunFor(0.2);
    const float halfway = f.Y();
    EXPECT_LT(halfway, f.hand.maxPosition);
    EXPECT_GT(halfway, f.hand.minPosition);
    f.hand.Open();
    f.runtime.Step();
    EXPECT_GT(f.Y(), halfway) << "the new slide goes up from where the drawer is";
    f.RunFor(0.5);
    EXPECT_EQ(f.Y(), f.hand.maxPosition);

    // Opening and closing in quick succession never walks it off its resting places.
    for (int round = 0; round < 12; ++round) {
        f.hand.Close();
        f.runtime.Run(1 + round % 5);
        f.hand.Open();
        f.runtime.Run(1 + round % 3);
    }
    f.hand.Close();
    f.RunFor(0.5);
    EXPECT_EQ(f.Y(), f.hand.minPosition);
}

// Waiting for the drawer to open ends once it is up; a Close meanwhile takes
// the slide over, the wait ends, and the drawer ends lowered.
TEST(HandDrawer, WaitForOpenEndsWhenUpOrWhenClosedMeanwhile) {
    HandFixture f;
    OpenWaiter& waiter = f.canvasObject.AddComponent<OpenWaiter>();
    waiter.hand = &f.hand;

    waiter.Begin();
    f.RunFor(0.2);
    EXPECT_FALSE(waiter.ended);
    f.RunFor(0.3);
    EXPECT_TRUE(waiter.ended);
    EXPECT_EQ(f.Y(), f.hand.maxPosition);

    waiter.ended = false;
    waiter.Begin();
    EXPECT_TRUE(waiter.ended) << "already up: it ends at once";

    f.hand.Close();
    f.RunFor(0.5);
    waiter.ended = false;
    waiter.Begin();
    f.RunFor(0.2);
    f.hand.Close();
    f.runtime.Step();
    EXPECT_TRUE(waiter.ended);
    f.RunFor(0.5);
    EXPECT_EQ(f.Y(), f.hand.minPosition);
}

struct ClockFixture : ScreenFixture {
    CountdownClock& clock = *screen.Get<CountdownClock>("Clock");
    float Y() const { return clock.GetPosition().y; }
    float Hidden() const { return clock.GetHeight() + CountdownClock::entryPosition_y; }
    // The value a digit shows, -1 for a blank one and -2 for segments that make no digit.
    static int Reads(const CountdownClock::Digit& digit) {
        std::uint8_t lit = 0;
        for (int i = 0; i < 7; ++i)
            if (digit[size_t(i)]->GetColor() == CountdownClock::LitColor()) lit |= std::uint8_t(1 << i);
        if (lit == 0) return -1;
        for (int value = 0; value <= 9; ++value)
            if (CountdownClock::Segments(value) == lit) return value;
        return -2;
    }
};

// The digits of every kind of value, and the tick of the last seconds: each
// new value from 4 down ticks once.
TEST(CountdownClock, ShowsWholeSecondsAndTicksAtTheEnd) {
    ClockFixture f;
    const struct {
        int time;
        int tens;
        int units;
        bool tick;
    } cases[] = {
        {30, 3, 0, false},  {12, 1, 2, false},   {7, -1, 7, false}, {4, -1, 4, true},    {0, -1, 0, true},
        {-1, -1, -1, true}, {123, -1, 3, false}, {99, 9, 9, false}, {-12, -1, -1, true},
    };
    for (const auto& c : cases) {
        f.sounds.clear();
        f.clock.Set(c.time);
        EXPECT_EQ(ClockFixture::Reads(f.clock.firstDigit), c.tens) << c.time;
        EXPECT_EQ(ClockFixture::Reads(f.clock.secondDigit), c.units) << c.time;
        EXPECT_EQ(f.sounds, c.tick ? std::vector<std::string>{"tick"} : std::vector<std::string>{}) << c.time;
    }
    f.sounds.clear();
    f.clock.Set(3);
    f.clock.Set(3);
    EXPECT_EQ(f.sounds.size(), 1u) << "the same value again changes nothing";
}

// The clock slides in with its symbol and out again; an abort or a second
// activation during a slide starts from where the clock is and ends at its
// own place, however often it comes.
TEST(CountdownClock, SlidesInAndOutFromWhereverItIs) {
    ClockFixture f;
    EXPECT_EQ(f.Y(), f.Hidden());
    const CardSymbol* symbol = GuiTemplates::Symbol(f.runtime, f.registry.gui.symbols.Instruction);
    ASSERT_NE(symbol, nullptr);

    f.clock.Activate(symbol);
    ASSERT_TRUE(f.clock.symbol);
    EXPECT_EQ(f.clock.symbol->defaultColor, GeneralColors::offWhite);
    f.RunFor(CountdownClock::moveTime + 0.1);
    EXPECT_EQ(f.Y(), CountdownClock::entryPosition_y);

    f.clock.Set(5);
    f.clock.Abort();
    EXPECT_EQ(f.clock.lastTime, -1);
    f.RunFor(0.2);
    const float partway = f.Y();
    EXPECT_GT(partway, CountdownClock::entryPosition_y);
    EXPECT_LT(partway, f.Hidden());
    f.clock.Activate(symbol);
    f.RunFor(0.2);
    f.clock.Activate(symbol);
    f.runtime.Run(3);
    f.clock.Abort();
    f.runtime.Run(2);
    f.clock.Activate(symbol);
    f.RunFor(1.0);
    EXPECT_EQ(f.Y(), CountdownClock::entryPosition_y);
    EXPECT_EQ(f.clock.cardSymbolParent->ChildCount(), 1) << "one symbol at a time";

    f.clock.Abort();
    f.runtime.Run(4);
    f.clock.Abort();
    f.RunFor(1.0);
    EXPECT_EQ(f.Y(), f.Hidden());
}

}  // namespace
}  // namespace gs
