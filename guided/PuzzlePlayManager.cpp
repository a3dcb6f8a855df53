/*
 * Runs the puzzle mode as two nested coroutines on top of the guided play manager. LoadGame builds
 * the board and the person's player, then starts GameLoop, which spawns a robot per attempt and
 * awaits WaitForPuzzleGame for its rounds. EndGameCheck reports the outcome through gameIsFinished
 * and gameStatus, which both loops read, while round and phase carry the position of the win into
 * the star rating. NextLevel takes the level down, writes the new name into the puzzle record and
 * calls LoadGame again, so that record is what passes the choice of level along.
 */
#include "guided/PuzzlePlayManager.h"

#include <algorithm>

#include "guided/PuzzleLevel.h"
#include "guided/PuzzleLevels.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PuzzleGameData.h"
#include "model/Utility.h"
#include "model/WeightedDeck.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "ui/GuideScreen.h"
#include "view/BoardSceneConstruction.h"
#include "view/Controller.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/SceneBoardBinding.h"
#include "widgets/UiSounds.h"

namespace gs {

namespace {

AnalyticsParameters LevelParameters(const PuzzleLevel& level) {
    AnalyticsParameters parameters;
    parameters.Set("levelIndex", level.levelIndex);
    return parameters;
}

}  // namespace

// Both are defined here because the header only forward-declares SceneBoardBinding, and a
// unique_ptr needs the complete type to destroy it.
PuzzlePlayManager::PuzzlePlayManager() = default;
PuzzlePlayManager::~PuzzlePlayManager() = default;

// The cast gives null both for an empty boardConfig and for a layout that is not a puzzle level.
// The manager keeps ownership.
PuzzleLevel* PuzzlePlayManager::level() const {
    return dynamic_cast<PuzzleLevel*>(boardConfig.get());
}

int PuzzlePlayManager::LevelCount() const {
    const PuzzleGameData* data = GameManager::puzzleGameData();
    return data ? static_cast<int>(data->boardConfigNames.size()) : 0;
}

// Compares class names, so the result is a zero-based place in the record's list and not a level
// number: with the levels listed in order, "C1_Level3" is at place 2. It is -1 without a record,
// without a layout, or when the name is not listed.
int PuzzlePlayManager::LevelPosition() const {
    const PuzzleGameData* data = GameManager::puzzleGameData();
    if (!data || !boardConfig) return -1;
    const auto& names = data->boardConfigNames;
    const auto found = std::find(names.begin(), names.end(), boardConfig->className);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// Takes the largest number, not the count of solved levels: entries for levels 1, 2 and 5 give 5
// even though 3 and 4 are unsolved. Repeated entries for one level do no harm, which matters
// because RecordWin appends one for each win.
int PuzzlePlayManager::HighestSolvedLevel(const PuzzleStats2& stats, int collection, int levelCount) {
    int best = 0;
    for (const PuzzleStats2::LevelEntry& entry : stats.levelEntries) {
        // An entry for a level the collection does not have opens nothing.
        if (entry.collection != collection || entry.levelIndex < 1 || entry.levelIndex > levelCount) continue;
        best = std::max(best, entry.levelIndex);
    }
    return best;
}

void PuzzlePlayManager::LoadGame() {
    // Has to come before the lookup by name below. It runs again at each change of level, where
    // the once flag makes it do nothing.
    RegisterPuzzleLevels();
    PuzzleGameData* data = GameManager::puzzleGameData();
    if (!data) {
        Log::Error("PuzzlePlayManager: there is no puzzle to load");
        return;
    }
    // 1. The level.
    const std::string& name = data->commonGameData.boardConfigName;
    std::unique_ptr<PuzzleLevel> created = Utility::GetInstance<PuzzleLevel, BoardConfig>(name);
    // Returning here leaves the previous boardConfig in place and starts no level loop.
    if (!created) {
        Log::Error("PuzzlePlayManager: there is no puzzle level called " + name);
        return;
    }
    boardConfig = std::move(created);
    PuzzleLevel& playing = *level();

    // 2. Its board, built from the templates without frames, and the logical board bound to it.
    BoardSceneConstruction::ConfigureBoardGraphics(playing, false, false);
    // The manager owns the binding and the construction receives only a raw pointer to it, so the
    // binding is made first.
    sceneBinding = std::make_unique<SceneBoardBinding>(&Runtime());
    boardConstruction = std::make_unique<BoardConstruction>(sceneBinding.get());
    mainBoard = boardConstruction->ConfigureBoard(playing);
    if (!mainBoard) {
        Log::Error("PuzzlePlayManager: the board of " + name + " cannot be built");
        return;
    }
    sharedBeltRubber1 = sceneBinding->sharedBeltRubber1;
    sharedBeltRubber2 = sceneBinding->sharedBeltRubber2;

    // 3. The one person.
    players.clear();
    // The lists hold plain pointers to players owned by the map cleared just above, so they must
    // be emptied together with it.
    playingPlayers.clear();
    finishedPlayers.clear();
    mainPlayers.clear();
    auto person = std::make_unique<Player>(data->playerName, data->playerName, data->pawnResourceIndex,
                                           data->pawnSelfieIndex, data->playerColor,
                                           std::make_unique<WeightedDeck>(), Player::Type::MAIN);
    // The pointer is taken before the move into the map, which leaves `person` empty. The player
    // itself stays at the same address.
    mainPlayer = person.get();
    players.insert_or_assign(data->playerName, std::move(person));
    playingPlayers.push_back(mainPlayer);
    mainPlayers.push_back(mainPlayer);

    // 4. The screen: the in-game menu leads back to the main menu, the info drawer is hidden and off.
    screens.notices->InGameMenuActive(false);
    Guide().ButtonDrawerHide(false);
    Guide().ButtonDrawerStatus(false);

    // 5, 6. The level's labels.
    GuideScreen::PuzzleLabels labels;
    labels.collectionName = data->collectionName;
    labels.levelName = playing.name;
    if (GameManager::IsDevelopmentRelease()) labels.skipLevel = [this] { AbortAndNextLevel(1); };
    Guide().ShowPuzzleLevel(labels);

    // 7, 8. The level loop and the level buttons.
    gameLoop = StartRoutine(GameLoop());
    SetupPuzzleLevelController();
}

void PuzzlePlayManager::SetupPuzzleLevelController() {
    const PuzzleGameData* data = GameManager::puzzleGameData();
    // A level that is not in the list counts as the first one and so gets no previous button.
    const int position = std::max(LevelPosition(), 0);
    const PuzzleStats2* stats = GameManager::puzzleStats2();
    const int best = stats && data ? HighestSolvedLevel(*stats, data->collection, LevelCount()) : 0;
    GuideScreen::Action previous, next;
    if (position != 0) previous = [this] { AbortAndNextLevel(-1); };
    // The position counts from 0 and the best solved level from 1, so with levels listed in order,
    // best is also the position of the first level after it. With best 3, the level at position 2
    // gets a next button, while the one at position 3 gets none until it is solved.
    if (position != best) next = [this] { AbortAndNextLevel(1); };
    GuideScreen::Action restart = [this] { AbortAndNextLevel(0); };
    Guide().ActivatePuzzleLevelController(std::move(previous), std::move(next), std::move(restart));
}

// Used by the buttons shown during play. The end menu calls NextLevel directly, which is why
// NextLevel stops the routines itself as well.
void PuzzlePlayManager::AbortAndNextLevel(int deltaLevel) {
    UiSounds::PlayUiClick();
    Guide().HighLightAllRegister(false);
    StopAllRoutines();
    NextLevel(deltaLevel);
}

void PuzzlePlayManager::RemoveAllRobots() {
    if (!mainBoard) return;
    for (Pawn* pawn : mainBoard->allPawns()) RemovePawnNow(*pawn);
}

void PuzzlePlayManager::NextLevel(int deltaLevel) {
    // Nothing of the old level may run on while it is taken down.
    StopAllRoutines();
    // The old level and player must be cleaned up before LoadGame, which replaces boardConfig and
    // destroys the player.
    if (PuzzleLevel* current = level()) current->Clear();
    Guide().Abort();
    Controller::AllowCameraMovement(true);
    RemoveAllRobots();
    if (mainPlayer) mainPlayer->CleanupCards(nullptr);

    PuzzleGameData* data = GameManager::puzzleGameData();
    const int count = LevelCount();
    const int position = LevelPosition();
    if (data && boardConfig && position >= 0 && count > 0) {
        int next = position + deltaLevel;
        // Stepping past an end lands on the opposite end: with 7 levels, 6 + 1 gives 7 and becomes
        // 0, and 0 - 1 gives -1 and becomes 6.
        if (next >= count) next = 0;
        if (next < 0) next = count - 1;
        const std::string& name = data->boardConfigNames[static_cast<size_t>(next)];
        data->commonGameData.boardConfigName = name;
        if (CommonGameData* common = GameManager::commonGameData()) common->boardConfigName = name;
    }
    // Needs the class name of the level being left, so it runs while boardConfig still holds that
    // level.
    if (boardConfig) BoardSceneConstruction::ResetGraphics(boardConfig->className);
    mainBoard.reset();
    LoadGame();
}

// Expects the player, the board and its construction to exist; GameLoop checks the first two
// before its first attempt.
Pawn* PuzzlePlayManager::SpawnAttemptRobot() {
    Player& player = *mainPlayer;
    Pawn* pawn = boardConstruction->SpawnPawn(*mainBoard, player.name, player.uid, player.pawnResourceIndex,
                                              player.color);
    if (!pawn) return nullptr;
    EquipPawnsWithWeapons(player);
    screens.badges->DeactivatePawnInfo(*pawn);
    screens.badges->SetupPlayerInfo(*pawn, player.pawnResourceIndex);
    // The respawn animation runs as a routine of its own, so this method returns without waiting
    // for it.
    if (pawn->graphics)
        if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn))
            StartRoutine(respawn->AnimateGraphics());
    ActivatePlayerMarkers(*mainBoard);
    return pawn;
}

