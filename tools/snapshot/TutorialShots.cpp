/*
 * Plays each tutorial chapter without a window or a person and writes one picture of it.
 * RenderTutorialShots creates the offscreen context, then hands each chapter to RenderChapter,
 * which builds a fresh game scope and scene, loads the tutorial and steps the frames by hand. A
 * Reader puts the pop-ups on a canvas, where the frame loop finds them and clicks their next
 * buttons until annotations appear. Draw then layers the board and the canvases into the image
 * that is saved. A chapter that yields no annotation is played a second time, up to its first
 * pop-up.
 */
#include "tools/snapshot/TutorialShots.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "guided/Tutorial.h"
#include "guided/TutorialPlayManager.h"
#include "guided/TutorialScene.h"
#include "model/GameLaunch.h"
#include "model/GameScope.h"
#include "platform/core/Clock.h"
#include "platform/gui/Button.h"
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
#include "ui/TextAnnotation.h"
#include "ui/TextPopUp.h"
#include "view/BoardScenes.h"
#include "view/Controller.h"
#include "view/PrefabManager.h"

using namespace gs;

namespace {

// A person who reads the pop-ups on the screen's canvas and never programs.
class Reader : public HeadlessScreens, public HeadlessGuideScreen {
public:
    RoundScreens Screens() {
        RoundScreens screens = HeadlessScreens::Screens();
        screens.guide = this;
        return screens;
    }
    // Never completes: a chapter that waits for a program here stays here while the frames go on,
    // which is why the loop in RenderChapter needs its frame limit.
    Routine WaitForPlayerCardSelection_Demo(const Player&, bool) override {
        while (true) co_await NextFrame();
    }
    // Needs `layer` to be set beforehand; returns null when the prefab gives no copy.
    TextPopUp* DisplayTextPopUpMessage() override {
        SceneObject* copy = layer->Runtime().Instantiate(PrefabManager::GUI().textPopUpPrefab, layer);
        return copy ? copy->GetComponent<TextPopUp>() : nullptr;
    }
    SceneObject* layer = nullptr;
};

// The board with its robots and annotations, the world canvases over it and the screen's canvas.
Image Draw(SceneRuntime& runtime, SceneRenderer& scene, Renderer& renderer, UiRenderer& ui) {
    scene.RenderFrame();
    CameraComponent* camera = CameraComponent::Main(runtime);
    if (!camera) return {};
    Camera over = camera->Synced();
    // This pass goes over the finished board, so it must not clear it. `over` is a copy, and the
    // camera component keeps its own flags.
    over.clearFlags = Camera::ClearFlags::NOTHING;
    RenderList list;
    ui.AddWorldCanvases(runtime, list);
    renderer.Render(over, list);
    ui.DrawScreenCanvases(runtime, renderer);
    return ScreenCapture::ReadScreen();
}

// The pop-up on the screen that has a next button, or null.
TextPopUp* ShownPopUp(SceneRuntime& runtime) {
    // A pop-up whose next button is inactive is passed over, so the caller keeps stepping until
    // there is something to click.
    for (TextPopUp* popUp : runtime.FindComponents<TextPopUp>())
        if (popUp->nextButton->Object().ActiveSelf()) return popUp;
    return nullptr;
}

// One chapter up to its first annotations, or `atFirstPopUp` up to its first pop-up; none when it has none.
std::optional<bool> RenderChapter(int chapter, const std::string& path, bool atFirstPopUp) {
    // Time advances by a fixed sixtieth of a second per step, however long a frame takes to
    // compute.
    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    GameLaunch launch;
    launch.mode = GameLaunch::TUTORIAL;
    launch.course = TutorialScene::NAME;
    GameLaunch::Seat seat;
    seat.name = "Player";
    launch.players = {seat};
    launch.tutorialChapter = chapter;
    launch.switches.animationSpeed = Settings::AnimationSpeed::OFF;
    launch.switches.aiThreads = false;
    GameScope scope(launch);

    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    Controller::BuildRig(runtime).mainCamera->camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    TutorialScene::Register(runtime);
    runtime.LoadScene(TutorialScene::NAME, LoadMode::ADDITIVE);
    runtime.SetActiveScene(TutorialScene::NAME);
    Reader reader;
    SceneObject& canvas = runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvas);
    // The layer is set before the manager gets the screens, since a pop-up may be asked for in any
    // later step.
    reader.layer = &canvas;
    TutorialPlayManager& manager = runtime.CreateObject("PlayManager").AddComponent<TutorialPlayManager>();
    manager.SetScreens(reader.Screens());
    runtime.Step();
    manager.LoadGame();

    SceneRenderer scene(runtime);
    // Draw adds the canvases after the scene's frame and reads the result back, so the scene must
    // not present on its own.
    scene.presentAfterFrame = false;
    Renderer renderer;
    UiRenderer ui;
    bool found = false;
    for (int frame = 0; frame < 4000; ++frame) {
        runtime.Step();
        // The clicks have led out of the chapter without an annotation showing: the result is
        // none, not false.
        if (manager.chapterIndex != chapter) break;
        TextPopUp* shown = ShownPopUp(runtime);
        if (!shown) continue;
        if (atFirstPopUp || !runtime.FindComponents<TextAnnotation>().empty()) {
            found = true;
            break;
        }
        // The click gets a frame of its own to take effect before the next search for a pop-up.
        shown->nextButton->button->onClick.Invoke();
        runtime.Step();
    }
    if (!found) return std::nullopt;
    // A few frames so the annotations turn to the camera and the robots have materialised.
    for (int i = 0; i < 150; ++i) runtime.Step();
    if (!ScreenCapture::WritePng(path, Draw(runtime, scene, renderer, ui))) return false;
    std::printf("snapshot: %s\n", path.c_str());
    return true;
}

}  // namespace

int RenderTutorialShots(const std::string& out, int width, int height) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;
    Canvas::SetScreenSize({float(width), float(height)});
    RegisterTutorial();
    const int chapters = static_cast<int>(Tutorial().chapters.size());
    for (int chapter = 0; chapter < chapters; ++chapter) {
        const std::string path = out + "-" + std::to_string(chapter + 1) + ".png";
        std::optional<bool> written = RenderChapter(chapter, path, false);
        // Only a missing result leads to the second attempt. A picture that could not be written
        // comes back as false and ends the run below.
        if (!written) {
            std::printf("snapshot: chapter %d shows no annotation, its first pop-up instead\n", chapter + 1);
            written = RenderChapter(chapter, path, true);
        }
        if (!written || !*written) return 1;
    }
    if (!GraphicsContext::CheckErrors("snapshot")) return 1;
    return 0;
}
