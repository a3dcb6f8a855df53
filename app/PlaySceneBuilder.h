#pragma once

#include <functional>
#include <string>

#include "app/PlayManagerLoader.h"
#include "platform/scene/Routine.h"
#include "ui/RoundScreens.h"

namespace gs {

class PlayManager;
class SceneRuntime;
struct GameLaunch;

// How a runtime's play scenes are made (see PlaySceneBuilder).
struct PlaySceneOptions {
    // Adds the mode's play manager; the game's own when empty (tests add ones that observe it).
    PlayManagerLoader::Maker playManager;
    // The courses' scenes hold only the board's tiles and walls (quick scenes for tests).
    bool bareBoards = false;
    // The screens the play manager shows the game on; an empty role is the
    // do-nothing screen (every role, for a game without a window).
    RoundScreens screens;
    // Adds the application's own objects to the shared board scene being built (the game's camera and
    // lights).
    std::function<void(SceneRuntime&)> sharedBoardExtras;
};

// Builds the play scene of a launched game. The scenes are registered with
// the runtime by name and loaded one after the other, the first replacing
// every loaded scene: "SharedBoard" (the board's templates, the registries and
// an object "PlayManager" whose PlayManagerLoader adds the mode's play
// manager when it wakes), "GUI" when the runtime has such a scene, and the
// course's board scene (for a puzzle, the puzzle scene "PuzzleLevel"), which
// becomes the active scene so that the game's robots go into it. The game manager loads them with LoadScenes,
// frame by frame; a game without a window (the race runner, tests, tools) is built at once with Build or
// Launch.
//
// The hand-over records and the game's settings come first, from the
// launch's GameScope, which must outlive the scene runtime.
class PlaySceneBuilder {
public:
    // The name of the interface scene loaded between the shared board and the board scene.
    static constexpr const char* GUI = "GUI";

    using Options = PlaySceneOptions;

    // Registers "SharedBoard", the board scene of every course and the puzzle
    // scene, replacing scenes of those names.
    static void Register(SceneRuntime& runtime, const Options& options = {});
    // Loads the play scenes of the board scene `boardScene` one after the other,
    // each when the one before is done, and makes the board scene active;
    // `progress` follows the board scene's load, from 0 to 1. Gives false when a
    // load failed. Start it from a persistent object, since the first load
    // replaces every loaded scene.
    static RoutineOf<bool> LoadScenes(SceneRuntime& runtime, std::string boardScene,
                                      std::function<void(float)> progress);
    // Seeds the shared generators when the launch has a seed, registers the
    // scenes, loads them at once and runs one frame, so that the play manager
    // has started; gives the play manager, or null (logged) when the course or
    // the mode has none. The game is not loaded yet.
    static PlayManager* Build(SceneRuntime& runtime, const GameLaunch& launch, const Options& options = {});
    // Build, then hands the game to the play manager (PlayManagerLoader::LoadPlayManager).
    static PlayManager* Launch(SceneRuntime& runtime, const GameLaunch& launch, const Options& options = {});
};

}  // namespace gs
