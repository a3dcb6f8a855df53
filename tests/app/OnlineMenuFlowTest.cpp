// The main menu's online flow on in-process services with a manual clock:
// the lobby keys, the countdown of matchmaking and the way back out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/OnlineMenuFlow.h"
#include "layouts/Layouts.h"
#include "model/GameManager.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayFabMatchmakingService.h"
#include "platform/cloud/InProcessBackendStore.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/InProcessGameBackend.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/device/PlayerPrefs.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "ui/CloudGameLobby.h"
#include "ui/GuiTemplates.h"
#include "ui/OnlinePanels.h"
#include "ui/WaitingDisplay.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Devices on shared in-process services, a manual clock of 0.25 s frames, a
// preferences file of their own, and the menu's flow with its panels on the
// device added last (the live online layer).
struct FlowFixture {
    struct Device {
        MultiplayerManager* online = nullptr;
        std::shared_ptr<InProcessCloudClient> client;
    };

    test::LogCapture log;
    ManualClock clock{0.25};
    ScopedClock scopedClock{clock};
    fs::path folder = fs::temp_directory_path() / ("gs-flow-" + std::to_string(getpid()));
    SceneRuntime runtime;
    std::shared_ptr<InProcessCloudStore> store = std::make_shared<InProcessCloudStore>();
    std::shared_ptr<InProcessBackendStore> backends = std::make_shared<InProcessBackendStore>(
        [this] { return static_cast<int64_t>(clock.RealTime() * 1000.0); });
    std::deque<Device> devices;
    OnlineMenuFlow* flow = nullptr;
    std::vector<std::string> panels;
    int backs = 0;
    std::function<void()> robotPanelStart;

    FlowFixture() {
        fs::remove_all(folder);
        DataFolder::SetPath(folder);
        PlayerPrefs::Reload();
        RegisterLayouts();
    }
    ~FlowFixture() {
        DataFolder::ResetPath();
        PlayerPrefs::Reload();
        fs::remove_all(folder);
    }

    Device& Add(const std::string& name) {
        SceneObject& object = runtime.CreateObject("Online " + name);
        Device& device = devices.emplace_back();
        device.client = std::make_shared<InProcessCloudClient>(store);
        FirebaseManager& firebase = object.AddComponent<FirebaseManager>();
        firebase.UseDatabase(device.client);
        auto& matchmaking = object.AddComponent<PlayFabMatchmakingService>();
        PlayFabManager& playFab = object.AddComponent<PlayFabManager>();
        playFab.matchmakingService = Handle<PlayFabMatchmakingService>(&matchmaking);
        playFab.deviceId = "device-" + name;
        playFab.UseBackend(std::make_shared<InProcessGameBackend>(backends));
        device.online = &object.AddComponent<MultiplayerManager>();
        device.online->playFabManager = Handle<PlayFabManager>(&playFab);
        device.online->firebaseManager = Handle<FirebaseManager>(&firebase);
        return device;
    }

    // The menu's flow and panels; its start restarts the live online layer.
    OnlineMenuFlow& Menu() {
        GuiTemplates::Register(runtime);
        OnlinePanels::Register(runtime);
        SceneObject& canvas = runtime.CreateObject("Menu");
        GuiTemplates::SetUpCanvas(canvas);
        const ScreenWidgets nodes = ScreenTable::Build(canvas, OnlinePanels::Screen());
        OnlinePanels::Connect(nodes);
        flow = &canvas.AddComponent<OnlineMenuFlow>();
        flow->cloudGameLobby = nodes.Get<CloudGameLobby>("CloudGameLobby");
        flow->waitForOnlineGameText = nodes.Get<WaitingDisplay>("WaitingDisplay");
        flow->courses = {"Chess"};
        flow->services.showPanel = [this](const std::string& panel, bool) { panels.push_back(panel); };
        flow->services.back = [this] {
            ++backs;
            flow->Back();
        };
        flow->services.setupRobotPanel = [this](const std::string&, std::function<void()> start) {
            robotPanelStart = std::move(start);
        };
        flow->services.playerName = [] { return std::string("Cleo"); };
        return *flow;
    }

    template <class Done>
    bool RunUntil(Done done, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            runtime.Step();
        }
        return done();
    }
    bool Registered(const Device& device) {
        return RunUntil([&] { return device.online->hasMatchStartTime && device.online->connection(); });
    }
    std::string Waiting() const { return flow->waitForOnlineGameText->GetText(); }
};

