#pragma once

#include <string>

#include "model/GameManager.h"

namespace gs {

class Changelog;
class SceneObject;
class SceneRuntime;
class SoundLibrary;
class AudioDevice;

// The scenes of the application. "Boot", the first scene: the game manager
// (with the build switches), the sound service with its two sources and the
// clip set, the event system, and the overlay canvas that every scene shares
// (the error log and the frame-rate display). The main-menu scene
// (AutoplayMenu::sceneName): the menu's start and its changelog panel. The
// play scenes of the PlaySceneBuilder, with the game's camera and lights in
// the shared board, and "GUI", the in-game interface.
class ShellScenes {
public:
    struct Options {
        GameManager::Switches switches;
        // The address of the error log's mail report.
        std::string supportAddress;
        // The sound of the run; none: the service has no mixer and no clips.
        AudioDevice* audio = nullptr;
        const SoundLibrary* sounds = nullptr;
    };

    static constexpr const char* bootScene = "Boot";

    // Registers the boot and main-menu scenes; `options` must outlive the runtime's loads.
    static void Register(SceneRuntime& runtime, const Options& options);
    // Gives the sound service of the boot scene its clips and its music.
    static void UseSounds(const SoundLibrary& sounds);
    // Builds the main menu's changelog panel (hidden until it decides to show) on `canvas`.
    static Changelog& BuildChangelog(SceneObject& canvas);
};

}  // namespace gs
