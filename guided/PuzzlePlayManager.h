#pragma once

#include <memory>
#include <string>

#include "guided/GuidePlayManager.h"
#include "model/PuzzleStats2.h"
#include "platform/scene/Routine.h"

namespace gs {

class PuzzleLevel;
class SceneBoardBinding;
struct PuzzleGameData;

// The play manager of the puzzle mode. It builds the chosen level's board at
// run time, creates the one person's player and runs the level: attempts of
// guided rounds (a new robot on the start tile each time) until the robot
// touches the checkpoint within the level's rounds; a fall, a destruction or
// the rounds running out fails the attempt and the next one starts, without
// the intro. A win shows the puzzle end screen with one to three stars and
// appends the result to the saved puzzle results ("data04"). During play the
// level buttons go to the previous or next level or restart the level; every
// switch stops what the level was doing and leaves no robot, annotation or
// player entry of it behind.
class PuzzlePlayManager : public GuidePlayManager {
public:
    // The state of one attempt.
    enum class GameStatus { RUNNING = 0, FAILED = 1, SUCCESS = 2 };

    PuzzlePlayManager();
    ~PuzzlePlayManager() override;

    // Sets up the level named in the puzzle record and starts the level loop.
    void LoadGame() override;
    // Shows the robot's damage on the puzzle screen, then refreshes its displays.
    void UpdateInfo(Board& localBoard, Pawn& pawn, bool withDamageIndicator) override;
    // Success when the person's robot has finished, failure when it is no longer alive.
    Routine EndGameCheck() override;
    bool UsesPuzzleCheckpointMarkers() const override { return true; }

    // Loads the level `deltaLevel` places further in the collection (0 the
    // same one again; past the last the first, before the first the last).
    void NextLevel(int deltaLevel);
    // Stops everything the level does (click sound, register blinking off), then NextLevel.
    void AbortAndNextLevel(int deltaLevel);

    // The level being played (the manager's layout), or null.
    PuzzleLevel* level() const;

    GameStatus gameStatus = GameStatus::RUNNING;
    // The running level loop.
    RoutineHandle gameLoop;

    // The largest level number of `collection` among the saved results that
    // names one of the collection's `levelCount` levels; 0 when none.
    static int HighestSolvedLevel(const PuzzleStats2& stats, int collection, int levelCount);

protected:
    // One level from its setup to its result.
    Routine GameLoop();
    // The rounds of one attempt.
    Routine WaitForPuzzleGame(PuzzleLevel& playedLevel, bool playIntro);
    // The previous, next and restart buttons for the level's place in the collection.
    void SetupPuzzleLevelController();

private:
    // The place of the level in the collection, or -1.
    int LevelPosition() const;
    int LevelCount() const;
    // Creates the robot of an attempt on the start tile; null when it cannot stand there.
    Pawn* SpawnAttemptRobot();
    // Takes every robot off the board, out of the scene and out of the player information.
    void RemoveAllRobots();
    // Appends the win to the saved results and saves them.
    void RecordWin(int stars);

    std::unique_ptr<SceneBoardBinding> sceneBinding;
};

}  // namespace gs