Routine PuzzlePlayManager::GameLoop() {
    PuzzleLevel* playing = level();
    if (!playing || !mainBoard || !mainPlayer) co_return;
    bool intro = true;
    Analytics::LevelStart(playing->name, LevelParameters(*playing));
    playing->PuzzleSetup();

    // LoadGame has already shown labels, but the round limit and its visibility are known only
    // after PuzzleSetup, so they are shown again in full.
    GuideScreen::PuzzleLabels labels;
    if (const PuzzleGameData* data = GameManager::puzzleGameData())
        labels.collectionName = data->collectionName;
    labels.levelName = playing->name;
    labels.maxRounds = playing->maxRounds();
    labels.hideRounds = playing->hideRounds();
    if (GameManager::IsDevelopmentRelease()) labels.skipLevel = [this] { AbortAndNextLevel(1); };
    Guide().ShowPuzzleLevel(labels);
    Guide().ShowPuzzleDamage(0);

    Controller::SetupCameraLimits(*playing, playing->fovMax);
    Controller::SetCameraPosition();
    Controller::SetCameraFov(playing->fovMax);

    int damage = 0;
    while (true) {
        Controller::AllowCameraMovement(false);
        // WaitForPuzzleGame adds one before each guide, so the first round of every attempt is 1.
        round = 0;
        phase = -1;
        gameIsFinished = false;
        gameStatus = GameStatus::RUNNING;
        Pawn* pawn = SpawnAttemptRobot();
        if (!pawn) {
            Log::Error("PuzzlePlayManager: the robot cannot stand on the start tile of " +
                       playing->className);
            Controller::AllowCameraMovement(true);
            co_return;
        }
        // Copied because the robot may be gone after the waits below; it is looked up again by
        // this uid instead of through the old pointer.
        const std::string uid = pawn->uid;
        co_await WaitSeconds(1.5);
        Controller::AllowCameraMovement(true);
        co_await WaitForPuzzleGame(*playing, intro);

        Pawn* robot = Board::FindPawn(mainBoard->allPawns(), uid);
        if (robot) {
            Log::Info("PuzzlePlayManager: " + robot->name + " life = " + std::to_string(robot->life) +
                      " pawn is alive = " + (robot->IsAlive() ? "True" : "False"));
            // Read before the deletion, since the star rating needs it after the robot has gone.
            damage = robot->damageTaken;
            co_await WaitForPawnDeletion(*robot);
        }
        Log::Info("PuzzlePlayManager: number of finished pawns = " +
                  std::to_string(mainBoard->finishedPawns().size()) +
                  " number of playing pawns = " + std::to_string(mainBoard->playingPawns().size()));
        // The screen lets go of the attempt's cards before they are freed.
        Guide().Abort();
        mainPlayer->CleanupCards(nullptr);
        ReleaseStoredCards();
        Guide().ShowPuzzleDamage(0);

        // Sent once per failed attempt, whereas the start event is sent once per run of this loop,
        // so one start can be followed by several failures.
        if (gameStatus == GameStatus::FAILED) Analytics::LevelFail(playing->name, LevelParameters(*playing));
        if (gameStatus == GameStatus::SUCCESS) break;
        intro = false;
    }

    // The win.
    const int stars = playing->GetStars(phase, round, damage);
    const int position = LevelPosition();
    GuideScreen::Action next;
    // The last level offers no next button here: with 7 levels, position 6 gives 7 < 7, which is
    // false.
    if (position >= 0 && position + 1 < LevelCount()) next = [this] { NextLevel(1); };
    // Runs the loop again on the board already built, with the intro, instead of loading the level
    // anew.
    GuideScreen::Action restart = [this] {
        StopAllRoutines();
        gameLoop = StartRoutine(GameLoop());
    };
    Guide().DisplayPuzzleEndMenu(stars, std::move(next), std::move(restart));
    RecordWin(stars);
    Analytics::LevelComplete(playing->name, LevelParameters(*playing));
}

