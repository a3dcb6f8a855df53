#pragma once

#include <optional>
#include <string>

#include "app/OnlineLauncher.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "ui/InGameMenu.h"

namespace gs {

class Changelog;
class InGameWindows;
class Scene;
class SceneObject;
class SceneRuntime;
class SoundLibrary;
class AudioDevice;
struct CloudServices;

// The scenes of the application. "Boot", the first scene: the game manager
// (with the build switches), the sound service with its two sources and the
// clip set, the event system, and the overlay canvas that every scene shares
// (the error log and the frame-rate display), and the online components
// (the online facade with its database and backend clients on the run's
// services). The main-menu scene ("MainMenu"): the menu with its changelog
// panel; the scene of an unattended online run (OnlineLauncher::sceneName). The
// play scenes of the PlaySceneBuilder, with the game's camera and lights in
// the shared board, and "GUI", the in-game interface: the HUD, bound to the
// play manager as its screens.
class ShellScenes {
public:
    struct Options {
        GameManager::Switches switches;
        // The address of the error log's mail report.
        std::string supportAddress;
        // The page of the menu's privacy-policy button (empty: the menu's own).
        std::string privacyPolicyAddress;
        // The menu's 3D board and robot showroom (off: a plain menu, for tests).
        bool menuBackdrop = true;
        // The sound of the run; none: the service has no mixer and no clips.
        AudioDevice* audio = nullptr;
        const SoundLibrary* sounds = nullptr;
        // The online services (none: the online components have none) and the
        // flows of an unattended online run.
        const CloudServices* cloud = nullptr;
        OnlineLauncher::Options online;
        // A classic game to start in place of the main menu (the launcher's --course).
        std::optional<GameLaunch> firstGame;
        // Whether the in-game interface holds the HUD; without it (a headless run,
        // which nobody watches) the play manager keeps the do-nothing screens.
        bool hud = true;
    };

    static constexpr const char* bootScene = "Boot";
    static constexpr const char* mainMenuScene = "MainMenu";

    // Registers the boot and main-menu scenes; `options` must outlive the runtime's loads.
    static void Register(SceneRuntime& runtime, const Options& options);
    // Gives the sound service of the boot scene its clips and its music.
    static void UseSounds(const SoundLibrary& sounds);
    // Builds the main menu's changelog panel (hidden until it decides to show) on `canvas`.
    static Changelog& BuildChangelog(SceneObject& canvas);
    // Builds the in-game windows on `canvas` (their templates registered
    // first) with the tile inspector and the binding to the play manager on
    // `gui`; with `backKey` Escape walks the windows' back chain. `menuActions`
    // are the menu's commands that the in-game screen carries out. An in-game
    // screen bound on `gui` before stands behind the windows.
    static InGameWindows& BuildWindows(SceneObject& canvas, SceneObject& gui, bool backKey,
                                       InGameMenu::Actions menuActions = {});
    // Builds the interface scene "GUI": the HUD on its canvas, bound to the play
    // manager as its screens, and the end of the play scenes.
    static void BuildGui(SceneRuntime& runtime, Scene& scene, bool hud = true);
};

}  // namespace gs
