#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/OnlineMatchStart.h"
#include "model/BoardConfig.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class CloudGameLobby;
class WaitingDisplay;

// The main menu's side of online play, for the menu's online panels to bind
// their buttons to: the connectivity check that enables the online button and
// tells when the version is too old, the lobby keys (a fresh one to create, the
// last ones kept in the player preferences, a typed one checked before it may
// be joined), the private-lobby wait with the lobby panel, the matchmaking wait
// with its 120 s countdown on the waiting display, the way back out of both,
// and the start of the match from the settings the match's server wrote.
//
// What belongs to the menu itself comes as callbacks: showing a panel, the
// menu's back action, the online button and the update notice, the name and
// robot model of the robot panel, the computer level option. A key that
// comes from outside (typed, stored, shared) never names a document before it
// has been checked. Main thread only.
class OnlineMenuFlow : public Component {
public:
    enum class CloudGameMode { STANDARD = 0, SERVER = 1, CLIENT = 2 };

    // The menu's panels of online play.
    static constexpr const char* ONLINE_SELECTION_PANEL = "OnlineGameSelectionPanel";
    static constexpr const char* CREATE_PRIVATE_PANEL = "CreatePrivateOnlineGamePanel";
    static constexpr const char* JOIN_PRIVATE_PANEL = "JoinPrivateOnlineGamePanel";
    static constexpr const char* SELECT_ROBOT_PANEL = "SelectRobotPanel";
    static constexpr const char* CLOUD_LOBBY_PANEL = "CloudGameLobbyPanel";
    static constexpr const char* WAIT_ONLINE_PANEL = "WaitForOnlineGamePanel";
    static constexpr const char* CLASSIC_PANEL = "ClassicPanel";
    // Player preferences of the last keys.
    static constexpr const char* CREATE_KEY_PREF = "CloudGameCreateKey";
    static constexpr const char* JOIN_KEY_PREF = "CloudGameJoinKey";
    // Real seconds of the matchmaking countdown.
    static constexpr int countdownSeconds = MultiplayerManager::matchMakingWaitTime;
    // Real seconds the disabled online button pulses after the menu started or it was last enabled.
    static constexpr double pulseSeconds = 20.0;

    // What the menu does for the flow; a missing callback does nothing.
    struct Services {
        // Shows a panel of the menu (through the menu's delayed-action gate), forward or backward.
        std::function<void(const std::string& panel, bool forward)> showPanel;
        // The menu's back action on the panel shown.
        std::function<void()> back;
        // Makes the online button interactable or not, and sets the alpha of its text.
        std::function<void(bool)> setOnlineButton;
        std::function<void(float)> setOnlineButtonAlpha;
        // Shows the update notice with its text.
        std::function<void(const std::string&)> showUpdateNotice;
        // The robot panel for an online player: the start button's label and action.
        std::function<void(const std::string& label, std::function<void()> start)> setupRobotPanel;
        // The name the robot panel gives (the input, else its placeholder) and the showroom's robot model.
        std::function<std::string()> playerName;
        std::function<int()> pawnIndex;
        // The computer level option.
        std::function<int()> aiLevel;
        // The platform's share sheet: subject and text.
        std::function<void(const std::string&, const std::string&)> share;
    };

    Services services;
    // The lobby panel and the waiting display of the menu.
    Handle<CloudGameLobby> cloudGameLobby;
    Handle<WaitingDisplay> waitForOnlineGameText;
    // The courses a match this device serves may be played on; empty: the main menu's.
    std::vector<std::string> courses;
    // The times of the online game.
    OnlineMatchStart::Limits limits;
    // The lobby key of a development release (a setting: four lower-case letters).
    std::string developmentLobbyKey = "gsdv";

    CloudGameMode cloudGameMode = CloudGameMode::STANDARD;
    // The key text of the create-lobby panel, and the join-key text the person edits.
    std::string onlineGameKeyText;
    std::string onlineGameInputKeyText;

    // The message for a lobby key that does not fit (empty when it fits or is empty).
    static std::string KeyMessage(MultiplayerManager::LobbyKeyProblem problem);

    // Fills the keys (a development key, the stored key, or a fresh one) and shows the online selection.
    void OpenOnlineGameSelection_Callback(bool forward);
    void OpenCreatePrivateOnlineGame_Callback();
    void OpenJoinPrivateOnlineGame_Callback();
    // The join-key input changed: whether the join button may be pressed, and the message for a misfit key.
    struct JoinKeyState {
        bool joinable = false;
        std::string message;
    };
    JoinKeyState EditJoinOnlineKeyInput_Callback(const std::string& key);
    // Logs and shares the create-lobby key.
    void ShareOnlineKeyWithFriends_Callback();
    // The three ways in: each sets the mode and prepares the robot panel.
    void CreateOnlineWithKey_Callback();
    void JoinOnlineWithKey_Callback();
    void OpenJoinOpenOnlineGame_Callback();
    // The robot panel's start actions: the lobby routine, and the matchmaking routine.
    void OpenCloudGameLobby_Callback();
    void WaitForOnlineMultiplayerGame_Callback();
    // The back action on the lobby panel, and on the waiting panel.
    void LeaveCloudLobbyPanel();
    void LeaveWaitForOnlineGamePanel();
    // The back action on whichever online wait is shown; false when none is.
    bool Back();

    // The panel the flow showed last.
    const std::string& currentPanel() const { return shownPanel; }
    // Whether the lobby or the matchmaking routine runs.
    bool lobbyRunning() const { return lobbyRoutine.IsRunning(); }
    bool matchmakingRunning() const { return matchmakingRoutine.IsRunning(); }
    // The application version as a number: the whole text read as one, else 1.
    static double ParseVersion(const std::string& version);
    // The alpha of the online button's text: 1 while it can be pressed; while
    // it cannot, a pulse at 1.5 Hz of game time between 0.3 and 1 for the first
    // `pulseSeconds` of real time since it last could (or the menu started), then 0.3.
    static float OnlineButtonAlpha(bool interactable, double realSecondsSince, double gameTime);

protected:
    void Start() override;
    // Pulses the online button.
    void Update() override;
    void OnDestroy() override;

private:
    Routine CheckForMultiplayerConnectivity();
    Routine WaitForCloudLobby();
    Routine WaitForOnlineMultiplayerGame();
    // Sets the mode and prepares the robot panel.
    void CloudGameSetup(const std::string& label, void (OnlineMenuFlow::*start)());
    void ShowPanel(const std::string& panel, bool forward);
    // The key of the current mode.
    const std::string& CurrentKey() const;
    // The name the robot panel gives.
    std::string PlayerName() const;

    RoutineHandle lobbyRoutine;
    RoutineHandle matchmakingRoutine;
    std::string shownPanel;
    // Whether the online button can be pressed, and the real time since which it pulses.
    bool onlineButtonInteractable = false;
    double pulseStart = 0.0;
};

}  // namespace gs
