/*
 * Boots the shell with its real main menu and checks what the menu shows and what its callbacks
 * launch. Whatever the menu reads at start (a saved game, results, registered levels, extra
 * scenes) has to be in place before Boot. The tests then call the menu's callbacks directly
 * instead of tapping, and run frames so that panels and scene loads can follow. The play scenes
 * only add to a shared map of counts, so a launch is seen in that map or in GameManager's records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/ApplicationManager.h"
#include "app/ShellScenes.h"
#include "guided/PuzzleCollections.h"
#include "guided/PuzzleLevels.h"
#include "guided/Tutorial.h"
#include "model/BoardConfig.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameManager.h"
#include "model/PuzzleStats2.h"
#include "model/TutorialGameData.h"
#include "platform/core/ClassRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/app/ShellFixture.h"
#include "ui/menu/CourseInfoItem.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MainMenuPanels.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

// The shell with the real main menu (without its board backdrop) over
// stand-in play scenes that count their loads.
class MenuShell : public test::ShellFixture {
protected:
    // The options and the extra scenes are filled in here because each test calls Boot itself
    // afterwards. A test may still add scenes of its own before that call, as the tutorial test
    // does.
    void SetUp() override {
        test::ShellFixture::SetUp();
        options.switches.mainMenuScene = ShellScenes::mainMenuScene;
        options.menuBackdrop = false;
        extraScenes.push_back({"SharedBoard", [this](Scene&) { ++loads["SharedBoard"]; }});
        extraScenes.push_back({"Vault", [this](Scene&) { ++loads["Vault"]; }});
    }
    // Call this after Boot: it needs the runtime, and it runs three frames before it looks for the
    // menu component.
    MainMenu& Menu() {
        runtime->Run(3);
        MainMenu* menu = runtime->FindComponent<MainMenu>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Scene name to number of loads. A scene that was never loaded has no entry and reads as 0
    // through the index operator.
    std::map<std::string, int> loads;
};

// A saved game, resumed after an online session: the saved records are read
// again and the game is played offline.
TEST_F(MenuShell, ResumingTheSavedGameReadsItAgainAndPlaysItOffline) {
    {
        // The board name doubles as the scene to expect: resuming this record must load "Vault".
        // Round 7 marks the stored copy, so it can be told from the record in memory, which is set
        // to round 1 below.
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
    // Leaves the shell in the state of an online session. The resume has to clear this flag, or
    // the saved game would be played as a cloud game.
    manager.settings().cloudBased = true;

    menu.ResumeGame_Callback();
    // No frame runs between the two calls, so the second arrives before the first launch has had a
    // frame to proceed.
    menu.ResumeGame_Callback();
    runtime->Run(20);
    // One read at boot and one for the resume make 2. A resume that reused the record in memory
    // would leave the count at 1 and the round at 1.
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
    // An output stream does not create missing folders, and nothing has booted yet to make this
    // one. The stream below is a temporary that closes at the end of its statement, so the file is
    // complete before Boot.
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
    // The failed load is reported in the log, but below the error level.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

// The real puzzle levels in the menu: both collections listed, and a result
// saved under a level's identifier lights the stars of every level that
// carries it (levels 12 and 18 of the first collection share one).
TEST_F(MenuShell, ThePuzzleLevelsAreListedWithTheStarsOfTheirSavedResults) {
    // Registration comes first because the level is created by name from the global registry just
    // below, and the menu lists the levels after Boot.
    RegisterPuzzleLevels();
    const std::unique_ptr<BoardConfig> twelve = ClassRegistry<BoardConfig>::Global().Create("C0_Level12");
    ASSERT_NE(twelve, nullptr);
    // The identifier and version are read from the level itself, so the saved entry matches
    // whatever the level carries.
    const std::optional<PuzzleCollections::Identity> identity = PuzzleCollections::IdentityOf(*twelve);
    ASSERT_TRUE(identity && !identity->guid.empty());
    {
        // Only C0_Level12 is named in the saved entry. C0_Level18 can get its three stars only
        // through the shared guid.
        PuzzleStats2 stats;
        PuzzleStats2::LevelEntry entry;
        entry.levelName = "C0_Level12";
        entry.collection = 0;
        entry.levelIndex = 12;
        entry.levelVersion = identity->levelVersion;
        entry.guid = identity->guid;
        entry.stars = 3;
        stats.levelEntries = {entry};
        stats.Save();
    }
    Boot();
    MainMenu& menu = Menu();
    EXPECT_EQ(menu.catalogue().puzzleConfigs.size(), 2u);
    EXPECT_EQ(menu.catalogue().puzzleConfigs.at(0).size(), 18u);
    EXPECT_EQ(menu.catalogue().puzzleConfigs.at(1).size(), 7u);
    menu.OpenPuzzlePanel_Callback();
    runtime->Run(20);
    // Counts the stars whose first graphic has the golden colour, converted from its packed form
    // to compare. A level without an item counts 0.
    const auto golden = [&](const std::string& level) {
        const CourseInfoItem* item = menu.PuzzleItem(level);
        int count = 0;
        if (item)
            for (const auto& star : item->starsOnText)
                count += star->graphics.front()->GetMaskableGraphic()->color ==
                         PackedToColor(GeneralColors::golden);
        return count;
    };
    EXPECT_EQ(golden("C0_Level12"), 3);
    EXPECT_EQ(golden("C0_Level18"), 3) << "it shares the identifier";
    EXPECT_EQ(golden("C0_Level1"), 0);
}

// The real tutorial in the menu: its seven chapters listed in play order, and
// a chapter's tap launches the tutorial at that chapter.
TEST_F(MenuShell, TheTutorialsChaptersAreListedAndATapLaunchesOne) {
    RegisterTutorial();
    extraScenes.push_back({"Tutorial", [this](Scene&) { ++loads["Tutorial"]; }});
    Boot();
    MainMenu& menu = Menu();
    const std::vector<CourseCatalogue::Chapter>& chapters = menu.catalogue().chapters;
    ASSERT_EQ(chapters.size(), 7u);
    EXPECT_EQ(chapters.front().name, "Intro");
    EXPECT_EQ(chapters.back().name, "Checkpoints");
    EXPECT_EQ(menu.tutorialContent->ChildCount(), 7);
    EXPECT_TRUE(menu.tutorialButton->IsInteractable());
    // Child 4 is the fifth of seven chapters, counted from 0. The same index goes to the callback
    // and must come back as the chapter index of the tutorial's game data.
    CourseInfoItem* damage = menu.tutorialContent->Child(4).GetComponent<CourseInfoItem>();
    ASSERT_NE(damage, nullptr);
    menu.SelectTutorialItem_Callback(*damage, 4);
    runtime->Run(20);
    ASSERT_NE(GameManager::tutorialGameData(), nullptr);
    EXPECT_EQ(GameManager::tutorialGameData()->tutorialChapterIndex, 4);
    EXPECT_EQ(GameManager::commonGameData()->playManagerName, "Tutorial");
    EXPECT_FALSE(GameManager::settings().cloudBased);
}

}  // namespace
}  // namespace gs
