#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AiPlanners.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/ClassicGameData.h"
#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "rounds/ClassicPlayManager.h"
#include "tests/app/ShellFixture.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/InGameMenu.h"
#include "ui/InGameWindows.h"
#include "ui/Shop.h"
#include "ui/menu/PlayerLineup.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

// The shell with its real play scenes, a classic game of one person and one
// computer player on Chess, and a mouse and keyboard fed by the test.
class WindowsInGame : public test::ShellFixture {
protected:
    static constexpr glm::ivec2 SIZE{1280, 720};

    void SetUp() override {
        test::ShellFixture::SetUp();
        InstallAiPlanners();
        Canvas::SetScreenSize(glm::vec2(SIZE));
        input.SetScreenSize(SIZE, SIZE);
    }
    void TearDown() override {
        test::ShellFixture::TearDown();
        Canvas::SetScreenSize({0.0f, 0.0f});
    }

    // Boots, launches the game and runs until its board is built.
    ClassicPlayManager& Launch() {
        ApplicationManager& application = Boot();
        runtime->inputHook = [this] {
            input.BeginFrame(clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
            if (EventSystem* events = EventSystem::Current(); events && !events->inputSource)
                events->inputSource = [this] { return input.UiFrame(); };
        };
        runtime->Run(8);
        // A new game as the menu fills it: the person "Player" and a computer player.
        const std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
        PlayerLineup::Options lineup;
        lineup.players = 2;
        lineup.toggleColors = {0xFF0000FFu, 0xFF00FF00u};
        *GameManager::classicGameData() =
            PlayerLineup::ClassicLaunch(*layout, {{0, "Player", 0xFF0000FFu}}, lineup).NewClassicRecord();
        GameManager::LoadClassic();
        for (int frame = 0; frame < 600 && !(PlayManager::instance() && PlayManager::instance()->mainBoard);
             ++frame)
            runtime->Step();
        EXPECT_TRUE(application.gameIsRunning);
        auto* manager = dynamic_cast<ClassicPlayManager*>(PlayManager::instance());
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // One frame with these events.
    void Frame(std::vector<SDL_Event> events = {}) {
        queued = std::move(events);
        runtime->Step();
    }
    void PressEscape() {
        Frame({Input::MakeKey(SDLK_ESCAPE, true)});
        Frame({Input::MakeKey(SDLK_ESCAPE, false)});
    }
    // A left click at a screen pixel (origin bottom left).
    void Click(glm::vec2 pixel) {
        const float x = pixel.x;
        const float y = float(SIZE.y) - pixel.y;
        Frame({Input::MakeMouseMotion(x, y)});
        Frame({Input::MakeMouseButton(Input::MouseButton::LEFT, true, x, y)});
        Frame({Input::MakeMouseButton(Input::MouseButton::LEFT, false, x, y)});
    }
    // Runs until the main menu is the active scene again.
    bool BackInTheMenu() {
        for (int frame = 0; frame < 120; ++frame) {
            if (runtime->ActiveScene() && runtime->ActiveScene()->Name() == options.switches.mainMenuScene)
                return true;
            runtime->Step();
        }
        return false;
    }

    Input input;
    std::vector<SDL_Event> queued;
};

// The person's robot finishes: the end of the game shows the classic end
// screen over the board with the person's flag and placing, and a click on the
// screen leaves for the main menu, the game counted as played.
TEST_F(WindowsInGame, TheEndOfTheGameShowsTheEndScreenAndAClickLeavesIt) {
    ClassicPlayManager& manager = Launch();
    InGameWindows* windows = InGameWindows::instance();
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(manager.Screens().ends, windows);
    EXPECT_EQ(manager.Screens().choices, windows);
    ClassicGameEndMenu& screen = *windows->classicEnd;
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
    EXPECT_FALSE(screen.Object().ActiveInHierarchy());

    Board& board = *manager.mainBoard;
    Pawn& robot = *board.GetPlayingPawn("Player");
    for (size_t i = 0; i < board.checkPoints().size(); ++i) robot.SetCptVisited(0);
    board.FinishPawn(robot);
    manager.StartRoutine(manager.EndGameCheck());
    for (int frame = 0; frame < 180; ++frame) Frame();
    ASSERT_TRUE(manager.gameIsFinished);
    ASSERT_TRUE(screen.Object().ActiveInHierarchy());
    ASSERT_EQ(screen.flagParent->ChildCount(), 1);
    const SceneObject& flag = screen.flagParent->Child(0);
    EXPECT_EQ(flag.FindChild("playerName")->GetComponent<GeneralRichText>()->GetText(), "Player");
    EXPECT_EQ(flag.FindChild("playerPlacement")->GetComponent<GeneralRichText>()->GetText(), "1");
    EXPECT_EQ(*board.PawnPlacement().get(&robot), 1);
    EXPECT_TRUE(log.Contains("ClassicGameEndMenu: place 1 Player"));

    Click(glm::vec2(SIZE) * 0.5f);
    EXPECT_TRUE(log.Contains("EndMenu: back to the main menu"));
    EXPECT_TRUE(BackInTheMenu());
    EXPECT_EQ(ApplicationManager::instance->gamesFinished, 1);
    EXPECT_FALSE(ApplicationManager::instance->gameIsRunning);
}

// Escape opens the in-game menu; a second Escape while it is open leaves the
// game. While the workshop window is open Escape does nothing, and the window
// opens only for a choice somebody can make on the screen behind the windows.
TEST_F(WindowsInGame, EscapeOpensTheMenuAndLeavesFromItButNotFromTheWorkshop) {
    ClassicPlayManager& manager = Launch();
    InGameWindows& windows = *InGameWindows::instance();
    InGameMenu& menu = *windows.menu;
    Shop& shop = *windows.shop;
    Player& player = *manager.players.get("Player")->get();

    windows.StartShopping({std::make_shared<Weapon_TwinLaser>()}, player, 0);
    EXPECT_EQ(shop.isShopping(), windows.CanChoose()) << "the window opens where a person can choose";
    if (!shop.isShopping()) shop.Activate({std::make_shared<Weapon_TwinLaser>()}, player, 0);
    PressEscape();
    EXPECT_FALSE(menu.IsOpen());
    windows.ExitShopping();
    EXPECT_FALSE(shop.isShopping());

    PressEscape();
    EXPECT_TRUE(menu.IsOpen());
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_FLOAT_EQ(menu.GetOpenScreenStatus(), 1.0f);
    PressEscape();
    EXPECT_TRUE(BackInTheMenu());
    EXPECT_EQ(ApplicationManager::instance->gamesFinished, 0);
}

}  // namespace
}  // namespace gs
