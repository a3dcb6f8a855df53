#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/WindowGame.h"

namespace gs::e2e {
namespace {

// A classic game in the window, played to its end by a person with the real
// mouse: the script presses Start, drags five cards from the hand into the
// registers, presses Execute, answers the target and respawn overlays, and
// goes on round after round. Every widget is found by name in the game's
// report of its widgets, and every step waits for the game's own log lines;
// the pictures of each step are left in the build folder.
TEST(DesktopClassicTurn, APersonPlaysAClassicGameToItsEndWithTheMouse) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const auto began = std::chrono::steady_clock::now();
    // GS_E2E_SEED plays another game than the usual one.
    const std::string seed = std::getenv("GS_E2E_SEED") ? std::getenv("GS_E2E_SEED") : "3";
    const std::filesystem::path folder = std::filesystem::current_path() / ("classic_turn" + seed);
    std::filesystem::create_directories(folder);
    WindowGame game(folder, {"--course", "Chess", "--players", "4", "--seed", seed, "--animation", "off"});
    ASSERT_TRUE(game.Started()) << "no X server or no game";
    ASSERT_TRUE(game.NextLine("Start Panel created", 60)) << "no game began; see " << game.log();
    const std::optional<std::string> window = game.Window();
    ASSERT_TRUE(window);
    game.window = *window;

    int turns = 0;
    PlayClassicTurns(game, turns);
    if (::testing::Test::HasFatalFailure()) return;
    // The end screen: each person's flag with the place the game gave it, and
    // a click anywhere on it leaves for the main menu.
    if (game.ended) {
        // Read on until the end screen has shown every place; the game has saved the places by then.
        ASSERT_TRUE(game.ReadUntil([&] { return game.endShown; }, 30)) << "no end screen; see " << game.log();
        ASSERT_FALSE(game.endFlags.empty());
        const std::string& shown = game.endFlags.front();
        const std::string place = shown.substr(0, shown.find(' '));
        const std::string name = shown.substr(shown.find(' ') + 1);
        ASSERT_TRUE(game.saved.count(name)) << "no saved result for " << name;
        EXPECT_NE(game.saved[name].find("place=" + place + ","), std::string::npos)
            << name << " is shown at place " << place << ", the game saved " << game.saved[name];
        game.Screenshot("end");
        ASSERT_TRUE(game.Xdotool({"mousemove", "--window", game.window, std::to_string(WindowGame::WIDTH / 2),
                                  std::to_string(WindowGame::HEIGHT / 2), "click", "1"}));
        EXPECT_TRUE(game.NextLine("EndMenu: back to the main menu", 30)) << "the click did not leave";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("the game ended after %d turns and %d rounds in %.1f s\n", turns, game.roundsPlayed, seconds);
    EXPECT_TRUE(game.ended) << "the game did not end in " << turns << " turns; see " << game.log();
    EXPECT_GE(game.roundsPlayed, 1);
}

}  // namespace
}  // namespace gs::e2e
