/*
 * Shows the game's windows one after another over a real board and saves a picture of each.
 * RenderWindowSheet sets the shared game data, builds the board, light and camera, creates the
 * windows from their templates, and then walks through a list of named states. Each state closes
 * what the one before left open, opens its own window and lets time pass; the loop then draws and
 * writes OUT-name.png. The states share one runtime and build on each other, so their order is
 * part of how they work.
 */
#include "tools/snapshot/WindowSheet.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/Consumables.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/GameManager.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Tiles.h"
#include "model/Weapons.h"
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
#include "platform/scene/SceneRuntime.h"
#include "ui/BoardSelection.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/GuiTemplates.h"
#include "ui/InGameMenu.h"
#include "ui/PuzzleGameEndMenu.h"
#include "ui/ScreenTable.h"
#include "ui/Shop.h"
#include "ui/TestingCommands.h"
#include "ui/WindowTemplates.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

namespace {

// One name serves the common game data, the board behind the windows and the entries of the end
// menu, so the three agree.
constexpr const char* COURSE = "Chess";

std::unique_ptr<Player> MakePlayer(const std::string& name, std::uint32_t color) {
    return std::make_unique<Player>(name, name, 0, 0, color, nullptr, Player::Type::MAIN);
}

// The classic play manager's commands, doing nothing: the menu shows them usable.
class ShownCommands : public TestingCommands {
public:
    void ShowMainPlayerBreadCrumbs(bool) override {}
    void ShowMainPlayerAiPath(bool) override {}
    void Win() override {}
    void Forfeit() override {}
    void KillMainPlayerPawn() override {}
    void FireAllWeaponsNow() override {}
    void ToggleAutoPlay() override {}
    void GivePlayerDamage(int, bool) override {}
    void StartRiggedShop() override {}
    void ShowPawnTarget() override {}
    void RespawnPawn() override {}
};

// Only the course, the placement and the number of players are filled in; the other fields keep
// their defaults.
ClassicStats::CourseEntry Entry(int placement, int players) {
    ClassicStats::CourseEntry entry;
    entry.name = COURSE;
    entry.placement = placement;
    entry.nPlayers = players;
    return entry;
}

}  // namespace

