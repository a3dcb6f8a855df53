#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai/AiPlanners.h"
#include "app/PlayManagerLoader.h"
#include "app/PlaySceneBuilder.h"
#include "model/GameLaunch.h"
#include "model/GameScope.h"
#include "model/Pawn.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/ClassicPlayManager.h"
#include "tests/support/LogCapture.h"
#include "ui/HeadlessScreens.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

// A classic launch on Chess: a person on auto-play and a computer player,
// nothing animated, the computer player on the main thread.
GameLaunch ChessLaunch() {
    GameLaunch launch;
    launch.course = "Chess";
    for (int i = 0; i < 2; ++i) {
        GameLaunch::Seat seat;
        seat.name = i == 0 ? "Player" : "Ai1";
        seat.type = i == 0 ? Player::Type::MAIN : Player::Type::AI;
        seat.model = i;
        launch.players.push_back(seat);
    }
    launch.switches.animationSpeed = Settings::AnimationSpeed::OFF;
    launch.switches.aiThreads = false;
    launch.switches.autoplay = true;
    launch.switches.seed = 5;
    return launch;
}

// A data folder of the test's own for the saves a loaded game makes.
class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-playscene-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetPath(folder);
        InstallAiPlanners();
    }
    void TearDown() override {
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // The names of the loaded scenes in load order.
    static std::vector<std::string> SceneNames(const SceneRuntime& runtime) {
        std::vector<std::string> names;
        for (int i = 0; i < runtime.LoadedSceneCount(); ++i) names.push_back(runtime.LoadedScene(i).Name());
        return names;
    }

    std::filesystem::path folder;
    ManualClock clock{1.0 / 16.0};
    ScopedClock scopedClock{clock};
};

// A launch loads the shared board, the interface when there is one and the
// course, the course active; the mode's play manager stands on the loader's
// object in the shared board, and the loaded game's robots go into the course.
TEST_F(PlaySceneTest, LaunchLoadsTheScenesInOrderWithTheModesPlayManager) {
    const GameLaunch launch = ChessLaunch();
    GameScope scope(launch);
    SceneRuntime runtime;
    runtime.RegisterScene(PlaySceneBuilder::GUI, [&runtime](Scene&) { runtime.CreateObject("Screens"); });

    PlayManager* manager = PlaySceneBuilder::Launch(runtime, launch);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(dynamic_cast<ClassicPlayManager*>(manager), nullptr);
    EXPECT_EQ(SceneNames(runtime), (std::vector<std::string>{"SharedBoard", "GUI", "Chess"}));
    EXPECT_EQ(runtime.ActiveScene()->Name(), "Chess");
    EXPECT_EQ(manager->Object().Name(), "PlayManager");
    EXPECT_EQ(manager->Object().GetScene()->Name(), "SharedBoard");
    ASSERT_NE(PlayManagerLoader::instance(), nullptr);
    EXPECT_EQ(&PlayManagerLoader::instance()->Object(), &manager->Object());
    EXPECT_EQ(runtime.FindObject("Registries")->GetScene()->Name(), "SharedBoard");
    EXPECT_EQ(runtime.FindObject("Screens")->GetScene()->Name(), "GUI");

    ASSERT_TRUE(manager->mainBoard);
    ASSERT_EQ(manager->mainBoard->allPawns().size(), 2u);
    for (const Pawn* pawn : manager->mainBoard->allPawns()) {
        ASSERT_NE(pawn->graphics, nullptr);
        EXPECT_EQ(pawn->graphics->Object().GetScene()->Name(), "Chess");
    }
    EXPECT_EQ(runtime.FindComponents<PlayManager>().size(), 1u);
}

// The play manager shows the game on the screens the launch hands it, and
// on the do-nothing set without any.
TEST_F(PlaySceneTest, ThePlayManagerGetsTheLaunchsScreens) {
    const GameLaunch launch = ChessLaunch();
    GameScope scope(launch);
    HeadlessScreens notices;
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "notices given" : "none given");
        SceneRuntime runtime;
        PlaySceneBuilder::Options options;
        if (given) options.screens.notices = &notices;
        PlayManager* manager = PlaySceneBuilder::Build(runtime, launch, options);
        ASSERT_NE(manager, nullptr);
        const RoundScreens& screens = manager->Screens();
        EXPECT_EQ(screens.notices, given ? &notices : &HeadlessScreens::Shared());
        EXPECT_EQ(screens.programming, &HeadlessScreens::Shared());
        EXPECT_EQ(screens.ends, &HeadlessScreens::Shared());
    }
}

