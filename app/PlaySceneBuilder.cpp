/*
 * Registers scene builders under names and loads them in a fixed order: shared board, interface if
 * registered, then board scene. Waking the shared board's loader adds the play manager, which
 * Build reads back through PlayManager::instance. LoadScenes spreads the same order over frames
 * and leaves the hand-over to its caller, while Build does it in one call and Launch adds the
 * hand-over.
 */
#include "app/PlaySceneBuilder.h"

#include <memory>

#include "guided/PuzzleScene.h"
#include "guided/TutorialScene.h"
#include "layouts/Layouts.h"
#include "model/GameLaunch.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "view/BoardScenes.h"

namespace gs {

namespace {

// Waits for a load to end; false (logged) when it failed.
RoutineOf<bool> Finish(std::shared_ptr<SceneLoad> load) {
    while (!load->IsDone()) co_await NextFrame();
    if (load->Failed()) Log::Error("PlaySceneBuilder: the scene " + load->SceneName() + " did not load");
    co_return !load->Failed();
}

}  // namespace

void PlaySceneBuilder::Register(SceneRuntime& runtime, const Options& options) {
    // The builder runs at a later load, when `options` may be gone (the default argument is a
    // temporary), so its fields are copied into the closure. The runtime is held by reference and
    // has to outlive its registered scenes.
    runtime.RegisterScene(
        BoardScenes::SHARED_BOARD, [&runtime, maker = options.playManager, screens = options.screens,
                                    extras = options.sharedBoardExtras](Scene&) {
            BoardScenes::BuildSharedBoard(runtime);
            if (extras) extras(runtime);
            // The scene is staged: the loader wakes with its maker once the scene is activated.
            PlayManagerLoader& loader = runtime.CreateObject("PlayManager").AddComponent<PlayManagerLoader>();
            loader.maker = maker;
            loader.screens = screens;
        });
    PuzzleScene::Register(runtime);
    TutorialScene::Register(runtime);
    // Puzzle and tutorial scenes are registered in both cases; the switch changes only how the
    // courses' boards are made.
    if (!options.bareBoards) {
        BoardScenes::Register(runtime);
        return;
    }
    for (const std::string& name : CourseLayoutNames())
        runtime.RegisterScene(name, [name](Scene&) { BoardScenes::BuildBareCourse(name); });
}

// The name and the callback are taken by value because the routine goes on running after the call
// that started it has returned. `boardScene` must already be the scene to load: unlike Build,
// nothing here replaces a puzzle's course with the puzzle scene.
RoutineOf<bool> PlaySceneBuilder::LoadScenes(SceneRuntime& runtime, std::string boardScene,
                                             std::function<void(float)> progress) {
    // Each load is a named value: a temporary built inside an awaited call can be destroyed twice.
    const std::shared_ptr<SceneLoad> shared =
        runtime.LoadSceneAsync(BoardScenes::SHARED_BOARD, LoadMode::SINGLE);
    if (!co_await Finish(shared)) co_return false;
    if (runtime.HasScene(GUI)) {
        const std::shared_ptr<SceneLoad> gui = runtime.LoadSceneAsync(GUI, LoadMode::ADDITIVE);
        if (!co_await Finish(gui)) co_return false;
    }
    const std::shared_ptr<SceneLoad> load = runtime.LoadSceneAsync(boardScene, LoadMode::ADDITIVE);
    if (progress) progress(0.0f);
    while (!load->IsDone()) {
        if (progress) progress(load->Progress());
        co_await NextFrame();
    }
    if (load->Failed()) {
        Log::Error("PlaySceneBuilder: the scene " + boardScene + " did not load");
        co_return false;
    }
    if (progress) progress(1.0f);
    runtime.SetActiveScene(boardScene);
    co_return true;
}

PlayManager* PlaySceneBuilder::Build(SceneRuntime& runtime, const GameLaunch& launch,
                                     const Options& options) {
    // Comes before any scene is built, so that whatever the builders draw already follows the
    // seed. Without a seed the generators stay as they are.
    if (launch.switches.seed)
        Utility::SeedSharedGenerators(*launch.switches.seed, *launch.switches.seed ^ GameLaunch::kSeedMix);
    Register(runtime, options);
    if (!runtime.LoadScene(BoardScenes::SHARED_BOARD, LoadMode::SINGLE)) return nullptr;
    if (runtime.HasScene(GUI) && !runtime.LoadScene(GUI, LoadMode::ADDITIVE)) return nullptr;
    // Every puzzle level is played in the puzzle scene, which builds the level's board itself.
    const std::string boardScene = launch.mode == GameLaunch::PUZZLE ? PuzzleScene::NAME : launch.course;
    if (!runtime.LoadScene(boardScene, LoadMode::ADDITIVE)) {
        Log::Error("PlaySceneBuilder: there is no board scene " + boardScene);
        return nullptr;
    }
    runtime.SetActiveScene(boardScene);
    runtime.Step();
    PlayManager* manager = PlayManager::instance();
    if (!manager) Log::Error("PlaySceneBuilder: the play scene of " + boardScene + " has no play manager");
    return manager;
}

PlayManager* PlaySceneBuilder::Launch(SceneRuntime& runtime, const GameLaunch& launch,
                                      const Options& options) {
    PlayManager* manager = Build(runtime, launch, options);
    // The mode given here does not choose the manager: the loader took the mode from the common
    // record when it woke, so that record has to be filled in before Build.
    if (manager) PlayManagerLoader::LoadPlayManager(launch.mode);
    return manager;
}

}  // namespace gs
