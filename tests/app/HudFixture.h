#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ai/AiPlanners.h"
#include "app/PlayManagerLoader.h"
#include "app/PlaySceneBuilder.h"
#include "app/ShellScenes.h"
#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/GameScope.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/ClassicPlayManager.h"
#include "tests/support/RenderFixture.h"
#include "ui/ActionPanel.h"
#include "ui/CardUi.h"
#include "ui/DrawerAuto.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "ui/hud/HUD.h"
#include "ui/hud/ScreenPointer.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"
#include "widgets/GeneralButton.h"

namespace gs::test {

// A game played through the HUD as the window plays it: the play scenes with
// the game's interface scene, on a 1280 x 720 screen at 30 frames a second of
// the manual clock, with the whole pointer chain of the game (SDL events a test
// queues, the input, the event system and the game's pointer device); no
// animation; the computer players search on the main thread unless asked.
// Positions are screen pixels, origin at the bottom left. HudGameFixture
// plays a classic game, GuidedHudFixture a puzzle level or the tutorial.
class HudScreenFixture {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    HudScreenFixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-hud-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetPath(folder);
        InstallAiPlanners();
        // The board camera projects onto a screen of the window's size.
        if (GraphicsContext* context = HeadlessContext()) context->SetSize(WIDTH, HEIGHT);
        GameManager::SetScreenDpi(96.0f);
        Canvas::SetScreenSize({float(WIDTH), float(HEIGHT)});
        input.SetScreenSize({WIDTH, HEIGHT}, {WIDTH, HEIGHT});
        runtime.inputHook = [this] {
            input.BeginFrame(clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
        };
        // The interface is laid out once a frame, as the game's drawing does.
        runtime.renderHook = [this] {
            for (Canvas* canvas : Canvas::RootCanvases(runtime)) canvas->UpdateLayout();
        };
        SceneObject& shell = runtime.CreateObject("Shell");
        runtime.KeepAcrossLoads(shell);
        shell.AddChild("Pointer").AddComponent<CustomInputDevice>();
        events = &shell.AddChild("EventSystem").AddComponent<EventSystem>();
        events->inputSource = [this] { return input.UiFrame(); };
        runtime.RegisterScene(PlaySceneBuilder::GUI,
                              [this](Scene& scene) { ShellScenes::BuildGui(runtime, scene); });
    }
    ~HudScreenFixture() {
        Canvas::SetScreenSize({0.0f, 0.0f});
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // Builds the play scenes of `launch` under the scope already made, with the HUD.
    PlayManager* Launch(const GameLaunch& launch) {
        PlaySceneOptions options;
        options.bareBoards = true;
        options.sharedBoardExtras = [](SceneRuntime& scenes) { Controller::BuildRig(scenes); };
        PlayManager* built = PlaySceneBuilder::Launch(runtime, launch, options);
        hud = HUD::instance();
        return built;
    }

    // --- Frames and the pointer ---
    void Frame(std::initializer_list<SDL_Event> list = {}) {
        queued.insert(queued.end(), list.begin(), list.end());
        runtime.Step();
    }
    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static glm::vec2 Points(glm::vec2 pixel) { return {pixel.x, float(HEIGHT) - pixel.y}; }
    static SDL_Event Move(glm::vec2 at) { return Input::MakeMouseMotion(Points(at).x, Points(at).y); }
    static SDL_Event Button(bool down, glm::vec2 at) {
        return Input::MakeMouseButton(Input::MouseButton::LEFT, down, Points(at).x, Points(at).y);
    }
    void Press(glm::vec2 at) { Frame({Move(at), Button(true, at)}); }
    void Lift(glm::vec2 at) { Frame({Move(at), Button(false, at)}); }
    void Tap(glm::vec2 at) {
        Frame({Move(at)});
        Press(at);
        Lift(at);
    }
    // Presses at `from`, moves to `to` in `steps` frames and releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        Frame({Move(from)});
        Press(from);
        for (int i = 1; i <= steps; ++i) Frame({Move(glm::mix(from, to, float(i) / float(steps)))});
        Lift(to);
    }
    // Where a node's centre shows on screen.
    static glm::vec2 At(const SceneObject& node) { return ScreenPointer::Centre(node); }
    static glm::vec2 At(const Component& component) { return At(component.Object()); }