// A first visit of a store build makes a fresh key to create under and has no
// key to join; the key of a started lobby comes back on the next visit, a
// stored key that does not fit gives way to a fresh one, and a development
// release always has its own key.
TEST(OnlineMenuFlow, TheCreateKeyIsFreshStoredOrTheDevelopmentOne) {
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    {
        FlowFixture f;
        OnlineMenuFlow& flow = f.Menu();
        flow.OpenOnlineGameSelection_Callback(true);
        EXPECT_TRUE(std::regex_match(flow.onlineGameKeyText, guid)) << flow.onlineGameKeyText;
        EXPECT_EQ(flow.onlineGameInputKeyText, "");
        EXPECT_FALSE(flow.EditJoinOnlineKeyInput_Callback("").joinable);
        EXPECT_EQ(f.panels.back(), OnlineMenuFlow::ONLINE_SELECTION_PANEL);
        const std::string first = flow.onlineGameKeyText;
        flow.OpenOnlineGameSelection_Callback(false);
        EXPECT_EQ(flow.onlineGameKeyText, first) << "the key stays for the visit";
    }
    for (const std::string& stored : {std::string("Room_7"), std::string("../_register")}) {
        FlowFixture f;
        PlayerPrefs::SetString(OnlineMenuFlow::CREATE_KEY_PREF, stored);
        PlayerPrefs::SetString(OnlineMenuFlow::JOIN_KEY_PREF, stored);
        OnlineMenuFlow& flow = f.Menu();
        flow.OpenOnlineGameSelection_Callback(true);
        const bool fits = stored == "Room_7";
        EXPECT_EQ(flow.onlineGameKeyText == stored, fits) << stored;
        EXPECT_EQ(std::regex_match(flow.onlineGameKeyText, guid), !fits) << stored;
        EXPECT_EQ(flow.onlineGameInputKeyText, fits ? stored : "") << stored;
    }
    {
        FlowFixture f;
        GameManager::Switches switches = GameManager::switches();
        const GameManager::Switches saved = switches;
        switches.releaseType = GameManager::ReleaseType::DEVELOPMENT;
        GameManager::SetSwitches(switches);
        OnlineMenuFlow& flow = f.Menu();
        flow.onlineGameKeyText = "typed";
        flow.OpenOnlineGameSelection_Callback(true);
        EXPECT_EQ(flow.onlineGameKeyText, flow.developmentLobbyKey);
        GameManager::SetSwitches(saved);
    }
}

// A typed key that does not fit cannot be joined and says why; one that fits can.
TEST(OnlineMenuFlow, ATypedKeyIsCheckedBeforeItCanBeJoined) {
    FlowFixture f;
    OnlineMenuFlow& flow = f.Menu();
    const struct {
        std::string key;
        bool joinable;
        std::string message;
    } cases[] = {
        {"abcd", true, ""},
        {"", false, ""},
        {"a b", false, "A game key has only letters, digits, '-' and '_'"},
        {"../_register", false, "A game key has only letters, digits, '-' and '_'"},
        {std::string(65, 'k'), false, "A game key has at most 64 characters"},
    };
    for (const auto& c : cases) {
        const OnlineMenuFlow::JoinKeyState state = flow.EditJoinOnlineKeyInput_Callback(c.key);
        EXPECT_EQ(state.joinable, c.joinable) << c.key;
        EXPECT_EQ(state.message, c.message) << c.key;
        EXPECT_EQ(flow.onlineGameInputKeyText, c.key);
    }
}

// Open matchmaking alone: the waiting display counts the seconds down from
// 119 and at 0 the back action cancels it and returns to the online selection.
TEST(OnlineMenuFlow, MatchmakingCountsDownAndGoesBackAtZero) {
    FlowFixture f;
    FlowFixture::Device& alice = f.Add("alice");
    OnlineMenuFlow& flow = f.Menu();
    ASSERT_TRUE(f.Registered(alice));
    flow.OpenOnlineGameSelection_Callback(true);
    flow.OpenJoinOpenOnlineGame_Callback();
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::SELECT_ROBOT_PANEL);
    ASSERT_TRUE(f.robotPanelStart);
    f.robotPanelStart();
    const double start = f.clock.RealTime();
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::WAIT_ONLINE_PANEL);
    EXPECT_EQ(f.Waiting(), "Waiting for players");
    f.runtime.Run(2);
    EXPECT_EQ(f.Waiting(), "119");
    f.RunUntil([&] { return f.backs > 0; }, 1000);
    EXPECT_EQ(f.backs, 1);
    // No whole second left: the countdown shows 0 once 119 s and a bit have passed.
    EXPECT_GT(f.clock.RealTime() - start, 119.0);
    EXPECT_LE(f.clock.RealTime() - start, 119.5);
    EXPECT_FALSE(flow.matchmakingRunning());
    EXPECT_FALSE(flow.waitForOnlineGameText->IsShown());
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::ONLINE_SELECTION_PANEL);
}