// The game manager's way: the same scenes, loaded one after the other over
// frames, with the progress of the last load ending at 1.
TEST_F(PlaySceneTest, ScenesLoadFrameByFrameFromAPersistentObject) {
    const GameLaunch launch = ChessLaunch();
    GameScope scope(launch);
    SceneRuntime runtime;
    PlaySceneBuilder::Register(runtime);
    struct Starter : Component {};
    SceneObject& keeper = runtime.CreateObject("GameManager");
    runtime.KeepAcrossLoads(keeper);
    Starter& starter = keeper.AddComponent<Starter>();

    std::vector<float> progress;
    auto report = [&progress](float value) { progress.push_back(value); };
    bool loaded = false;
    auto load = [&]() -> Routine {
        loaded = co_await PlaySceneBuilder::LoadScenes(runtime, "Chess", report);
    };
    const RoutineHandle routine = starter.StartRoutine(load());
    for (int frame = 0; frame < 20 && routine.IsRunning(); ++frame) runtime.Step();
    ASSERT_FALSE(routine.IsRunning());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(SceneNames(runtime), (std::vector<std::string>{"SharedBoard", "Chess"}));
    EXPECT_EQ(runtime.ActiveScene()->Name(), "Chess");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_NE(PlayManager::instance(), nullptr);
    EXPECT_NE(dynamic_cast<ClassicPlayManager*>(PlayManager::instance()), nullptr);

    test::LogCapture log;
    loaded = true;
    auto loadMissing = [&]() -> Routine {
        loaded = co_await PlaySceneBuilder::LoadScenes(runtime, "Nowhere", {});
    };
    const RoutineHandle missing = starter.StartRoutine(loadMissing());
    for (int frame = 0; frame < 20 && missing.IsRunning(); ++frame) runtime.Step();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.Contains("PlaySceneBuilder: the scene Nowhere did not load"));
}

// A launch without a course scene, without a play manager for its mode or
// without a hand-over record gives no play manager (for a missing course the
// shared board's play manager stays unloaded).
TEST_F(PlaySceneTest, NoPlayManagerForAnUnknownCourseOrModeOrWithoutARecord) {
    struct Case {
        const char* name;
        std::string course, mode;
        bool scope;
        const char* line;
    };
    const Case cases[] = {
        {"unknown course", "Nowhere", "Classic", true, "PlaySceneBuilder: there is no board scene Nowhere"},
        {"unknown mode", "Chess", "Derby", true, "PlayManagerLoader: there is no play manager called Derby"},
        {"no record", "Chess", "Classic", false,
         "PlaySceneBuilder: the play scene of Chess has no play manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLaunch launch = ChessLaunch();
        launch.course = c.course;
        launch.mode = c.mode;
        std::optional<GameScope> scope;
        if (c.scope) scope.emplace(launch);
        test::LogCapture log;
        SceneRuntime runtime;
        EXPECT_EQ(PlaySceneBuilder::Launch(runtime, launch), nullptr);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(runtime.FindComponents<PlayManager>().empty(), c.course == "Chess");
    }
}

// A second loader in the play scenes activates its objects and removes its
// own object, but adds no second play manager (which would take the first
// one's object with it).
TEST_F(PlaySceneTest, ASecondLoaderAddsNoPlayManager) {
    const GameLaunch launch = ChessLaunch();
    GameScope scope(launch);
    SceneRuntime runtime;
    runtime.RegisterScene(PlaySceneBuilder::GUI, [&runtime](Scene&) {
        SceneObject& panel = runtime.CreateObject("Panel");
        panel.SetActive(false);
        runtime.CreateObject("Loader").AddComponent<PlayManagerLoader>().setTheseActiveAtStart.push_back(
            &panel);
    });
    PlayManager* manager = PlaySceneBuilder::Build(runtime, launch);
    ASSERT_NE(manager, nullptr);
    runtime.Step();
    EXPECT_EQ(runtime.FindComponents<PlayManager>().size(), 1u);
    EXPECT_EQ(PlayManager::instance(), manager);
    EXPECT_EQ(&PlayManagerLoader::instance()->Object(), &manager->Object());
    ASSERT_NE(runtime.FindObject("Panel"), nullptr);
    EXPECT_EQ(runtime.FindObject("Loader"), nullptr);
}

}  // namespace
}  // namespace gs
