#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/OnlineLauncher.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/Settings.h"

namespace gs {

// The command line of the desktop launcher: the game manager's build switches,
// the window, the headless mode, the end of an unattended run and its
// screenshot, and a classic game to start in place of the main menu. Parse never exits: it gives the options
// or a one-line error.
struct LaunchOptions {
    GameManager::Switches switches;
    // The data folder; empty: the default one.
    std::string dataDir;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // The offscreen video driver and silence: no display needed.
    bool headless = false;
    // End after this many frames, or games (0: no limit).
    int frames = 0;
    int games = 0;
    // Where to write the last frame drawn (empty: nowhere).
    std::string screenshot;
    // The whole log goes to this file instead of the terminal (empty: the terminal).
    std::string logFile;
    // Seeds the shared random generators at start-up (the course of the autoplay
    // games, the checkpoints, the decks), so that a run can be repeated.
    std::optional<uint64_t> seed;
    // The address of the error log's mail report (empty: the built-in one).
    std::string supportMail;
    // Online play: the server (empty: the services in this process), and the
    // flows of an unattended online run, which then replaces the main menu.
    std::string server;
    OnlineLauncher::Options online;
    bool help = false;
    // A classic game started at once instead of the main menu: its course, the
    // number of players, how many of them are people at this device (the rest
    // are computer players), and the animation speed (unset: the options').
    std::string course;
    int players = 4;
    int humans = 1;
    std::optional<Settings::AnimationSpeed> animationSpeed;
    // Or a puzzle level started at once: its collection (from 0) and its level (from 1).
    std::optional<std::pair<int, int>> puzzle;
    // Or the tutorial from this chapter (from 1).
    std::optional<int> tutorialChapter;

    // The options of `arguments` (without the program name), or none with `error` set.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
    // The text of --help.
    static std::string Usage();
    // The classic game of --course as the main menu would launch it: the people
    // first ("Player", or "Player 1" and on), then the computer players ("Ai1"
    // and on), each with its own colour; or the puzzle level of --puzzle, or the
    // tutorial of --tutorial, for "Player"; none without any of them.
    std::optional<GameLaunch> FirstGame() const;
};

}  // namespace gs
