/*
 * Plays a puzzle level without a person and saves a picture at each point where the game waits for
 * one. The play manager runs its ordinary routines against a Viewer, which answers the calls for
 * screens and holds each explanation until it is released. The main loop and the Viewer take turns
 * through two counters: the routine raises one when an explanation appears, and the loop raises
 * the other once the picture is saved. A level without intro steps is pictured when it asks for
 * cards instead.
 */
#include "tools/snapshot/PuzzleShots.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "guided/PuzzleCollections.h"
#include "guided/PuzzleLevel.h"
#include "guided/PuzzleLevels.h"
#include "guided/PuzzlePlayManager.h"
#include "guided/PuzzleScene.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/GameScope.h"
#include "model/PuzzleStats2.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuiTemplates.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessScreens.h"
#include "ui/PuzzlePanel.h"
#include "view/BoardScenes.h"
#include "view/Controller.h"

using namespace gs;

namespace {

// A person who looks at each explanation until the picture is taken, and never programs.
class Viewer : public HeadlessScreens, public HeadlessGuideScreen {
public:
    // Keeps the screens of the headless base and replaces only the guide, so that the explanations
    // and the puzzle panel reach this object.
    RoundScreens Screens() {
        RoundScreens screens = HeadlessScreens::Screens();
        screens.guide = this;
        return screens;
    }
    // Each call waits for a press of its own. The first makes shown 1 while pressed is 0, so the
    // routine yields every frame until the loop sets pressed to 1; the next call makes shown 2 and
    // waits again.
    Routine WaitForScreenPress() override {
        ++shown;
        while (pressed < shown) co_await NextFrame();
    }
    // Never finishes, which holds the level at the moment before programming; the flag tells the
    // loop that this point has been reached.
    Routine WaitForPlayerCardSelection_Demo(const Player&, bool) override {
        programming = true;
        while (true) co_await NextFrame();
    }
    void ShowPuzzleLevel(const PuzzleLabels& labels) override {
        if (panel) panel->Show(labels);
    }
    void ShowPuzzleDamage(int damage) override {
        if (panel) panel->ShowDamage(damage);
    }
    void ActivatePuzzleLevelController(Action previous, Action next, Action restart) override {
        if (panel && panel->controller) panel->controller->Activate(previous, next, restart);
    }

    // Not owned; null until the panel is built, so the calls above check it first.
    PuzzlePanel* panel = nullptr;

    int shown = 0;
    int pressed = 0;
    bool programming = false;
};

// The board with its robot and annotations, and the world canvases over it.
Image Draw(SceneRuntime& runtime, SceneRenderer& scene, Renderer& renderer, UiRenderer& ui) {
    scene.RenderFrame();
    CameraComponent* camera = CameraComponent::Main(runtime);
    if (!camera) return {};
    // A copy of the main camera that clears nothing draws the world canvases from the same view
    // over the finished scene. With clearing left on, the board would be wiped out.
    Camera over = camera->Synced();
    over.clearFlags = Camera::ClearFlags::NOTHING;
    RenderList list;
    ui.AddWorldCanvases(runtime, list);
    renderer.Render(over, list);
    ui.DrawScreenCanvases(runtime, renderer);
    return ScreenCapture::ReadScreen();
}

}  // namespace

int RenderPuzzleShots(const std::string& levelName, const std::string& out, int width, int height) {
    // Levels are created by name, so they have to be registered before the lookup.
    RegisterPuzzleLevels();
    std::unique_ptr<PuzzleLevel> level = Utility::GetInstance<PuzzleLevel, BoardConfig>(levelName);
    if (!level) {
        std::fprintf(stderr, "snapshot: no puzzle level %s\n", levelName.c_str());
        return 1;
    }
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;
    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    Canvas::SetScreenSize({float(width), float(height)});

    // Filled in completely before the scope is made from it, in the way a launch from the menu
    // would describe the level.
    GameLaunch launch;
    launch.mode = GameLaunch::PUZZLE;
    launch.course = levelName;
    launch.collection = level->collection;
    launch.collectionName = PuzzleCollections::CollectionName(level->collection);
    launch.collectionLevels = PuzzleCollections::LevelNames(level->collection);
    launch.switches.animationSpeed = Settings::AnimationSpeed::OFF;
    GameScope scope(launch);
    PuzzleStats2 stats;
    GameManager::SetPuzzleStats2(&stats);

    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    Controller::BuildRig(runtime).mainCamera->camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    PuzzleScene::Register(runtime);
    // Loaded additively, so that the shared board, the camera rig and the sun built above stay in
    // place.
    runtime.LoadScene(PuzzleScene::NAME, LoadMode::ADDITIVE);
    runtime.SetActiveScene(PuzzleScene::NAME);
    Viewer viewer;
    SceneObject& canvas = runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvas);
    viewer.panel = &PuzzlePanel::Build(canvas);
    PuzzlePlayManager& manager = runtime.CreateObject("PlayManager").AddComponent<PuzzlePlayManager>();
    // The screens have to be in place before LoadGame, whose routines call on them.
    manager.SetScreens(viewer.Screens());
    runtime.Step();
    manager.LoadGame();

    SceneRenderer scene(runtime);
    scene.presentAfterFrame = false;
    Renderer renderer;
    UiRenderer ui;
    // The limit of 2000 frames, about 33 s of game time, keeps a level that never reaches the
    // awaited point from hanging the tool.
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 2000 && !done(); ++frame) runtime.Step();
        return done();
    };
    int pictures = 0;
    const int steps = static_cast<int>(level->introSteps.size());
    for (int step = 1; step <= steps; ++step) {
        // When a step doesn't appear in time the loop ends, and the pictures saved so far decide
        // the exit code.
        if (!runUntil([&] { return viewer.shown == step; })) break;
        // A few frames so the annotations turn to the camera and the robot has materialised.
        for (int i = 0; i < 150; ++i) runtime.Step();
        const std::string path = out + "-" + std::to_string(step) + ".png";
        if (!ScreenCapture::WritePng(path, Draw(runtime, scene, renderer, ui))) return 1;
        std::printf("snapshot: %s\n", path.c_str());
        ++pictures;
        // Lets the waiting routine go on to the next explanation; until then the level stands
        // still for the picture.
        viewer.pressed = step;
    }
    if (steps == 0) {
        if (!runUntil([&] { return viewer.programming; })) return 1;
        for (int i = 0; i < 150; ++i) runtime.Step();
        const std::string path = out + ".png";
        if (!ScreenCapture::WritePng(path, Draw(runtime, scene, renderer, ui))) return 1;
        std::printf("snapshot: %s\n", path.c_str());
        ++pictures;
    }
    GameManager::SetPuzzleStats2(nullptr);
    if (!GraphicsContext::CheckErrors("snapshot")) return 1;
    return pictures > 0 ? 0 : 1;
}
