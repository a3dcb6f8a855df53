#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "model/GameManager.h"
#include "platform/gui/Label.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/CloudGameLobby.h"
#include "ui/OnlinePanels.h"
#include "ui/WaitingDisplay.h"

namespace gs {
namespace {

// The online panels over the in-game blocks, and a component that waits on
// the waiting display as the menu and the HUD do.
struct PanelsFixture : test::ScreenFixture {
    struct Waiter : Component {
        bool done = false;
        Routine Wait(WaitingDisplay& display) {
            co_await display.WaitForStop();
            done = true;
        }
    };

    PanelsFixture() {
        OnlinePanels::Register(runtime);
        panels = ScreenTable::Build(canvasObject, OnlinePanels::Screen());
        OnlinePanels::Connect(panels);
        canvas.UpdateLayout();
    }
    WaitingDisplay& Waiting() { return *panels.Get<WaitingDisplay>("WaitingDisplay"); }
    CloudGameLobby& Lobby() {
        panels.Find("CloudGameLobby")->SetActive(true);
        return *panels.Get<CloudGameLobby>("CloudGameLobby");
    }
    CloudGameEndMenu& End() { return *panels.Get<CloudGameEndMenu>("CloudGameEndMenu"); }
    Waiter& WaitForStop() {
        Waiter& waiter = runtime.CreateObject("Waiter").AddComponent<Waiter>();
        waiter.StartRoutine(waiter.Wait(Waiting()));
        return waiter;
    }
    // The names the lobby's labels show, in order.
    static std::vector<std::string> Shown(const CloudGameLobby& lobby) {
        std::vector<std::string> names;
        for (const Handle<GeneralText>& label : lobby.playerNames)
            if (label->Object().ActiveSelf()) names.push_back(label->text->text);
        return names;
    }
    void ClickStart(const CloudGameLobby& lobby) {
        canvas.UpdateLayout();
        Click(*lobby.startCloudGameButton->rect->ScreenPosition());
    }

