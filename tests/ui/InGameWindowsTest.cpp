/*
 * Checks that the in-game windows can stand in front of another set of screens: they react to the
 * puzzle's end and the menu switch themselves and still hand those calls on. Recording screens sit
 * behind, the windows wrap them with Over, and the test calls the wrapped set as the game would.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "platform/gui/Button.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessScreens.h"
#include "ui/InGameMenu.h"
#include "ui/InGameWindows.h"
#include "ui/PuzzleGameEndMenu.h"
#include "ui/WindowTemplates.h"
#include "widgets/GeneralButton.h"

namespace gs {
namespace {

// The in-game screen behind the windows, noting the calls the windows pass on.
struct ScreenBehind : HeadlessScreens {
    void InGameMenuActive(bool active) override { calls.push_back(active ? "menu on" : "menu off"); }
    void ShowMessage(const RoundEvent&) override { calls.push_back("message"); }
    std::vector<std::string> calls;
};
// Both actions are dropped here, so a next-level action that runs in the test must have come from
// the window's own button.
struct GuideBehind : HeadlessGuideScreen {
    void DisplayPuzzleEndMenu(int stars, Action, Action) override {
        calls.push_back("puzzle end " + std::to_string(stars));
    }
    void ShowPuzzleDamage(int damage) override { calls.push_back("damage " + std::to_string(damage)); }
    std::vector<std::string> calls;
};

// The puzzle mode's end and the menu switch reach the windows through the
// play manager's screens and are passed on to the screen behind; the rest
// goes behind unchanged.
TEST(InGameWindows, ThePuzzleEndAndTheMenuSwitchShowOnTheWindowsAndReachTheScreenBehind) {
    test::ScreenFixture f;
    WindowTemplates::Register(f.runtime);
    InGameWindows& windows = InGameWindows::Build(f.canvasObject, f.runtime.CreateObject("Board"));
    f.runtime.Step();
    ScreenBehind screen;
    GuideBehind guide;
    RoundScreens behind = screen.Screens();
    // The guide has to be in place before Over is called, since the wrapped set is made from this
    // one.
    behind.guide = &guide;
    const RoundScreens front = windows.Over(behind);
    // Roles the windows do not handle keep the very same pointers.
    EXPECT_EQ(front.programming, behind.programming);
    EXPECT_EQ(front.badges, behind.badges);
    PuzzleGameEndMenu& puzzle = *windows.puzzleEnd;
    EXPECT_FALSE(puzzle.Object().ActiveInHierarchy());

    int nexts = 0;
    front.guide->ShowPuzzleDamage(2);
    // The second action is left empty; the test presses just the next-level button.
    front.guide->DisplayPuzzleEndMenu(2, [&nexts] { ++nexts; }, {});
    EXPECT_TRUE(puzzle.Object().ActiveInHierarchy());
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"damage 2", "puzzle end 2"}));
    puzzle.nextLevelButton->button->Press();
    // The short run gives the press time to take effect: the action runs once and the window
    // hides.
    f.RunFor(0.1);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(puzzle.Object().ActiveInHierarchy());

    front.notices->InGameMenuActive(false);
    EXPECT_FALSE(windows.menu->active);
    // Sent between the two menu switches, so the recorded list also proves that the order is kept.
    front.notices->ShowMessage({});
    front.notices->InGameMenuActive(true);
    EXPECT_TRUE(windows.menu->active);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"menu off", "message", "menu on"}));
}

}  // namespace
}  // namespace gs
