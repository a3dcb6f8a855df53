#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneObject.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/GuiTemplates.h"
#include "ui/RoundScreens.h"
#include "ui/WaitingDisplay.h"
#include "ui/hud/HUD.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/PawnSpawnSelectionCanvas.h"
#include "ui/hud/PawnTarget.h"
#include "ui/hud/PawnTargetCanvas.h"
#include "ui/hud/PawnTargetGroup.h"
#include "ui/hud/ScreenPointer.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;
using test::ScopedPlayerTimer;

// A faces right between C and B: its laser hits B, its rear laser C.
const std::vector<std::string_view> CROSSFIRE = {
    "+----+----+----+",
    " . C^ . A> . B^ ",
    "+----+----+----+",
};

// The round engine's play scene with the HUD as its screens, the board camera
// over the little board and the game's pointer chain on a 1280 x 720 screen.
struct OverlayScene {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    OverlayScene() {
        // The board camera projects onto a screen of the window's size.
        if (GraphicsContext* context = test::HeadlessContext()) context->SetSize(WIDTH, HEIGHT);
        GameManager::SetScreenDpi(96.0f);
        Canvas::SetScreenSize({float(WIDTH), float(HEIGHT)});
        input.SetScreenSize({WIDTH, HEIGHT}, {WIDTH, HEIGHT});
        SceneRuntime& runtime = fixture.runtime;
        runtime.inputHook = [this] {
            input.BeginFrame(fixture.clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
        };
        // The interface is laid out once a frame, as the game's drawing does.
        runtime.renderHook = [&runtime] {
            for (Canvas* canvas : Canvas::RootCanvases(runtime)) canvas->UpdateLayout();
        };
        runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();
        runtime.CreateObject("EventSystem").AddComponent<EventSystem>().inputSource = [this] {
            return input.UiFrame();
        };
        Controller::BuildRig(runtime);
        Controller::SetCameraPosition(1.0f, 0.0f);
        GuiTemplates::Register(runtime);
        HudTemplates::Register(runtime);
        SceneObject& canvas = runtime.CreateObject("HUD");
        GuiTemplates::SetUpCanvas(canvas);
        hud = &HudTemplates::Build(canvas);
        fixture.playManager->SetScreens(hud->Screens());
        runtime.Step();
    }
    ~OverlayScene() {
        fixture.playManager->SetScreens({});
        Canvas::SetScreenSize({0.0f, 0.0f});
    }

    Player& AddPlayer(const std::string& uid, Player::Type type) {
        auto owned = std::make_unique<Player>(uid, uid, 0, 0, 0xFF0000FFu, nullptr, type);
        Player& player = *owned;
        fixture.playManager->playingPlayers.push_back(&player);
        if (type == Player::Type::MAIN) fixture.playManager->mainPlayers.push_back(&player);
        fixture.playManager->players.try_emplace(uid, std::move(owned));
        return player;
    }

