/*
 * Renders a series of scripted interface states over a board and saves them as PNG pictures, one
 * per state and a sheet with all of them at half size. RenderBlockSheet builds the board, the
 * robots and the screen once and then walks a list of named steps; a step changes the widgets,
 * lets simulated time pass and is followed by a read-back of the frame. The steps share one set of
 * widgets through BlockStates, and later ones rely on what earlier ones left behind, so their
 * order matters. The offscreen context has to exist before anything is drawn.
 */
#include "tools/snapshot/BlockSheet.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/CommonGameData.h"
#include "model/Consumables.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/UtilityMotion.h"
#include "model/Weapons.h"
#include "model/WeightedDeck.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/CardTemplates.h"
#include "ui/CardUi.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/CloudGameLobby.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/GuiTemplates.h"
#include "ui/OnlinePanels.h"
#include "ui/PawnCatwalk.h"
#include "ui/PawnInfo.h"
#include "ui/PawnInfoCanvas.h"
#include "ui/PlayerInfoUi.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/ScreenTable.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "ui/TextAnnotation.h"
#include "ui/TextGameMessageManager.h"
#include "ui/TextPopUp.h"
#include "ui/WaitingDisplay.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/PrefabManager.h"
#include "view/SceneBoardBinding.h"

namespace gs {
namespace {

// The course under the blocks, seen from the near side.
constexpr const char* COURSE = "Chess";

// One entry of an action-panel set.
struct PanelButton {
    std::string name;
    std::string symbol;
    float size;
};

class BlockStates {
public:
    // Builds the block screen under the canvas and looks up its widgets by name. The lookups are
    // dereferenced at once, so the screen's template must hold a widget of the right type under
    // each name.
    BlockStates(SceneRuntime& runtime, SceneObject& canvas)
        : runtime(runtime),
          screen(ScreenTable::Build(canvas, GuiTemplates::BlockScreen())),
          drawer(*screen.Get<DrawerUi>("InfoDrawer")),
          hand(*screen.Get<DrawerAuto>("HandDrawer")),
          panel(*screen.Get<ActionPanel>("ActionPanel")),
          clock(*screen.Get<CountdownClock>("Clock")),
          notice(*screen.Get<PlayerNotifierScreen>("Notifier")),
          symbols(PrefabManager::Instance()->gui.symbols) {
        GuiTemplates::Connect(screen);
    }

    // A set of the HUD: its name and buttons, the first the lowest.
    void Set(const std::string& name, const std::vector<PanelButton>& buttons) {
        // The new panel has to come before its buttons. An empty list leaves it without any and
        // skips the entry animation, which would have nothing to move.
        panel.NewPanel(name);
        for (const PanelButton& button : buttons)
            panel.AddButton(button.name, GuiTemplates::Symbol(runtime, button.symbol), nullptr, nullptr,
                            std::nullopt, button.size, 1.0f);
        if (!buttons.empty()) panel.AnimateButtonEntry();
    }
    // Advances the scene by 60 frames per second of game time, which matches the 1/60 s clock in
    // RenderBlockSheet: 2.0 gives 120 frames. A fraction of a frame is cut off.
    void Settle(double seconds) { runtime.Run(int(seconds * 60.0)); }

    // The copy hangs under PopUps, and the states remove it by deleting that object's children.
    // The reference is good only until then.
    TextPopUp& PopUp() {
        SceneObject* copy =
            runtime.Instantiate(PrefabManager::Instance()->gui.textPopUpPrefab, screen.Find("PopUps"));
        return *copy->GetComponent<TextPopUp>();
    }
    TextAnnotation& Annotation() {
        SceneObject* copy = runtime.Instantiate(PrefabManager::Instance()->gui.textAnnotationPrefab);
        return *copy->GetComponent<TextAnnotation>();
    }

