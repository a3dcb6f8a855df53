#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/ClassicGameData.h"
#include "model/GameManager.h"
#include "model/Player.h"
#include "model/PuzzleGameData.h"
#include "model/Settings.h"
#include "model/TutorialGameData.h"

namespace gs {

// What a game is launched with: the mode, the course, every player with its
// kind and looks, the player clock and the switches that hold for the game.
// The main menu sets one up from its panels and options, the race runner and
// the tests from their arguments; the hand-over records a mode's play manager
// reads are then filled from it as the main menu fills them for a new game,
// GameScope applies its switches for the game's lifetime, and the
// application's play-scene builder loads the scenes of its course.
//
// It lives in the model, below the application that builds play scenes from
// it, so that the round engine and the guided modes can read it too.
struct GameLaunch {
    // One player of the game.
    struct Seat {
        std::string name;
        // The player's id; the name when empty (the main menu uses the name).
        std::string uid;
        Player::Type type = Player::Type::MAIN;
        // Packed RGBA: red in the lowest byte.
        uint32_t color = 0xFFFFFFFFu;
        // The robot model (the showroom's index).
        int model = 0;
        // The portrait index; the seat's place in the list when unset.
        std::optional<int> portrait;
        // The class names of the equipment it starts with.
        std::vector<std::string> equipment = {"Weapon_Laser"};
    };

    // The switches of the game's lifetime. One left unset keeps what the
    // application has: its settings and options, or its build switches.
    struct Switches {
        std::optional<Settings::AnimationSpeed> animationSpeed;
        // The computer players search on worker threads.
        std::optional<bool> aiThreads;
        // Test mode: the humans' turns play themselves and nothing is animated.
        std::optional<bool> autoplay;
        // Rule switches: when checkpoints and workshops are resolved, and
        // whether a development build lets an online game go on with one player.
        std::optional<GameManager::CheckpointTouch> checkpointTouch;
        std::optional<bool> onePlayerGame;
        // An online game (the players' choices travel); unset: a local game.
        std::optional<bool> online;
        // Seeds both shared generators before the play scene is built (the
        // float generator with the seed xor kSeedMix), so that a seed replays
        // a game; unset leaves them as they are.
        std::optional<uint64_t> seed;
    };

    // The modes, by the names of their play managers.
    static constexpr const char* CLASSIC = "Classic";
    static constexpr const char* PUZZLE = "Puzzle";
    static constexpr const char* TUTORIAL = "Tutorial";
    // What the seed is mixed with for the float generator.
    static constexpr uint64_t kSeedMix = 0x9E3779B97F4A7C15ull;

    // "Classic", "Puzzle" or "Tutorial".
    std::string mode = CLASSIC;
    // The class name of the layout played, which is also its board scene's name.
    std::string course;
    // Every player in play order; a puzzle or the tutorial takes the first.
    std::vector<Seat> players;
    // The player clock of a classic game: whether it runs, and the seconds a
    // person has to program the registers and for an action during execution.
    bool playerTimer = false;
    int instructionSeconds = -1;
    int actionSeconds = -1;
    // The computer level of a classic game.
    int aiLevel = 0;
    // A puzzle's collection: its index, title and the class names of its levels in order.
    int collection = 0;
    std::string collectionName;
    std::vector<std::string> collectionLevels;
    // The tutorial chapter to play.
    int tutorialChapter = 0;
    Switches switches;

    // The common record of the mode, as the main menu fills it.
    CommonGameData CommonRecord() const;
    // A fresh classic record for a new game: one player entry per seat under
    // its uid (a second seat with a uid already taken is logged and left out),
    // the computer level and the common record.
    ClassicGameData NewClassicRecord() const;
    // The puzzle record: the collection and the first seat's looks.
    PuzzleGameData PuzzleRecord() const;
    // The tutorial record: the chapter and the first seat's looks and equipment.
    TutorialGameData TutorialRecord() const;
};

}  // namespace gs
