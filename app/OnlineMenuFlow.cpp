/*
 * Runs the menu's online play as routines that wait on MultiplayerManager, with button callbacks
 * that start and stop them. A connectivity loop runs from the start and keeps the online button up
 * to date. The ways in set `cloudGameMode` and show the robot panel, whose start action begins
 * either the lobby routine or the matchmaking routine. A lobby that still exists when its wait
 * ends hands over to matchmaking, which finally calls OnlineMatchStart::StartOnline. The mode
 * selects the key and the kind of matchmaking, so it must be set before either routine starts. The
 * routines test the manager's handle again after their waits.
 */
#include "app/OnlineMenuFlow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "layouts/Layouts.h"
#include "model/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/PlayerPrefs.h"
#include "ui/CloudGameLobby.h"
#include "ui/WaitingDisplay.h"
#include "ui/menu/CourseCatalogue.h"

namespace gs {

namespace {

// The shared subject of a shared lobby key.
constexpr const char* SHARE_SUBJECT = "GearsprintMatchKey";

}  // namespace

std::string OnlineMenuFlow::KeyMessage(MultiplayerManager::LobbyKeyProblem problem) {
    using Problem = MultiplayerManager::LobbyKeyProblem;
    switch (problem) {
        case Problem::TOO_LONG:
            return "A game key has at most " + std::to_string(MultiplayerManager::maxLobbyKeyLength) +
                   " characters";
        case Problem::BAD_CHARACTER:
            return "A game key has only letters, digits, '-' and '_'";
        // An empty key gets no message although it cannot be joined:
        // EditJoinOnlineKeyInput_Callback then returns `joinable` false with empty text.
        case Problem::NONE:
        case Problem::EMPTY:
            break;
    }
    return {};
}

double OnlineMenuFlow::ParseVersion(const std::string& version) {
    // The whole text as one number, in the invariant format.
    const char* begin = version.c_str();
    char* end = nullptr;
    const double value = version.empty() ? 0.0 : std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so the end pointer shows whether the
    // whole text was a number: "1.2" gives 1.2, while "1.2.3" stops early and falls back to 1. The
    // finite test rejects "inf" and "nan", which strtod accepts; a NaN would compare false with
    // every required version.
    if (version.empty() || end != begin + version.size() || !std::isfinite(value)) {
        Log::Warning("Failed parsing application version = " + version);
        return 1.0;
    }
    Log::Info("Application version = " + version + ", parsed = " + std::to_string(value));
    return value;
}

float OnlineMenuFlow::OnlineButtonAlpha(bool interactable, double realSecondsSince, double gameTime) {
    constexpr double pi = 3.14159265358979323846;
    if (interactable) return 1.0f;
    if (realSecondsSince >= pulseSeconds) return 0.3f;
    // Maps the cosine from -1..1 to 0..1 and then to 0.3..1. One pulse takes 2/3 s: the alpha is 1
    // at game time 0 and 0.3 at 1/3 s.
    return static_cast<float>(0.3 + 0.7 * (std::cos(2.0 * pi * 1.5 * gameTime) + 1.0) / 2.0);
}

void OnlineMenuFlow::Start() {
    pulseStart = Clock::Current().RealTime();
    StartRoutine(CheckForMultiplayerConnectivity());
}

void OnlineMenuFlow::Update() {
    const Clock& clock = Clock::Current();
    // While the button can be pressed the start moves along with the clock, so the pulse period
    // begins when the button is lost.
    if (onlineButtonInteractable) pulseStart = clock.RealTime();
    if (services.setOnlineButtonAlpha)
        services.setOnlineButtonAlpha(
            OnlineButtonAlpha(onlineButtonInteractable, clock.RealTime() - pulseStart, clock.Time()));
}

void OnlineMenuFlow::OnDestroy() {
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) {
        if (GameManager::settings().cloudBased) online->CancelMatchMaking();
        online->DeleteAllLobbies();
    }
}

Routine OnlineMenuFlow::CheckForMultiplayerConnectivity() {
    // Parsed once before the loop, as the version does not change while the application runs.
    const double version = ParseVersion(Application::version());
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) online->Init();
    onlineButtonInteractable = false;
    if (services.setOnlineButton) services.setOnlineButton(false);
    while (true) {
        // The wait stands at the head of the loop so that the `continue` below still suspends for
        // a second; without it an unconnected device would spin here and block the main thread.
        co_await WaitRealSeconds(1.0);
        MultiplayerManager* online = MultiplayerManager::instance.Get();
        const bool connected = online && online->connection();
        onlineButtonInteractable = connected;
        if (services.setOnlineButton) services.setOnlineButton(connected);
        if (!connected) continue;
        const std::optional<double> least = online->cloudVersionRequirement();
        // No notice appears while the requirement is unknown. With version 1.2 and a requirement
        // of 1.5 the text names "1.5"; the callback runs again on each connected pass for as long
        // as this holds.
        if (least && version < *least && services.showUpdateNotice) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.1f", *least);
            services.showUpdateNotice(
                "To play online multiplayer matches please download the latest version (" +
                std::string(figure) + ") of the game from Play Store when it's available.");
        }
    }
}

