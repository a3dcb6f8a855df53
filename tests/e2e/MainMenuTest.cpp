#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/GameWindow.h"
#include "tests/e2e/WindowGame.h"

namespace gs::e2e {
namespace {

// The bytes of a file, empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What a save of the classic game logs, the first or the last in `lines`
// from `from` on: each player's saved cards, and the board as the round
// engine draws it after the save (where the log has it).
std::string SaveOf(const std::vector<std::string>& lines, size_t from, bool last) {
    std::string found;
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find("PlayManager: Saving new gameData") == std::string::npos) continue;
        std::string save;
        size_t first = i;
        while (first > 0 && lines[first - 1].find("PlayManager: Saved data for player") != std::string::npos)
            --first;
        for (size_t k = first; k < i; ++k) save += lines[k].substr(lines[k].find("PlayManager:")) + "\n";
        if (i + 1 < lines.size() && lines[i + 1].find("Play: board") != std::string::npos)
            for (size_t k = i + 2; k < lines.size() && !lines[k].empty() && lines[k][0] != '['; ++k)
                save += lines[k] + "\n";
        found = save;
        if (!last) break;
    }
    return found;
}

// The person powers the robot down every round (the HUD's Power down, then
// Execute) until `line` is in the log, within `seconds`.
bool PowerDownUntil(GameWindow& game, const std::string& line, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto seen = [&] {
        for (const std::string& logged : FileLines(game.log()))
            if (logged.find(line) != std::string::npos) return true;
        return false;
    };
    while (!seen() && std::chrono::steady_clock::now() < end)
        if (game.Click("Shutdown", 5)) game.Click("Execute", 10);
    return seen();
}

// Switches animation off in the options, from the first panel and back to
// it, so that a race runs quickly. A failed step fails the test and returns.
void SwitchAnimationOff(GameWindow& game) {
    ASSERT_TRUE(game.Click("Options", 60)) << "no menu; see " << game.log();
    ASSERT_TRUE(game.WaitForLine("Showing panel OptionsPanel", 10));
    const auto animation = game.WaitForWidget("Animation", 20);
    ASSERT_TRUE(animation);
    ASSERT_TRUE(game.ClickAt(animation->x + animation->width - 4, animation->y + animation->height * 3 / 4));
    game.Screenshot("1-options");
    ASSERT_TRUE(game.Click("Back"));
    ASSERT_TRUE(game.WaitForLine("Showing panel MainPanel", 10));
}

// The game's first start with an empty data folder under a real X server,
// driven through the main menu with the mouse and the keyboard: puzzle
// level 1 solved, its stars and the next level, a tutorial chapter, the classic
// panel (nothing to resume yet), the course list, a course opened and taken,
// the game's set-up, the robot panel with a typed name and a colour, the
// launch of a classic game with three computer players, and Escape back to
// the menu, where the game that was left is resumed and played to its end
// with the mouse (cards dragged into the registers, Execute, round by round);
// then the match log and Escape through the panels until the game quits. Each screen's
// picture goes to the build folder.
TEST(DesktopMenu, AFirstStartClicksThroughTheMenuToAClassicGameAndBack) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    // A fixed seed deals a race that a person laying the first cards of each hand finishes.
    GameWindow game(std::filesystem::current_path() / "main_menu", 1280, 720, {"--seed", "3"});
    ASSERT_TRUE(game.Started()) << "no X server or no game";

    ASSERT_TRUE(game.WaitForWidget("ClassicButton", 60)) << "no menu; see " << game.log();
    game.Screenshot("1-main");
    // Animation off, so that the classic game below runs quickly.
    SwitchAnimationOff(game);
    if (HasFatalFailure()) return;
    // The puzzle levels are listed, and the first one is open and plays.
    ASSERT_TRUE(game.Click("PuzzleButton"));
    ASSERT_TRUE(game.WaitForLine("Showing panel PuzzlePanel", 10));
    ASSERT_TRUE(game.WaitForWidget("C0_Level1", 20));
    game.Screenshot("1-puzzles");
    ASSERT_TRUE(game.Click("C0_Level1"));
    ASSERT_TRUE(game.WaitForLine("DesktopLoop: the first frame of the play scene is drawn", 60))
        << "see " << game.log();
    game.Screenshot("1-puzzle");
    {
        // Solved with the mouse: the stars on the end menu, whose next-level button opens level 2.
        const std::optional<std::string> window = game.WindowId();
        ASSERT_TRUE(window);
        WindowGame puzzle(game.log().parent_path(), game.Environment(), *window,
                          [&] { return game.Running(); });
        SolveFirstPuzzle(puzzle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game.WaitForLine("HUD: puzzle solved with 3 stars", 120)) << "see " << game.log();
        ASSERT_TRUE(game.WaitForWidget("Next", 30)) << "no next-level button; see " << game.log();
        game.Screenshot("1-puzzle-solved");
        ASSERT_TRUE(game.Click("Next"));
        ASSERT_TRUE(game.WaitForLine("levelStart Level 2", 60)) << "see " << game.log();
        game.Screenshot("1-puzzle-next");
    }
    // The puzzle mode switches the in-game menu off: Escape leaves at once.
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("InGameWindows: back with the menu off leaves the game", 20));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    // So are the tutorial's chapters, and the first one plays.
    ASSERT_TRUE(game.Click("TutorialButton", 30));
    ASSERT_TRUE(game.WaitForLine("Showing panel TutorialsPanel", 10));
    ASSERT_TRUE(game.WaitForWidget("Intro", 20));
    game.Screenshot("1-tutorial");
    ASSERT_TRUE(game.Click("Intro"));
    ASSERT_TRUE(game.WaitForLine("DesktopLoop: the first frame of the play scene is drawn", 60))
        << "see " << game.log();
    game.Screenshot("1-chapter");
    // The tutorial keeps the in-game menu: Escape opens it and a second one leaves.
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("InGameWindows: back opens the menu", 20));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    // Without the HUD nobody lays the chapter's cards, which the development
    // release's error log reports over the menu; it is closed.
    if (game.WaitForWidget("CloseButton", 5)) {
        game.Screenshot("1-error-log");
        ASSERT_TRUE(game.Click("CloseButton"));
    }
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

    // Escape on the board opens the in-game menu, and a second one leaves the game.
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("InGameWindows: back opens the menu", 20));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForLine("InGameWindows: back while the menu is open leaves the game", 20));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    ASSERT_TRUE(game.Click("ClassicButton", 30));
    ASSERT_TRUE(game.WaitForWidget("ResumeButton", 20)) << "the game left can be resumed";
    game.Screenshot("8-back");
    // The game is resumed and played to its end with the mouse, round by round.
    ASSERT_TRUE(game.Click("ResumeButton"));
    ASSERT_TRUE(game.WaitForLine("DesktopLoop: the first frame of the play scene is drawn", 60))
        << "see " << game.log();
    const std::optional<std::string> window = game.WindowId();
    ASSERT_TRUE(window);
    WindowGame play(game.log().parent_path(), game.Environment(), *window, [&] { return game.Running(); });
    int turns = 0;
    PlayClassicTurns(play, turns);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(play.ended) << "the game did not end in " << turns << " turns; see " << game.log();
    ASSERT_TRUE(game.WaitForLine("ClassicGameEndMenu: every place is shown", 60)) << "see " << game.log();
    game.Screenshot("9-end");
    ASSERT_TRUE(game.ClickAt(640, 360));
    ASSERT_TRUE(game.WaitForLine("EndMenu: back to the main menu", 30));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    ASSERT_TRUE(game.Click("ClassicButton", 30));
    ASSERT_TRUE(game.WaitForWidget("NewGameButton", 20));
    ASSERT_TRUE(game.Click("MatchLogButton"));
    ASSERT_TRUE(game.WaitForLine("Showing panel MatchLogPanel", 10));
    ASSERT_TRUE(game.WaitForWidget("Back", 20));
    game.Screenshot("10-match-log");
    EXPECT_FALSE(FileBytes(game.dataFolder() / "data01").empty()) << "the match log holds the game";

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
}