    // The register row over the closed drawer and the hand row in the hand
    // drawer, with a carried-card layer over both, as the programming step lays them out.
    void BuildRows() {
        // Needs the finished screen and runs once, before the first state: the rows, the carried
        // layer and the player are null until then, and the row methods below use them unchecked.
        SceneObject& canvas = *screen.Find("InfoDrawer")->Parent();
        SceneObject& registerParent = canvas.AddChild("RegisterParent");
        ScreenTable::Place(registerParent, ScreenAnchor::BOTTOM_CENTER,
                           {0, 62, CardTemplates::rowWidth, 180});
        // Under the info drawer: the open drawer covers the registers, the closed one leaves them be.
        registerParent.SetSiblingIndex(screen.Find("InfoDrawer")->SiblingIndex());
        registerRow = Row(registerParent, GuiTemplates::REGISTER_SLOT, 5, "Register");
        registerHolder = &registerParent;
        ScreenTable::Place(registerRow->Object(), ScreenAnchor::BOTTOM_CENTER,
                           {0, 10, CardTemplates::rowWidth, 180});
        handRow =
            Row(*screen.Find("HandDrawer")->FindChild("Hand"), GuiTemplates::HAND_SLOT, 9, "Instructions");
        carried = &canvas.AddChild("Carried");
        ScreenTable::Place(*carried, ScreenAnchor::STRETCH, {0, 0, 0, 0});
        // One place behind the hand drawer among the siblings, so a carried card is drawn over the
        // drawer and the registers.
        carried->SetSiblingIndex(screen.Find("HandDrawer")->SiblingIndex() + 1);
        player = std::make_unique<Player>("Anna", "anna", 0, 0, 0xFF2090FFu, std::make_unique<WeightedDeck>(),
                                          Player::Type::MAIN);
    }
    SlotContainerUi* Row(SceneObject& parent, const char* slotTemplate, int count, const std::string& name) {
        SceneObject* copy = runtime.Instantiate(GuiTemplates::SLOT_CONTAINER, &parent);
        SlotContainerUi* row = copy->GetComponent<SlotContainerUi>();
        row->Init(slotTemplate, count, CardTemplates::rowWidth, name);
        return row;
    }
    // The hand's life symbols under its slots: the first `life` gray, the rest dimmed and locked.
    void HandSymbols(int life) {
        // Old symbols go first, or a second call would add to them. With life 4 of nine slots, 0
        // to 3 turn gray and 4 to 8 are dimmed and locked; life 9 locks none. The method itself
        // does not unlock, so a later call with a higher life would need that done elsewhere.
        Utility::DeleteChildren(handRow->symbolHolder->Object());
        for (int i = 0; i < int(handRow->slots.size()); ++i) {
            if (CardSymbol* heart = handRow->SetupSymbol(i, "InfoHealth")) {
                heart->SetSizeXSmall();
                heart->SetColor(i < life ? GeneralColors::gray : GeneralColors::yellow_dimmed);
            }
            if (i >= life) handRow->slots[size_t(i)]->Lock();
        }
    }
    // The slots a hand card may be dropped on: the registers first, then the hand itself, so a
    // card can also go back.
    std::vector<Handle<SlotUi>> DropSlots() const {
        std::vector<Handle<SlotUi>> slots = registerRow->GetAttachedSlots();
        for (const Handle<SlotUi>& slot : handRow->GetAttachedSlots()) slots.push_back(slot);
        return slots;
    }
    SlotRegisterUi& Register(int i) const {
        // The cast relies on the row being built from REGISTER_SLOT, and i must be 0 to 4; neither
        // is checked.
        return *dynamic_cast<SlotRegisterUi*>(registerRow->slots[size_t(i)].Get());
    }
    SlotUi& Hand(int i) const { return *handRow->slots[size_t(i)]; }
    PlayerInfoUi& Info() const { return *dynamic_cast<PlayerInfoUi*>(drawer.playerInfo.Get()); }