void OnlineMenuFlow::ShowPanel(const std::string& panel, bool forward) {
    // Recorded even when no callback is set, because Back() decides by this name which wait it has
    // to leave.
    shownPanel = panel;
    if (services.showPanel) services.showPanel(panel, forward);
}

void OnlineMenuFlow::OpenOnlineGameSelection_Callback(bool forward) {
    using Problem = MultiplayerManager::LobbyKeyProblem;
    // A development release replaces the key each time the selection opens; otherwise a key
    // already held is kept, and only an empty one is filled from the preferences or made new.
    if (GameManager::IsDevelopmentRelease()) {
        onlineGameKeyText = developmentLobbyKey;
    } else if (onlineGameKeyText.empty()) {
        // A stored key is read back from a file: one that does not fit gives way to a new key.
        const std::string stored = PlayerPrefs::GetString(CREATE_KEY_PREF);
        onlineGameKeyText =
            MultiplayerManager::CheckLobbyKey(stored) == Problem::NONE ? stored : Guid::NewGuid().ToString();
    }
    if (onlineGameInputKeyText.empty()) {
        const std::string stored = PlayerPrefs::GetString(JOIN_KEY_PREF);
        // A stored key that does not fit leaves the text empty. No new key is made here, since a
        // join key must match a lobby that somebody else created.
        if (MultiplayerManager::CheckLobbyKey(stored) == Problem::NONE) onlineGameInputKeyText = stored;
    }
    ShowPanel(ONLINE_SELECTION_PANEL, forward);
}

void OnlineMenuFlow::OpenCreatePrivateOnlineGame_Callback() {
    ShowPanel(CREATE_PRIVATE_PANEL, true);
}

void OnlineMenuFlow::OpenJoinPrivateOnlineGame_Callback() {
    ShowPanel(JOIN_PRIVATE_PANEL, true);
}

OnlineMenuFlow::JoinKeyState OnlineMenuFlow::EditJoinOnlineKeyInput_Callback(const std::string& key) {
    // The text is kept even when it does not fit, so the input and the flow agree; the lobby
    // routine has the key checked again before it waits.
    onlineGameInputKeyText = key;
    const MultiplayerManager::LobbyKeyProblem problem = MultiplayerManager::CheckLobbyKey(key);
    return {problem == MultiplayerManager::LobbyKeyProblem::NONE, KeyMessage(problem)};
}

void OnlineMenuFlow::ShareOnlineKeyWithFriends_Callback() {
    Log::Info("Sharing online key: " + onlineGameKeyText);
    if (services.share) services.share(SHARE_SUBJECT, onlineGameKeyText);
}

void OnlineMenuFlow::CloudGameSetup(const std::string& label, void (OnlineMenuFlow::*start)()) {
    // The robot panel keeps the action for later, so it holds a handle instead of `this`: a press
    // after this component is gone does nothing.
    Handle<OnlineMenuFlow> self(this);
    if (services.setupRobotPanel)
        services.setupRobotPanel(label, [self, start] {
            if (self) (self.Get()->*start)();
        });
    ShowPanel(SELECT_ROBOT_PANEL, true);
}

void OnlineMenuFlow::CreateOnlineWithKey_Callback() {
    cloudGameMode = CloudGameMode::SERVER;
    CloudGameSetup("game lobby", &OnlineMenuFlow::OpenCloudGameLobby_Callback);
}

void OnlineMenuFlow::JoinOnlineWithKey_Callback() {
    cloudGameMode = CloudGameMode::CLIENT;
    CloudGameSetup("game lobby", &OnlineMenuFlow::OpenCloudGameLobby_Callback);
}

void OnlineMenuFlow::OpenJoinOpenOnlineGame_Callback() {
    cloudGameMode = CloudGameMode::STANDARD;
    CloudGameSetup("find game", &OnlineMenuFlow::WaitForOnlineMultiplayerGame_Callback);
}

void OnlineMenuFlow::OpenCloudGameLobby_Callback() {
    // Stops an earlier run first, so that at most one lobby routine is tracked and running.
    StopRoutine(lobbyRoutine);
    lobbyRoutine = StartRoutine(WaitForCloudLobby());
}

void OnlineMenuFlow::WaitForOnlineMultiplayerGame_Callback() {
    ShowPanel(WAIT_ONLINE_PANEL, true);
    StopRoutine(matchmakingRoutine);
    matchmakingRoutine = StartRoutine(WaitForOnlineMultiplayerGame());
}

