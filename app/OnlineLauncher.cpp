#include "app/OnlineLauncher.h"

#include <memory>
#include <vector>

#include "app/AutoplayMenu.h"
#include "layouts/Layouts.h"
#include "model/GameManager.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace gs {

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
    Log::Error("OnlineLauncher: " + why);
    failed = true;
    Application::Quit();
}

Routine OnlineLauncher::Run() {
    MultiplayerManager* online = MultiplayerManager::instance.Get();
    if (!online) {
        Fail("there is no online layer");
        co_return;
    }
    // The menu's connectivity check restarts the online layer.
    online->Init();
    const double start = Clock::Current().RealTime();
    while (!online->hasMatchStartTime) {
        if (Clock::Current().RealTime() - start > connectionWaitTime) {
            Fail("no connection to the online services");
            co_return;
        }
        co_await NextFrame();
    }
    const bool standardMode = options.mode == Options::Mode::MATCHMAKE;
    if (!standardMode) {
        const bool inLobby = co_await Lobby(*online);
        if (!inLobby) co_return;
    }
    co_await Matchmake(*online, standardMode);
}

RoutineOf<bool> OnlineLauncher::Lobby(MultiplayerManager& online) {
    const bool server = options.mode == Options::Mode::CREATE;
    const std::string key = server ? Guid::NewGuid().ToString() : options.key;
    if (!online.StartWaitingForLobbyData(key)) {
        Fail("the lobby key cannot be used");
        co_return false;
    }
    const double start = Clock::Current().RealTime();
    auto late = [start] { return Clock::Current().RealTime() - start > lobbyWaitTime; };
    if (server) {
        Log::Info("Server is creating lobby " + key);
        online.CreateLobby(key, options.playerName);
        while (!online.lobbyExists() ||
               static_cast<int>(online.playersInLobby.size()) < options.lobbyPlayers) {
            if (late()) {
                Fail("the lobby did not fill");
                co_return false;
            }
            co_await NextFrame();
        }
        // The lobby panel's start button.
        online.WriteStartCloudGame(key, static_cast<int>(online.playersInLobby.size()));
        co_await online.WaitForLobbyData();
    } else {
        Log::Info("Client is waiting to enter lobby " + key);
        while (!online.lobbyExists()) {
            if (late()) {
                Fail("there is no lobby under the key");
                co_return false;
            }
            co_await NextFrame();
        }
        co_await online.JoinAndWaitInLobby(key, options.playerName);
    }
    if (!online.lobbyExists()) {
        Log::Info("Lobby is killed by server");
        Fail("the lobby is gone");
        co_return false;
    }
    Log::Info("Server is starting game from lobby " + key);
    co_return true;
}

Routine OnlineLauncher::Matchmake(MultiplayerManager& online, bool standardMode) {
    online.StartMatchMaking(standardMode);
    const double start = Clock::Current().RealTime();
    while (true) {
        if (Clock::Current().RealTime() - start >= MultiplayerManager::matchMakingWaitTime) {
            online.CancelMatchMaking();
            Fail("no match was found in time");
            co_return;
        }
        if (online.MatchMakingReady()) break;
        if (online.matchMakingError()) {
            Fail("Match making error");
            co_return;
        }
        co_await NextFrame();
    }
    // The main menu's courses.
    std::vector<std::unique_ptr<BoardConfig>> layouts;
    std::vector<const BoardConfig*> courses;
    const std::vector<std::string> names =
        options.course.empty() ? AutoplayMenu::Courses() : std::vector<std::string>{options.course};
    for (const std::string& name : names)
        if (std::unique_ptr<BoardConfig> layout = CreateLayout(name)) {
            courses.push_back(layout.get());
            layouts.push_back(std::move(layout));
        }
    if (courses.empty()) {
        Fail("there is no course called " + options.course);
        co_return;
    }
    MultiplayerManager::MatchDataContainer result;
    co_await online.WaitForMatchSetup(standardMode, options.playerName, options.pawnIndex, courses, result);
    auto settings = result.find("matchData");
    if (online.matchSetupError() || settings == result.end()) {
        Fail("Match setup error");
        co_return;
    }
    if (!OnlineMatchStart::StartOnline(settings->second, online.playerId(), 0, options.limits))
        Fail("the match settings cannot be played");
}

}  // namespace gs