    ScreenWidgets panels;
};

// The indicator stays up for 2 s of real time from its start when waited on,
// and a wait on a hidden indicator ends at once.
TEST(WaitingDisplay, StaysUpForTwoSecondsOnceShown) {
    PanelsFixture f;
    WaitingDisplay& display = f.Waiting();
    EXPECT_FALSE(display.IsShown());
    EXPECT_TRUE(f.WaitForStop().done) << "nothing to wait for";

    display.StartDisplay("Waiting for server");
    EXPECT_TRUE(display.IsShown());
    EXPECT_EQ(display.GetText(), "Waiting for server");
    f.RunFor(0.5);
    PanelsFixture::Waiter& early = f.WaitForStop();
    f.RunFor(1.4);
    EXPECT_FALSE(early.done);
    EXPECT_TRUE(display.IsShown());
    f.RunFor(0.2);
    EXPECT_TRUE(early.done);
    EXPECT_FALSE(display.IsShown());

    display.StartDisplay("Waiting for players");
    display.SetText("117");
    EXPECT_EQ(display.GetText(), "117");
    f.RunFor(3.0);
    PanelsFixture::Waiter& late = f.WaitForStop();
    EXPECT_TRUE(late.done) << "hidden on its first frame";
    EXPECT_FALSE(display.IsShown());

    display.StartDisplay("Waiting for players");
    display.StopDisplay();
    EXPECT_FALSE(display.IsShown());
}

// The labels follow the lobby every frame, as many names as there are labels;
// the start button needs two players and, pressed, runs its action once with
// the lobby's count until the next frame makes it pressable again.
TEST(CloudGameLobby, ShowsTheLobbysNamesAndStartsFromTwoPlayers) {
    PanelsFixture f;
    CloudGameLobby& lobby = f.Lobby();
    ASSERT_EQ(int(lobby.playerNames.size()), OnlinePanels::lobbyPlaces);
    std::vector<std::string> players = {"Ann"};
    lobby.lobbyPlayers = [&players] { return players; };
    std::vector<int> starts;
    lobby.Activate("abcd", true, [&starts](int n) { starts.push_back(n); });
    EXPECT_EQ(lobby.keyText->text->text, "abcd");
    EXPECT_EQ(PanelsFixture::Shown(lobby), players);
    EXPECT_FALSE(lobby.startCloudGameButton->IsInteractable());
    EXPECT_FLOAT_EQ(lobby.startCloudGameButton->text->text->color.a, CloudGameLobby::disabledAlpha);
    f.runtime.Step();
    f.ClickStart(lobby);
    EXPECT_TRUE(starts.empty()) << "one player cannot start";

    players.push_back("Ben");
    f.runtime.Step();
    EXPECT_EQ(PanelsFixture::Shown(lobby), players);
    EXPECT_TRUE(lobby.startCloudGameButton->IsInteractable());
    EXPECT_FLOAT_EQ(lobby.startCloudGameButton->text->text->color.a, 1.0f);
    f.ClickStart(lobby);
    EXPECT_EQ(starts, std::vector<int>{2});
    EXPECT_FALSE(lobby.startCloudGameButton->IsInteractable());
    f.ClickStart(lobby);
    EXPECT_EQ(starts, std::vector<int>{2}) << "not again in the same frame";
    players.push_back("Cid");
    f.runtime.Step();
    f.ClickStart(lobby);
    EXPECT_EQ(starts, (std::vector<int>{2, 3}));

    for (int i = 0; i < 7; ++i) players.push_back("P" + std::to_string(i));
    f.runtime.Step();
    const std::vector<std::string> shown = PanelsFixture::Shown(lobby);
    EXPECT_EQ(shown, std::vector<std::string>(players.begin(), players.begin() + OnlinePanels::lobbyPlaces));

    lobby.Close();
    EXPECT_FALSE(lobby.IsActive());
    f.runtime.Step();
    EXPECT_TRUE(PanelsFixture::Shown(lobby).empty());
    f.ClickStart(lobby);
    EXPECT_EQ(starts.size(), 2u) << "a closed lobby starts nothing";
}

// A joiner sees the names but no start button.
TEST(CloudGameLobby, AJoinerHasNoStartButton) {
    PanelsFixture f;
    CloudGameLobby& lobby = f.Lobby();
    lobby.lobbyPlayers = [] { return std::vector<std::string>{"Ann", "Ben"}; };
    lobby.Activate("abcd", false, nullptr);
    f.runtime.Step();
    EXPECT_FALSE(lobby.startCloudGameButton->Object().ActiveSelf());
    EXPECT_EQ(PanelsFixture::Shown(lobby), (std::vector<std::string>{"Ann", "Ben"}));
}

// A passing notice hides on a click; the final text replaces it and its click
// leaves the game, except in a development release, where it only hides.
TEST(CloudGameEndMenu, ANoticeHidesAndTheEndLeavesTheGame) {
    for (const bool development : {false, true}) {
        PanelsFixture f;
        GameManager::Switches switches = GameManager::switches();
        const GameManager::Switches saved = switches;
        switches.releaseType =
            development ? GameManager::ReleaseType::DEVELOPMENT : GameManager::ReleaseType::PRODUCTION;
        GameManager::SetSwitches(switches);
        CloudGameEndMenu& end = f.End();
        int left = 0;
        end.quit = [&left](std::function<void()>) { ++left; };
        EXPECT_FALSE(end.IsShown());

        end.Activate();
        end.SetTempText("Ben disconnected from game");
        EXPECT_EQ(end.text->GetText(), "Ben disconnected from game");
        f.runtime.Step();
        f.Click({960.0f, 900.0f});
        EXPECT_FALSE(end.IsShown());
        EXPECT_EQ(left, 0);

        end.Activate();
        end.SetTempText("Cid disconnected from game");
        end.SetEndText("disconnected from the game server");
        EXPECT_EQ(end.raycastBlocker->CallbackCount(), 1);
        f.runtime.Step();
        f.Click({960.0f, 900.0f});
        EXPECT_EQ(left, development ? 0 : 1) << development;
        EXPECT_EQ(end.IsShown(), !development) << development;
        GameManager::SetSwitches(saved);
    }
}

}  // namespace
}  // namespace gs
