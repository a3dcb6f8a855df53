/*
 * Swaps one game's settings copy, switches and records into the global access points and puts the
 * earlier ones back on destruction. Both constructors capture what is in use before Apply changes
 * anything; the launch constructor also builds the records it hands over. Because each scope
 * restores what it found, nested scopes must end in reverse order of creation.
 */
#include "model/GameScope.h"

#include "model/GameSettings.h"

namespace gs {

GameScope::GameScope(const GameLaunch::Switches& switches, const Records& records)
    : previousSettings(&GameSettings::Get()),
      previousOwner(GameSettings::Owner()),
      previousSwitches(GameManager::switches()),
      previousRecords{GameManager::commonGameData(), GameManager::classicGameData(),
                      GameManager::classicStats(), GameManager::puzzleGameData(),
                      GameManager::tutorialGameData()},
      gameSettings(std::make_shared<Settings>(GameSettings::Get())) {
    Apply(switches, records);
}

GameScope::GameScope(const GameLaunch& launch)
    : previousSettings(&GameSettings::Get()),
      previousOwner(GameSettings::Owner()),
      previousSwitches(GameManager::switches()),
      previousRecords{GameManager::commonGameData(), GameManager::classicGameData(),
                      GameManager::classicStats(), GameManager::puzzleGameData(),
                      GameManager::tutorialGameData()},
      gameSettings(std::make_shared<Settings>(GameSettings::Get())) {
    Records records;
    if (launch.mode == GameLaunch::PUZZLE) {
        ownPuzzle = std::make_unique<PuzzleGameData>(launch.PuzzleRecord());
        // The common record is a member of the puzzle record, so both pointers stay valid exactly
        // as long as ownPuzzle.
        records.common = &ownPuzzle->commonGameData;
        records.puzzle = ownPuzzle.get();
    } else if (launch.mode == GameLaunch::TUTORIAL) {
        ownTutorial = std::make_unique<TutorialGameData>(launch.TutorialRecord());
        records.common = &ownTutorial->commonGameData;
        records.tutorial = ownTutorial.get();
    } else {
        ownClassic = std::make_unique<ClassicGameData>(launch.NewClassicRecord());
        ownStats = std::make_unique<ClassicStats>();
        // The order follows the fields of Records: common, classic, stats. Puzzle and tutorial
        // stay null, so Apply leaves those two alone.
        records = {&ownClassic->commonGameData, ownClassic.get(), ownStats.get()};
    }
    Apply(launch.switches, records);
}

void GameScope::Apply(const GameLaunch::Switches& switches, const Records& records) {
    if (switches.animationSpeed) gameSettings->animationSpeed = *switches.animationSpeed;
    if (switches.aiThreads) gameSettings->useAiThreads = *switches.aiThreads;
    // Unlike the other switches, an absent one does not keep the copied value: a record with
    // cloudBased true becomes false unless the launch asks for online play.
    gameSettings->cloudBased = switches.online.value_or(false);
    // Installed only after the copy is complete, so a reader that gets this record sees the
    // switches applied.
    GameSettings::Use(gameSettings);

    GameManager::Switches rules = previousSwitches;
    if (switches.autoplay) rules.autoplayTestMode = *switches.autoplay;
    if (switches.checkpointTouch) rules.checkpointTouch = *switches.checkpointTouch;
    if (switches.onePlayerGame) rules.onePlayerGameInDevRelease = *switches.onePlayerGame;
    GameManager::SetSwitches(rules);

    if (records.common) GameManager::SetCommonGameData(records.common);
    if (records.classic) GameManager::SetClassicGameData(records.classic);
    if (records.stats) GameManager::SetClassicStats(records.stats);
    if (records.puzzle) GameManager::SetPuzzleGameData(records.puzzle);
    if (records.tutorial) GameManager::SetTutorialGameData(records.tutorial);
}

GameScope::~GameScope() {
    // Set without null checks, unlike in Apply: a record that was null before must become null
    // again, or the manager would keep a pointer into records this scope frees after this body.
    GameManager::SetCommonGameData(previousRecords.common);
    GameManager::SetClassicGameData(previousRecords.classic);
    GameManager::SetClassicStats(previousRecords.stats);
    GameManager::SetPuzzleGameData(previousRecords.puzzle);
    GameManager::SetTutorialGameData(previousRecords.tutorial);
    GameManager::SetSwitches(previousSwitches);
    // A shared record goes back through its share, since the raw pointer overload clears the owner
    // and Owner() would then return null.
    if (previousOwner)
        GameSettings::Use(previousOwner);
    else
        GameSettings::Use(previousSettings);
}

}  // namespace gs
