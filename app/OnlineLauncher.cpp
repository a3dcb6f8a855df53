/*
 * Plays through the online menu without a person: a routine waits for the online layer, replaces
 * some of the flow's services, calls the panels' callbacks and then watches until the match is
 * handed over. The static flag `ran` tells the start that begins the run from a later one, after
 * the game, which quits the application. Problems go through Fail, which logs the reason and
 * quits. The handles are tested again after waits, since the scene can go away in the meantime.
 */
#include "app/OnlineLauncher.h"

#include <functional>

#include "app/OnlineMenuFlow.h"
#include "model/GameManager.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "ui/CloudGameLobby.h"
#include "ui/WaitingDisplay.h"
#include "widgets/GeneralButton.h"

namespace gs {

// Static, because the launcher that starts after the game is a new object and must still know that
// the run took place.
bool OnlineLauncher::ran = false;
bool OnlineLauncher::failed = false;

void OnlineLauncher::Start() {
    Application::runInBackground = true;
    if (ran) {
        // The run's game is over.
        Log::Info("OnlineLauncher: the online game is over");
        Application::Quit();
        return;
    }
    ran = true;
    GameManager::settings().maxHandSize = 9;
    StartRoutine(Run());
}

void OnlineLauncher::Fail(const std::string& why) {
    // Later failures are ignored, so the log names the first cause.
    if (failed) return;
    Log::Error("OnlineLauncher: " + why);
    failed = true;
    Application::Quit();
}

Routine OnlineLauncher::Run() {
    // The flow restarts the online layer when it starts, which may come after this.
    co_await NextFrame();
    // Handles rather than plain pointers, because these locals live on across the waits while
    // their objects may be destroyed.
    Handle<MultiplayerManager> online = MultiplayerManager::instance;
    Handle<OnlineMenuFlow> menu = flow;
    if (!online || !menu) {
        Fail("there is no online layer");
        co_return;
    }
    const double start = Clock::Current().RealTime();
    // The arrival of a match start time is taken as the sign that the services answer.
    while (!online->hasMatchStartTime) {
        if (Clock::Current().RealTime() - start > connectionWaitTime) {
            Fail("no connection to the online services");
            co_return;
        }
        co_await NextFrame();
        if (!online || !menu) co_return;
    }

    // The robot panel's start button, as the flow sets it up.
    std::function<void()> robotPanelStart;
    Handle<OnlineLauncher> self(this);
    OnlineMenuFlow::Services& services = menu->services;
    // This closure writes to a local variable of the routine, so it must not stay in the services
    // after the routine has ended.
    services.setupRobotPanel = [&robotPanelStart](const std::string&, std::function<void()> action) {
        robotPanelStart = std::move(action);
    };
    // These closures stay with the flow and may be called after this object has gone; they then
    // give an empty name, index 0 or no action.
    services.playerName = [self] { return self ? self->options.playerName : std::string(); };
    services.pawnIndex = [self] { return self ? self->options.pawnIndex : 0; };
    services.back = [self] {
        if (self) self->Fail("the online wait was given up");
    };
    if (!options.course.empty()) menu->courses = {options.course};
    menu->limits = options.limits;

    // Through the menu's panels, as a person would press.
    menu->OpenOnlineGameSelection_Callback(true);
    switch (options.mode) {
        case Options::Mode::CREATE:
            menu->OpenCreatePrivateOnlineGame_Callback();
            // A new GUID for each run keeps its lobby apart from others.
            menu->onlineGameKeyText = Guid::NewGuid().ToString();
            menu->CreateOnlineWithKey_Callback();
            break;
        case Options::Mode::JOIN: {
            menu->OpenJoinPrivateOnlineGame_Callback();
            const OnlineMenuFlow::JoinKeyState key = menu->EditJoinOnlineKeyInput_Callback(options.key);
            if (!key.joinable) {
                Fail("the lobby key cannot be used" + (key.message.empty() ? "" : ": " + key.message));
                co_return;
            }
            menu->JoinOnlineWithKey_Callback();
            break;
        }
        case Options::Mode::MATCHMAKE:
            menu->OpenJoinOpenOnlineGame_Callback();
            break;
        case Options::Mode::NONE:
            co_return;
    }
    // Pressed only after the callbacks above, which may set the action; it stays empty if the flow
    // did not set up the panel.
    if (robotPanelStart) robotPanelStart();
    services.setupRobotPanel = nullptr;
    // Runs beside the loop below, so the time limit still applies while the lobby fills. Someone
    // who joins does not start the lobby.
    if (options.mode == Options::Mode::CREATE) StartRoutine(LobbyStart(*online));

    // The flow's waits until the game starts and takes this scene away.
    const double lobbyStart = Clock::Current().RealTime();
    while (true) {
        co_await NextFrame();
        if (!online || !menu) co_return;
        // The limit covers the lobby alone; matchmaking is not timed here.
        if (menu->lobbyRunning() && Clock::Current().RealTime() - lobbyStart > lobbyWaitTime) {
            Fail(options.mode == Options::Mode::CREATE ? "the lobby did not fill"
                                                       : "there is no lobby under the key");
            co_return;
        }
        const std::string shown =
            menu->waitForOnlineGameText ? menu->waitForOnlineGameText->GetText() : std::string();
        // The flow's errors are recognised by the text it shows, so these strings must match its
        // wording exactly.
        if (shown == "Match making error" || shown == "Match setup error") {
            Fail(shown);
            co_return;
        }
        // With both waits ended, cloudBased separates the outcomes: set, the match was handed over
        // and the loop idles until the scene goes; unset, the next test fails the run.
        if (!menu->lobbyRunning() && !menu->matchmakingRunning() && GameManager::settings().cloudBased) {
            // The match has been handed to the game; the scene goes soon.
            continue;
        }
        if (!menu->lobbyRunning() && !menu->matchmakingRunning()) {
            Fail("the online flow ended without a match");
            co_return;
        }
    }
}

// The reference is turned into a handle before the first wait, as the manager may be gone when the
// routine resumes.
Routine OnlineLauncher::LobbyStart(MultiplayerManager& manager) {
    Handle<MultiplayerManager> online(&manager);
    Handle<OnlineMenuFlow> menu = flow;
    bool reported = false;
    while (online && menu) {
        // Looked up again each frame, since the panel and its button may appear late or go away.
        CloudGameLobby* lobby = menu->cloudGameLobby.Get();
        GeneralButton* start = lobby ? lobby->startCloudGameButton.Get() : nullptr;
        // With lobbyPlayers at 0 the count is met at once, and the state of the button decides.
        if (online->lobbyExists() &&
            static_cast<int>(online->playersInLobby.size()) >= options.lobbyPlayers && start &&
            start->IsInteractable() && start->button) {
            if (options.lobbyPlayers > 0) {
                // The lobby panel's start button.
                start->button->Press();
                co_return;
            }
            // For a person to press, or a test to find in a development release:
            // where the button shows, in window pixels from the top left.
            const RectTransform* face = start->button->Object().GetComponent<RectTransform>();
            const std::optional<glm::vec2> at = face ? face->ScreenPosition() : std::nullopt;
            // The flag is set only when a position is known, so the place is logged once, as soon
            // as it can be found.
            if (!reported && at && GameManager::IsDevelopmentRelease()) {
                reported = true;
                // The position counts y from the bottom, so it is turned over: at a height of 720,
                // y 100 is logged as 620.
                const glm::vec2 screen = Canvas::ScreenSize();
                Log::Info("OnlineLauncher: the lobby's start button is at " +
                          std::to_string(static_cast<int>(at->x)) + ", " +
                          std::to_string(static_cast<int>(screen.y - at->y)));
            }
        }
        co_await NextFrame();
    }
}

}  // namespace gs