    void Frame(std::initializer_list<SDL_Event> list = {}) {
        queued.insert(queued.end(), list.begin(), list.end());
        fixture.runtime.Step();
    }
    static SDL_Event Move(glm::vec2 at) { return Input::MakeMouseMotion(at.x, float(HEIGHT) - at.y); }
    static SDL_Event Button(bool down, glm::vec2 at) {
        return Input::MakeMouseButton(Input::MouseButton::LEFT, down, at.x, float(HEIGHT) - at.y);
    }
    void Press(glm::vec2 at) { Frame({Move(at), Button(true, at)}); }
    void Lift(glm::vec2 at) { Frame({Move(at), Button(false, at)}); }
    void Click(glm::vec2 at) {
        Frame({Move(at)});
        Press(at);
        Lift(at);
    }
    // Where a board point shows on the screen.
    glm::vec2 OnScreen(glm::vec3 world) const {
        return glm::vec2(Controller::MainCamera()->Synced().WorldToScreenPoint(world));
    }
    PawnTarget* Marker(const std::string& pawn) const {
        for (const Handle<PawnTarget>& marker : hud->targetCanvas->targetIndicators)
            if (marker && marker->pawnUid == pawn) return marker.Get();
        return nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 400) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    RoundFixture fixture;
    Input input;
    std::vector<SDL_Event> queued;
    HUD* hud = nullptr;
};

// The round engine's online waits go to the HUD's waiting display, which stays
// up at least 2 s of real time once shown; a player dropped from the match
// shows a passing notice on the online end panel, this device's loss of the
// game server the final one.
TEST(HudOnlineNotices, TheWaitUsesTheWaitingDisplayAndDropsTheEndPanel) {
    OverlayScene scene;
    HUD& hud = *scene.hud;
    ASSERT_TRUE(hud.waitingDisplay && hud.cloudGameEndMenu);
    WaitingDisplay& waiting = *hud.waitingDisplay;
    CloudGameEndMenu& end = *hud.cloudGameEndMenu;
    EXPECT_FALSE(waiting.IsShown());
    EXPECT_FALSE(end.IsShown());
    const RoundScreens screens = hud.Screens();

    const double shown = scene.fixture.clock.RealTime();
    screens.notices->StartWaitingDisplay({RoundEvent::Kind::WAITING_FOR_PROGRAMS});
    scene.Frame();
    EXPECT_TRUE(waiting.IsShown());
    EXPECT_EQ(waiting.GetText(), "Waiting for players selecting instructions");
    RoutineHandle stop = hud.StartRoutine(screens.notices->WaitForStopWaitingDisplay());
    ASSERT_TRUE(scene.RunUntil([&] { return !stop.IsRunning(); }, 100));
    EXPECT_FALSE(waiting.IsShown());
    EXPECT_GE(scene.fixture.clock.RealTime() - shown, WaitingDisplay::minWaitTime);
    EXPECT_LT(scene.fixture.clock.RealTime() - shown, WaitingDisplay::minWaitTime + 0.5);

    // A wait that was never shown ends at once; a stop hides at once.
    RoutineHandle idle = hud.StartRoutine(screens.notices->WaitForStopWaitingDisplay());
    EXPECT_FALSE(idle.IsRunning());
    screens.notices->StartWaitingDisplay({RoundEvent::Kind::WAITING_FOR_SPAWN, "Ben"});
    EXPECT_EQ(waiting.GetText(), "Waiting for 'Ben' selecting spawn location");
    screens.notices->StopWaitingDisplay();
    EXPECT_FALSE(waiting.IsShown());

    int left = 0;
    end.quit = [&left](std::function<void()>) { ++left; };
    screens.ends->DisplayDroppedFromCloud({RoundEvent::Kind::PLAYER_DROPPED, "Ben", "B"});
    EXPECT_TRUE(end.IsShown());
    EXPECT_EQ(end.text->GetText(), "Ben disconnected from game");
    EXPECT_EQ(end.raycastBlocker->CallbackCount(), 1);
    screens.ends->DisplayDroppedFromCloud({RoundEvent::Kind::DISCONNECTED, "Ada", "A"});
    EXPECT_TRUE(end.IsShown());
    EXPECT_EQ(end.text->GetText(), "disconnected from the game server");
    EXPECT_EQ(end.raycastBlocker->CallbackCount(), 1) << "the final click replaces the passing one";
    EXPECT_EQ(left, 0);
}

// The person presses the marker of the robot behind its own and releases over
// the weapon in the row that opens: that robot is shot. Presses beside the
// markers open nothing. Left without a choice when the clock runs out, the
// robot fires its first weapon with a target.
TEST(HudTargetOverlay, TheClickedRobotIsShotAndATimeOutShootsTheDefault) {
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "the rear robot clicked" : "the time runs out");
        OverlayScene scene;
        ScopedPlayerTimer timer(true, 2);
        BoardPicture picture(CROSSFIRE);
        picture.Robot('A').holster.Add(std::make_shared<Weapon_Laser>());
        picture.Robot('A').holster.Add(std::make_shared<Weapon_RearLaser>());
        scene.AddPlayer("A", Player::Type::MAIN);
        const int full = picture.Robot('B').life;
        RoutineHandle round = scene.fixture.StartRound({}, picture.board, 1);

        ASSERT_TRUE(scene.RunUntil([&] {
            const PawnTarget* marker = scene.Marker("C");
            return marker && marker->isActive;
        })) << "the person's markers take presses";
        ASSERT_NE(scene.Marker("B"), nullptr);
        if (choose) {
            // A press beside the markers opens no row.
            scene.Click({40, 40});
            EXPECT_FALSE(scene.Marker("C")->targetGroup);
            EXPECT_FALSE(scene.Marker("B")->targetGroup);
            PawnTarget& rear = *scene.Marker("C");
            const glm::vec2 at = ScreenPointer::Centre(rear.Object());
            scene.Frame({OverlayScene::Move(at)});
            scene.Press(at);
            ASSERT_TRUE(rear.targetGroup) << "the row opens on the press";
            ASSERT_EQ(rear.targetGroup->items.size(), 1u);
            const glm::vec2 weapon = ScreenPointer::Centre(rear.targetGroup->items.front()->Object());
            for (int i = 1; i <= 4; ++i)
                scene.Frame({OverlayScene::Move(glm::mix(at, weapon, float(i) / 4.0f))});
            scene.Lift(weapon);
        }
        ASSERT_GE(scene.fixture.RunUntilDone(round), 0);
        EXPECT_EQ(picture.Robot('C').life, full - (choose ? 1 : 0));
        EXPECT_EQ(picture.Robot('B').life, full - (choose ? 0 : 1));
        EXPECT_TRUE(scene.hud->targetCanvas->targetIndicators.empty()) << "every marker is gone";
    }
}

