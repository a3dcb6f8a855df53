/*
 * Sets up the tutorial's board, person and robot, then plays its chapters in a coroutine loop.
 * LoadGame works in a fixed order, as each step uses what the one before made, and starts GameLoop
 * at its end. The loop awaits one script at a time and takes the next index from the status the
 * script leaves. The level buttons break in from outside: AbortChapter stops the loop with the
 * other routines, clears board and screen through ResetBoard and starts a new loop. Both paths
 * meet in chapterIndex, which the loop writes and the abort reads.
 */
#include "guided/TutorialPlayManager.h"

#include <algorithm>

#include "guided/Tutorial.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/TutorialGameData.h"
#include "model/Utility.h"
#include "model/WeightedDeck.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "ui/GuideScreen.h"
#include "ui/TutorialScreen.h"
#include "view/Controller.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/SceneBoardBinding.h"
#include "widgets/UiSounds.h"

namespace gs {

namespace {

// The place of the chapter that follows the one at `index` with `status`.
int Following(int index, Chapter::PlayStatus status) {
    // The result is not held within the chapters there are: PREVIOUS at 0 gives -1, and NEXT at
    // the last chapter gives the chapter count. GameLoop deals with both ends.
    switch (status) {
        case Chapter::PlayStatus::NEXT:
            return index + 1;
        case Chapter::PlayStatus::PREVIOUS:
            return index - 1;
        case Chapter::PlayStatus::REPLAY:
            break;
    }
    return index;
}

}  // namespace

// Defined here because the header only declares SceneBoardBinding, and destroying the unique_ptr
// to it needs the complete type.
TutorialPlayManager::TutorialPlayManager() = default;
TutorialPlayManager::~TutorialPlayManager() = default;

// The cast gives null both for an empty boardConfig and for a layout of another kind, so callers
// test one result for both cases.
Tutorial* TutorialPlayManager::tutorial() const {
    return dynamic_cast<Tutorial*>(boardConfig.get());
}

Chapter* TutorialPlayManager::chapter() const {
    const Tutorial* layout = tutorial();
    if (!layout || chapterIndex < 0 || chapterIndex >= static_cast<int>(layout->chapters.size()))
        return nullptr;
    return layout->chapters[static_cast<size_t>(chapterIndex)].get();
}

void TutorialPlayManager::LoadGame() {
    // Comes before the layout is created by name further down, which needs the name to be known.
    RegisterTutorial();
    TutorialGameData* data = GameManager::tutorialGameData();
    if (!data) {
        Log::Error("TutorialPlayManager: there is no tutorial to load");
        return;
    }
    // 1. Hand size and start life of the tutorial.
    GameManager::settings().maxHandSize = 9;
    GameManager::settings().startLife = 9;

    // 2. The layout (its chapters take this manager) and the logical board bound to the scene's board.
    const std::string& name = data->commonGameData.boardConfigName;
    std::unique_ptr<Tutorial> created = Utility::GetInstance<Tutorial, BoardConfig>(name);
    if (!created) {
        Log::Error("TutorialPlayManager: there is no tutorial layout called " + name);
        return;
    }
    boardConfig = std::move(created);
    sceneBinding = std::make_unique<SceneBoardBinding>(&Runtime());
    // Gets a plain pointer; sceneBinding stays the owner, so the binding has to be kept while the
    // construction is in use. CreatePlayerRobot uses the construction again after each abort.
    boardConstruction = std::make_unique<BoardConstruction>(sceneBinding.get());
    mainBoard = boardConstruction->ConfigureBoard(*boardConfig);
    if (!mainBoard) {
        Log::Error("TutorialPlayManager: the board of " + name + " cannot be built");
        return;
    }
    sharedBeltRubber1 = sceneBinding->sharedBeltRubber1;
    sharedBeltRubber2 = sceneBinding->sharedBeltRubber2;

    // 3. The person.
    players.clear();
    playingPlayers.clear();
    finishedPlayers.clear();
    mainPlayers.clear();
    auto person = std::make_unique<Player>(data->playerName, data->playerName, data->pawnResourceIndex,
                                           data->pawnSelfieIndex, data->playerColor,
                                           std::make_unique<WeightedDeck>(), Player::Type::MAIN);
    // The equipment is copied twice, once to keep and once for the holster. What a chapter does to
    // the holster's items leaves startEquipment as it was, and ResetBoard can fill the holster
    // from it again.
    startEquipment.clear();
    for (const std::shared_ptr<Equipment>& item : data->equipment)
        if (item) startEquipment.push_back(item->Copy());
    for (const std::shared_ptr<Equipment>& item : startEquipment) person->holster.Add(item->Copy());
    // Taken before the move below. From then on the map owns the player, while mainPlayer and the
    // two lists hold plain pointers that are good only as long as the map entry.
    mainPlayer = person.get();
    players.insert_or_assign(data->playerName, std::move(person));
    playingPlayers.push_back(mainPlayer);
    mainPlayers.push_back(mainPlayer);

    // 4. The person's robot.
    CreatePlayerRobot();

    // 5. The scripts place the camera themselves.
    Controller::SetupCameraLimits(*boardConfig, -1);
    Controller::AllowCameraMovement(false);

    // 6. The chapters.
    gameLoop = StartRoutine(GameLoop(data->tutorialChapterIndex));
}

Pawn* TutorialPlayManager::CreatePlayerRobot() {
    // Serves both the first set-up and each reset, so it relies only on members that outlast a
    // chapter.
    if (!mainBoard || !mainPlayer) return nullptr;
    Player& player = *mainPlayer;
    Pawn* pawn = boardConstruction->SpawnPawn(*mainBoard, player.name, player.uid, player.pawnResourceIndex,
                                              player.color);
    if (!pawn) {
        Log::Error("TutorialPlayManager: the robot of " + player.name + " has no start tile");
        return nullptr;
    }
    EquipPawnsWithWeapons(player);
    UpdateInfo(*mainBoard, *pawn, false);
    // The animation is a routine of this manager, so an abort while it plays ends it too.
    if (pawn->IsAlive() && pawn->graphics)
        if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn))
            StartRoutine(respawn->AnimateGraphics());
    screens.badges->SetupPlayerInfo(*pawn, player.pawnResourceIndex);
    ActivatePlayerMarkers(*mainBoard);
    return pawn;
}

