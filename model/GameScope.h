#pragma once

#include <memory>

#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/PuzzleGameData.h"
#include "model/Settings.h"
#include "model/TutorialGameData.h"

namespace gs {

// The game-wide state of one launched game, for as long as the game lives:
// a copy of the settings record in use with the launch's switches applied
// (online play off unless the launch is online) becomes the record in
// use, the game manager's build switches take the launch's test and rule
// switches, and the hand-over records are given to the game manager. When it
// ends, the settings record, the switches and the records in use before come
// back, so whatever the game changed in its settings ends with it.
//
// Make it before the scene runtime that plays the game, so that it ends after
// the play scene: the computer players' workers read the settings until the
// play manager has joined them. Main thread, while no game runs.
//
// It lives in the model, beside the settings and the game manager's access
// point it changes, so that every layer can launch and read a game.
class GameScope {
public:
    // The hand-over records of a game; a null member leaves the game manager's as it is.
    struct Records {
        CommonGameData* common = nullptr;
        ClassicGameData* classic = nullptr;
        ClassicStats* stats = nullptr;
        PuzzleGameData* puzzle = nullptr;
        TutorialGameData* tutorial = nullptr;
    };

    // Applies the switches and hands over the caller's records.
    GameScope(const GameLaunch::Switches& switches, const Records& records);
    // Applies the launch's switches and hands over records of its own, filled
    // from the launch as the main menu fills them: for a classic game a new
    // classic record (whose common record is the one handed over) and empty
    // statistics; for a puzzle or the tutorial the mode's record.
    explicit GameScope(const GameLaunch& launch);
    GameScope(const GameScope&) = delete;
    GameScope& operator=(const GameScope&) = delete;
    // Puts back the settings record, the switches and the records in use before.
    ~GameScope();

    // The settings record of the game (shared, so that a worker outliving the game keeps it).
    Settings& settings() { return *gameSettings; }
    // The records this scope made for its launch (null when the caller gave them).
    ClassicGameData* classicRecord() { return ownClassic.get(); }
    ClassicStats* classicStats() { return ownStats.get(); }
    PuzzleGameData* puzzleRecord() { return ownPuzzle.get(); }
    TutorialGameData* tutorialRecord() { return ownTutorial.get(); }

private:
    void Apply(const GameLaunch::Switches& switches, const Records& records);

    // What was in use before.
    Settings* previousSettings;
    std::shared_ptr<Settings> previousOwner;
    GameManager::Switches previousSwitches;
    Records previousRecords;

    std::shared_ptr<Settings> gameSettings;
    std::unique_ptr<ClassicGameData> ownClassic;
    std::unique_ptr<ClassicStats> ownStats;
    std::unique_ptr<PuzzleGameData> ownPuzzle;
    std::unique_ptr<TutorialGameData> ownTutorial;
};

}  // namespace gs
