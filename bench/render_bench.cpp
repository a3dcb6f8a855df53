// Frame cost of a course board with eight robots, drawn offscreen on whatever
// GLES driver SDL finds (Mesa's llvmpipe headless): the bare course at
// 1280 x 720, and a round in progress at 1920 x 1080 (every marker of six
// players, a trail and a suggested path, the aiming beams, damage smoke and
// sparks, the board's world canvases), and the in-game screen over the board
// at 1920 x 1080 (eight robots' badges, the information drawer open on their
// badges and portraits, the hand drawer raised with a dealt hand). Reports
// frames per second, draw calls and triangles of a frame.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "model/WeightedDeck.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneRuntime.h"
#include "tools/snapshot/RoundScene.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/GuiTemplates.h"
#include "ui/PawnInfo.h"
#include "ui/PawnInfoCanvas.h"
#include "ui/PlayerInfoUi.h"
#include "ui/ScreenTable.h"
#include "ui/SlotContainerUi.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/SceneBoardBinding.h"

namespace gs {
namespace {

// The board camera over the centre of the layout, moved back until the board
// fits the picture.
void PlaceCamera(CameraComponent& camera, const BoardConfig& layout) {
    SceneObject& object = camera.Object();
    camera.camera.fieldOfView = 40.0f;
    object.SetEulerAngles({60.0f, 0.0f, 0.0f});
    const float columns = float(layout.GetTileSizeX()), rows = float(layout.GetTileSizeZ());
    const float z = layout.cameraZ == -1.0f ? (rows - 1) * 0.5f : layout.cameraZ;
    const glm::vec3 centre((columns - 1) * 0.5f, 0.0f, z);
    const glm::ivec2 size = camera.camera.PixelSize();
    for (float distance = 4.0f; distance < 200.0f; distance += 0.25f) {
        object.SetPosition(centre - object.Forward() * distance);
        bool inside = true;
        for (int corner = 0; corner < 4 && inside; ++corner) {
            glm::vec3 screen = camera.WorldToScreenPoint(
                {(corner & 1) ? columns : -1.0f, 0.0f, (corner & 2) ? rows : -1.0f});
            inside =
                screen.z > 0 && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y;
        }
        if (inside) return;
    }
}

// Processor time of every thread of the process so far, in milliseconds: the
// renderer's threads do most of a frame's work, so this says how much work a
// frame is when other programs share the processors.
double ProcessMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
}

void Report(benchmark::State& state, const SceneRenderer& renderer, double startMilliseconds) {
    const Renderer::Statistics& statistics = renderer.GetStatistics();
    if (state.iterations() > 0)
        state.counters["all_threads_ms"] =
            (ProcessMilliseconds() - startMilliseconds) / static_cast<double>(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = statistics.drawCalls;
    state.counters["triangles"] = static_cast<double>(statistics.triangles);
}

void BM_RenderCourseWithEightRobots(benchmark::State& state) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(1280, 720);
    if (!context) {
        state.SkipWithError("no graphics context");
        return;
    }
    const bool echo = Log::SetEcho(false);
    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    SceneRenderer renderer(runtime);
    renderer.Attach();
    runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject& eye = runtime.CreateObject("Main Camera");
    eye.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = eye.AddComponent<CameraComponent>();

    std::unique_ptr<BoardConfig> layout = CreateLayout("Maelstrom");
    Utility::SeedSharedGenerators(1, 1);
    // A classic game's robots (with no life they would all stand on the first start).
    GameSettings::Get().startLife = 9;
    BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true);
    SceneBoardBinding binding(&runtime);
    BoardConstruction construction(&binding);
    std::unique_ptr<Board> board = construction.ConfigureBoard(*layout);
    if (!board) {
        state.SkipWithError("no board");
        return;
    }
    for (int i = 0; i < 8; ++i)
        construction.SpawnPawn(*board, "Robot" + std::to_string(i), "robot" + std::to_string(i), i % 2,
                               0xFF000000u | (0x3355AAu * (i + 1) & 0xFFFFFFu));
    PlaceCamera(camera, *layout);

