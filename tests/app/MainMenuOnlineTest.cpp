// The main menu's online panels in the shell, on a private online server: a
// lobby created from the menu with its key shared and a second device in it,
// and a lobby joined by a typed key that the join button checks first.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "app/OnlineMenuFlow.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayFabMatchmakingService.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "platform/device/PlayerPrefs.h"
#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/Toggle.h"
#include "platform/scene/SceneObject.h"
#include "tests/app/ShellFixture.h"
#include "tests/cloud/server/RedisTestServer.h"
#include "ui/CloudGameLobby.h"
#include "ui/WaitingDisplay.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MainMenuPanels.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"

namespace gs {
namespace {

// The shell's real menu (without its board backdrop) on a private server,
// and a second device beside it whose online layer the test drives by hand.
class MenuOnline : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        ASSERT_TRUE(server.Ready()) << server.Error();
        options.switches.mainMenuScene = ShellScenes::mainMenuScene;
        options.menuBackdrop = false;
        services = Services();
        ASSERT_TRUE(services.database);
        options.cloud = &services;
    }

    CloudServices Services() const {
        std::string error;
        const std::optional<CloudServices> made =
            CloudServices::Make(server.Endpoint().socketPath, server.GameCredentials(), error);
        EXPECT_TRUE(made) << error;
        return made ? *made : CloudServices{};
    }

    // Boots to the menu with the peer beside it; the menu's online layer stays the live one.
    MainMenu& Menu() {
        Boot();
        runtime->Run(3);
        menu = runtime->FindComponent<MainMenu>();
        EXPECT_NE(menu, nullptr);
        const Handle<MultiplayerManager> live = MultiplayerManager::instance;
        peerServices = Services();
        SceneObject& object = runtime->CreateObject("Peer");
        FirebaseManager& firebase = object.AddComponent<FirebaseManager>();
        firebase.user = peerServices.user;
        firebase.pword = peerServices.password;
        firebase.UseDatabase(peerServices.database);
        PlayFabMatchmakingService& matchmaking = object.AddComponent<PlayFabMatchmakingService>();
        PlayFabManager& playFab = object.AddComponent<PlayFabManager>();
        playFab.matchmakingService = Handle<PlayFabMatchmakingService>(&matchmaking);
        playFab.deviceId = "device-peer";
        playFab.UseBackend(peerServices.backend);
        peer = &object.AddComponent<MultiplayerManager>();
        peer->firebaseManager = Handle<FirebaseManager>(&firebase);
        peer->playFabManager = Handle<PlayFabManager>(&playFab);
        MultiplayerManager::instance = live;
        peer->Init();
        return *menu;
    }

