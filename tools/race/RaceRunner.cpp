/*
 * Plays whole games without a window and collects the faults it meets. Play turns a race into
 * launch settings, sets up the game scope, a manual clock and a scene runtime, and hands the
 * launched manager to RunToTheEnd, which steps one frame at a time and runs the checks after each
 * step. A log subscription in Play fills the list of errors that the loop reads for sanity lines.
 * StartUp has to run before the first race, since it registers the layouts and planners and points
 * the data folder at a temporary directory.
 */
#include "tools/race/RaceRunner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "ai/AiPlanners.h"
#include "app/PlaySceneBuilder.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/GameLaunch.h"
#include "model/GameScope.h"
#include "model/InstructionDeck.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "tools/race/RaceChecks.h"

namespace gs {

namespace {

// Player colours in the order the menu's colour toggles offer them (packed RGBA).
constexpr std::array<uint32_t, 8> kColors = {0xFF2040E0u, 0xFFE06020u, 0xFF20C040u, 0xFF20C0E0u,
                                             0xFFC020C0u, 0xFF808080u, 0xFF40A0F0u, 0xFFF0F0F0u};

// The launch of a race: one human called "Player", the rest computer players
// called "Ai1", "Ai2", ..., each with a standard laser, no player clock, the
// autoplay test mode and no animation.
GameLaunch RaceLaunch(const RaceRunner::Race& race, int players) {
    GameLaunch launch;
    launch.course = race.course;
    for (int i = 0; i < players; ++i) {
        const bool human = i == 0;
        GameLaunch::Seat seat;
        seat.name = human ? "Player" : "Ai" + std::to_string(i);
        seat.type = human ? Player::Type::MAIN : Player::Type::AI;
        seat.model = human ? 0 : 1;
        seat.color = kColors[human ? 0 : 1];
        launch.players.push_back(seat);
    }
    launch.switches.animationSpeed = Settings::AnimationSpeed::OFF;
    launch.switches.aiThreads = race.workerThreads;
    launch.switches.autoplay = true;
    launch.switches.seed = race.seed;
    return launch;
}

// The standings of the board's robots: placed ones in place order, then the others.
std::vector<RaceRunner::Standing> Standings(const PlayManager& manager) {
    std::vector<RaceRunner::Standing> standings;
    if (!manager.mainBoard) return standings;
    for (const auto& [pawn, place] : manager.mainBoard->PawnPlacement()) {
        RaceRunner::Standing standing;
        standing.name = pawn->name;
        // The lookup gives a pointer to the owning unique_ptr, or null when no player has this
        // uid; such a robot counts as not human.
        const std::unique_ptr<Player>* player = manager.players.get(pawn->uid);
        standing.human = player && (*player)->type == Player::Type::MAIN;
        standing.place = place;
        standing.checkpoints = pawn->NextCptIndex();
        standing.position = pawn->position.ToString();
        standing.destroyed = pawn->inGame && !pawn->IsAlive();
        standings.push_back(standing);
    }
    // An unplaced robot has place -1 and is compared as 1000, so it sorts behind the placed ones:
    // -1, 2, 1 becomes 1, 2, -1. The sort must be stable to keep unplaced robots in board order.
    std::stable_sort(standings.begin(), standings.end(), [](const auto& a, const auto& b) {
        return (a.place < 0 ? 1000 : a.place) < (b.place < 0 ? 1000 : b.place);
    });
    return standings;
}

// The text of a sanity check of the play manager.
bool IsSanityCheckLine(const std::string& text) {
    // These are searched as exact substrings, so a mark finds its line only while it matches the
    // logged wording letter for letter.
    static const char* const marks[] = {" pawns but ", " is playing without a player",
                                        " has finsihed but still has", " does not align with graphics"};
    for (const char* mark : marks)
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

// Runs a launched race frame by frame to its end, its hang or its first
// invariant break, checking the board, the decks and the sanity checks' lines
// among `errors` as it goes.
void RunToTheEnd(SceneRuntime& runtime, PlayManager& manager, const RaceRunner::Race& race,
                 const RaceRunner::RoundReport& onRound, const std::vector<std::string>& errors,
                 RaceRunner::Result& result) {
    // The sizes are taken before the first frame and matched by position, not by uid: checkDecks
    // walks the same container again. The players and their order must therefore stay the same
    // during the race. A player without a deck counts as 0.
    std::vector<int> deckSizes;
    for (const auto& [uid, player] : manager.players)
        deckSizes.push_back(player->deck ? static_cast<int>(player->deck->all().size()) : 0);
    auto checkDecks = [&] {
        size_t index = 0;
        for (const auto& [uid, player] : manager.players)
            for (std::string& fault : RaceChecks::CheckDeck(*player, deckSizes[index++]))
                result.faults.push_back("round " + std::to_string(manager.round) + ": " + fault);
    };

    int lastRound = manager.round;
    int lastPhase = manager.phase;
    int stalled = 0;
    std::chrono::steady_clock::time_point searchStart;
    bool searching = false;
    size_t sanityErrors = 0;
    while (result.faults.empty()) {
        runtime.Step();
        ++result.frames;
        if (!manager.mainBoard) {
            result.faults.push_back("the game has no board");
            break;
        }
        if (const size_t robots = manager.mainBoard->allPawns().size();
            robots != static_cast<size_t>(result.players))
            result.faults.push_back("round " + std::to_string(manager.round) + ": the board has " +
                                    std::to_string(robots) + " robots for " + std::to_string(result.players) +
                                    " players");
        for (std::string& fault : RaceChecks::CheckBoard(*manager.mainBoard))
            result.faults.push_back("round " + std::to_string(manager.round) + ": " + fault);
        // The counter survives between frames, so each logged line is examined once; lines from
        // the launch come up in the first frame.
        for (; sanityErrors < errors.size(); ++sanityErrors)
            if (IsSanityCheckLine(errors[sanityErrors]))
                result.faults.push_back("round " + std::to_string(manager.round) + ": " +
                                        errors[sanityErrors]);
        if (manager.gameIsFinished) break;
        if (manager.round != lastRound) {
            checkDecks();
            // The manager already counts the new round here: on the step from round 4 to 5 the
            // report says 4 rounds.
            result.rounds = manager.round - 1;
            result.standings = Standings(manager);
            if (onRound) onRound(result);
            // With maxRounds 300 the fault comes as round 301 begins, so 300 full rounds are
            // allowed.
            if (manager.round > race.maxRounds) {
                result.faults.push_back("no end after " + std::to_string(race.maxRounds) + " rounds");
                break;
            }
            lastRound = manager.round;
            stalled = 0;
        }
        if (manager.isWaitingForAi) {
            // The workers have no time limit in the game; a search that never ends is a hang all the
            // same.
            const auto now = std::chrono::steady_clock::now();
            // Only the first waiting frame sets the start, so the limit covers one unbroken
            // search; the reset below, in the first frame without waiting, arms it again.
            if (!searching) searchStart = now;
            searching = true;
            if (now - searchStart > std::chrono::seconds(RaceRunner::kSearchSeconds)) {
                result.faults.push_back("round " + std::to_string(manager.round) +
                                        ": the computer players searched for more than " +
                                        std::to_string(RaceRunner::kSearchSeconds) + " s");
                break;
            }
            // Frames spent waiting for worker threads only poll them.
            if (race.workerThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Skips the stall counter: waiting frames are limited by real time, not by their
            // number.
            continue;
        }
        searching = false;
        if (manager.phase != lastPhase) {
            lastPhase = manager.phase;
            stalled = 0;
        } else if (++stalled > RaceRunner::kStallFrames) {
            result.faults.push_back("round " + std::to_string(manager.round) + ", register " +
                                    std::to_string(manager.phase + 1) + ": nothing happened for " +
                                    std::to_string(RaceRunner::kStallFrames) + " frames");
            break;
        }
    }
    result.finished = manager.gameIsFinished;
    // The round in progress is counted here, unlike in the reports after each round: a game that
    // ends during round 7 gives 7.
    result.rounds = manager.round;
    result.standings = Standings(manager);
    // The loop breaks on the finish before its round test, so the decks of the last round are
    // checked here. The placing check expects a finished race.
    if (result.finished && manager.mainBoard) {
        checkDecks();
        for (std::string& fault : RaceChecks::CheckPlacing(*manager.mainBoard))
            result.faults.push_back("at the end: " + fault);
    }
}

}  // namespace

namespace {
std::filesystem::path dataPath;
}  // namespace

bool RaceRunner::StartUp() {
    RegisterLayouts();
    InstallAiPlanners();
    if (!dataPath.empty()) return true;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return false;
    // mkdtemp replaces the six X in place with a unique ending and creates the directory, so it
    // needs the writable string, which afterwards holds the real path.
    std::string pattern = (temporary / "gearsprint-race-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    dataPath = pattern;
    DataFolder::SetPath(dataPath);
    return true;
}

void RaceRunner::ShutDown() {
    if (dataPath.empty()) return;
    // The default path comes back before the folder goes. The error code keeps a failed removal
    // from throwing, and the cleared path lets StartUp make a new folder later.
    DataFolder::ResetPath();
    std::error_code error;
    std::filesystem::remove_all(dataPath, error);
    dataPath.clear();
}

std::filesystem::path RaceRunner::DataPath() {
    return dataPath;
}

RaceRunner::Result RaceRunner::Play(const Race& race, const RoundReport& onRound) {
    Result result;
    result.course = race.course;
    result.seed = race.seed;

    std::vector<std::string> errors;
    // The callback holds a reference to the local list, so each return below has to unsubscribe
    // first.
    const int subscription = Log::Subscribe([&errors](const Log::Line& line) {
        if (line.level == Log::Level::ERROR) errors.push_back(line.text);
    });

    const std::unique_ptr<BoardConfig> layout = CreateLayout(race.course);
    if (!layout) {
        Log::Unsubscribe(subscription);
        result.faults.push_back("there is no course called " + race.course);
        return result;
    }
    // A course for four players turns a request for eight into four. The inner max keeps the upper
    // bound at 1 or more, as std::clamp requires bounds in order.
    result.players = std::clamp(race.players, 1, std::max(layout->MaxPlayers(), 1));
    result.checkpoints = layout->CheckpointsCount();

    const GameLaunch launch = RaceLaunch(race, result.players);
    {
        // The order matters: locals are destroyed in reverse, so the runtime goes first, then the
        // clock override and the clock, and the game scope last.
        const GameScope scope(launch);
        ManualClock clock(1.0 / 60.0);
        ScopedClock scopedClock(clock);
        SceneRuntime runtime;
        if (PlayManager* manager = PlaySceneBuilder::Launch(runtime, launch))
            RunToTheEnd(runtime, *manager, race, onRound, errors, result);
        else
            result.faults.push_back("the race could not be launched");
        // Leaving the scene stops and joins the workers before the game's settings go.
    }

    Log::Unsubscribe(subscription);
    // Moved only after the subscription has ended, since the callback writes into this list.
    result.errors = std::move(errors);
    return result;
}

}  // namespace gs