// The respawn overlay offers home markers on the candidate tiles only: a
// click on another tile chooses nothing, a click on a marker chooses its tile
// and offers four arrows there, and the clicked arrow gives the heading. A
// single candidate is chosen at once; aborting removes everything.
TEST(HudRespawnOverlay, TheClickedTileAndHeadingAreChosenAndNothingElse) {
    OverlayScene scene;
    HUD& hud = *scene.hud;
    hud.StartSpawnSelection({{0, 0}, {2, 0}});
    scene.Frame();
    scene.Click(scene.OnScreen({1.0f, HudTemplates::overlayHeight, 0.0f}));
    EXPECT_FALSE(hud.spawnCanvas->selectedPosition) << "the middle tile is not offered";
    EXPECT_EQ(hud.spawnCanvas->selectors.size(), 2u);

    scene.Click(scene.OnScreen({2.0f, HudTemplates::overlayHeight, 0.0f}));
    ASSERT_TRUE(hud.spawnCanvas->selectedPosition);
    EXPECT_EQ(*hud.spawnCanvas->selectedPosition, Vector(2, 0));
    scene.Frame();
    EXPECT_TRUE(hud.spawnCanvas->selectors.empty()) << "the other marker went";
    EXPECT_FALSE(hud.SelectedSpawn()) << "no heading yet";
    // The arrow one tile to the right of the chosen tile.
    // Each arrow lies one tile towards its heading and points that way.
    for (const auto& [name, heading] :
         std::vector<std::pair<std::string, glm::vec3>>{{"Arrow:forward", {0, 0, 1}},
                                                        {"Arrow:right", {1, 0, 0}},
                                                        {"Arrow:back", {0, 0, -1}},
                                                        {"Arrow:left", {-1, 0, 0}}}) {
        SceneObject* arrow = hud.spawnCanvas->positionSelector->FindChild(name);
        ASSERT_NE(arrow, nullptr) << name;
        const glm::mat4 toWorld = hud.spawnCanvas->Object().GetComponent<Canvas>()->RootToWorld() *
                                  arrow->GetComponent<RectTransform>()->ToRootMatrix();
        const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(0, 0, 0, 1));
        const glm::vec3 tip = glm::vec3(toWorld * glm::vec4(0, 1, 0, 1));
        EXPECT_LT(glm::distance(centre, glm::vec3(2, HudTemplates::overlayHeight, 0) + heading), 0.01f)
            << name;
        EXPECT_GT(glm::dot(glm::normalize(tip - centre), heading), 0.99f) << name << " points its way";
    }
    scene.Click(scene.OnScreen({3.0f, HudTemplates::overlayHeight, 0.0f}));
    ASSERT_TRUE(hud.SelectedSpawn());
    EXPECT_EQ(hud.SelectedSpawn()->position, Vector(2, 0));
    EXPECT_EQ(hud.SelectedSpawn()->orientation, Vector::right());
    scene.Frame();
    EXPECT_FALSE(hud.spawnCanvas->positionSelector) << "the marker and its arrows went";

    hud.AbortSpawnSelection();
    hud.StartSpawnSelection({{1, 0}});
    scene.Frame();
    EXPECT_EQ(*hud.spawnCanvas->selectedPosition, Vector(1, 0)) << "a single candidate is chosen at once";
    scene.Click(scene.OnScreen({1.0f, HudTemplates::overlayHeight, 1.0f}));
    ASSERT_TRUE(hud.SelectedSpawn());
    EXPECT_EQ(hud.SelectedSpawn()->orientation, Vector::forward());
    hud.AbortSpawnSelection();
    scene.Frame();
    EXPECT_FALSE(hud.SelectedSpawn());
    EXPECT_FALSE(hud.spawnCanvas->positionSelector);
}

}  // namespace
}  // namespace gs