int RenderWindowSheet(const std::string& out, int width, int height) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    ManualClock frameClock(1.0 / 60.0);
    ScopedClock scopedClock(frameClock);
    SceneRuntime runtime;
    Canvas::SetScreenSize({float(width), float(height)});
    // The switches are copied, changed in one field and set back whole, so the remaining ones keep
    // their values.
    GameManager::Switches switches = GameManager::switches();
    switches.releaseType = GameManager::ReleaseType::DEVELOPMENT;
    GameManager::SetSwitches(switches);
    CommonGameData game;
    game.boardConfigName = COURSE;
    GameManager::SetCommonGameData(&game);

    BoardScenes::BuildSharedBoard(runtime);
    std::unique_ptr<BoardConfig> layout = CreateLayout(COURSE);
    // The layout is checked first, as the second condition dereferences it. Its graphics are
    // configured before the board is constructed from it.
    if (!layout || !BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false)) return 1;
    // Declared before the board that is built through it, so it is destroyed after the board.
    SceneBoardBinding binding(&runtime);
    std::unique_ptr<Board> board = BoardConstruction(&binding).ConfigureBoard(*layout);
    if (!board) return 1;
    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = cameraObject.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = 40.0f;
    camera.camera.farClipPlane = 300.0f;
    camera.camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    // The midpoint of tile indices that start at 0: with 12 tiles in a row it is 5.5, halfway
    // between 0 and 11.
    const glm::vec3 centre((layout->GetTileSizeX() - 1) * 0.5f, 0.0f, (layout->GetTileSizeZ() - 1) * 0.5f);
    cameraObject.SetEulerAngles({60.0f, 0.0f, 0.0f});
    // The rotation has to be set before this line because Forward depends on it. The camera backs
    // away from the centre along its own view direction, by 1.25 units per tile of depth: 15 units
    // for 12 tiles.
    cameraObject.SetPosition(centre - cameraObject.Forward() * float(layout->GetTileSizeZ()) * 1.25f);

    ShownCommands commands;
    TestingCommands::Publish(&commands);
    // Both sets of templates are registered before the screens are built and before
    // BOARD_SELECTION is instantiated from them.
    GuiTemplates::Register(runtime);
    WindowTemplates::Register(runtime);
    SceneObject& canvasObject = runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvasObject);
    const ScreenWidgets blocks = ScreenTable::Build(canvasObject, GuiTemplates::BlockScreen());
    GuiTemplates::Connect(blocks);
    const ScreenWidgets windows = ScreenTable::Build(canvasObject, WindowTemplates::WindowScreen());
    Shop& shop = *windows.Get<Shop>("Shop");
    InGameMenu& menu = *windows.Find("InGameMenu")->GetComponentInChildren<InGameMenu>();
    ClassicGameEndMenu& classic = *windows.Get<ClassicGameEndMenu>("ClassicGameEndMenu");
    PuzzleGameEndMenu& puzzle = *windows.Get<PuzzleGameEndMenu>("PuzzleGameEndMenu");
    // Quitting does nothing here: the replacement takes the callback and drops it.
    classic.quit = [](std::function<void()>) {};
    puzzle.quit = [](std::function<void()>) {};
    SceneObject* selectionObject = runtime.Instantiate(WindowTemplates::BOARD_SELECTION);
    BoardSelection& selection = *selectionObject->GetComponent<BoardSelection>();
    const Board* live = board.get();
    selection.board = [live] { return live; };
    // The end menus go through one frame while active and are then hidden, so that they stay out
    // of the pictures until their own states.
    runtime.Step();
    classic.Deactivate();
    puzzle.Deactivate();

    SceneRenderer scene(runtime);
    scene.presentAfterFrame = false;
    Renderer renderer;
    UiRenderer ui;
    // Board first, then the world canvases, then the screen's canvases. The middle pass uses a
    // copy of the camera that clears nothing, as it would otherwise wipe out the board.
    auto draw = [&] {
        scene.RenderFrame();
        Camera over = camera.Synced();
        over.clearFlags = Camera::ClearFlags::NOTHING;
        RenderList list;
        ui.AddWorldCanvases(runtime, list);
        renderer.Render(over, list);
        ui.DrawScreenCanvases(runtime, renderer);
        return ScreenCapture::ReadScreen();
    };
    // Sixty frames to the second, matching the clock's step; a fraction of a frame is cut off, and
    // 0.5 s gives 30 frames.
    auto settle = [&](double seconds) { runtime.Run(int(seconds * 60.0)); };

    std::vector<std::unique_ptr<Player>> players;
    const std::uint32_t colors[] = {PackRgba(230, 70, 60, 255),  PackRgba(70, 140, 240, 255),
                                    PackRgba(250, 200, 40, 255), PackRgba(90, 200, 90, 255),
                                    PackRgba(200, 90, 220, 255), PackRgba(240, 140, 40, 255)};
    const char* names[] = {"Anna", "Bartholomew", "Chen", "Dolores", "Emil", "Farida"};
    for (int i = 0; i < 6; ++i) players.push_back(MakePlayer(names[i], colors[i]));
    // Pairs the placings with the players in order, so at most six may be given. The waiting time
    // grows with the list: one placing runs 1.5 s or 90 frames, six run 6.5 s or 390.
    auto show = [&](const std::vector<int>& placings) {
        std::vector<Player*> shown;
        std::vector<ClassicStats::CourseEntry> entries;
        for (size_t i = 0; i < placings.size(); ++i) {
            shown.push_back(players[i].get());
            entries.push_back(Entry(placings[i], 8));
        }
        classic.Activate(shown, entries, false);
        settle(1.0 * double(placings.size()) + 0.5);
    };

    const std::vector<std::shared_ptr<Equipment>> offer = {std::make_shared<Weapon_TwinLaser>(),
                                                           std::make_shared<Device_Shield>(),
                                                           std::make_shared<Consumable_Toolkit>()};
    // The actions capture this function's locals by reference and must run before it returns. A
    // state that is moved, removed or inserted needs its neighbours checked, since the closing
    // call for a window stands in the state that follows it.
    std::vector<std::pair<std::string, std::function<void()>>> states = {
        {"workshop",
         [&] {
             shop.Activate(offer, *players[0], 1);
             settle(0.5);
         }},
        {"workshop-query",
         [&] {
             // Uses the second card of the shop that the previous state opened and filled, and
             // leaves that shop open for the next state to close.
             SceneObject& card = *shop.items[1];
             shop.QueryTimer(card);
             shop.Query(card);
             settle(0.5);
         }},
        {"menu",
         [&] {
             shop.Deactivate();
             menu.Open();
             menu.showRobotBreadCrumbsButton->Set(true);
             settle(1.0);
         }},
        {"end-one",
         [&] {
             menu.Close();
             settle(0.5);
             show({3});
         }},
        {"end-four",
         [&] {
             show({3, 1, 4, 2});
         }},
        {"end-six",
         [&] {
             show({6, 2, 5, 1, 4, 3});
         }},
        {"puzzle",
         [&] {
             classic.Deactivate();
             puzzle.Activate(
                 2, [] {}, [] {});
             settle(2.0);
         }},
        {"inspector",
         [&] {
             puzzle.Deactivate();
             const BeltTile* belt = board->beltTiles().empty() ? nullptr : board->beltTiles().front();
             // The first belt tile is preferred, otherwise the tile at (2, 2) is taken. If that is
             // null or has no graphics, the picture is still made, with nothing selected.
             const Tile* tile = belt ? static_cast<const Tile*>(belt) : board->Item(2, 2);
             if (tile && tile->graphics) {
                 selection.SetSelectedGraphicsInformantion(tile->graphics.Get());
                 selectionObject->SetPosition(tile->graphics->Object().Position());
                 selection.ActivateBoxVisual();
             }
             settle(1.0);
         }},
    };

    bool written = true;
    for (auto& [name, enter] : states) {
        enter();
        const Image image = draw();
        if (!GraphicsContext::CheckErrors("snapshot")) return 1;
        // WritePng stands before the && so that it runs even after an earlier failure: one
        // unwritable file does not stop the others, but the exit code still becomes 1. A drawing
        // error, in contrast, ends the run at once.
        written = ScreenCapture::WritePng(out + "-" + name + ".png", image) && written;
        std::printf("snapshot: windows %s %dx%d\n", name.c_str(), width, height);
    }
    GameManager::SetCommonGameData(nullptr);
    TestingCommands::Withdraw(&commands);
    return written ? 0 : 1;
}

}  // namespace gs