void TutorialPlayManager::SetupChapterController() {
    // Before the first chapter there is none: there the button plays the first one again.
    GuideScreen::Action previous = [this] { AbortChapter(Chapter::PlayStatus::PREVIOUS); };
    // The buttons pass on a status and no index. AbortChapter works out the index from
    // chapterIndex at the time of the click.
    GuideScreen::Action next = [this] { AbortChapter(Chapter::PlayStatus::NEXT); };
    GuideScreen::Action replay = [this] { AbortChapter(Chapter::PlayStatus::REPLAY); };
    Guide().ActivatePuzzleLevelController(std::move(previous), std::move(next), std::move(replay));
}

Routine TutorialPlayManager::GameLoop(int index) {
    Tutorial* layout = tutorial();
    if (!layout) co_return;
    // A reference into the layout that boardConfig owns: the layout must not be replaced while
    // this loop is suspended or running.
    const std::vector<std::unique_ptr<Chapter>>& chapters = layout->chapters;
    while (true) {
        // Nothing comes before the first chapter: going back from it plays it again.
        index = std::max(index, 0);
        // With seven chapters, NEXT on index 6 gives 7 and ends here. A layout without chapters
        // ends here at once, as 0 is already its count.
        if (index >= static_cast<int>(chapters.size())) {
            Guide().ActivatePuzzleLevelController(false);
            Quit();
            co_return;
        }
        // Set before the script starts, since chapter() and AbortChapter read it while the script
        // is suspended.
        chapterIndex = index;
        Chapter& playing = *chapters[static_cast<size_t>(index)];
        const AnalyticsParameters parameters{{"chapter", playing.name}};
        Analytics::TutorialStart(layout->name, parameters);
        Analytics::LevelStart(layout->name, parameters);
        Log::Info("TutorialPlayManager: chapter " + std::to_string(index) + " " + playing.name);
        SetupChapterController();

        // The loop waits here for the whole script. An abort drops the loop at this point, so the
        // next line runs only for a chapter that ended by itself. In that case ResetBoard is not
        // called, and the next script starts with the robots as they are.
        co_await playing.Start();
        index = Following(index, playing.playStatus);
    }
}

void TutorialPlayManager::AbortChapter(Chapter::PlayStatus status) {
    UiSounds::PlayUiClick();
    // Nothing of the chapter may run on while it is taken down: its script,
    // the moves it awaits and every routine they started on this manager.
    StopAllRoutines();
    // chapterIndex has not changed yet, so this still finds the chapter that was running.
    if (Chapter* stopped = chapter()) {
        stopped->Stop();
        stopped->playStatus = status;
    }
    // Has to follow StopAllRoutines: the reset starts the new robot's respawn animation on this
    // manager, which a later stop would end.
    ResetBoard();
    // NEXT on the last chapter also passes through here: the new loop gets the chapter count as
    // its index and goes straight to the main menu.
    gameLoop = StartRoutine(GameLoop(Following(chapterIndex, status)));
}

void TutorialPlayManager::ResetBoard() {
    // The screen: no programming step, choice, demonstration or highlight of the old chapter.
    Guide().Abort();
    Guide().HighLightAllRegister(false);
    Guide().ButtonDrawerStatus(false);
    screens.tutorial->CreateActionPanel_Null();
    screens.tutorial->DisplayRegisterDamagedLock(false, 0);
    screens.programming->DisplayInstructions({});
    screens.choices->AbortClock();
    screens.choices->AbortSpawnSelection();
    if (screens.choices->ShoppingInProgress()) screens.choices->ExitShopping();
    scriptedChooser.Clear();

    // The robots: every one goes, the person's comes back on its start tile as the tutorial began.
    if (mainBoard) {
        for (Pawn* pawn : mainBoard->allPawns()) {
            // Done while the pawn is still on the board, as the next line removes it.
            screens.choices->ClearTargets(*pawn);
            RemovePawnNow(*pawn);
        }
    }
    if (mainPlayer) {
        mainPlayer->CleanupCards(nullptr);
        // Emptied before it is filled, or the start equipment would be added to what the chapter
        // left there.
        mainPlayer->holster.Clear();
        for (const std::shared_ptr<Equipment>& item : startEquipment) mainPlayer->holster.Add(item->Copy());
    }
    ReleaseStoredCards();
    round = 0;
    phase = 0;
    gameIsFinished = false;
    updateGraphics = true;
    manualControlInput = ManualControlInput::NONE;
    SetPlaySpeed(GameManager::settings().animationSpeed);
    // Comes last: the old robots must be gone from the board and the holster filled before the new
    // robot is spawned and equipped.
    CreatePlayerRobot();
}

}  // namespace gs
