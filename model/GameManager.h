#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "model/GameSettings.h"

namespace gs {

class ApplicationData;
class ClassicGameData;
class ClassicStats;
class PuzzleStats;
class PuzzleStats2;
class SceneLoad;
struct CommonGameData;
struct PuzzleGameData;
struct TutorialGameData;

// The static access point of the persistent application object: the
// game-wide settings, the saved records and statistics, the hand-over records
// of the game being played, the processor count, the progress of the running
// scene load and the build switches, for every layer below the application to
// read, and the launches that the menus and the play managers ask for. The
// application object (the boot scene's game manager, in app/) installs itself
// as the Host when it wakes and fills the members; the desktop launcher sets
// the switches from its command line; tests and tools set what they need. The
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
        // Every player is played by the computer, nothing is animated, and the
        // menu starts the next game as soon as one ends.
        bool autoplayTestMode = false;
        // An online game may go on with a single player (development builds).
        bool onePlayerGameInDevRelease = false;
        // The main-menu backdrop drops boxes on its board.
        bool enableMainMenuMiniGame = false;
        // The changelog shows every version, whatever has run before.
        bool displayChangelog = false;
        // The other players of an online game are computer players on this device.
        bool cloudWithAi = false;
        // Name of the main-menu scene.
        std::string mainMenuScene;
        // The DPI at which scaled distances keep their size.
        int referenceDPI = 360;
        // Scroll speed of the conveyor-belt textures.
        float beltSpeed = 0.1f;
    };

    // What the application object does for the access point.
    class Host {
    public:
        virtual ~Host() = default;
        // Loads the saved classic game and the statistics into the access point.
        virtual void LoadData() = 0;
        // Starts loading the main menu; the load, or null when none could start.
        virtual std::shared_ptr<SceneLoad> LoadMainMenu() = 0;
        // Launch the game the menu has filled in.
        virtual void LoadClassic() = 0;
        virtual void LoadPuzzle() = 0;
        virtual void LoadTutorial() = 0;
    };

    // The installed application object, or null (tests, tools).
    static Host* instance();
    static void SetInstance(Host* host);

    // The one Settings record of the application.
    static Settings& settings() { return GameSettings::Get(); }

    // The hand-over record of the game being played; null before a game is launched.
    static CommonGameData* commonGameData();
    static void SetCommonGameData(CommonGameData* data);
    // The classic record in use ("data00"); null when there is none.
    static ClassicGameData* classicGameData();
    static void SetClassicGameData(ClassicGameData* data);
    // The classic statistics record in use ("data01"); null when there is none.
    static ClassicStats* classicStats();
    static void SetClassicStats(ClassicStats* stats);
    // The puzzle statistics ("data04"), and the older form when one was found.
    static PuzzleStats2* puzzleStats2();
    static void SetPuzzleStats2(PuzzleStats2* stats);
    static PuzzleStats* puzzleStats();
    static void SetPuzzleStats(PuzzleStats* stats);
    // The hand-over records of a puzzle and of the tutorial.
    static PuzzleGameData* puzzleGameData();
    static void SetPuzzleGameData(PuzzleGameData* data);
    static TutorialGameData* tutorialGameData();
    static void SetTutorialGameData(TutorialGameData* data);
    // The application versions that have run ("ApplicationData"), and whether
    // none had: the first run ever.
    static ApplicationData* applicationData();
    static void SetApplicationData(ApplicationData* data);
    static bool firstRunEver();
    static void SetFirstRunEver(bool first);
    // Progress of the scene load being tracked, 0 to 1.
    static float asyncLoadProgress();
    static void SetAsyncLoadProgress(float progress);

    // The processor count the computer players' workers are planned for (the
    // machine's, at least 1, unless replaced).
    static int cpuCores();
    static void SetCpuCores(int count);

    // Starts loading the main menu through the application object; without one,
    // through the hook of SetMainMenuLoader, else it only logs. The load, or null.
    static std::shared_ptr<SceneLoad> LoadMainMenu();
    static void SetMainMenuLoader(std::function<void()> loader);
    // Loads the saved records again (the menu, before it resumes a saved game).
    static void LoadData();
    // Launch the game the menu has filled in; without an application object they only log.
    static void LoadClassic();
    static void LoadPuzzle();
    static void LoadTutorial();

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
    // True when the main-menu backdrop's mini game is on.
    static bool IsMainMenuMiniGameActivated();
    // True when the changelog shows every version.
    static bool AlwaysDisplayAllChanges();
    // True in the online test mode with computer players.
    static bool CloudWithAi();
    // Scroll speed of the conveyor-belt textures.
    static float GetBeltSpeed();

    // The screen's DPI divided by the reference DPI: the factor by which the
    // camera, the pointer and the tile inspector scale their distances. Never
    // 0 or infinite (a screen without DPI counts as 96, a reference of 0 or
    // less as the default 360).
    static float ScaleDPI();
    // The screen's DPI as the platform reports it (0, negative or not a number: 96).
    static void SetScreenDpi(float dpi);
    // The DPI at which a scale of 1 applies (below 1: the default 360).
    static void SetReferenceDpi(int dpi);
    // Switches the renderer to the quality level called `settingName` and logs
    // it; an unknown name changes nothing and logs nothing.
    static void SetQualitySetting(const std::string& settingName);
};

}  // namespace gs