    SceneRuntime& runtime;
    // Declared before the references below, since members are initialised in declaration order and
    // those are looked up in this screen.
    ScreenWidgets screen;
    DrawerUi& drawer;
    DrawerAuto& hand;
    ActionPanel& panel;
    CountdownClock& clock;
    PlayerNotifierScreen& notice;
    const PrefabManager::GUI::Symbols& symbols;
    SlotContainerUi* registerRow = nullptr;
    // The register row's holder, shown while a person programs.
    SceneObject* registerHolder = nullptr;
    SlotContainerUi* handRow = nullptr;
    SceneObject* carried = nullptr;
    std::unique_ptr<Player> player;
};

// Draws the board, the annotations standing on it and the screen over it.
class Frame {
public:
    Frame(SceneRuntime& runtime, CameraComponent& camera) : runtime(runtime), camera(camera), scene(runtime) {
        // The scene renderer must not present the frame itself, because Draw still adds two layers
        // and then reads the picture back.
        scene.presentAfterFrame = false;
    }
    Image Draw() {
        // Three passes into one picture: the scene, then the canvases that stand in the world,
        // seen by the same camera, then the flat screen canvases. The read-back comes last so that
        // it holds all three.
        scene.RenderFrame();
        Camera over = camera.Synced();
        // Clearing here would wipe the board just drawn.
        over.clearFlags = Camera::ClearFlags::NOTHING;
        RenderList list;
        ui.AddWorldCanvases(runtime, list);
        renderer.Render(over, list);
        ui.DrawScreenCanvases(runtime, renderer);
        return ScreenCapture::ReadScreen();
    }

private:
    SceneRuntime& runtime;
    CameraComponent& camera;
    SceneRenderer scene;
    Renderer renderer;
    UiRenderer ui;
};

// Half of an image, each pixel the mean of four.
Image Half(const Image& image) {
    Image half;
    // Integer division drops the last column or row of an odd size: 1281 becomes 640.
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.rgba.assign(size_t(half.width) * size_t(half.height) * 4, 0);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // The sum of four bytes can reach 1020, too much for a byte. The division below
                // rounds down: 10, 11, 11, 11 gives 43 / 4 = 10.
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += image.Pixel(2 * x + dx, 2 * y + dy)[c];
                half.rgba[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum / 4);
            }
    return half;
}

// The images laid out in rows of `columns`, first at the top left, on a dark ground.
Image TileImages(const std::vector<Image>& images, int columns) {
    const int gap = 8;
    // The first image sets the cell size for all, so the list must not be empty and the images
    // must be equal in size.
    const int cellWidth = images.front().width, cellHeight = images.front().height;
    // Rounds up: the 16 states in 3 columns need (16 + 2) / 3 = 6 rows, the last with one picture.
    const int rows = (int(images.size()) + columns - 1) / columns;
    Image sheet;
    sheet.width = columns * cellWidth + (columns + 1) * gap;
    sheet.height = rows * cellHeight + (rows + 1) * gap;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 20);
    for (size_t i = 0; i < images.size(); ++i) {
        const int column = int(i) % columns, row = int(i) / columns;
        const int left = gap + column * (cellWidth + gap);
        // Pixel rows count from the bottom, so the first row of images gets the highest offset.
        // With 6 rows of height 360 the sheet is 2216 high; row 0 starts at 2216 - 368 = 1848 and
        // row 5 at 2216 - 2208 = 8, one gap above the edge.
        const int bottom = sheet.height - (row + 1) * (cellHeight + gap);
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x) {
                const glm::u8vec4 pixel = images[i].Pixel(x, y);
                const size_t at = (size_t(bottom + y) * size_t(sheet.width) + size_t(left + x)) * 4;
                for (int c = 0; c < 4; ++c) sheet.rgba[at + size_t(c)] = pixel[c];
            }
    }
    return sheet;
}