    runtime.Step();  // merges the static board
    const double start = ProcessMilliseconds();
    for (auto _ : state) {
        runtime.Step();
        glFinish();
    }
    Report(state, renderer, start);
    Log::SetEcho(echo);
}
BENCHMARK(BM_RenderCourseWithEightRobots)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderRoundWithSixPlayersMarkers(benchmark::State& state) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(1920, 1080);
    if (!context) {
        state.SkipWithError("no graphics context");
        return;
    }
    const bool echo = Log::SetEcho(false);
    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    SceneRenderer renderer(runtime);
    renderer.Attach();
    UiRenderer markers;
    markers.AttachWorldCanvases(renderer, runtime);
    runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject& eye = runtime.CreateObject("Main Camera");
    eye.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = eye.AddComponent<CameraComponent>();

    RoundScene scene;
    RoundScene::Options options;
    options.players = 6;
    options.robots = 8;
    options.framed = true;
    if (!scene.Build(runtime, options)) {
        state.SkipWithError("no board");
        return;
    }
    PlaceCamera(camera, scene.Layout());

    runtime.Step();  // merges the static board
    const double start = ProcessMilliseconds();
    for (auto _ : state) {
        runtime.Step();
        glFinish();
    }
    Report(state, renderer, start);
    Log::SetEcho(echo);
}
BENCHMARK(BM_RenderRoundWithSixPlayersMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The in-game screen over the board at 1920 x 1080: eight robots with their
// floating badges, the information drawer open on their eight drawer badges
// and the hand drawer raised with a dealt hand of nine cards. Draw calls count
// the board's and the interface's.
void BM_RenderBoardWithBadgesAndDrawers(benchmark::State& state) {
    constexpr int width = 1920, height = 1080;
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) {
        state.SkipWithError("no graphics context");
        return;
    }
    const bool echo = Log::SetEcho(false);
    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    Canvas::SetScreenSize({float(width), float(height)});
    BoardScenes::BuildSharedBoard(runtime);
    GuiTemplates::Register(runtime);
    SceneRenderer scene(runtime);
    scene.presentAfterFrame = false;
    UiRenderer ui;
    ui.AttachWorldCanvases(scene, runtime);
    Renderer interfaceRenderer;
    runtime.renderHook = [&] {
        interfaceRenderer.ResetStatistics();
        scene.RenderFrame();
        ui.DrawScreenCanvases(runtime, interfaceRenderer);
    };
    runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject& eye = runtime.CreateObject("Main Camera");
    eye.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = eye.AddComponent<CameraComponent>();
    PawnInfoCanvas::Create(runtime);

    std::unique_ptr<BoardConfig> layout = CreateLayout("Maelstrom");
    Utility::SeedSharedGenerators(1, 1);
    GameSettings::Get().startLife = 9;
    GameSettings::Get().maxHandSize = 9;
    BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true);
    SceneBoardBinding binding(&runtime);
    BoardConstruction construction(&binding);
    std::unique_ptr<Board> board = construction.ConfigureBoard(*layout);
    if (!board) {
        state.SkipWithError("no board");
        return;
    }
    std::vector<Pawn*> pawns;
    for (int i = 0; i < 8; ++i) {
        std::optional<Vector> start;
        if (i < int(board->startPositions().size())) start = board->startPositions()[size_t(i)]->position;
        pawns.push_back(construction.SpawnPawn(*board, "Robot" + std::to_string(i),
                                               "robot" + std::to_string(i), i % 2,
                                               0xFF000000u | (0x3355AAu * (i + 1) & 0xFFFFFFu), start));
    }
    PlaceCamera(camera, *layout);

    SceneObject& canvas = runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvas);
    const ScreenWidgets screen = ScreenTable::Build(canvas, GuiTemplates::BlockScreen());
    GuiTemplates::Connect(screen);
    PlayerInfoUi& info = *dynamic_cast<PlayerInfoUi*>(screen.Get<DrawerUi>("InfoDrawer")->playerInfo.Get());
    info.game.board = [&board] { return board.get(); };
    // Each robot's portrait is a texture of its own, as in a game.
    for (int i = 0; i < 8; ++i) info.portraits.push_back(std::make_shared<RenderTexture>(256, 256));
    for (size_t i = 0; i < pawns.size(); ++i)
        if (pawns[i]) {
            info.Add(*pawns[i], int(i));
            if (pawns[i]->info) pawns[i]->info->UpdateInfo(*pawns[i], false);
        }
    screen.Get<DrawerUi>("InfoDrawer")->Open();
    DrawerAuto& hand = *screen.Get<DrawerAuto>("HandDrawer");
    hand.Open();
    SceneObject* row =
        runtime.Instantiate(GuiTemplates::SLOT_CONTAINER, screen.Find("HandDrawer")->FindChild("Hand"));
    SlotContainerUi& cards = *row->GetComponent<SlotContainerUi>();
    cards.Init(GuiTemplates::HAND_SLOT, 9, 680.0f, "Instructions");
    Player player("Robot0", "robot0", 0, 0, 0xFF0000FFu, std::make_unique<WeightedDeck>(),
                  Player::Type::MAIN);
    player.DrawCards(player.deck->GetItems_RefFromIds({0, 18, 30, 42, 48, 66, 84, 1, 49}));
    cards.Activate(&canvas, player.cards, cards.GetAttachedSlots());

    runtime.Run(60);  // the drawers settle and the board merges
    const double start = ProcessMilliseconds();
    for (auto _ : state) {
        runtime.Step();
        glFinish();
    }
    Report(state, scene, start);
    const Renderer::Statistics& interface = interfaceRenderer.GetStatistics();
    state.counters["draw_calls"] = scene.GetStatistics().drawCalls + interface.drawCalls;
    state.counters["interface_draw_calls"] = interface.drawCalls;
    state.counters["triangles"] = static_cast<double>(scene.GetStatistics().triangles + interface.triangles);
    Canvas::SetScreenSize({0.0f, 0.0f});
    Log::SetEcho(echo);
}
BENCHMARK(BM_RenderBoardWithBadgesAndDrawers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
