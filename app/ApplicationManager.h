#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/Settings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gs {

class ApplicationData;
class GameScope;
class ClassicGameData;
class ClassicStats;
class PuzzleStats;
class PuzzleStats2;
struct PuzzleGameData;
struct TutorialGameData;

// The game manager: the persistent application object of the boot scene. It
// survives every scene load, owns the game-wide Settings and the saved
// records, and publishes both through the GameManager access point, whose
// launches it carries out. It runs the start-up (settings, application data,
// saved records, main menu, vertical sync, processor count, the computer
// players' workers), loads the main-menu scene, loads the play scenes of a
// game ("SharedBoard", then "GUI" and the board's own scene added) one after
// the other while tracking the progress of the last, and hands the loaded
// game to the play manager through the PlayManagerLoader.
//
// A launch while another game is loading or running is refused; a launch
// whose scenes do not exist is refused with an error before anything is
// unloaded, so the menu stays. The build switches are scene settings of this
// component, published when it wakes. Main thread only.
class ApplicationManager : public Component, public GameManager::Host {
public:
    // The build switches (scene settings).
    GameManager::Switches switches;
    // A classic game launched at start-up in place of the main menu, as the
    // menu would launch it (the launcher's --course); the menu comes after it.
    std::optional<GameLaunch> firstGame;

    // True from an accepted launch until the main menu is loaded again.
    bool gameIsRunning = false;

    // The manager of the boot scene, or null.
    static ApplicationManager* instance;

    ApplicationManager();
    ~ApplicationManager() override;

    // The records it owns.
    Settings& settings() { return *ownSettings; }
    ApplicationData& applicationData() { return *ownApplicationData; }
    // Replaces the classic record with a fresh one (a new game from the menu) and returns it.
    ClassicGameData& FreshClassicGameData();

    // GameManager::Host.
    void LoadData() override;
    std::shared_ptr<SceneLoad> LoadMainMenu() override;
    void LoadClassic() override;
    void LoadPuzzle() override;
    void LoadTutorial() override;

    // Ends the settings and switches of the game that was played, once its play
    // scenes have gone while the main menu loads (PlayScenesEnd); a game still
    // running keeps them.
    void EndGame();

    // Games left for the main menu after their end since start-up, for unattended runs.
    int gamesFinished = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The launch shared by the three modes.
    bool AcceptLaunch(CommonGameData* common, const char* mode);
    // Tracks the main menu's load.
    Routine MainMenuProgress(std::shared_ptr<SceneLoad> load);
    // Loads the play scenes of a classic game or the tutorial, then hands over.
    Routine PlayScenes(std::string playManagerName);
    // Loads the puzzle's play scenes, then hands over.
    Routine PuzzleScenes();
    // Loads the play scenes of `sceneName` one after the other; false
    // (logged, back to the menu) when a load failed.
    Routine CommonScenes(std::string sceneName, bool* loaded);
    // Ends the running game's scope once the menu has replaced its scenes.
    Routine EndGameScope(std::shared_ptr<SceneLoad> load);
    // Takes back a refused or failed launch.
    void AbandonLaunch(const std::string& why);

    std::unique_ptr<Settings> ownSettings;
    std::unique_ptr<ApplicationData> ownApplicationData;
    std::unique_ptr<ClassicGameData> ownClassicGameData;
    std::unique_ptr<ClassicStats> ownClassicStats;
    std::unique_ptr<PuzzleStats> ownPuzzleStats;
    std::unique_ptr<PuzzleStats2> ownPuzzleStats2;
    std::unique_ptr<PuzzleGameData> ownPuzzleGameData;
    std::unique_ptr<TutorialGameData> ownTutorialGameData;
    // The settings and switches of the game being played, from its launch to the menu's return.
    std::unique_ptr<GameScope> gameScope;
};

}  // namespace gs