    // --- The HUD ---
    // The interactable button of that name in the current set, or null.
    GeneralButton* Button(const std::string& name) const {
        if (!hud || !hud->actionPanel) return nullptr;
        for (GeneralButton* button : hud->actionPanel->GetButtonObjects())
            if (button->Object().Name() == name && button->IsInteractable()) return button;
        return nullptr;
    }
    // Waits until the button is there, then taps it; false when it does not come.
    bool TapButton(const std::string& name) {
        if (!RunUntil([&] { return Button(name) != nullptr; })) return false;
        Tap(At(*Button(name)));
        return true;
    }
    std::vector<CardUi*> HandCards() const {
        return hud && hud->handUi ? hud->handUi->GetAttachedCards() : std::vector<CardUi*>{};
    }
    SlotUi& RegisterSlot(int index) const { return *hud->registerUi->Slots()[size_t(index)]; }
    SlotUi& HandSlot(int index) const { return *hud->handUi->Slots()[size_t(index)]; }
    // The hand is dealt and lies still: every dealt card of the person in its slot, the drawer up.
    bool Dealt(const Player& person) const {
        return hud && hud->handUi && hud->instructionParent && !hud->instructionParent->IsMoving() &&
               HandCards().size() == person.cards.size() + person.cardsInCache.size() &&
               !person.cards.empty() && hud->Programming();
    }
    // Drags a card of the hand into register slot `index` and waits a frame.
    void Lay(CardUi& card, int index) {
        Drag(At(card), At(RegisterSlot(index)));
        Frame();
    }
    // The person's Start step: Start pressed, the hand dealt.
    bool StartAndDeal(const Player& person) {
        if (!TapButton("Start")) return false;
        return RunUntil([&] { return Dealt(person); });
    }

    // The game's records, made before the scope that hands them over.
    CommonGameData common;
    ClassicGameData game;
    ClassicStats stats;
    ManualClock clock{1.0 / 30.0};
    ScopedClock scopedClock{clock};
    std::unique_ptr<GameScope> scope;
    Input input;
    SceneRuntime runtime;
    std::vector<SDL_Event> queued;
    EventSystem* events = nullptr;
    HUD* hud = nullptr;
    std::filesystem::path folder;
};

// A classic game on a bare course played through the HUD: people first, then computer players.
class HudGameFixture : public HudScreenFixture {
public:
    struct Setup {
        std::string course = "Chess";
        int humans = 1;
        int computers = 1;
        bool timer = false;
        int instructionSeconds = 30;
        int actionSeconds = 10;
        // Equipment class names the people start with.
        std::vector<std::string> equipment;
        // The computer players search on worker threads.
        bool aiThreads = false;
    };

    explicit HudGameFixture(const Setup& setup) {
        scope = std::make_unique<GameScope>(Switches(setup), Records(setup));
        GameLaunch launch;
        launch.course = setup.course;
        manager = dynamic_cast<ClassicPlayManager*>(Launch(launch));
    }

    Player& Person(int index = 0) const { return *manager->mainPlayers[size_t(index)]; }

    ClassicPlayManager* manager = nullptr;

private:
    static GameLaunch::Switches Switches(const Setup& setup) {
        GameLaunch::Switches switches;
        switches.animationSpeed = Settings::AnimationSpeed::OFF;
        switches.aiThreads = setup.aiThreads;
        switches.autoplay = false;
        return switches;
    }
    GameScope::Records Records(const Setup& setup) {
        GameLaunch launch;
        launch.course = setup.course;
        launch.playerTimer = setup.timer;
        launch.instructionSeconds = setup.instructionSeconds;
        launch.actionSeconds = setup.actionSeconds;
        for (int i = 0; i < setup.humans + setup.computers; ++i) {
            const bool human = i < setup.humans;
            GameLaunch::Seat seat;
            seat.name = (human ? "Human " : "Bot ") + std::to_string(i);
            seat.uid = (human ? "h" : "a") + std::to_string(i);
            seat.type = human ? Player::Type::MAIN : Player::Type::AI;
            seat.model = i % 2;
            seat.color = 0xFF0000FFu;
            seat.equipment = human ? setup.equipment : std::vector<std::string>{};
            launch.players.push_back(seat);
        }
        game = launch.NewClassicRecord();
        common = game.commonGameData;
        return {&common, &game, &stats};
    }
};

}  // namespace gs::test
