#pragma once

#include <string>

#include "app/OnlineMatchStart.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gs {

class MultiplayerManager;

// The main-menu scene of an unattended online run (the launcher's online
// flags), until the main menu has its online panels: it runs the menu's
// online flows with the online facade's calls, in their order, and starts the
// match as the menu does. It restarts the online layer and waits for the
// device's registration; then it creates a private lobby under a new key (and
// logs the key as "Server is creating lobby KEY"), presses the lobby's start
// once the lobby holds the players it waits for, and goes to the lobby's
// matchmaking; or it joins the lobby of a key; or it goes to open
// matchmaking. The matchmaking wait ends after 120 s as the menu's countdown
// does. What fails is logged as an error and ends the run (Failed() tells).
// The run's one online game comes back here at its end, which ends the run.
class OnlineLauncher : public Component {
public:
    struct Options {
        enum class Mode { NONE, CREATE, JOIN, MATCHMAKE };
        Mode mode = Mode::NONE;
        // CREATE: the players the lobby waits for before its start is pressed.
        int lobbyPlayers = 2;
        // JOIN: the key of the lobby.
        std::string key;
        std::string playerName = "Player";
        // The robot model of the player.
        int pawnIndex = 0;
        OnlineMatchStart::Limits limits;
        // The course a match this device serves is played on; empty: one of the main menu's.
        std::string course;
    };

    // Name of the scene the launcher registers it in.
    static constexpr const char* sceneName = "OnlineLaunch";
    // Real seconds it waits for the registration, and for a lobby.
    static constexpr double connectionWaitTime = 60;
    static constexpr double lobbyWaitTime = 120;

    Options options;

    // True once a flow failed.
    static bool Failed() { return failed; }

protected:
    void Start() override;

private:
    // The whole flow.
    Routine Run();
    // The lobby's part: create or join; false (logged) when it failed.
    RoutineOf<bool> Lobby(MultiplayerManager& online);
    // Matchmaking and the match setup, then the start of the game.
    Routine Matchmake(MultiplayerManager& online, bool standardMode);
    // Logs the error and ends the run.
    void Fail(const std::string& why);

    static bool ran;
    static bool failed;
};

}  // namespace gs
