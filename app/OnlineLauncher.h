#pragma once

#include <string>

#include "app/OnlineMatchStart.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class MultiplayerManager;
class OnlineMenuFlow;

// The main-menu scene of an online run from the launcher's online flags, in
// place of the main menu and its online panels: it drives the menu's online flow
// (OnlineMenuFlow) as a person would press through it, on the flow's own lobby
// panel and waiting display. The flow restarts the online layer; once the
// device is registered the launcher creates a private lobby under a new key
// (the flow logs it as "Server is creating lobby KEY") and presses the lobby's
// start once the lobby holds the players it waits for (with 0, a person
// presses it), or joins the lobby of a key, or goes to open matchmaking; the
// flow then runs the matchmaking with its countdown and starts the match. What
// fails is logged as an error and ends the run (Failed() tells). The run's one
// online game comes back here at its end, which ends the run.
class OnlineLauncher : public Component {
public:
    struct Options {
        enum class Mode { NONE, CREATE, JOIN, MATCHMAKE };
        Mode mode = Mode::NONE;
        // CREATE: the players the lobby waits for before its start is pressed;
        // 0: a person presses it.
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
    // The menu's online flow it drives, set up by the scene.
    Handle<OnlineMenuFlow> flow;

    // True once a flow failed.
    static bool Failed() { return failed; }

protected:
    void Start() override;

private:
    // The whole flow.
    Routine Run();
    // Presses the creator's lobby start once the lobby holds the players it
    // waits for; with 0, a development release logs where the button is once it can be pressed.
    Routine LobbyStart(MultiplayerManager& online);
    // Logs the error and ends the run.
    void Fail(const std::string& why);

    static bool ran;
    static bool failed;
};

}  // namespace gs
