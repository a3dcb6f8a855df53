/*
 * Holds the pointer on the tiles of a real course to check when the tile inspector opens, what it
 * shows and what it leaves behind. InspectorScene builds the board, GUI, camera and inspector
 * once; after that a test queues mouse events and steps frames. Frame fills the queue, and the
 * runtime's input hook empties it into the one Input that the GUI event system also reads. Results
 * come from the selection box, the text of the info strip and the Controller's camera permission.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "ui/BoardSelection.h"
#include "ui/GuiTemplates.h"
#include "ui/TextGameMessage.h"
#include "ui/TextGameMessageManager.h"
#include "ui/WindowTemplates.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

// A course bound to its 3D board under the play scene's camera rig, on a
// 1280 x 720 screen at 50 frames a second, with the mouse, the message
// service's info strip and the tile inspector. Positions are screen pixels
// from the bottom left.
struct InspectorScene {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    ManualClock clock{0.02};
    ScopedClock scopedClock{clock};
    Settings settings;
    Input input;
    SceneRuntime runtime;
    std::vector<SDL_Event> queued;
    std::shared_ptr<RenderTexture> screen = std::make_shared<RenderTexture>(WIDTH, HEIGHT);
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    std::unique_ptr<SceneBoardBinding> binding;
    // Built with the raw pointer of `binding`, so it is declared after it. Members are destroyed
    // in reverse order: the board, then the binding, then the runtime.
    std::unique_ptr<Board> board;
    CameraComponent* camera = nullptr;
    BoardSelection* selection = nullptr;
    test::LogCapture log;

    InspectorScene() {
        GameSettings::Use(&settings);
        GameManager::SetScreenDpi(96.0f);
        input.SetScreenSize({WIDTH, HEIGHT}, {WIDTH, HEIGHT});
        Canvas::SetScreenSize({float(WIDTH), float(HEIGHT)});
        // Clearing the queue delivers an event in one frame only. A held button therefore needs no
        // repeated events, just frames without a release.
        runtime.inputHook = [this] {
            input.BeginFrame(clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
        };
        runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();
        runtime.CreateObject("EventSystem").AddComponent<EventSystem>().inputSource = [this] {
            return input.UiFrame();
        };

        BoardScenes::BuildSharedBoard(runtime);
        BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false);
        binding = std::make_unique<SceneBoardBinding>(&runtime);
        // Fixed seeds make whatever the construction draws from the shared generators the same on
        // each run.
        Utility::SeedSharedGenerators(3, 3);
        board = BoardConstruction(binding.get()).ConfigureBoard(*layout);

        // The templates have to be registered before the Instantiate calls below ask for them.
        GuiTemplates::Register(runtime);
        WindowTemplates::Register(runtime);
        SceneObject& canvas = runtime.CreateObject("GUI");
        GuiTemplates::SetUpCanvas(canvas);
        runtime.Instantiate(GuiTemplates::GAME_MESSAGES, &canvas);

        Controller& rig = Controller::BuildRig(runtime);
        camera = rig.mainCamera.Get();
        // The texture has the same WIDTH and HEIGHT as the input and the canvas, so a point
        // projected by the camera can serve as a pointer position.
        camera->camera.targetTexture = screen;
        runtime.Step();
        Controller::SetupCameraLimits(*layout, -1);
        Controller::SetCameraPosition();
        runtime.Step();

        selection = runtime.Instantiate(WindowTemplates::BOARD_SELECTION)->GetComponent<BoardSelection>();
        const Board* live = board.get();
        // Set before the step that follows, so the inspector has its board when that frame runs.
        // The pointer is borrowed; this struct owns the board.
        selection->board = [live] { return live; };
        runtime.Step();
    }
    // Runs before the members are destroyed, so the shared settings pointer is withdrawn while
    // `settings` still exists.
    ~InspectorScene() {
        Canvas::SetScreenSize({0.0f, 0.0f});
        GameSettings::Use(nullptr);
    }

    void Frame(std::initializer_list<SDL_Event> events = {}) {
        queued.insert(queued.end(), events.begin(), events.end());
        runtime.Step();
    }
    void Hold(double seconds) {
        // Adding 0.5 rounds to the nearest frame. For 0.7 s the quotient may come out a hair under
        // 35, and plain truncation would then lose a frame.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) Frame();
    }
    // Mouse events count y from the top while the tests count from the bottom, so y = 700 is sent
    // as 720 - 700 = 20.
    static SDL_Event Move(glm::vec2 at) { return Input::MakeMouseMotion(at.x, float(HEIGHT) - at.y); }
    static SDL_Event Button(bool down, glm::vec2 at) {
        return Input::MakeMouseButton(Input::MouseButton::LEFT, down, at.x, float(HEIGHT) - at.y);
    }
    // The move gets a frame of its own, so the pointer already rests on the spot when the button
    // goes down and the press starts without motion.
    void Press(glm::vec2 at) {
        Frame({Move(at)});
        Frame({Button(true, at)});
    }
    void Release(glm::vec2 at) { Frame({Button(false, at)}); }

    // Where to hold the pointer so that the probe above it meets the tile at `cell`.
    glm::vec2 PointerFor(Vector cell) const {
        // The inspector probes `raycastOffset` pixels above the pointer, so the pointer goes that
        // far below the tile. With an offset of 50, a tile seen at y = 400 would need the pointer
        // at 350.
        const glm::vec3 onScreen = camera->WorldToScreenPoint(cell.AsVector3());
        return glm::vec2(onScreen.x, onScreen.y - selection->raycastOffset);
    }
    // The first tile of a kind on the course.
    template <class T>
    Vector First() const {
        // Scans x first and z within it, passing over squares without a tile. The fallback is also
        // a real position, so ask only for kinds the course has.
        for (int x = 0; x < board->GetTileSizeX(); ++x)
            for (int z = 0; z < board->GetTileSizeZ(); ++z)
                if (const Tile* tile = board->IsTile({x, z}) ? board->Item(x, z) : nullptr;
                    tile && tile->Is<T>())
                    return tile->position;
        return {0, 0};
    }
    TextGameMessage& Strip() const { return *TextGameMessageManager::instance->infoMessage; }
    std::string StripText() const { return Strip().gameText->GetText(); }
    bool BoxShown() const { return selection->meshRenderer->Enabled(); }
};

TEST(TileInspector, AStillPressLongerThanItsTimeShowsTheTileUntilRelease) {
    struct Case {
        double hold;
        bool shows;
    };
    // 25 and 35 held frames lie on either side of the time a press needs before the inspector
    // opens.
    for (const Case c : {Case{0.5, false}, Case{0.7, true}}) {
        SCOPED_TRACE(std::to_string(c.hold) + " s");
        InspectorScene scene;
        const Vector pit = scene.First<PitTile>();
        const glm::vec2 at = scene.PointerFor(pit);
        scene.Press(at);
        scene.Hold(c.hold);
        EXPECT_EQ(scene.selection->boardSelectionBoxActive, c.shows);
        EXPECT_EQ(scene.BoxShown(), c.shows);
        EXPECT_EQ(Controller::IsCameraMovementAllowed(), !c.shows);
        if (c.shows) {
            // rfind with position 0 can match only at the start, so this tests that the text
            // begins with the title.
            EXPECT_EQ(scene.StripText().rfind("<b>Pit tile</b>", 0), 0u) << scene.StripText();
            EXPECT_TRUE(scene.Strip().isActive());
            EXPECT_EQ(Vector(scene.selection->Object().Position()), pit);
        }
        scene.Release(at);
        // The checks come 25 frames after the release, so they do not fix the exact frame in which
        // the strip goes.
        scene.Hold(0.5);
        EXPECT_FALSE(scene.selection->boardSelectionBoxActive);
        EXPECT_FALSE(scene.BoxShown());
        EXPECT_FALSE(scene.Strip().isActive());
        EXPECT_TRUE(Controller::IsCameraMovementAllowed());
    }
}

TEST(TileInspector, NoInspectorAfterADrag) {
    InspectorScene scene;
    const glm::vec2 at = scene.PointerFor(scene.First<PitTile>());
    scene.Press(at);
    // The pointer moves beyond the drag threshold, then comes back and holds still.
    scene.Frame({InspectorScene::Move(at + glm::vec2(30.0f, 0.0f))});
    scene.Frame({InspectorScene::Move(at)});
    // This is over twice the 0.7 s that is enough for a still press, so one drag rules out the
    // whole press, even back at its starting point.
    scene.Hold(1.5);
    EXPECT_FALSE(scene.selection->boardSelectionBoxActive);
    EXPECT_FALSE(scene.BoxShown());
    EXPECT_FALSE(scene.Strip().isActive());
}

TEST(TileInspector, BoxAndTextFollowTheFingerAcrossTiles) {
    InspectorScene scene;
    const Vector pit = scene.First<PitTile>();
    const Vector belt = scene.First<BeltTile>();
    const Vector workshop = scene.First<ShopTile>();
    scene.Press(scene.PointerFor(pit));
    scene.Hold(0.7);
    ASSERT_TRUE(scene.selection->boardSelectionBoxActive);
    std::vector<std::string> titles;
    for (const Vector cell : {belt, workshop, pit}) {
        // A single frame per move means the box and the text have to follow at once, with no new
        // waiting time.
        scene.Frame({InspectorScene::Move(scene.PointerFor(cell))});
        EXPECT_EQ(Vector(scene.selection->Object().Position()), cell);
        const std::string text = scene.StripText();
        // Cuts before the closing tag, so the titles keep their opening "<b>".
        titles.push_back(text.substr(0, text.find("</b>")));
    }
    EXPECT_EQ(titles[1], "<b>Workshop tile");
    EXPECT_EQ(titles[2], "<b>Pit tile");
    // The first belt found may be of either speed, and the capital differs between "Conveyor belt"
    // and "Express conveyor belt", so the first letter is left out.
    EXPECT_NE(titles[0].find("onveyor belt"), std::string::npos) << titles[0];
}

TEST(TileInspector, ACameraForbiddenBeforeStaysForbiddenAfterRelease) {
    InspectorScene scene;
    Controller::AllowCameraMovement(false);
    const glm::vec2 at = scene.PointerFor(scene.First<PitTile>());
    scene.Press(at);
    scene.Hold(0.7);
    ASSERT_TRUE(scene.selection->boardSelectionBoxActive);
    scene.Release(at);
    scene.Frame();
    EXPECT_FALSE(scene.selection->boardSelectionBoxActive);
    // Release has to bring back the permission that held before the press; simply allowing the
    // camera again would fail here.
    EXPECT_FALSE(Controller::IsCameraMovementAllowed());
}

}  // namespace
}  // namespace gs
