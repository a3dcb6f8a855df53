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

// What the person chooses to lay next: a move that takes the robot on along
// the course before a turn, so that the robot gets round the board.
std::optional<Widget> NextCard(const std::vector<Widget>& hand) {
    for (const char* kind : {"Forward3", "Forward2", "Forward", "RTurn", "LTurn", "UTurn", "Back"})
        for (const Widget& card : hand)
            if (card.name.substr(card.name.find(':') + 1) == kind) return card;
    if (hand.empty()) return std::nullopt;
    return hand.front();
}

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
    while (!game.ended && turns < 40) {
        // The start step: Start grown in and the pointer still.
        std::optional<Widgets> start = game.NextWidgets(
            [](const Widgets& w) {
                return w.Has("Button:Start") || w.Has("Target:") || w.Has("Home:") || w.Has("Arrow:");
            },
            60);
        if (game.ended) break;
        ASSERT_TRUE(start) << "no start step in turn " << turns << "; see " << game.log();
        if (const Widget* button = start->Find("Button:Start")) {
            ++turns;
            game.Screenshot("turn" + std::to_string(turns) + "-1-start");
            ASSERT_TRUE(game.Click(*button));
            // The dealt hand, every card in its slot.
            std::optional<Widgets> dealt =
                game.Await([](const Widgets& w) { return w.Has("Card@Hand") && !w.Has("Button:"); }, 30);
            ASSERT_TRUE(dealt) << "no hand dealt; see " << game.log();
            game.Screenshot("turn" + std::to_string(turns) + "-2-dealt");
            for (int slot = 0; slot < 5; ++slot) {
                const std::string target = "Register" + std::to_string(slot);
                if (dealt->Has("Card@" + target + ":")) continue;
                const std::optional<Widget> card = NextCard(dealt->Starting("Card@Hand"));
                const Widget* to = dealt->Find(target);
                ASSERT_TRUE(card && to) << "no card for " << target;
                ASSERT_TRUE(game.Drag(*card, *to)) << "the drag of " << card->name << " was not seen";
                dealt = game.Await([&](const Widgets& w) { return w.Has("Card@" + target + ":"); }, 20);
                ASSERT_TRUE(dealt) << card->name << " did not land in " << target << "; see " << game.log();
            }
            std::optional<Widgets> programmed =
                game.Await([](const Widgets& w) { return w.Has("Button:Execute"); }, 20);
            ASSERT_TRUE(programmed) << "no Execute for five registers; see " << game.log();
            game.Screenshot("turn" + std::to_string(turns) + "-3-programmed");
            ASSERT_TRUE(game.Click(*programmed->Find("Button:Execute")));
            continue;
        }
        // A choice while the round plays: the robot's target, or where it comes back.
        if (std::vector<Widget> targets = start->Starting("Target:"); !targets.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-target");
            const Widget& marker = targets.front();
            ASSERT_TRUE(game.Press(marker.cx(), marker.cy()));
            std::optional<Widgets> row = game.Await([](const Widgets& w) { return w.Has("Weapon:"); }, 20);
            ASSERT_TRUE(row) << "no weapon row; see " << game.log();
            const Widget weapon = row->Starting("Weapon:").front();
            ASSERT_TRUE(game.MoveTo(weapon.cx(), weapon.cy(), true) &&
                        game.Release(weapon.cx(), weapon.cy()));
            continue;
        }
        if (std::vector<Widget> homes = start->Starting("Home:"); !homes.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-respawn");
            ASSERT_TRUE(game.Click(homes.front()));
            continue;
        }
        if (std::vector<Widget> arrows = start->Starting("Arrow:"); !arrows.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-heading");
            ASSERT_TRUE(game.Click(arrows.front()));
            continue;
        }
    }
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
