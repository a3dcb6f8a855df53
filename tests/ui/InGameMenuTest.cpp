/*
 * Drives the in-game side menu with clicks, drags and simulated time, then checks where its panel
 * rests, how dark the blocker beside it gets and what a press sets off. The fixture swaps the
 * menu's action callbacks for recorders, so a press can leave traces in three places: the
 * fixture's actions, the command calls and the analytics events. Table-driven tests build a new
 * fixture per row, which keeps the records of one row out of the next. The release switches are
 * global, so the developer-button test restores them itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "ui/InGameMenu.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {
namespace {

using test::WindowFixture;

// The menu reference is initialised after the WindowFixture base and before the constructor body,
// which is why the body can already assign callbacks through it. Those callbacks capture this, so
// a fixture has to stay where it was built and must not be copied.
struct MenuFixture : WindowFixture {
    explicit MenuFixture(bool classic = true) : WindowFixture(classic) {
        actions = {};
        menu.actions.quit = [this] { actions.push_back("quit"); };
        menu.actions.help = [this] { actions.push_back("help"); };
        menu.actions.replay = [this] { actions.push_back("replay"); };
        menu.actions.priority = [this] { actions.push_back("priority"); };
        menu.actions.localizePlayer = [this] { actions.push_back("localizePlayer"); };
        menu.actions.localizeCheckpoint = [this] { actions.push_back("localizeCheckpoint"); };
        menu.actions.displayLogs = [this] { actions.push_back("displayLogs"); };
    }
    InGameMenu& menu = *windows.Find("InGameMenu")->GetComponentInChildren<InGameMenu>();
    std::vector<std::string> actions;

    // Half a second covers the whole slide: the first test finds the panel at 0 after 0.45 s.
    // Clicks and drags that follow then aim at a panel at rest.
    void OpenFully() {
        menu.Open();
        RunFor(0.5);
    }
    float X() const { return menu.GetPosition().x; }
    float BlockerAlpha() const { return menu.raycastBlocker->GetAlpha(); }
    GeneralButton& Button(const std::string& name) const {
        return *windows.Find("InGameMenu")
                    ->FindChild("Panel")
                    ->FindChild(name)
                    ->GetComponent<GeneralButton>();
    }
};

TEST(InGameMenu, SlidesOpenOverADarkeningCatcherAndATapOnItCloses) {
    MenuFixture f;
    EXPECT_FLOAT_EQ(f.menu.closedPosition, -545.0f);
    EXPECT_FLOAT_EQ(f.X(), f.menu.closedPosition);
    EXPECT_FLOAT_EQ(f.BlockerAlpha(), 0.0f);
    f.menu.Open();
    EXPECT_TRUE(f.menu.IsOpen());
    // The slide must still be under way after 0.15 s and finished 0.3 s later, so changing its
    // duration can break these checks.
    f.RunFor(0.15);
    EXPECT_GT(f.X(), f.menu.closedPosition);
    EXPECT_LT(f.X(), 0.0f);
    // The darkness follows the slide itself, not a timer of its own: at an open status of 0.5 the
    // alpha has to be 0.25.
    EXPECT_NEAR(f.BlockerAlpha(), 0.5f * f.menu.GetOpenScreenStatus(), 1e-5);
    f.RunFor(0.3);
    EXPECT_FLOAT_EQ(f.X(), 0.0f);
    EXPECT_FLOAT_EQ(f.BlockerAlpha(), 0.5f);
    // A tap on the darkened board beside the panel.
    f.Click(f.screenSize * glm::vec2(0.8f, 0.5f));
    // The menu counts as closed right after the tap, while the panel still needs time to slide
    // back.
    EXPECT_FALSE(f.menu.IsOpen());
    f.RunFor(0.4);
    EXPECT_FLOAT_EQ(f.X(), f.menu.closedPosition);
    EXPECT_FLOAT_EQ(f.BlockerAlpha(), 0.0f);
}

TEST(InGameMenu, EachButtonRunsItsCommandReportsItAndClosesOrStays) {
    // The lists are compared whole, so a button that also runs a second action or command fails
    // its row. InnerWalls expects neither, and no event.
    struct Case {
        const char* button;
        std::vector<std::string> actions;
        std::vector<std::string> commands;
        const char* event;
        bool staysOpen;
    };
    const Case cases[] = {
        {"Quit", {"quit"}, {}, nullptr, false},
        {"Help", {"help"}, {}, "HelpPressed", false},
        {"Replay", {"replay"}, {}, "ReplayPressed", false},
        {"Priority", {"priority"}, {}, "PriorityPressed", false},
        {"LocatePlayer", {"localizePlayer"}, {}, "LocalizePlayerPressed", false},
        {"LocateCheckpoint", {"localizeCheckpoint"}, {}, "LocalizeCheckpointPressed", false},
        {"BreadCrumbs", {}, {"trail on"}, "BreadCrumbsPressed", true},
        {"AiPath", {}, {"path on"}, "ShowAiPathPressed", true},
        {"InnerWalls", {}, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuFixture f;
        f.OpenFully();
        f.ClickOn(f.Button(c.button));
        EXPECT_EQ(f.actions, c.actions);
        EXPECT_EQ(f.commands.calls, c.commands);
        // A null event becomes an empty list: Quit runs its action but must report nothing.
        EXPECT_EQ(f.EventNames(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(f.menu.IsOpen(), c.staysOpen);
    }
}

TEST(InGameMenu, DisplaySwitchesToggleAndReportTheirState) {
    MenuFixture f;
    f.OpenFully();
    GeneralButton& trail = f.Button("BreadCrumbs");
    f.ClickOn(trail);
    EXPECT_TRUE(trail.isSet);
    f.ClickOn(trail);
    EXPECT_FALSE(trail.isSet);
    f.ClickOn(f.Button("AiPath"));
    EXPECT_EQ(f.commands.calls, (std::vector<std::string>{"trail on", "trail off", "path on"}));
    // An assertion, not an expectation, because the lines below index up to element 2.
    ASSERT_EQ(f.analytics.size(), 3u);
    EXPECT_EQ(f.analytics[0].parameters, (AnalyticsParameters{{"value", true}}));
    EXPECT_EQ(f.analytics[1].parameters, (AnalyticsParameters{{"value", false}}));
    EXPECT_EQ(f.analytics[2].name, "ShowAiPathPressed");
    EXPECT_TRUE(f.menu.IsOpen());
}

TEST(InGameMenu, AReleasedDragSlidesToTheNearerEndOrTheWayItWasFlung) {
    // Distance and frame count together set the speed. Over 30 frames, -135 is 4.5 pixels a frame
    // and the position decides; over 2 frames, -120 is 60 a frame and closes the menu, although it
    // covers less than the quarter that stays open when slow.
    struct Case {
        const char* what;
        float pixels;
        int frames;
        bool open;
    };
    // The panel's width is 540 canvas units; the screen shows 1 unit per pixel.
    const Case cases[] = {
        {"slowly a quarter to the left stays open", -135, 30, true},
        {"slowly three quarters to the left closes", -405, 30, false},
        {"a quick swipe to the left closes", -120, 2, false},
        {"a quick swipe to the right keeps it open", 120, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f;
        f.OpenFully();
        // The drag starts on the Help button's row, so the check on actions below shows that a
        // drag is not also taken as a press.
        const glm::vec2 from = f.Pixel(f.Button("Help").Object()) + glm::vec2(-100.0f, 0.0f);
        f.Drag(from, from + glm::vec2(c.pixels, 0.0f), c.frames);
        f.RunFor(0.5);
        EXPECT_EQ(f.menu.IsOpen(), c.open);
        EXPECT_FLOAT_EQ(f.X(), c.open ? 0.0f : f.menu.closedPosition);
        EXPECT_TRUE(f.actions.empty()) << "a drag over a button presses nothing";
    }
}

TEST(InGameMenu, OutsideTheClassicModeThePlayerFunctionsStayDisabled) {
    struct Case {
        const char* what;
        bool classic;
    };
    for (const Case c : {Case{"classic game", true}, Case{"puzzle", false}}) {
        SCOPED_TRACE(c.what);
        MenuFixture f(c.classic);
        // All three groups are asked to switch on in both modes, so a button still disabled in the
        // puzzle is held back by the mode and not by a missing request.
        f.menu.SetFunctionButtonsActive(true);
        f.menu.SetReplayButtonActive(true);
        f.menu.SetActivationButtonsActive(true);
        for (const char* name :
             {"Replay", "Priority", "LocatePlayer", "LocateCheckpoint", "BreadCrumbs", "AiPath"})
            EXPECT_EQ(f.Button(name).IsInteractable(), c.classic) << name;
        EXPECT_TRUE(f.Button("Quit").IsInteractable());
        EXPECT_TRUE(f.Button("Help").IsInteractable());
        EXPECT_FALSE(f.Button("InnerWalls").IsInteractable());
        // The screen's requests switch them off and on again in the classic mode.
        f.menu.SetActivationButtonsActive(false);
        EXPECT_FALSE(f.Button("Priority").IsInteractable());
        // Replay has its own switch, so turning the activation buttons off leaves it as it was.
        EXPECT_EQ(f.Button("Replay").IsInteractable(), c.classic);
    }
}

TEST(InGameMenu, WhileDeactivatedOpeningQuitsAndNothingSlides) {
    MenuFixture f;
    f.menu.SetActive(false);
    // A deactivated menu turns the open request into a single quit action, and the panel stays at
    // its closed position.
    f.menu.Open();
    f.RunFor(0.5);
    EXPECT_EQ(f.actions, std::vector<std::string>{"quit"});
    EXPECT_FALSE(f.menu.IsOpen());
    EXPECT_FLOAT_EQ(f.X(), f.menu.closedPosition);
}

TEST(InGameMenu, DeveloperButtonsInADevelopmentReleaseOnly) {
    struct Case {
        const char* button;
        const char* call;
        bool staysOpen;
    };
    const Case cases[] = {
        {"DisplayLogs_Callback", "displayLogs", false},
        {"Win_Callback", "Win", false},
        {"Forfeit_Callback", "Forfeit", false},
        {"KillMainPlayerPawn_Callback", "KillMainPlayerPawn", false},
        {"FireAllWeapons_Callback", "FireAllWeaponsNow", false},
        {"ToggleAutoPlay", "ToggleAutoPlay", false},
        {"GivePlayerDamage", "GivePlayerDamage 1 saved", true},
        {"GoShopping", "StartRiggedShop", false},
        {"ShowPawnTarget", "ShowPawnTarget", false},
        {"RespawnPlayer_Callback", "RespawnPawn", false},
    };
    const GameManager::Switches saved = GameManager::switches();
    GameManager::Switches development = saved;
    development.releaseType = GameManager::ReleaseType::DEVELOPMENT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The development switches are in force only while the fixture is built, and the buttons
        // stay active after the restore. Restoring before the first assertion means that a failing
        // row cannot leave the changed switches to later tests.
        GameManager::SetSwitches(development);
        MenuFixture f;
        GameManager::SetSwitches(saved);
        ASSERT_TRUE(f.menu.devButtonsParent->ActiveSelf());
        f.OpenFully();
        SceneObject* dev = f.menu.devButtonsParent->FindChild("DevButtons")->FindChild(c.button);
        ASSERT_NE(dev, nullptr);
        f.ClickOn(*dev);
        // DisplayLogs arrives through the menu's actions and the other buttons through the
        // commands. Joining both lists lets one comparison demand exactly one call, whichever way
        // it came.
        std::vector<std::string> calls = f.commands.calls;
        calls.insert(calls.end(), f.actions.begin(), f.actions.end());
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_EQ(f.menu.IsOpen(), c.staysOpen);
    }
    // Built with the saved switches, so this check relies on the test program not running as a
    // development release.
    MenuFixture production;
    EXPECT_FALSE(production.menu.devButtonsParent->ActiveSelf());
}

}  // namespace
}  // namespace gs
