#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/ApplicationManager.h"
#include "app/ShellScenes.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/app/ShellFixture.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MainMenuPanels.h"
#include "widgets/GeneralButton.h"

namespace gs {
namespace {

// The shell with the real main menu (without its board backdrop) over
// stand-in play scenes that count their loads.
class MenuShell : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        options.switches.mainMenuScene = ShellScenes::mainMenuScene;
        options.menuBackdrop = false;
        extraScenes.push_back({"SharedBoard", [this](Scene&) { ++loads["SharedBoard"]; }});
        extraScenes.push_back({"Vault", [this](Scene&) { ++loads["Vault"]; }});
    }
    MainMenu& Menu() {
        runtime->Run(3);
        MainMenu* menu = runtime->FindComponent<MainMenu>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    std::map<std::string, int> loads;
};

// A saved game, resumed after an online session: the saved records are read
// again and the game is played offline.
TEST_F(MenuShell, ResumingTheSavedGameReadsItAgainAndPlaysItOffline) {
    {
        ClassicGameData saved;
        saved.commonGameData.playManagerName = "Classic";
        saved.commonGameData.boardConfigName = "Vault";
        saved.commonGameData.numOfPlayers = 2;
        saved.round = 7;
        saved.Save();
    }
    ApplicationManager& manager = Boot();
    MainMenu& menu = Menu();
    EXPECT_TRUE(menu.resumeGameButton->IsInteractable());
    // The record in use changes after the start (a new game set up and abandoned, say).
    GameManager::classicGameData()->round = 1;
    manager.settings().cloudBased = true;

    menu.ResumeGame_Callback();
    menu.ResumeGame_Callback();
    runtime->Run(20);
    int reads = 0;
    for (const auto& line : log.lines) reads += line.text == "GameManager: Checking for data to load";
    EXPECT_EQ(reads, 2) << "at start and for the resume";
    EXPECT_EQ(loads["Vault"], 1) << "the double press launched once";
    EXPECT_EQ(GameManager::classicGameData()->round, 7) << "the saved game, read again";
    EXPECT_FALSE(manager.settings().cloudBased);
    EXPECT_FALSE(GameManager::settings().cloudBased) << "and the game's own settings";
    EXPECT_TRUE(manager.gameIsRunning);
}

TEST_F(MenuShell, WithoutASavedGameTheResumeButtonIsOff) {
    Boot();
    EXPECT_FALSE(Menu().resumeGameButton->IsInteractable());
}

TEST_F(MenuShell, ADamagedMatchLogIsAnEmptyOneWithALogLineAndTheMenuShowsIt) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "data01", std::ios::binary) << "\x00\x01 not a match log";
    Boot();
    MainMenu& menu = Menu();
    EXPECT_TRUE(log.Contains("could not load data01"));
    ASSERT_NE(GameManager::classicStats(), nullptr);
    EXPECT_TRUE(GameManager::classicStats()->courses.empty());
    menu.OpenMatchLogPanel_Callback();
    runtime->Run(20);
    EXPECT_TRUE(menu.panels->IsCurrentPanel(MainMenu::MATCH_LOG_PANEL));
    EXPECT_TRUE(menu.matchLogNoSavedData->ActiveSelf());
    EXPECT_EQ(menu.matchLogContent->ChildCount(), 0);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

}  // namespace
}  // namespace gs
