#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/WindowGame.h"

namespace gs::e2e {
namespace {

// True once the game's log holds `text`.
bool Logged(WindowGame& game, const std::string& text) {
    for (const std::string& line : FileLines(game.log()))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Starts the game with `arguments` in its window; false (with the test failed) when it does not come up.
bool Open(WindowGame& game, const std::string& firstLine) {
    EXPECT_TRUE(game.Started()) << "no X server or no game";
    if (!game.Started()) return false;
    EXPECT_TRUE(game.NextLine(firstLine, 60)) << "the game did not begin; see " << game.log();
    const std::optional<std::string> window = game.Window();
    EXPECT_TRUE(window);
    if (!window) return false;
    game.window = *window;
    return true;
}

// C0_Level1 in the window with the mouse: the intro's taps anywhere, the
// level's cards dragged into the registers, Execute, and the end screen with
// three stars.
TEST(DesktopGuidedPlay, APersonSolvesAPuzzleLevelWithTheMouse) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::filesystem::path folder = std::filesystem::current_path() / "guided_puzzle";
    std::filesystem::create_directories(folder);
    WindowGame game(folder, {"--puzzle", "0:1", "--animation", "off"});
    ASSERT_TRUE(Open(game, "levelStart Level 1"));

    SolveFirstPuzzle(game);
    if (HasFatalFailure()) return;

    EXPECT_TRUE(WaitFor([&] { return Logged(game, "HUD: puzzle solved with 3 stars"); }, 120))
        << "no end screen; see " << game.log();
    // The stars light one after another.
    WaitFor([&] { return false; }, 2.0);
    game.Screenshot("end");
}

// The tutorial's first chapter in the window with the mouse: each pop-up
// closed by its button, then the chapter's end pop-up leads on to chapter two.
TEST(DesktopGuidedPlay, APersonCompletesTheTutorialsFirstChapterWithTheMouse) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::filesystem::path folder = std::filesystem::current_path() / "guided_tutorial";
    std::filesystem::create_directories(folder);
    WindowGame game(folder, {"--tutorial", "1", "--animation", "off"});
    ASSERT_TRUE(Open(game, "TutorialPlayManager: chapter 0"));

    int pressed = 0;
    bool finished = false;
    while (!Logged(game, "TutorialPlayManager: chapter 1") && pressed < 40) {
        const std::optional<Widgets> shown = game.Await(
            [](const Widgets& w) { return w.Has("PopUp:Next") || w.Has("PopUp:NextChapter"); }, 60);
        if (Logged(game, "TutorialPlayManager: chapter 1")) break;
        ASSERT_TRUE(shown) << "no pop-up after " << pressed << "; see " << game.log();
        if (pressed == 0) game.Screenshot("first_popup");
        if (const Widget* next = shown->Find("PopUp:Next")) {
            if (pressed == 8) game.Screenshot("demo_buttons");
            ASSERT_TRUE(game.Click(*next));
        } else {
            game.Screenshot("chapter_end");
            finished = true;
            ASSERT_TRUE(game.Click(*shown->Find("PopUp:NextChapter")));
            WaitFor([&] { return Logged(game, "TutorialPlayManager: chapter 1"); }, 30);
        }
        ++pressed;
    }
    EXPECT_TRUE(finished) << "the chapter's end pop-up";
    EXPECT_TRUE(Logged(game, "TutorialPlayManager: chapter 1")) << "chapter two; see " << game.log();
    EXPECT_GE(pressed, 10);
}

}  // namespace
}  // namespace gs::e2e
