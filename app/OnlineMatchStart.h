#pragma once

#include <optional>
#include <string>

#include "model/GameLaunch.h"
#include "online/FirebaseManager.h"

namespace gs {

// The start of an online classic game from the match settings that the
// match's server wrote, as the main menu's online flow starts it: every
// player of the settings in their order, with portrait i for the i-th, the
// colour of its colour index, its robot model and one standard laser; this
// device's player is the person (`MAIN`), every other a remote player
// (`CLOUD`), or a computer player of this device in the online test mode
// with computer players (`AI`); the course, start cells, checkpoints and
// antenna of the settings; and the player clock of online games. The
// settings come from another device: settings whose course does not exist,
// or whose cells are not that course's start tiles, checkpoint candidates and
// antenna tiles, start no game.
class OnlineMatchStart {
public:
    // The times of an online game, in seconds; tests shorten them.
    struct Limits {
        // Programming time, and the time of the start step and of each choice during execution.
        int instructionSeconds = 30;
        int actionSeconds = 10;
        // How much longer a device waits for the others' answers.
        int cloudWaitSeconds = 10;
    };

    // The launch of the settings for the player `playerId`, with the game's
    // board data; none (logged) when the settings do not fit their course.
    struct Launch {
        GameLaunch launch;
        ClassicGameData::BoardData boardData;
    };
    static std::optional<Launch> FromSettings(const FirebaseManager::StartMatchData& settings,
                                              const std::string& playerId, bool cloudWithAi, int aiLevel,
                                              const Limits& limits);

    // Fills the game manager's fresh classic record and the online settings
    // from the match settings, with the computer level `aiLevel` (the menu's
    // option), and launches the game. False (logged) when the settings do not
    // fit or no application object runs.
    static bool StartOnline(const FirebaseManager::StartMatchData& settings, const std::string& playerId,
                            int aiLevel, const Limits& limits);
};

}  // namespace gs