// A joiner who goes back while waiting for the creator's lobby stops waiting:
// the lobby made afterwards does not pull the player in. A creator's lobby
// then runs to its start with the joiner who stays, and the creator's key is
// kept for the next visit.
TEST(OnlineMenuFlow, GoingBackStopsTheLobbyWaitAndAStartedLobbyKeepsItsKey) {
    FlowFixture f;
    FlowFixture::Device& creator = f.Add("creator");
    FlowFixture::Device& cleo = f.Add("cleo");
    OnlineMenuFlow& flow = f.Menu();
    creator.online->Init();
    ASSERT_TRUE(f.Registered(creator));
    ASSERT_TRUE(f.Registered(cleo));
    flow.OpenOnlineGameSelection_Callback(true);
    flow.OpenJoinPrivateOnlineGame_Callback();
    ASSERT_TRUE(flow.EditJoinOnlineKeyInput_Callback("Room_7").joinable);
    flow.JoinOnlineWithKey_Callback();
    f.robotPanelStart();
    EXPECT_TRUE(flow.lobbyRunning());
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::WAIT_ONLINE_PANEL);
    EXPECT_EQ(f.Waiting(), "Waiting for server");
    f.runtime.Run(4);
    EXPECT_TRUE(flow.Back());
    EXPECT_FALSE(flow.lobbyRunning());
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::ONLINE_SELECTION_PANEL);

    creator.online->StartWaitingForLobbyData("Room_7");
    creator.online->CreateLobby("Room_7", "Ann");
    f.RunUntil([&] { return creator.online->lobbyExists(); });
    f.runtime.Run(20);
    EXPECT_EQ(creator.online->playersInLobby.size(), 1u) << "the joiner who left stays out";

    // Now Cleo creates a lobby of her own, and the creator's device joins it.
    flow.CreateOnlineWithKey_Callback();
    const std::string key = flow.onlineGameKeyText;
    f.robotPanelStart();
    EXPECT_EQ(f.panels.back(), OnlineMenuFlow::CLOUD_LOBBY_PANEL);
    ASSERT_TRUE(f.RunUntil([&] { return cleo.online->lobbyExists(); }));
    CloudGameLobby& lobby = *flow.cloudGameLobby;
    lobby.Object().SetActive(true);
    f.runtime.Step();
    EXPECT_FALSE(lobby.startCloudGameButton->IsInteractable());
    creator.online->StartWaitingForLobbyData(key);
    f.RunUntil([&] { return creator.online->lobbyExists(); });
    creator.online->JoinLobby(key, "Ann");
    ASSERT_TRUE(f.RunUntil([&] { return lobby.startCloudGameButton->IsInteractable(); }));
    lobby.startCloudGameButton->button->Press();
    ASSERT_TRUE(f.RunUntil([&] { return flow.matchmakingRunning(); }));
    EXPECT_TRUE(f.log.Contains("Server is starting game from lobby " + key));
    EXPECT_EQ(PlayerPrefs::GetString(OnlineMenuFlow::CREATE_KEY_PREF), key);
    EXPECT_TRUE(flow.Back());
    EXPECT_TRUE(cleo.online->lobbiesCreatedBySelf.empty()) << "leaving deletes the lobbies made here";
}

// The online button is enabled once a second while the online layer is
// connected and pulses while it is not, for 20 s; a version that is not a
// number counts as 1.
TEST(OnlineMenuFlow, TheOnlineButtonFollowsTheConnectionAndPulsesAWhile) {
    EXPECT_EQ(OnlineMenuFlow::ParseVersion("1.5"), 1.5);
    EXPECT_EQ(OnlineMenuFlow::ParseVersion("0.1.0"), 1.0);
    EXPECT_EQ(OnlineMenuFlow::ParseVersion(""), 1.0);
    EXPECT_FLOAT_EQ(OnlineMenuFlow::OnlineButtonAlpha(true, 30.0, 0.1), 1.0f);
    EXPECT_FLOAT_EQ(OnlineMenuFlow::OnlineButtonAlpha(false, 1.0, 0.0), 1.0f);
    EXPECT_FLOAT_EQ(OnlineMenuFlow::OnlineButtonAlpha(false, 1.0, 1.0 / 3.0), 0.3f);
    EXPECT_FLOAT_EQ(OnlineMenuFlow::OnlineButtonAlpha(false, 20.0, 0.0), 0.3f);

    FlowFixture f;
    FlowFixture::Device& alice = f.Add("alice");
    OnlineMenuFlow& flow = f.Menu();
    std::vector<bool> enabled;
    float alpha = -1.0f;
    flow.services.setOnlineButton = [&enabled](bool on) { enabled.push_back(on); };
    flow.services.setOnlineButtonAlpha = [&alpha](float a) { alpha = a; };
    f.runtime.Step();
    ASSERT_FALSE(enabled.empty());
    EXPECT_FALSE(enabled.front()) << "disabled until connected";
    ASSERT_TRUE(f.RunUntil([&] { return enabled.back(); }));
    f.runtime.Step();
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    alice.client->SetConnected(false);
    ASSERT_TRUE(f.RunUntil([&] { return !enabled.back(); }, 40));
    f.runtime.Run(200);
    EXPECT_FLOAT_EQ(alpha, 0.3f) << "the pulse has ended";
}

}  // namespace
}  // namespace gs