// A game killed in the middle of a round (SIGKILL, as a crash or a pulled
// plug would) is resumed from the classic panel at the next start: the race
// it goes on with is the one it saved, and it is played to its end, which the
// match log then shows. Animation is switched off in the options first, so
// that the race runs quickly.
TEST(DesktopMenu, AGameKilledMidRoundIsResumedAsItWasSavedAndPlayedToTheEnd) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    GameWindow game(std::filesystem::current_path() / "main_menu_resume", 1280, 720);
    ASSERT_TRUE(game.Started()) << "no X server or no game";

    SwitchAnimationOff(game);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(game.LaunchClassicThroughMenu("Anna")) << "see " << game.log();
    bool fast = false;
    for (const std::string& line : FileLines(game.log()))
        fast |= line.find("levelStart Chess {\"animationSpeed\":\"OFF\"") != std::string::npos;
    ASSERT_TRUE(fast) << "the game starts with animation off; see " << game.log();
    ASSERT_TRUE(PowerDownUntil(game, "Play: Round 2", 120)) << "see " << game.log();
    ASSERT_TRUE(PowerDownUntil(game, "Play: Playing instruction index = 2", 30));
    game.Kill();
    const std::string saved = SaveOf(FileLines(game.log()), 0, true);
    ASSERT_NE(saved.find("Saved data for player Anna"), std::string::npos) << "the game saved as it went";

    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.Click("ClassicButton", 60)) << "see " << game.log();
    ASSERT_TRUE(game.Click("ResumeButton"));
    ASSERT_TRUE(game.WaitForLine("StartGame: ---- Loading board Chess", 60)) << "see " << game.log();
    ASSERT_TRUE(game.WaitForLine("PlayManager: Saving new gameData", 60));
    // The board is drawn into the log after the save.
    ASSERT_TRUE(game.WaitForLine("Play: Playing instruction index", 30));
    // What the resumed game saves before it moves anything is what was saved before the kill.
    EXPECT_EQ(SaveOf(FileLines(game.log()), 0, false), saved) << "the resumed race is the saved one";
    game.Screenshot("2-resumed");

    ASSERT_TRUE(PowerDownUntil(game, "PlayManager: Erasing old gameData", 600))
        << "the race ends; see " << game.log();
    game.Screenshot("3-finished");
    // The end screen is up; a click on it leaves.
    ASSERT_TRUE(game.WaitForLine("ClassicGameEndMenu: every place is shown", 30));
    ASSERT_TRUE(game.ClickAt(640, 360));
    ASSERT_TRUE(game.WaitForLine("EndMenu: back to the main menu", 30));
    ASSERT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30));
    ASSERT_TRUE(game.Click("ClassicButton", 30));
    const auto resume = game.WaitForWidget("ResumeButton", 20, false);
    ASSERT_TRUE(resume);
    EXPECT_FALSE(resume->interactable) << "a finished game cannot be resumed";
    ASSERT_TRUE(game.Click("MatchLogButton"));
    ASSERT_TRUE(game.WaitForWidget("Back", 20));
    game.Screenshot("4-match-log");
    EXPECT_FALSE(FileBytes(game.dataFolder() / "data01").empty()) << "the match log holds the game";
}

}  // namespace
}  // namespace gs::e2e
