#pragma once

#include <atomic>
#include <functional>

#include "model/GameSettings.h"

namespace gs {

class ClassicGameData;
class ClassicStats;
struct CommonGameData;

// The static access point of the persistent application object: the
// game-wide settings, the hand-over records of the game being played and the
// build switches, for every layer below the application to read. The
// application object fills it when it wakes (and the desktop launcher sets the
// switches from its command line); tests and tools set what they need. The
// records are owned by the application object, not by this access point.
//
// The checkpoint switch is read by the computer players' worker threads; it
// is atomic and must not change while a game runs. Everything else is read on
// the main thread.
class GameManager {
public:
    // When checkpoints and workshops are resolved: once after the last register, or after every register.
    enum class CheckpointTouch : int { TURN = 0, REGISTER = 1 };
    // Release type of the build.
    enum class ReleaseType : int { PRODUCTION = 0, DEVELOPMENT = 1 };

    // The build switches of the application object.
    struct Switches {
        CheckpointTouch checkpointTouch = CheckpointTouch::REGISTER;
        ReleaseType releaseType = ReleaseType::PRODUCTION;
        // Every player is played by the computer and nothing is animated.
        bool autoplayTestMode = false;
        // An online game may go on with a single player (development builds).
        bool onePlayerGameInDevRelease = false;
    };

    // The one Settings record of the application.
    static Settings& settings() { return GameSettings::Get(); }

    // The hand-over record of the game being played; null before a game is launched.
    static CommonGameData* commonGameData();
    static void SetCommonGameData(CommonGameData* data);
    // The classic record in use; null when there is none.
    static ClassicGameData* classicGameData();
    static void SetClassicGameData(ClassicGameData* data);
    // The classic statistics record in use ("data01"); null when there is none.
    static ClassicStats* classicStats();
    static void SetClassicStats(ClassicStats* stats);

    // The processor count the computer players' workers are planned for (the
    // machine's, at least 1, unless replaced).
    static int cpuCores();
    static void SetCpuCores(int count);

    // Leaves the play scene for the main menu through the application's hook;
    // without one installed it only logs.
    static void LoadMainMenu();
    static void SetMainMenuLoader(std::function<void()> loader);

    // The switches in use, and their replacement (main thread, while no game runs).
    static Switches switches();
    static void SetSwitches(const Switches& switches);

    // True when checkpoints and workshops are resolved after every register. Thread-safe.
    static bool IsCheckpointTouchDoneAfterRegister();
    // True when they are resolved once after the last register. Thread-safe.
    static bool IsCheckpointTouchDoneAfterTurn() { return !IsCheckpointTouchDoneAfterRegister(); }
    // True for a development build.
    static bool IsDevelopmentRelease();
    // True in the autoplay test mode.
    static bool IsInAutoplayTestMode();
    // True when a development build lets an online game go on with one player.
    static bool OnePlayerGameInDevRelease();
};

}  // namespace gs