const std::string& OnlineMenuFlow::CurrentKey() const {
    // Every mode except SERVER gets the join key, including STANDARD, which uses no lobby.
    return cloudGameMode == CloudGameMode::SERVER ? onlineGameKeyText : onlineGameInputKeyText;
}

std::string OnlineMenuFlow::PlayerName() const {
    // A missing callback and an empty name both end as "Player".
    const std::string name = services.playerName ? services.playerName() : std::string();
    return name.empty() ? std::string("Player") : name;
}

Routine OnlineMenuFlow::WaitForCloudLobby() {
    Handle<MultiplayerManager> online = MultiplayerManager::instance;
    if (!online) co_return;
    // Mode, key and name are read once, so edits to the panels during the waits below do not
    // change which lobby this run deals with.
    const bool server = cloudGameMode == CloudGameMode::SERVER;
    const std::string key = CurrentKey();
    const std::string name = PlayerName();
    CloudGameLobby* lobby = cloudGameLobby.Get();
    // The lobby panel may call this at a later time, hence the captured handle. A player without a
    // name adds an empty entry, which keeps the list as long as the number of players.
    if (lobby)
        lobby->lobbyPlayers = [online] {
            std::vector<std::string> names;
            if (online)
                for (const auto& [id, player] : online->playersInLobby)
                    names.push_back(player.name.value_or(""));
            return names;
        };
    if (!online->StartWaitingForLobbyData(key)) {
        // A key that does not fit names no document: the waiting panel says why.
        ShowPanel(WAIT_ONLINE_PANEL, true);
        if (WaitingDisplay* waiting = waitForOnlineGameText.Get())
            waiting->StartDisplay(KeyMessage(online->lobbyKeyProblem));
        co_return;
    }
    if (!server) {
        Log::Info("Client is waiting to enter lobby " + key);
        // A client gets no start action; only the creator's panel is given one.
        if (lobby) lobby->Activate(key, false, nullptr);
        ShowPanel(WAIT_ONLINE_PANEL, true);
        if (WaitingDisplay* waiting = waitForOnlineGameText.Get())
            waiting->StartDisplay("Waiting for server");
        // The client first waits for the lobby to appear and only then shows the lobby panel and
        // joins.
        co_await online->WaitForLobbyCreation();
        if (!online) co_return;
        if (WaitingDisplay* waiting = waitForOnlineGameText.Get()) waiting->StopDisplay();
        ShowPanel(CLOUD_LOBBY_PANEL, true);
        co_await online->JoinAndWaitInLobby(key, name);
        if (!online) co_return;
        // Stored after the wait in the lobby has ended; a run stopped before that leaves the
        // previous key in place.
        PlayerPrefs::SetString(JOIN_KEY_PREF, key);
        PlayerPrefs::Save();
    } else {
        ShowPanel(CLOUD_LOBBY_PANEL, true);
        Log::Info("Server is creating lobby " + key);
        // The start action only writes the start for the lobby. The creator moves on to
        // matchmaking further down, after WaitForLobbyData has returned.
        if (lobby)
            lobby->Activate(key, true, [online, key](int players) {
                if (online) online->WriteStartCloudGame(key, players);
            });
        // The creator has to request the lobby before it waits for the creation; a client waits
        // for the same event without requesting anything.
        online->CreateLobby(key, name);
        co_await online->WaitForLobbyCreation();
        if (!online) co_return;
        co_await online->WaitForLobbyData();
        if (!online) co_return;
        PlayerPrefs::SetString(CREATE_KEY_PREF, key);
        if (!GameManager::IsDevelopmentRelease()) PlayerPrefs::Save();
    }
    // Both sides arrive here when their wait ends. A lobby that still exists means the game
    // starts; one that is gone means it was closed, and the flow goes back.
    if (online->lobbyExists()) {
        Log::Info("Server is starting game from lobby " + key);
        WaitForOnlineMultiplayerGame_Callback();
    } else {
        Log::Info("Lobby is killed by server");
        if (services.back)
            services.back();
        else
            Back();
    }
}

