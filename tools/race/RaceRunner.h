#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gs {

// Plays classic races with nobody at the device: a play scene without a
// window on a manual clock advanced one frame at a time, animation off, the
// game manager's autoplay test mode (the one human on auto-play, every other
// player a computer player). A race is launched the way the main menu launches
// a classic game (a launch value whose GameScope makes the fresh classic
// record, and the play-scene builder's scenes with the classic play manager,
// LoadGame) and then runs frame by frame until the game is over, while the
// runner checks the board, the decks and the play manager's own sanity checks.
class RaceRunner {
public:
    // One race to play.
    struct Race {
        std::string course;
        uint64_t seed = 1;
        int players = 4;
        // Rounds after which an unfinished race counts as hung. The longest
        // races seen (eight robots on Valley_0, whose upper half the computer
        // players find hard to leave) take a little over 200 rounds.
        int maxRounds = 300;
        // The computer players search on worker threads, as in the game;
        // without them they search on the main thread and a seed replays a race exactly.
        bool workerThreads = false;
    };

    // A robot's standing at the end of a race (or when it stopped).
    struct Standing {
        std::string name;
        bool human = false;
        // 1-based; -1 when it was not placed.
        int place = -1;
        int checkpoints = 0;
        // The robot's tile as text, and whether it is destroyed and waiting to respawn.
        std::string position;
        bool destroyed = false;
    };

    // What became of a race.
    struct Result {
        std::string course;
        uint64_t seed = 0;
        int players = 0;
        int checkpoints = 0;
        // Rounds played to the end.
        int rounds = 0;
        int frames = 0;
        bool finished = false;
        // The standings in place order (unplaced robots last, in board order).
        std::vector<Standing> standings;
        // One line per invariant break or hang; empty for a sound race.
        std::vector<std::string> faults;
        // Error lines the game logged.
        std::vector<std::string> errors;
    };

    // Called after every round with the race so far.
    using RoundReport = std::function<void(const Result&)>;

    // Makes the game-wide start-up of the application (the layouts and the
    // computer players' planners) and gives the races a data folder of their
    // own under the temporary directory, so that their saves never touch the
    // player's. False when no such folder can be made. Call before the first race.
    static bool StartUp();
    // Removes the races' data folder and goes back to the default one.
    static void ShutDown();
    // The races' data folder (empty before StartUp).
    static std::filesystem::path DataPath();

    // Plays one race to its end, its hang or its first invariant break.
    static Result Play(const Race& race, const RoundReport& onRound = {});

    // Frames without a new round or register after which a race counts as hung.
    static constexpr int kStallFrames = 200000;
    // Seconds of real time after which one search of the computer players counts as hung.
    static constexpr int kSearchSeconds = 300;
};

}  // namespace gs
