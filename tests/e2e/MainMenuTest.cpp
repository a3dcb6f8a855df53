#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/GameWindow.h"

namespace gs::e2e {
namespace {

// The game's first start with an empty data folder under a real X server,
// driven through the main menu with the mouse and the keyboard: the classic
// panel (nothing to resume yet), the course list, a course opened and taken,
// the game's set-up, the robot panel with a typed name and a colour, the
// launch of a classic game with three computer players, and Escape back to
// the menu, where the game that was left can now be resumed; then the match
// log and Escape through the panels until the game quits. Each screen's
// picture goes to the build folder.
TEST(DesktopMenu, AFirstStartClicksThroughTheMenuToAClassicGameAndBack) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    GameWindow game(std::filesystem::current_path() / "main_menu", 1280, 720);
    ASSERT_TRUE(game.Started()) << "no X server or no game";

    ASSERT_TRUE(game.WaitForWidget("ClassicButton", 60)) << "no menu; see " << game.log();
    EXPECT_FALSE(game.WaitForWidget("PuzzleButton", 1)) << "no puzzle level exists yet";
    game.Screenshot("1-main");
    ASSERT_TRUE(game.Click("ClassicButton"));
    ASSERT_TRUE(game.WaitForWidget("NewGameButton", 20));
    const auto resume = game.WaitForWidget("ResumeButton", 5, false);
    ASSERT_TRUE(resume);
    EXPECT_FALSE(resume->interactable) << "no saved game on a first start";
    game.Screenshot("2-classic");

    ASSERT_TRUE(game.Click("NewGameButton"));
    const auto closed = game.WaitForWidget("Chess", 20);
    ASSERT_TRUE(closed);
    game.Screenshot("3-courses");
    ASSERT_TRUE(game.Click("Chess"));
    ASSERT_TRUE(game.WaitForLine("Showing panel SelectBoardPanel", 10));
    std::optional<GameWindow::Widget> opened;
    WaitFor(
        [&] {
            opened = game.WaitForWidget("Chess", 1);
            return opened && opened->height > closed->height * 2;
        },
        20);
    ASSERT_TRUE(opened && opened->height > closed->height * 2) << "the course opens to show its miniature";
    game.Screenshot("4-course-open");
    ASSERT_TRUE(game.Click("Chess"));
    ASSERT_TRUE(game.WaitForWidget("SelectRobotButton", 20)) << "a second tap goes on to the set-up";
    game.Screenshot("5-setup");

    ASSERT_TRUE(game.Click("SelectRobotButton"));
    ASSERT_TRUE(game.Click("NameInput"));
    ASSERT_TRUE(game.Type("Anna"));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Saving player name = Anna", 10));
    ASSERT_TRUE(game.Click("Color2"));
    ASSERT_TRUE(game.Click("RightArrow"));
    game.Screenshot("6-robot");
    ASSERT_TRUE(game.Click("StartGameButton"));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Adding player data for Anna", 10));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Num of players = 4", 10));
    ASSERT_TRUE(game.WaitForLine("StartGame: ---- Loading board Chess", 60)) << "see " << game.log();
    ASSERT_TRUE(game.WaitForLine("StartGame: [PlayerData]Anna", 10));
    ASSERT_TRUE(game.WaitForLine("DesktopLoop: the first frame of the play scene is drawn", 60));
    ASSERT_TRUE(game.WaitForLine("PlayManager: Saved data for player Anna", 30))
        << "the game is saved as it goes";
    game.Screenshot("7-game");

    // Until the in-game menu exists, Escape on the board leaves the game.
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("GameEndReturn: leaving the game for the main menu", 20));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    ASSERT_TRUE(game.Click("ClassicButton", 30));
    ASSERT_TRUE(game.WaitForWidget("ResumeButton", 20)) << "the game left can be resumed";
    game.Screenshot("8-back");
    ASSERT_TRUE(game.Click("MatchLogButton"));
    ASSERT_TRUE(game.WaitForLine("Showing panel MatchLogPanel", 10));
    ASSERT_TRUE(game.WaitForWidget("Back", 20));
    game.Screenshot("9-match-log");

    // Escape goes back panel by panel, and on the first panel it quits.
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("Showing panel ClassicPanel", 10));
    ASSERT_TRUE(game.WaitForWidget("NewGameButton", 20));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("Showing panel MainPanel", 10));
    ASSERT_TRUE(game.WaitForWidget("ClassicButton", 20));
    ASSERT_TRUE(game.Key("Escape"));
    EXPECT_EQ(game.Exit(20), 0) << "the game quits from its first panel";
    EXPECT_TRUE(std::filesystem::exists(game.dataFolder() / "data02")) << "the options were saved";
    EXPECT_TRUE(std::filesystem::exists(game.dataFolder() / "data00")) << "and the game left";
}

}  // namespace
}  // namespace gs::e2e