Routine OnlineMenuFlow::WaitForOnlineMultiplayerGame() {
    Handle<MultiplayerManager> online = MultiplayerManager::instance;
    if (!online) co_return;
    const bool standardMode = cloudGameMode == CloudGameMode::STANDARD;
    online->StartMatchMaking(standardMode);
    const std::string name = PlayerName();
    const int pawnIndex = services.pawnIndex ? services.pawnIndex() : 0;
    WaitingDisplay* waiting = waitForOnlineGameText.Get();
    if (waiting) waiting->StartDisplay("Waiting for players");
    // Real time, so the countdown does not depend on how game time runs.
    const double start = Clock::Current().RealTime();
    while (true) {
        co_await NextFrame();
        if (!online) co_return;
        // Fetched again each frame, since the display may have gone while the routine was
        // suspended.
        waiting = waitForOnlineGameText.Get();
        // The cast drops the fraction: with 120 s the display shows 119 after half a second, and 0
        // is reached just after 119 s. Timeout is tested before error and readiness, so a match
        // that becomes ready in that same frame is not taken.
        const int left = static_cast<int>(countdownSeconds - (Clock::Current().RealTime() - start));
        if (waiting) waiting->SetText(std::to_string(std::max(left, 0)));
        if (left <= 0) {
            Log::Info("OnlineMenuFlow: no match found in " + std::to_string(countdownSeconds) + " s");
            if (services.back)
                services.back();
            else
                Back();
            co_return;
        }
        // The message stays on the waiting panel after the routine ends, until the person goes
        // back.
        if (online->matchMakingError()) {
            if (waiting) waiting->SetText("Match making error");
            co_return;
        }
        if (online->MatchMakingReady()) break;
    }
    // The main menu's courses.
    std::vector<std::unique_ptr<BoardConfig>> layouts;
    // These pointers do not own the boards; `layouts` does, and it must live until
    // WaitForMatchSetup is done. Moving a unique_ptr leaves its board at the same address, so a
    // pointer taken before the move stays valid. Course names without a layout are skipped.
    std::vector<const BoardConfig*> boardConfigs;
    for (const std::string& course : courses.empty() ? CourseCatalogue::CourseNames() : courses)
        if (std::unique_ptr<BoardConfig> layout = CreateLayout(course)) {
            boardConfigs.push_back(layout.get());
            layouts.push_back(std::move(layout));
        }
    MultiplayerManager::MatchDataContainer result;
    co_await online->WaitForMatchSetup(standardMode, name, pawnIndex, boardConfigs, result);
    if (!online) co_return;
    waiting = waitForOnlineGameText.Get();
    auto settings = result.find("matchData");
    // The entry is looked up as well as the error flag, because `settings->second` is read below
    // and needs an existing entry.
    if (online->matchSetupError() || settings == result.end()) {
        if (waiting) waiting->SetText("Match setup error");
        co_return;
    }
    if (waiting) waiting->StopDisplay();
    const int aiLevel = services.aiLevel ? services.aiLevel() : 0;
    // Returns false when the settings do not fit the course or no application object runs; the
    // person then sees the same text as for a failed setup.
    if (!OnlineMatchStart::StartOnline(settings->second, online->playerId(), aiLevel, limits)) {
        if (waiting) waiting->StartDisplay("Match setup error");
    }
}

void OnlineMenuFlow::LeaveCloudLobbyPanel() {
    // Stopped before the lobby is left; a routine still waiting could otherwise take the vanished
    // lobby for one closed by the server and go back a second time.
    StopRoutine(lobbyRoutine);
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) {
        // The key is read from the current text, which may not fit, so it is checked before it
        // names a lobby.
        if (MultiplayerManager::CheckLobbyKey(CurrentKey()) == MultiplayerManager::LobbyKeyProblem::NONE)
            online->ExitLobby(CurrentKey());
    }
    if (CloudGameLobby* lobby = cloudGameLobby.Get()) lobby->Close();
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) online->DeleteAllLobbies();
    // Does the rest of the way out, which it shares with the waiting panel: cancelling matchmaking
    // and choosing the next panel.
    LeaveWaitForOnlineGamePanel();
}

void OnlineMenuFlow::LeaveWaitForOnlineGamePanel() {
    MultiplayerManager* online = MultiplayerManager::instance.Get();
    if (online) online->CancelMatchMaking();
    if (WaitingDisplay* waiting = waitForOnlineGameText.Get()) waiting->StopDisplay();
    // Both routines are stopped, since the waiting panel also appears while a client waits for its
    // lobby.
    StopRoutine(matchmakingRoutine);
    StopRoutine(lobbyRoutine);
    if (CloudGameLobby* lobby = cloudGameLobby.Get()) lobby->Close();
    // Without a connection the online selection would be of no use, so the flow returns to the
    // classic panel.
    if (online && online->connection())
        OpenOnlineGameSelection_Callback(false);
    else
        ShowPanel(CLASSIC_PANEL, false);
}

// Goes by the panel shown last. Leaving shows the selection or the classic panel, so a second call
// returns false and the caller handles the back action itself.
bool OnlineMenuFlow::Back() {
    if (shownPanel == CLOUD_LOBBY_PANEL) {
        LeaveCloudLobbyPanel();
        return true;
    }
    if (shownPanel == WAIT_ONLINE_PANEL) {
        LeaveWaitForOnlineGamePanel();
        return true;
    }
    return false;
}

}  // namespace gs
