// Cost of one fixed step of the scenery physics: a course scene with its props
// and lamps, eight robots driving to and fro across the board (kinematic,
// shoving props aside), the belts and gears carrying what lies on them. A
// timed step is one frame of the runtime with exactly one fixed step in it and
// nothing drawn: the components' FixedUpdate (belts, gears), the physics step
// with its callbacks, and the frame's updates of the scene (props, lamps).
// Reports the time of a step and the bodies and colliders in the world; one
// variant sets off a laser burst among the props every second, so that they
// keep flying and knocking.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardScenes.h"
#include "view/BoardTemplates.h"

namespace gs {
namespace {

constexpr const char* COURSE = "Valley_0";
constexpr int ROBOTS = 8;

// The course scene loaded beside the shared board scene, with eight robots on its start tiles.
struct Course {
    ManualClock clock{Clock::fixedDeltaTime};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::vector<SceneObject*> robots;
    PhysicsWorld* world = nullptr;
    glm::vec3 middle{0.0f};

    Course() {
        runtime.RegisterScene(BoardScenes::SHARED_BOARD,
                              [this](Scene&) { BoardScenes::BuildSharedBoard(runtime); });
        BoardScenes::Register(runtime);
        runtime.LoadScene(BoardScenes::SHARED_BOARD);
        runtime.LoadScene(COURSE, LoadMode::ADDITIVE);
        runtime.SetActiveScene(COURSE);
        const std::unique_ptr<BoardConfig> layout = CreateLayout(COURSE);
        middle = glm::vec3(layout->GetTileSizeX() / 2, 0.3f, layout->GetTileSizeZ() / 2);
        SceneObject* board = runtime.FindObject(COURSE);
        SceneObject* pawns = board ? board->FindChild("Pawns") : nullptr;
        std::vector<Vector> starts;
        for (int z = 0; z < layout->GetTileSizeZ(); ++z)
            for (int x = 0; x < layout->GetTileSizeX(); ++x)
                if (layout->IsStart(Vector(x, z))) starts.push_back(Vector(x, z));
        for (int i = 0; i < ROBOTS && i < static_cast<int>(starts.size()); ++i) {
            const SceneObject* model = runtime.FindTemplate(
                BoardAssets::PAWN_GRAPHICS + std::to_string(i % BoardAssets::PAWN_MODEL_COUNT));
            robots.push_back(
                &runtime.Instantiate(*model, pawns, starts[i].AsVector3(), Vector::forward().AsRotationY()));
        }
        world = PhysicsWorld::Find(*runtime.FindScene(COURSE));
        // The props settle where the scene put them.
        runtime.Run(100);
    }

    // Drives every robot a step along its row, turning back every two tiles.
    void DriveRobots(int step) {
        const float along = (step / 100) % 2 == 0 ? 0.02f : -0.02f;
        for (SceneObject* robot : robots) robot->Translate({0.0f, 0.0f, along});
    }
};

void BM_FixedStep(benchmark::State& state) {
    const bool bursts = state.range(0) != 0;
    Log::SetEcho(false);
    Course course;
    if (!course.world) {
        state.SkipWithError("no physics world in the course scene");
        return;
    }
    const SceneObject* burst = course.runtime.FindTemplate(BoardTemplates::LASER_EXPLOSION);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        course.DriveRobots(step);
        if (bursts && step % 50 == 0)
            course.runtime.Instantiate(*burst, nullptr, course.middle, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        state.ResumeTiming();
        course.runtime.Step();
        ++step;
    }
    state.counters["bodies"] = course.world->BodyCount();
    state.counters["colliders"] = course.world->ColliderCount();
    state.counters["robots"] = static_cast<double>(course.robots.size());
}
BENCHMARK(BM_FixedStep)->Arg(0)->Arg(1)->ArgName("bursts")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