// Six robots on the course with their floating badges, in different states,
// and their portraits rendered on the turntable for the information drawer.
class Robots {
public:
    // Spawns the robots, gives them their states, brings the badges up to date and then renders
    // the portraits. The badges have to come after life, checkpoints and holsters, since they are
    // filled from the robot as it is at that moment.
    Robots(SceneRuntime& runtime, Board& board, BoardConstruction& construction)
        : runtime(runtime), board(board), canvas(PawnInfoCanvas::Create(runtime)) {
        static const std::pair<const char*, std::uint32_t> players[] = {
            {"Anna", PackRgba(230, 60, 50, 255)},  {"Bert", PackRgba(50, 110, 230, 255)},
            {"Cleo", PackRgba(60, 190, 80, 255)},  {"Dario", PackRgba(240, 200, 40, 255)},
            {"Emma", PackRgba(170, 80, 220, 255)}, {"Finn", PackRgba(240, 140, 40, 255)},
        };
        for (int i = 0; i < 6; ++i) {
            const auto& starts = board.startPositions();
            std::optional<Vector> start;
            if (i < int(starts.size())) start = starts[size_t(i)]->position;
            Pawn* pawn = construction.SpawnPawn(board, players[i].first, players[i].first, i % 2,
                                                players[i].second, start);
            // A robot that could not be spawned is left out of both lists, so pawns[i] and
            // colors[i] still belong together.
            if (!pawn) continue;
            pawns.push_back(pawn);
            colors.push_back(players[i].second);
        }
        // Their states: damage, shields, checkpoints reached, devices and weapons.
        const int lives[] = {9, 6, 3, 8, 9, 5};
        for (size_t i = 0; i < pawns.size(); ++i) {
            Pawn& pawn = *pawns[i];
            pawn.life = lives[i];
            // The index modulo 3 gives the number of checkpoints: robots 0 and 3 have none, 1 and
            // 4 the first, 2 and 5 the first two.
            for (size_t k = 0; k < i % 3; ++k) pawn.SetCptVisited(int(k));
        }
        if (pawns.size() >= 6) {
            pawns[0]->holster.Add(std::make_shared<Weapon_Laser>());
            pawns[0]->holster.Add(std::make_shared<Device_Shield>());
            pawns[0]->holster.Add(std::make_shared<Device_CacheMemory>());
            pawns[1]->holster.Add(std::make_shared<Weapon_TwinLaser>());
            pawns[1]->holster.Add(std::make_shared<Device_Anchor>());
            pawns[3]->holster.Add(std::make_shared<Weapon_PressorBeam>());
            pawns[3]->holster.Add(std::make_shared<Weapon_Laser>());
            pawns[3]->holster.Add(std::make_shared<Device_PowerAmp>());
            pawns[5]->holster.Add(std::make_shared<Device_Shield>());
            pawns[5]->holster.Add(std::make_shared<Consumable_Toolkit>());
        }
        for (Pawn* pawn : pawns)
            if (PawnInfo* badge = canvas.Find(*pawn)) badge->UpdateInfo(*pawn, false);

        // The portraits, rendered as the main menu renders them before a game.
        std::vector<std::string> models;
        for (int i = 0; i < BoardAssets::PAWN_MODEL_COUNT; ++i)
            models.push_back(BoardAssets::PAWN_GRAPHICS + std::to_string(i));
        // One texture per robot, in the same order, so index i means the same robot in pawns,
        // colors and portraits.
        for (size_t i = 0; i < pawns.size(); ++i)
            portraits.push_back(std::make_shared<RenderTexture>(256, 256));
        SceneObject& far = runtime.CreateObject("Showroom");
        // Far below the board, so that the turntable and the course stay out of each other's
        // pictures.
        far.SetPosition({0.0f, -50.0f, 0.0f});
        PawnCatwalk& catwalk = PawnCatwalk::Build(
            runtime, &far, models,
            std::vector<std::shared_ptr<RenderTexture>>(portraits.begin(), portraits.end()));
        for (size_t i = 0; i < pawns.size(); ++i) catwalk.TakeSelfie(int(i), int(i) % 2, colors[i]);
        // The showroom is needed only for the portraits. The textures stay, because portraits
        // shares their ownership.
        runtime.DestroyImmediate(far);
    }
    // Puts the robots into the information drawer.
    void Show(PlayerInfoUi& info) {
        info.portraits.assign(portraits.begin(), portraits.end());
        // These callbacks keep a pointer to this object, so it has to stay alive while the drawer
        // can call them. A uid that belongs to no robot gives no colour.
        info.game.playerColor = [this](const std::string& uid) -> std::optional<std::uint32_t> {
            for (size_t i = 0; i < pawns.size(); ++i)
                if (pawns[i]->uid == uid) return colors[i];
            return std::nullopt;
        };
        info.game.mainPawn = [this]() -> const Pawn* { return pawns.empty() ? nullptr : pawns[0]; };
        info.game.board = [this] { return &board; };
        for (size_t i = 0; i < pawns.size(); ++i) info.Add(*pawns[i], int(i));
        info.DisplayMainPawn();
    }

    SceneRuntime& runtime;
    Board& board;
    PawnInfoCanvas& canvas;
    std::vector<Pawn*> pawns;
    std::vector<std::uint32_t> colors;
    std::vector<std::shared_ptr<RenderTexture>> portraits;
};

}  // namespace

