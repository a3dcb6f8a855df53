#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/ActionPanel.h"
#include "ui/DrawerUi.h"
#include "ui/InfoDrawerContent.h"

namespace gs {
namespace {

using State = DrawerUi::State;
using test::ScreenFixture;

// Drawer contents that write down what the drawer asks of them.
class RecordingContent : public CopyableComponent<RecordingContent, InfoDrawerContent> {
public:
    std::vector<std::string> calls;
    float large = -1.0f;
    float small = -1.0f;

    void SetPawnInfoCallbackInventory() override { calls.push_back("inventory"); }
    void SetPawnInfoCallbackLocation() override { calls.push_back("location"); }
    void SetPawnInfoCallbackNull() override { calls.push_back("null"); }
    void SetLargeInfoAlpha(float alpha) override { large = alpha; }
    void SetSmallInfoAlpha(float alpha) override { small = alpha; }
    void ClearEquipmentLargeItem() override { calls.push_back("clear"); }
    void DisplayMainPawn() override { calls.push_back("main"); }
};

// At 1920 x 1080 a canvas unit is a pixel, so drags are written in drawer heights.
struct DrawerFixture : ScreenFixture {
    DrawerUi& drawer = *screen.Get<DrawerUi>("InfoDrawer");
    ActionPanel& panel = *screen.Get<ActionPanel>("ActionPanel");
    RecordingContent& content =
        screen.Find("InfoDrawer")->FindChild("Content")->AddComponent<RecordingContent>();
    test::LogCapture log;

    DrawerFixture() {
        drawer.playerInfo = &content;
        runtime.Step();
    }
    // A point on the drawer, `below` pixels under its top edge.
    glm::vec2 OnDrawer(float below = 40.0f) const { return {500.0f, drawer.GetHeight() - below}; }
    // Drags the drawer's top by `distance` in `steps` frames and lets go.
    void DragBy(float distance, int steps) {
        const glm::vec2 from = OnDrawer();
        Drag(from, from + glm::vec2(0.0f, distance), steps);
    }
    int Signs() const { return drawer.notAllowedParent->ChildCount(); }
    int DragEvents() const {
        int count = 0;
        for (const AnalyticsEvent& event : analytics) count += event.name == "DrawerDrag";
        return count;
    }
};

// The release rules: a slow release goes to the nearest resting height (a tie
// to OPEN), a fling goes on in its direction (a downward fling from above OPEN
// all the way to CLOSED), and a refused FULL stays OPEN or where it was.
TEST(InfoDrawer, AReleasePicksTheNextStateByHeightAndFling) {
    DrawerFixture f;
    ASSERT_EQ(f.drawer.FullHeight(), 1085.0f);
    const float fullDrop = 1080.0f;
    const struct {
        float height;
        int direction;
        bool allowed;
        State next;
        bool refused;
    } cases[] = {
        {200, 0, true, State::OPEN, false},  // halfway between CLOSED and OPEN
        {199, 0, true, State::CLOSED, false},
        {700, 0, true, State::OPEN, false},
        {800, 0, true, State::FULL, false},
        {800, 0, false, State::FULL, false},  // a slow release does not ask
        {60, +1, true, State::CLOSED, false},
        {200, +1, true, State::OPEN, false},
        {200, -1, true, State::CLOSED, false},
        {500, +1, true, State::FULL, false},
        {500, -1, true, State::CLOSED, false},
        {500, +1, false, State::OPEN, true},
        {fullDrop, +1, true, State::FULL, false},
        {fullDrop, +1, false, State::OPEN, true},  // stays in the state it had
    };
    for (const auto& c : cases) {
        f.drawer.allowedFullScreen = c.allowed;
        bool refused = false;
        EXPECT_EQ(f.drawer.NextState(c.height, c.direction, refused), c.next)
            << c.height << " " << c.direction << " " << c.allowed;
        EXPECT_EQ(refused, c.refused) << c.height << " " << c.direction;
    }
}

// Drags through the event system: a slow release settles at the nearest
// height, a fling up goes FULL and a fling down from there goes CLOSED; each
// state gives the badges its action and sets the two faders; each release is
// reported and forgets the remembered state.
TEST(InfoDrawer, DragsAndFlingsMoveBetweenTheStates) {
    DrawerFixture f;
    f.drawer.SaveStateMemory();

    f.DragBy(90.0f, 9);  // 10 units a frame: slow
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.state, State::OPEN);
    EXPECT_EQ(f.drawer.GetHeight(), 330.0f);
    EXPECT_FALSE(f.drawer.stateMemorySet);
    EXPECT_FLOAT_EQ(f.content.large, 1.0f);
    EXPECT_FLOAT_EQ(f.content.small, 0.0f);

    f.DragBy(240.0f, 3);  // 80 units a frame: a fling
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.state, State::FULL);
    EXPECT_EQ(f.drawer.GetHeight(), f.drawer.FullHeight());
    EXPECT_FLOAT_EQ(f.content.large, 0.0f);

    f.DragBy(-300.0f, 4);
    EXPECT_GT(f.drawer.GetHeight(), 330.0f) << "let go above OPEN";
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.state, State::CLOSED);
    EXPECT_EQ(f.drawer.GetHeight(), 70.0f);
    EXPECT_FLOAT_EQ(f.content.large, 1.0f);
    EXPECT_FLOAT_EQ(f.content.small, 1.0f);

    ASSERT_EQ(f.DragEvents(), 3);
    std::vector<std::string> states;
    for (const AnalyticsEvent& event : f.analytics)
        if (const AnalyticsValue* state = event.parameters.Get("state")) states.push_back(state->text());
    EXPECT_EQ(states, (std::vector<std::string>{"OPEN", "FULL", "CLOSED"}));
    // The drawer settled in OPEN when it started; every drag began with a touch,
    // showed the main robot unless FULL, and each state gave its action.
    EXPECT_EQ(f.content.calls, (std::vector<std::string>{"location", "clear", "main", "location", "clear",
                                                         "main", "inventory", "clear", "null"}));
    EXPECT_TRUE(f.log.Contains("DrawerUi: Begin dragging drawer"));
}