    // Runs frames, each waiting a moment for the server's answers, until `done` holds.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            runtime->Step();
            for (const CloudServices* s : {&services, &peerServices})
                if (auto* redis = dynamic_cast<RedisCloudDatabase*>(s->database.get()))
                    redis->WaitForCallbacks(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool Shown(const char* panel) const { return menu->panels->IsCurrentPanel(panel); }
    bool Connected() {
        return RunUntil([&] {
            return menu->openMultiplayerButton->IsInteractable() && peer->hasMatchStartTime &&
                   peer->connection();
        });
    }
    static bool Pressable(const GeneralButton& button) { return button.IsInteractable(); }
    OnlineMenuFlow& Flow() { return *runtime->FindComponent<OnlineMenuFlow>(); }

    test::RedisTestServer server;
    CloudServices services;
    CloudServices peerServices;
    MainMenu* menu = nullptr;
    MultiplayerManager* peer = nullptr;
};

// The online button opens the selection once connected; a new key is made to
// create under and shared; the robot panel of an online player has no colour
// choice and a start button that opens the lobby; the peer who joins by the
// key shows in the lobby, whose start goes on to the match's wait; going back
// leaves and deletes the lobby, and the started lobby's key is kept.
TEST_F(MenuOnline, ALobbyCreatedFromTheMenuShowsThePeerWhoJoinsAndItsStartGoesOnToTheMatch) {
    MainMenu& m = Menu();
    ASSERT_TRUE(Connected());
    m.openMultiplayerButton->button->Press();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::ONLINE_SELECTION_PANEL); }));
    const std::string key = m.onlineGameKeyText->text->text;
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"))) << key;
    EXPECT_FALSE(Pressable(*m.joinOnlineButton)) << "no key to join yet";

    m.OpenCreatePrivateOnlineGame_Callback();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::CREATE_PRIVATE_PANEL); }));
    m.ShareOnlineKeyWithFriends_Callback();
    EXPECT_TRUE(log.Contains("Sharing online key: " + key));
    m.CreateOnlineWithKey_Callback();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::SELECT_ROBOT_PANEL); }));
    EXPECT_EQ(m.startGameButton->text->GetText(), "game lobby");
    EXPECT_FALSE(m.colorSelectionToggleGroup->Object().ActiveInHierarchy()) << "the server gives the colours";
    m.playerInputName->SetText("Ann");
    m.startGameButton->button->Press();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::CLOUD_LOBBY_PANEL); }));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Server is creating lobby " + key); }));

    CloudGameLobby& lobby = *m.cloudGameLobby;
    ASSERT_TRUE(peer->StartWaitingForLobbyData(key));
    ASSERT_TRUE(RunUntil([&] { return peer->lobbyExists(); }));
    EXPECT_FALSE(lobby.startCloudGameButton->IsInteractable()) << "one player cannot start";
    ASSERT_TRUE(peer->JoinLobby(key, "Bert"));
    ASSERT_TRUE(RunUntil([&] { return lobby.startCloudGameButton->IsInteractable(); }));
    // In the lobby record's order.
    std::set<std::string> names = {lobby.playerNames[0]->text->text, lobby.playerNames[1]->text->text};
    EXPECT_EQ(names, (std::set<std::string>{"Ann", "Bert"}));
    EXPECT_FALSE(lobby.playerNames[2]->Object().ActiveSelf());

    lobby.startCloudGameButton->button->Press();
    ASSERT_TRUE(RunUntil([&] { return Flow().matchmakingRunning(); }));
    EXPECT_TRUE(Shown(MainMenu::WAIT_ONLINE_PANEL));
    EXPECT_EQ(PlayerPrefs::GetString(OnlineMenuFlow::CREATE_KEY_PREF), key);
    ASSERT_TRUE(RunUntil([&] { return m.waitForOnlineGameText->GetText() == "119"; }));

    m.Back_Callback();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::ONLINE_SELECTION_PANEL); }));
    EXPECT_FALSE(Flow().matchmakingRunning());
    EXPECT_TRUE(MultiplayerManager::instance->lobbiesCreatedBySelf.empty()) << "leaving deletes the lobby";
    EXPECT_EQ(m.onlineGameKeyText->text->text, key) << "the same key on the next visit";
}

// The join button follows the typed key (a key that does not fit says why);
// a joiner waits for the lobby, enters it once the peer has made it, and goes
// on to the match's wait when the peer starts it, keeping the key.
TEST_F(MenuOnline, AJoinerTypesTheKeyWaitsForTheLobbyAndGoesOnWhenThePeerStartsIt) {
    MainMenu& m = Menu();
    ASSERT_TRUE(Connected());
    m.OpenOnlineGameSelection_Callback(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::ONLINE_SELECTION_PANEL); }));
    m.OpenJoinPrivateOnlineGame_Callback();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::JOIN_PRIVATE_PANEL); }));
    InputField& input = *m.onlineGameInputKeyText;
    input.SetText("room 7");
    EXPECT_FALSE(Pressable(*m.joinOnlineButton));
    EXPECT_EQ(m.joinKeyMessage->text->text, "A game key has only letters, digits, '-' and '_'");
    input.SetText("Room_7");
    EXPECT_TRUE(Pressable(*m.joinOnlineButton));
    EXPECT_EQ(m.joinKeyMessage->text->text, "");

    m.joinOnlineButton->button->Press();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::SELECT_ROBOT_PANEL); }));
    m.playerInputName->SetText("Cleo");
    m.startGameButton->button->Press();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::WAIT_ONLINE_PANEL); }));
    EXPECT_EQ(m.waitForOnlineGameText->GetText(), "Waiting for server");

    ASSERT_TRUE(peer->StartWaitingForLobbyData("Room_7"));
    ASSERT_TRUE(peer->CreateLobby("Room_7", "Ann"));
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::CLOUD_LOBBY_PANEL); }));
    ASSERT_TRUE(RunUntil([&] { return peer->playersInLobby.size() == 2; }));
    ASSERT_TRUE(peer->WriteStartCloudGame("Room_7", 2));
    ASSERT_TRUE(RunUntil([&] { return Flow().matchmakingRunning(); }));
    EXPECT_TRUE(Shown(MainMenu::WAIT_ONLINE_PANEL));
    EXPECT_EQ(PlayerPrefs::GetString(OnlineMenuFlow::JOIN_KEY_PREF), "Room_7");
    m.Back_Callback();
    ASSERT_TRUE(RunUntil([&] { return Shown(MainMenu::ONLINE_SELECTION_PANEL); }));
    peer->DeleteAllLobbies();
}

}  // namespace
}  // namespace gs