int RenderBlockSheet(const std::string& out, int width, int height) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    // Time moves by a fixed step per frame, so how far an animation has come in a picture depends
    // on the frames run and not on the speed of the machine.
    ManualClock frameClock(1.0 / 60.0);
    ScopedClock scopedClock(frameClock);
    SceneRuntime runtime;
    Canvas::SetScreenSize({float(width), float(height)});
    GameManager::settings().showGameMessages = true;

    // The course board, lit and seen from the near side as the camera rig starts.
    BoardScenes::BuildSharedBoard(runtime);
    GuiTemplates::Register(runtime);
    std::unique_ptr<BoardConfig> layout = CreateLayout(COURSE);
    if (!layout || !BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false)) return 1;
    SceneBoardBinding binding(&runtime);
    BoardConstruction construction(&binding);
    std::unique_ptr<Board> board = construction.ConfigureBoard(*layout);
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
    // Tiles sit at whole coordinates from 0, so the middle of n tiles is (n - 1) / 2: 5.5 for 12.
    const glm::vec3 centre((layout->GetTileSizeX() - 1) * 0.5f, 0.0f, (layout->GetTileSizeZ() - 1) * 0.5f);
    cameraObject.SetEulerAngles({60.0f, 0.0f, 0.0f});
    // Steps back from the centre against the view direction by 1.25 times the board's depth, 15
    // units for 12 tiles.
    cameraObject.SetPosition(centre - cameraObject.Forward() * float(layout->GetTileSizeZ()) * 1.25f);

    SceneObject& canvasObject = runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvasObject);
    BlockStates s(runtime, canvasObject);
    s.BuildRows();
    s.registerHolder->SetActive(false);
    CommonGameData common;
    common.boardConfigName = COURSE;
    CommonGameData* previousCommon = GameManager::commonGameData();
    // The global pointer now refers to a local object, so the former one is kept and put back at
    // the end.
    GameManager::SetCommonGameData(&common);
    GameManager::settings().maxHandSize = 9;
    Robots robots(runtime, *board, construction);
    robots.Show(s.Info());
    OnlinePanels::Register(runtime);
    const ScreenWidgets online = ScreenTable::Build(canvasObject, OnlinePanels::Screen());
    OnlinePanels::Connect(online);
    // Declared outside the states because the lobby's callback keeps a reference to it and a later
    // state changes it.
    std::vector<std::string> lobbyNames = {"Anna"};
    Frame frame(runtime, camera);
    const auto& sym = s.symbols;

    // Each entry is a name, which becomes part of the file name, and the step that brings the
    // screen there from the state before. A step undoes what it no longer wants to show, so
    // inserting, moving or dropping one can change the pictures after it.
    std::vector<std::pair<std::string, std::function<void()>>> states = {
        {"start",
         [&] {
             s.Set("Start", {{"Start", sym.Instruction, 1.3f}, {"Shutdown", sym.ShutdownPrefab, 1.0f}});
             TextGameMessageManager::ShowMessage("Robot 2 has been destroyed.", 5);
             s.Settle(2.0);
         }},
        {"programming",
         [&] {
             s.drawer.Close();
             s.hand.Open();
             s.Set("Execute", {{"Execute", sym.Play, 1.3f}});
             s.clock.Activate(GuiTemplates::Symbol(runtime, sym.Instruction));
             s.clock.Set(27);
             TextGameMessageManager::ShowInfo(
                 "<b>Conveyor belt</b>\n<margin=0.5em>\xE2\x80\xA2<indent=1em>Moves a robot standing on it "
                 "one "
                 "tile in the second belt pass</indent>\n\xE2\x80\xA2<indent=1em>Turns it at a "
                 "corner</indent>\n");
             s.Settle(2.0);
         }},
        {"hand-empty",
         [&] {
             s.registerHolder->SetActive(true);
             TextGameMessageManager::ShowInfo(std::nullopt);
             s.clock.Set(45);
             s.HandSymbols(9);
             for (int i = 0; i < 5; ++i) s.Register(i).IndicateReady(true);
             s.Settle(1.0);
         }},
        {"hand-full",
         [&] {
             // Nine cards for nine slots. Two are then moved from hand slots 0 and 4 to registers
             // 0 and 1, so the picture shows both rows partly filled.
             s.player->DrawCards(s.player->deck->GetItems_RefFromIds({0, 18, 30, 42, 48, 66, 84, 1, 49}));
             s.handRow->Activate(s.carried, s.player->cards, s.DropSlots());
             s.Hand(0).Occupant()->MoveTo(s.Register(0));
             s.Hand(4).Occupant()->MoveTo(s.Register(1));
             s.clock.Set(31);
             s.Settle(1.0);
         }},
        {"registers-locked",
         [&] {
             s.handRow->Reset();
             s.registerRow->Reset();
             // Six frames for the reset before new cards are laid out.
             s.Settle(0.1);
             s.player->DrawCards(s.player->deck->GetItems_RefFromIds({2, 19, 50, 67, 3, 85, 43}));
             s.HandSymbols(4);
             s.handRow->Activate(s.carried,
                                 std::vector<Instruction*>{s.player->cards[0], s.player->cards[1],
                                                           s.player->cards[2], s.player->cards[3]},
                                 s.DropSlots());
             // Cards 4 to 6 go into registers 0, 3 and 4; a null pointer leaves its register
             // empty. No drop slots are passed, and the occupants are locked right after.
             s.registerRow->Activate(s.carried,
                                     std::vector<Instruction*>{s.player->cards[4], nullptr, nullptr,
                                                               s.player->cards[5], s.player->cards[6]},
                                     std::nullopt);
             s.registerRow->LockOccupants();
             s.Register(0).Lock();
             s.Register(3).DamagedLock();
             s.Register(4).DamagedLock();
             s.Register(1).BlinkStart();
             s.Settle(1.3);
         }},
        {"powerdown",
         [&] {
             s.handRow->Reset();
             s.registerRow->Reset();
             s.Register(1).BlinkStop();
             s.registerHolder->SetActive(false);
             TextGameMessageManager::ShowInfo(std::nullopt);
             s.hand.Close();
             s.Set("Execute", {{"Execute", sym.Play, 1.3f}, {"Abort", sym.Back, 1.0f}});
             s.clock.Set(4);
             s.Settle(2.0);
         }},
        {"refused",
         [&] {
             s.clock.Abort();
             s.drawer.Open();
             s.drawer.allowedFullScreen = false;
             s.Set("FastForward", {{"FastForward", sym.FastForward, 1.0f}});
             TextGameMessageManager::ShowMessage(
                 "Timer expiration. The remaining registers are randomly set.");
             s.Settle(3.0);
             // Asks for the full drawer while allowedFullScreen is false and lets only 6 frames
             // pass, so the picture catches the start of the response.
             s.drawer.Full();
             s.Settle(0.1);
         }},
        {"full",
         [&] {
             s.drawer.allowedFullScreen = true;
             s.Set("Manual", {{"Stop", sym.Stop, 1.3f}});
             s.drawer.Full();
             s.Settle(1.0);
             if (robots.pawns.size() > 3) {
                 s.Info().PawnInfoInventory_Callback(*robots.pawns[3]);
                 s.Settle(0.6);
                 // The inventory is opened first and given 0.6 s before the click on the first
                 // item in the holster.
                 s.Info().ItemClick_Callback(robots.pawns[3]->holster[0], 0);
             }
             s.Settle(0.4);
         }},
        {"popup",
         [&] {
             s.drawer.Close();
             s.Set("Demo", {{"Start", sym.Instruction, 1.3f}, {"Shutdown", sym.ShutdownPrefab, 1.0f}});
             TextPopUp& popUp = s.PopUp();
             popUp.Setup(0, 0,
                         "Drag a card from your hand into a register. The registers run from left to right, "
                         "one card each.",
                         "Programming", "Chapter 1", [] {});
             s.Annotation().Setup(4.0f, 0.75f, 4.0f, {3.5f, 1.0f}, "Your robot starts here.", "", true);
             s.Settle(2.0);
         }},
        {"final",
         [&] {
             // Removes the pop-up of the state before, so that the two do not lie over each other.
             Utility::DeleteChildren(*s.screen.Find("PopUps"));
             s.PopUp().Setup(
                 0, 0, "Go to next chapter or replay this one.", "Chapter finished", "Chapter 1", nullptr,
                 [] {}, [] {});
             s.Settle(1.0);
         }},
        {"notice",
         [&] {
             Utility::DeleteChildren(*s.screen.Find("PopUps"));
             s.notice.Setup("Player \"Anna\"\nprogramming");
             s.Settle(1.0);
         }},
        {"badges",
         [&] {
             // Nearer the start row, where the robots stand, with the drawer open under them.
             Utility::DeleteChildren(*s.screen.Find("PopUps"));
             s.notice.Close();
             cameraObject.SetEulerAngles({50.0f, 0.0f, 0.0f});
             // Stands 7.5 units back from a point near the first row of tiles, in the middle of
             // the board's width. The camera stays here for the remaining states.
             cameraObject.SetPosition(glm::vec3(centre.x, 0.0f, 0.6f) - cameraObject.Forward() * 7.5f);
             s.drawer.Open();
             s.Set("FastForward", {{"FastForward", sym.FastForward, 1.0f}});
             if (robots.pawns.size() > 2) {
                 Pawn& hit = *robots.pawns[1];
                 // Robot 1 starts with life 6: this hit leaves 3 and the second one below leaves
                 // 1. The first has 1.2 s to play out, the second only 0.45 s, so the picture
                 // falls shortly after it.
                 hit.life -= 3;
                 robots.canvas.Find(hit)->UpdateInfo(hit, true);
                 Pawn& winner = *robots.pawns[2];
                 board->FinishPawn(winner);
             }
             s.Settle(1.2);
             if (robots.pawns.size() > 1) {
                 Pawn& hit = *robots.pawns[1];
                 hit.life -= 2;
                 robots.canvas.Find(hit)->UpdateInfo(hit, true);
             }
             s.Settle(0.45);
         }},
        {"waiting",
         [&] {
             s.notice.Close();
             online.Get<WaitingDisplay>("WaitingDisplay")
                 ->StartDisplay("Waiting for players selecting actions");
             s.Settle(0.3);
         }},
        {"lobby-one",
         [&] {
             online.Get<WaitingDisplay>("WaitingDisplay")->StopDisplay();
             s.drawer.Close();
             online.Find("CloudGameLobby")->SetActive(true);
             CloudGameLobby& lobby = *online.Get<CloudGameLobby>("CloudGameLobby");
             // Reads the list at each call, so the next state only has to change lobbyNames and
             // let time pass.
             lobby.lobbyPlayers = [&lobbyNames] { return lobbyNames; };
             lobby.Activate("8c1f2e4a-93d0-4b6e-a1f7-2d5c90b3e6aa", true, [](int) {});
             s.Settle(0.2);
         }},
        {"lobby",
         [&] {
             lobbyNames = {"Anna", "Bert", "Cleo"};
             s.Settle(0.2);
         }},
        {"cloud-end",
         [&] {
             online.Get<CloudGameLobby>("CloudGameLobby")->Close();
             online.Find("CloudGameLobby")->SetActive(false);
             CloudGameEndMenu& end = *online.Get<CloudGameEndMenu>("CloudGameEndMenu");
             end.Activate();
             end.SetEndText("disconnected from the game server");
             s.Settle(0.5);
         }},
    };

    std::vector<Image> halves;
    bool written = true;
    for (auto& [name, enter] : states) {
        enter();
        const Image image = frame.Draw();
        // A graphics error ends the run at once, while a file that cannot be written only makes
        // the final result 1.
        if (!GraphicsContext::CheckErrors("snapshot")) return 1;
        // WritePng stands first in the expression, so it is called even after an earlier write has
        // failed.
        written = ScreenCapture::WritePng(out + "-" + name + ".png", image) && written;
        halves.push_back(Half(image));
        std::printf("snapshot: blocks %s %dx%d\n", name.c_str(), width, height);
    }
    written = ScreenCapture::WritePng(out + ".png", TileImages(halves, 3)) && written;
    // The settings and the game data pointer are global, and common ends with this function, so
    // both are set back here.
    GameManager::settings().showGameMessages = false;
    GameManager::SetCommonGameData(previousCommon);
    return written ? 0 : 1;
}

}  // namespace gs