// Without FULL, a drag up past OPEN + 300 snaps back to OPEN, blinks the
// not-allowed sign for 1.5 s and ignores the rest of the drag and its release.
TEST(InfoDrawer, ADragPastTheAllowedHeightIsCutOff) {
    DrawerFixture f;
    f.drawer.allowedFullScreen = false;
    const glm::vec2 from = f.OnDrawer();
    f.Mouse(from, false);
    f.Mouse(from, true);
    for (float y = 20.0f; y <= 400.0f; y += 20.0f) {
        f.Mouse(from + glm::vec2(0.0f, y), true);
        f.runtime.Step();
    }
    EXPECT_EQ(f.drawer.state, State::OPEN);
    EXPECT_EQ(f.Signs(), 1);
    f.Mouse(from + glm::vec2(0.0f, 500.0f), false);
    EXPECT_EQ(f.DragEvents(), 0) << "the release of a cut-off drag is ignored";

    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.GetHeight(), 330.0f);
    f.drawer.Full();  // refused again while the sign shows: still one sign
    f.runtime.Step();
    EXPECT_EQ(f.Signs(), 1);
    f.RunFor(1.2);
    EXPECT_EQ(f.Signs(), 0);
    f.drawer.Full();
    f.runtime.Step();
    EXPECT_EQ(f.Signs(), 1);
    EXPECT_EQ(f.drawer.state, State::OPEN);
}

// However open and close requests follow one another, and whatever a move
// had reached when the next began, the drawer ends at the height of the last
// request; hiding it during a move leaves it there too.
TEST(InfoDrawer, MovesInterruptedByOthersEndAtTheirOwnHeight) {
    DrawerFixture f;
    for (int round = 0; round < 15; ++round) {
        f.drawer.Close();
        f.runtime.Run(1 + round % 4);
        f.drawer.Full();
        f.runtime.Run(2 + round % 3);
        f.drawer.Open();
        f.runtime.Run(1 + round % 5);
    }
    f.drawer.Close();
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.GetHeight(), 70.0f);

    f.drawer.Full();
    f.runtime.Run(5);
    f.drawer.Hide(false);
    EXPECT_EQ(f.drawer.GetHeight(), f.drawer.FullHeight());
    f.drawer.Open();  // ignored while hidden
    f.drawer.Hide(true);
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.state, State::FULL);
    EXPECT_EQ(f.drawer.GetHeight(), f.drawer.FullHeight());

    // A drag takes the drawer from wherever its move had brought it.
    f.drawer.Close();
    f.runtime.Run(6);
    const float reached = f.drawer.GetHeight();
    const glm::vec2 from = f.OnDrawer();
    f.Mouse(from, false);
    f.Mouse(from, true);
    for (int step = 1; step <= 2; ++step) {
        f.Mouse(from - glm::vec2(0.0f, 10.0f * float(step)), true);
        f.runtime.Step();
    }
    EXPECT_EQ(f.drawer.GetHeight(), reached - 20.0f);
    f.Mouse(from - glm::vec2(0.0f, 20.0f), false);
}

// An inactive drawer closes and ignores drags; a touch still drops the
// enlarged equipment card. The state memory comes back only while it is kept.
TEST(InfoDrawer, InactiveDrawerAndStateMemory) {
    DrawerFixture f;
    f.drawer.SetActive(false);
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.GetHeight(), 70.0f);
    f.content.calls.clear();
    f.DragBy(200.0f, 4);
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.GetHeight(), 70.0f);
    EXPECT_EQ(f.content.calls, (std::vector<std::string>{"clear"}));

    f.drawer.SetActive(true);
    f.drawer.Open();
    f.drawer.SaveStateMemory();
    f.drawer.Close();
    f.RunFor(0.5);
    f.drawer.ResetStateMemory();
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.GetHeight(), 330.0f);
    EXPECT_TRUE(f.log.Contains("DrawerUi: Saving memory to OPEN"));
    EXPECT_TRUE(f.log.Contains("DrawerUi: Resetting memory to OPEN"));

    f.drawer.Close();
    f.RunFor(0.5);
    f.DragBy(10.0f, 2);  // a release forgets the memory
    f.RunFor(0.5);
    f.drawer.ResetStateMemory();
    f.RunFor(0.5);
    EXPECT_EQ(f.drawer.state, State::CLOSED);
}

// The action panel rides on the drawer's top edge up to OPEN and stays there
// when it goes FULL; without the drawer it rests at its offset.
TEST(InfoDrawer, TheActionPanelRidesOnTheDrawerEdge) {
    DrawerFixture f;
    f.panel.yButtonOffset = 10.0f;
    f.runtime.Step();
    EXPECT_EQ(f.panel.GetPosition().y, 340.0f);
    f.drawer.Close();
    f.runtime.Run(9);
    EXPECT_EQ(f.panel.GetPosition().y, 10.0f + f.drawer.GetHeight());
    f.RunFor(0.5);
    EXPECT_EQ(f.panel.GetPosition().y, 80.0f);
    f.drawer.Full();
    f.RunFor(0.5);
    EXPECT_EQ(f.panel.GetPosition().y, 340.0f);
    f.drawer.Hide(false);
    f.runtime.Step();
    EXPECT_EQ(f.panel.GetPosition().y, 10.0f);
}

}  // namespace
}  // namespace gs