Routine PuzzlePlayManager::WaitForPuzzleGame(PuzzleLevel& playedLevel, bool playIntro) {
    bool first = true;
    while (true) {
        round += 1;
        Routine guide = playedLevel.Guide(round, playIntro && first);
        co_await std::move(guide);
        first = false;
        // Tested before the round limit so that a win in the last round counts. Returning here
        // also keeps `phase` at the register of the win, which GetStars needs. With a limit of 1,
        // an undecided first round fails the attempt just below.
        if (gameIsFinished) co_return;
        if (round >= playedLevel.maxRounds()) {
            Log::Info("PuzzlePlayManager: Player has played max rounds");
            gameIsFinished = true;
            gameStatus = GameStatus::FAILED;
            co_return;
        }
        phase = -1;
    }
}

Routine PuzzlePlayManager::EndGameCheck() {
    gameStatus = GameStatus::RUNNING;
    if (!mainPlayer || !mainBoard) co_return;
    // The finished list is checked first, so a robot on it wins whatever its life is. When neither
    // test applies the status stays RUNNING and play goes on.
    if (Board::FindPawn(mainBoard->finishedPawns(), mainPlayer->uid)) {
        Log::Info("PuzzlePlayManager: Pawn reached final checkpoint");
        gameIsFinished = true;
        gameStatus = GameStatus::SUCCESS;
        co_return;
    }
    const Pawn* pawn = Board::FindPawn(mainBoard->allPawns(), mainPlayer->uid);
    if (!pawn || !pawn->IsAlive()) {
        Log::Info("PuzzlePlayManager: Pawn has been destroyed");
        gameIsFinished = true;
        gameStatus = GameStatus::FAILED;
    }
}

void PuzzlePlayManager::UpdateInfo(Board& localBoard, Pawn& pawn, bool withDamageIndicator) {
    if (mainPlayer && pawn.uid == mainPlayer->uid) Guide().ShowPuzzleDamage(pawn.damageTaken);
    GuidePlayManager::UpdateInfo(localBoard, pawn, withDamageIndicator);
}

void PuzzlePlayManager::RecordWin(int stars) {
    const PuzzleLevel* playing = level();
    const PuzzleGameData* data = GameManager::puzzleGameData();
    PuzzleStats2* stats = GameManager::puzzleStats2();
    if (!playing || !stats) {
        Log::Warning("PuzzlePlayManager: there are no puzzle results to record the win in");
        return;
    }
    PuzzleStats2::LevelEntry entry;
    entry.levelName = playing->name;
    // HighestSolvedLevel is asked with the record's collection number, so the entry stores that
    // same number when there is a record.
    entry.collection = data ? data->collection : playing->collection;
    entry.levelIndex = playing->levelIndex;
    entry.levelVersion = playing->levelVersion;
    entry.stars = stars;
    entry.guid = playing->guid();
    stats->levelEntries.push_back(std::move(entry));
    stats->Save();
}

}  // namespace gs
