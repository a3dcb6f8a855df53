// The classic race: how a loaded game begins or resumes, the round loop, the
// humans' programming steps, the execution of a round, the end of the game
// with its placing, stars and statistics, and the main players' trail and
// suggested-path displays.
#include "rounds/ClassicPlayManager.h"

#include <algorithm>
#include <cmath>

#include "model/BoardDigest.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "rounds/RecordPlayer.h"
#include "view/ConfigurationManager.h"
#include "view/Controller.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"

namespace gs {

namespace {

bool Contains(const std::vector<Player*>& players, const Player* player) {
    return std::find(players.begin(), players.end(), player) != players.end();
}

const char* SpeedName(Settings::AnimationSpeed speed) {
    switch (speed) {
        case Settings::AnimationSpeed::NORMAL:
            return "NORMAL";
        case Settings::AnimationSpeed::FAST:
            return "FAST";
        case Settings::AnimationSpeed::OFF:
            return "OFF";
    }
    return "NORMAL";
}

// Rests for good: the routine that awaits it never goes on.
Routine RestForever() {
    while (true) co_await NextFrame();
}

}  // namespace

ClassicPlayManager::ClassicPlayManager() : recordPlayer(std::make_unique<RecordPlayer>()) {}

ClassicPlayManager::~ClassicPlayManager() = default;

// The position counts every main player, finished ones included; null or a player who is not a
// main player gives -1.
int ClassicPlayManager::MainPlayerIndex(const Player* player) const {
    if (!player) return -1;
    auto found = std::find(mainPlayers.begin(), mainPlayers.end(), player);
    return found == mainPlayers.end() ? -1 : static_cast<int>(found - mainPlayers.begin());
}

// Brings the computer players into the round when no human has a hand yet. The deal is all or
// nothing: one empty hand among them makes the whole group give its cards back and be dealt again.
// Without any computer player the flag stays true and no deal is asked for.
void ClassicPlayManager::StartAiForResume() {
    // A computer player saved with its hand keeps it; one without is dealt. A
    // partial deal would deal some a second hand, so then every hand goes back first.
    bool allHoldHands = true;
    for (Player* player : playingPlayers)
        if (player->type == Player::Type::AI && player->cards.empty()) allHoldHands = false;
    if (!allHoldHands) {
        for (Player* player : playingPlayers) {
            if (player->type != Player::Type::AI) continue;
            // Cards that belong to no deck are simply dropped, and a card already in its deck's
            // pile is not returned a second time.
            for (Instruction* card : player->cards)
                if (card && card->deck && !card->deck->IsInPile(*card)) card->ReturnToDeck();
            player->cards.clear();
        }
    }
    StartNextRound_Phase1_StartAi(!allHoldHands);
}

// Picks the point at which play goes on from the saved state. The order of the tests matters: a
// phase other than -1 means the round was being executed and outranks the timer and the player
// index. Each branch starts one routine, and all of them end up in GameLoop.
void ClassicPlayManager::StartGame(const ClassicGameData& gameData) {
    Log::Info("########################## PlayManager: Starting game ##########################");
    const CommonGameData* common = GameManager::commonGameData();
    const bool usePlayerTimer = common && common->usePlayerTimer;
    const int playerIndex = gameData.playerIndex;
    // Decides only which analytics event is sent and which line is logged. A game in round 3 with
    // no timer running and player index 0 counts as resumed here, yet still takes the NewGameLoop
    // branch below.
    const bool newGame = phase == -1 && !gameData.playerTimerIsRunning && playerIndex <= 0 && round < 2;

    // The analytics event goes out before the first step runs (and saves).
    if (newGame) {
        const Settings& settings = GameManager::settings();
        const Player* first = mainPlayers.empty() ? nullptr : mainPlayers.front();
        // Stays empty when the device has no main player, no configuration is loaded or the
        // resource index lies outside the list.
        std::string pawnName;
        if (first)
            if (const ConfigurationManager* templates = ConfigurationManager::Instance();
                templates && first->pawnResourceIndex >= 0 &&
                first->pawnResourceIndex < static_cast<int>(templates->pawnResources.size()))
                pawnName =
                    templates->pawnResources[static_cast<size_t>(first->pawnResourceIndex)].pawnGraphics;
        AnalyticsParameters parameters;
        parameters.Set("animationSpeed", SpeedName(settings.animationSpeed));
        parameters.Set("lowGraphics", settings.lowQualityGraphics);
        parameters.Set("nPlayers", common ? common->numOfPlayers : 0);
        parameters.Set("aiLevel", gameData.aiLevel);
        parameters.Set("time", common ? common->playerInstructionTime : 0);
        parameters.Set("player1name", first ? first->name : std::string());
        parameters.Set("pawn1Name", pawnName);
        Analytics::LevelStart(boardConfig ? boardConfig->name : std::string(), parameters);
    } else {
        Analytics::CustomEvent("GameResumed");
    }

    if (phase != -1) {
        Log::Info("PlayManager: Continuing playing phase");
        // Has to be set before the routine starts, because ExecuteRound reads it to leave the
        // saved holsters alone and then clears it.
        resumedExecution = true;
        // The index -1 makes ContinueRound pick the last unfinished human: execution had begun, so
        // the programming turns were over.
        StartRoutine(ContinueRound(true, false, -1));
    } else if (gameData.playerTimerIsRunning && usePlayerTimer) {
        Log::Info("PlayManager: Timer was running -> continue");
        // No new deal is asked for here, since the programming stage was already under way when
        // the game was saved.
        StartNextRound_Phase1_StartAi(false);
        StartRoutine(ContinueRound(true, true, playerIndex));
    } else if (gameData.playerTimerIsRunning) {
        Log::Info("PlayManager: Drawn cards no timer -> continue");
        StartNextRound_Phase1_StartAi(false);
        StartRoutine(ContinueRound(false, false, playerIndex));
    } else if (playerIndex <= 0) {
        Log::Info(newGame ? "PlayManager: Starting completely new game"
                          : "PlayManager: No cards, no timer -> start new round");
        StartAiForResume();
        StartRoutine(NewGameLoop());
    } else {
        Log::Info("PlayManager: No cards drawn for last player");
        StartNextRound_Phase1_StartAi(false);
        StartRoutine(ContinueRound(false, false, playerIndex));
    }
}

Routine ClassicPlayManager::NewGameLoop() {
    co_await AnimateMainPlayerCamera();
    co_await GameLoop(0);
}

Routine ClassicPlayManager::AnimateMainPlayerCamera() {
    Log::Info("Start camera animation");
    // Without a camera rig in the scene (a headless game) the flight ends at once.
    const Pawn* pawn =
        mainPlayers.empty() || !mainBoard ? nullptr : mainBoard->GetPlayingPawn(mainPlayers.front()->uid);
    if (pawn && pawn->IsAlive())
        co_await Controller::WaitForAnimateCamera_from(float(pawn->position.x), float(pawn->position.z), 30,
                                                       1);
    Log::Info("Stop camera animation");
}

// Catches up with a programming stage that was interrupted. The humans before position p take over
// their saved programs without being asked, the one at p goes on where it stopped, and GameLoop
// then asks those who are left.
Routine ClassicPlayManager::ContinueRound(bool autostart, bool showResumeMessage, int playerIndex) {
    co_await AnimateMainPlayerCamera();
    Log::Warning("player index = " + std::to_string(playerIndex));
    const int slots = GameManager::settings().maxSlotSize;
    const bool moreThanOneMainPlayer = MoreThanOneMainPlayerLeft();
    std::vector<Player*> mainPlayersPlaying;
    for (Player* player : mainPlayers)
        if (!Contains(finishedPlayers, player)) mainPlayersPlaying.push_back(player);
    const int playing = static_cast<int>(mainPlayersPlaying.size());

    // The saved index counts every main player; here only the unfinished ones count.
    int p = 0;
    // With nobody unfinished, playing - 1 would be -1, so the position is held at 0.
    if (playerIndex < 0) {
        p = std::max(0, playing - 1);
    } else {
        // Example: the main players are A, B and C, A has finished and the saved index is 2. Only
        // B is counted, so p is 1, which is C in the list of unfinished players.
        for (int k = 0; k < playerIndex && k < static_cast<int>(mainPlayers.size()); ++k)
            if (!Contains(finishedPlayers, mainPlayers[static_cast<size_t>(k)])) ++p;
    }
    // The position may equal the list size; then no turn is left to continue and GameLoop goes
    // straight on to waiting for the other players.
    p = std::min(p, playing);

    for (int i = 0; i < p; ++i) {
        Player* player = mainPlayersPlaying[static_cast<size_t>(i)];
        Log::Info("Resuming play for " + player->name);
        mainPlayer = player;
        lastMainPlayerInQueue = false;
        co_await screenChooser.ContinueProgram(*player, true, false);
        // A saved program is taken over unchanged, also from a human on auto-play.
        if (static_cast<int>(player->cardsInRegister.size()) < slots) player->GetCardsInRegister(slots);
        screens.programming->DisplayRegisterSlotVisuals(false, -1);
    }

    if (p < playing) {
        Player* player = mainPlayersPlaying[static_cast<size_t>(p)];
        // A human saved during execution already holds its program, even with an empty hand (power down).
        const bool programmed = phase != -1 && static_cast<int>(player->cardsInRegister.size()) >= slots;
        // A player with neither cards nor a full program is left to GameLoop, which gives it a
        // normal turn from the start; p is raised only when the turn was continued here.
        if (!player->cards.empty() || programmed) {
            Log::Info("Resuming play for " + player->uid);
            mainPlayer = player;
            lastMainPlayerInQueue = p + 1 == playing;
            co_await screenChooser.ContinueProgram(*player, autostart, showResumeMessage);
            if (static_cast<int>(player->cardsInRegister.size()) < slots) player->GetCardsInRegister(slots);
            if (moreThanOneMainPlayer) screens.programming->DisplayRegisterSlotVisuals(false, -1);
            ++p;
        }
    }
    // Positions below p are done, so the first pass of the loop asks only the players from p on.
    co_await GameLoop(p);
}

// Repeats programming, execution and the setup of the next round. While people program, phase is
// -1; during execution it is 0 or more. StartGame relies on this difference when a saved game is
// loaded. The index applies to the first pass only, and later rounds begin with the first
// unfinished player.
Routine ClassicPlayManager::GameLoop(int playerIndex) {
    while (true) {
        Log::Info("Start waiting for player instructions, playerIndex = " + std::to_string(playerIndex));
        co_await WaitForMainPlayerInstructions(playerIndex);

        executingMoveSequence = true;
        // A round resumed during execution keeps the phase it was saved with; only a freshly
        // programmed round starts at 0.
        if (phase == -1) phase = 0;
        co_await ExecuteRound();
        // Once the game is over the routine must stop here, or a further round would be reset,
        // dealt and saved over the finished one.
        if (gameIsFinished) co_await RestForever();

        executingMoveSequence = false;
        StartNextRound_Phase0_Reset();
        StartNextRound_Phase1_StartAi(true);
        ++round;
        phase = -1;
        playerIndex = 0;

        // The save comes after the round is raised and phase is back at -1. Taken earlier, it
        // would make StartGame resume the execution of a round that has already been played.
        SaveGameData(false, false);
        Log::Info("PlayManager: Start new round = " + std::to_string(round));
        SanityCheck_finishedPlayer();
        if (mainBoard) SanityCheck_board(*mainBoard);
    }
}

// Gives each unfinished human on this device a programming turn, one after the other, and then
// waits for the other players. The index counts unfinished players only, as ContinueRound computes
// it; an index equal to their number skips all turns.
Routine ClassicPlayManager::WaitForMainPlayerInstructions(int playerIndex) {
    const Settings& settings = GameManager::settings();
    const CommonGameData* common = GameManager::commonGameData();
    const int actionTime = common ? common->playerActionTime : 0;
    const int instructionTime = common ? common->playerInstructionTime : 0;

    const bool moreThanOneMainPlayer = MoreThanOneMainPlayerLeft();
    std::vector<Player*> mainPlayersPlaying;
    for (Player* player : mainPlayers)
        if (!Contains(finishedPlayers, player)) mainPlayersPlaying.push_back(player);
    const int playing = static_cast<int>(mainPlayersPlaying.size());
    // Shared with the tick callback, which lives on in the screen's round timer.
    auto selectionTimeLeft = std::make_shared<int>(0);
    int timeUsed = 0;

    for (int i = std::max(0, playerIndex); i < playing; ++i) {
        Player* player = mainPlayersPlaying[static_cast<size_t>(i)];
        Log::Info("Start waiting for player: " + player->name);
        mainPlayer = player;
        lastMainPlayerInQueue = i + 1 == playing;
        SaveGameData(false, false);
        ShowMainPlayerName(mainPlayer);
        // The notice tells people who share one device whose turn it is. It is left out for a
        // single person and for a player on auto-play, for whom nobody has to take the device.
        if (moreThanOneMainPlayer && !player->autoPlay) {
            const RoundEvent notice{RoundEvent::Kind::PROGRAMMING_TURN, player->name, player->uid};
            co_await screens.notices->WaitForPlayerNotifier(notice);
        }

        *selectionTimeLeft = actionTime;
        std::function<void(int)> tick = [selectionTimeLeft](int seconds) { *selectionTimeLeft = seconds; };
        // The time left was set to the full action time just before. The callback overwrites it
        // with the seconds it is given, and what remains when the start step ends is handed to the
        // exchange below.
        StartNextRound_Phase2_StartPlayer(tick);
        co_await screens.programming->WaitForStartOrExecute();

        // Online the consumables used at the start step are exchanged.
        co_await remoteChooser.WaitForActions(player, *selectionTimeLeft);

        // A power-down fills every register slot with a Repair card.
        if (static_cast<int>(screens.programming->GetCardsInRegister().size()) < settings.maxSlotSize) {
            // The seconds used are added to the robot's time below, and those of the last turn
            // also shorten the final wait for the other players.
            timeUsed = co_await screenChooser.ChooseProgram(*player);
        } else {
            Log::Info("PlayManager: " + player->name + " Has selected repair");
            timeUsed = 0;
        }

        player->GetCardsInRegister(settings.maxSlotSize);
        // A player whose robot is no longer playing on the board has no pawn here, and its time is
        // then not counted.
        if (mainBoard)
            if (Pawn* pawn = mainBoard->GetPlayingPawn(player->uid))
                pawn->AddTime(static_cast<float>(timeUsed));
        // On a shared device the registers and the hand are taken off the screen, so the next
        // person does not see this program.
        if (moreThanOneMainPlayer) {
            screens.programming->DisplayRegisterSlotVisuals(false, -1);
            screens.programming->DisplayInstructions({});
        }
        ShowMainPlayerName(nullptr);
    }

    // A device whose people only watch still takes the remote players' consumables of the round.
    if (playing == 0 && IsOnline()) co_await remoteChooser.WaitForActions(nullptr, actionTime);

    mainPlayer = nullptr;
    // A player waits for what is left of the programming time: with 60 seconds allowed and 25 used
    // in the last turn, 35 remain. An observer used no time of its own, so it waits for the whole
    // programming time, the action time still left and the extra cloud allowance.
    const int waitTime = isObserving() ? instructionTime + *selectionTimeLeft + settings.cloudWaitTime
                                       : instructionTime - timeUsed;
    co_await WaitForAllPlayers(waitTime);
}

// Prepares the robots, arranges the programs by register, captures what a replay needs and then
// plays the round on the live board. The captures must come before the first move, since the
// replay starts from the position the round began with.
Routine ClassicPlayManager::ExecuteRound() {
    const int slots = GameManager::settings().maxSlotSize;
    if (!mainBoard) co_return;
    for (Player* player : playingPlayers) {
        // A round resumed during execution keeps the holsters its robots were saved with.
        if (!resumedExecution) EquipPawnsWithWeapons(*player);
        // An empty slot holds a null card, for which the cast gives null, so it does not count as
        // a repair.
        const auto repairs = std::count_if(
            player->cardsInRegister.begin(), player->cardsInRegister.end(),
            [](const Instruction* card) { return dynamic_cast<const Instruction_Repair*>(card) != nullptr; });
        // The robot powers down only when the whole register is filled with repair cards; with
        // five slots, four repairs and one move are an ordinary program.
        if (repairs == slots)
            if (Pawn* pawn = mainBoard->GetPlayingPawn(player->uid)) pawn->PowerDown();
        std::string hand = "PlayManager: " + player->name + " hand =";
        for (const Instruction* card : player->cardsInRegister)
            hand += " " + (card ? card->name : std::string("none"));
        Log::Info(hand);
    }
    // Only the first round after loading skips the equipping; later rounds equip the robots again.
    resumedExecution = false;

    Log::Info("PlayManager: Start sorting instructions");
    // One row per register, and in each row one move per player in the order of playingPlayers.
    // With 5 slots and 3 players that makes 5 rows of 3 moves.
    Program program(static_cast<size_t>(slots));
    for (int r = 0; r < slots; ++r)
        for (Player* player : playingPlayers) {
            // A register shorter than the slot count gives a null card, so each row still has an
            // entry for each player.
            Instruction* card = r < static_cast<int>(player->cardsInRegister.size())
                                    ? player->cardsInRegister[static_cast<size_t>(r)]
                                    : nullptr;
            program[static_cast<size_t>(r)].emplace_back(player->uid, card);
        }

    Log::Info("PlayManager: Set replay board");
    replayBoard = std::make_unique<Board>(mainBoard->Copy());
    // The replay keeps its own copies of cards that belong to no deck (repair
    // and empty moves): their players let go of them when the round ends.
    replayCards.clear();
    // This is a copy of the table, so exchanging cards in it below leaves the program that is
    // about to be executed untouched.
    replayPhases = program;
    for (std::vector<PawnMove>& moves : *replayPhases)
        for (PawnMove& move : moves)
            if (move.card && !move.card->deck)
                if (std::unique_ptr<Instruction> copy = Instruction::FromName(move.card->name)) {
                    // The plain pointer stays valid after the move, because moving a unique_ptr
                    // does not move the card itself. The card lives as long as replayCards holds
                    // it, so that list must not be cleared while these replay phases are in use.
                    move.card = copy.get();
                    replayCards.push_back(std::move(copy));
                }
    replayDebrisData = GetDebrisData();
    // Recording starts after the replay's board, program and debris are captured and before the
    // first move is played.
    recordPlayer->StartRecording();

    RecordPlayer* record = recordPlayer.get();
    co_await WaitForMove(program, *mainBoard, -1, true, true, true, record, true);

    Log::Info("PlayManager: Round " + std::to_string(round) + " played");
    // Devices of one online game compare these.
    Log::Info("PlayManager: board after round " + std::to_string(round) + " = " +
              BoardDigest::Text(*mainBoard));
    // The weapons come off only after the digest is written, so that line describes the board as
    // the round left it.
    for (Player* player : playingPlayers) UnequipPawnsWithWeapons(*player);
}

// Compares the board's placing with the finished players already known, and ends the game or shows
// the end menu when somebody new has been placed. Once the game is finished this routine does not
// return, so whatever awaits it stops there as well.
Routine ClassicPlayManager::EndGameCheck() {
    if (!mainBoard) co_return;

    std::vector<std::pair<int, Pawn*>> placed;
    // A place of -1 marks a robot that has not been placed; it is left out of the list.
    for (const auto& [pawn, place] : mainBoard->PawnPlacement())
        if (place != -1) placed.emplace_back(place, pawn);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Player*> placedPlayers;
    for (const auto& [place, pawn] : placed)
        if (const std::unique_ptr<Player>* player = players.get(pawn->uid))
            placedPlayers.push_back(player->get());

    // Also true for an empty list, so the check ends here as long as nobody has reached a place.
    const bool nothingNew =
        std::all_of(placedPlayers.begin(), placedPlayers.end(),
                    [&](const Player* player) { return Contains(finishedPlayers, player); });
    if (nothingNew) co_return;
    // The list is replaced rather than extended, which keeps it in the order of the places.
    finishedPlayers = placedPlayers;
    // Finished players leave the race here, so ExecuteRound no longer puts moves for them into the
    // program.
    std::erase_if(playingPlayers, [&](const Player* player) { return Contains(finishedPlayers, player); });

    if (!IsOnline()) {
        // Offline the race ends when the last human is placed, even if several computer players
        // are still racing.
        const bool allMainFinished =
            std::all_of(mainPlayers.begin(), mainPlayers.end(),
                        [&](const Player* player) { return Contains(finishedPlayers, player); });
        // With nobody left racing there is no race to go on with either.
        gameIsFinished = allMainFinished || playingPlayers.size() <= 1;
        if (!gameIsFinished) co_return;
        // The robots still racing must be placed before the statistics are gathered, or their
        // players would be listed with place -1.
        ForcePlacement();
        const std::vector<ClassicStats::CourseEntry> entries = GetEndGameStats(mainPlayers);
        screens.ends->DisplayClassicGameEndMenu(mainPlayers, entries, false);
        // The result is reported and kept here only when a single human played on the device; with
        // several, the menu alone shows it.
        if (entries.size() == 1) SendEndGameAnalytics(entries.front());
        SaveGameData(false, true);
    } else {
        Player* me = mainPlayers.empty() ? nullptr : mainPlayers.front();
        const Pawn* myPawn = me ? mainBoard->GetPawn(std::string_view(me->uid)) : nullptr;
        // A frozen robot means this device was dropped from the online game: its player gets the
        // notice about that instead of a placing, and no statistics are gathered.
        if (myPawn && myPawn->frozen) {
            co_await screens.notices->WaitForStopWaitingDisplay();
            screens.ends->DisplayDroppedFromCloud({RoundEvent::Kind::DISCONNECTED, me->name, me->uid});
            gameIsFinished = true;
        } else {
            // The last player left online has nobody to race against, so the remaining places are
            // given at once. This moves that player to the finished list, which the next test
            // reads. A development release set up for one-player games is exempt, so that such a
            // game can be played on.
            if (playingPlayers.size() == 1 &&
                !(GameManager::IsDevelopmentRelease() && GameManager::OnePlayerGameInDevRelease()))
                ForcePlacement();
            if (me && Contains(finishedPlayers, me)) {
                gameIsFinished = playingPlayers.empty();
                // A copy, so that the menu shows the same players as the entries even if
                // finishedPlayers is replaced during the wait.
                const std::vector<Player*> ended = finishedPlayers;
                const std::vector<ClassicStats::CourseEntry> entries = GetEndGameStats(ended);
                co_await screens.notices->WaitForStopWaitingDisplay();
                // The last argument is true while others are still racing: this player is done,
                // but the game on the device goes on.
                screens.ends->DisplayClassicGameEndMenu(ended, entries, !gameIsFinished);
            }
        }
    }

    if (gameIsFinished) {
        std::string placing;
        for (const auto& [pawn, place] : mainBoard->PawnPlacement())
            placing += " " + pawn->uid + "=" + std::to_string(place);
        Log::Info("PlayManager: final board = " + BoardDigest::Text(*mainBoard) + ", placing" + placing);
        screens.notices->StopWaitingDisplay();
        co_await RestForever();
    }
}

// Places all robots still racing, ranked by their progress: the higher next checkpoint first, then
// the shorter distance to it. It changes finishedPlayers and playingPlayers, so callers must read
// both again afterwards.
void ClassicPlayManager::ForcePlacement() {
    if (!mainBoard) return;
    // The robots are sorted and walked in a list of our own, so FinishPawn may change the board's
    // state during the loop.
    std::vector<Pawn*> racing = mainBoard->playingPawns();
    auto distance = [&](const Pawn* pawn) {
        const CheckpointTile* target = mainBoard->GetCheckPointTileWithIndex(pawn->NextCptIndex());
        // Without a checkpoint of that index the distance is 0, which puts the robot ahead of
        // those with the same index that still have tiles to go.
        return target ? (pawn->position - target->position).ManhattanDistance() : 0;
    };
    // Example: a robot heading for checkpoint 3 from 9 tiles away ranks before one heading for
    // checkpoint 2 from 1 tile away. Of two heading for checkpoint 3, the one 4 tiles away ranks
    // before the one 6 away. The stable sort keeps equal robots in the board's order.
    std::stable_sort(racing.begin(), racing.end(), [&](const Pawn* a, const Pawn* b) {
        if (a->NextCptIndex() != b->NextCptIndex()) return a->NextCptIndex() > b->NextCptIndex();
        return distance(a) < distance(b);
    });
    for (Pawn* pawn : racing) {
        // The robots are finished in ranking order, best first, because the sort above is what
        // settles the remaining places.
        mainBoard->FinishPawn(*pawn);
        const std::unique_ptr<Player>* player = players.get(pawn->uid);
        // A robot without a player is still finished on the board, but there is nothing to move
        // between the player lists.
        if (!player) continue;
        if (!Contains(finishedPlayers, player->get())) finishedPlayers.push_back(player->get());
        std::erase(playingPlayers, player->get());
    }
}

// Builds one entry per given player in the same order, so the list can be shown beside the
// players. A player without a robot on the board still gets an entry, with place -1 and no stars.
// Without a board the result is empty.
std::vector<ClassicStats::CourseEntry> ClassicPlayManager::GetEndGameStats(
    const std::vector<Player*>& endPlayers) {
    std::vector<ClassicStats::CourseEntry> entries;
    if (!mainBoard) return entries;
    const OrderedMap<Pawn*, int> placement = mainBoard->PawnPlacement();
    const ClassicGameData* record = GameManager::classicGameData();
    const CommonGameData* common = GameManager::commonGameData();
    const int checkpoints = static_cast<int>(mainBoard->checkPoints().size());
    for (const Player* player : endPlayers) {
        Pawn* pawn = mainBoard->GetPawn(std::string_view(player->uid));
        const int* known = pawn ? placement.get(pawn) : nullptr;
        const int place = known ? *known : -1;
        const int first = pawn ? pawn->FirstToCptCount() : 0;
        // Only the winner earns stars, counted by how many checkpoints it reached first. With 5
        // checkpoints, being first at all 5 gives 3 stars, first at 4 gives 2, and first at 3 or
        // fewer gives 1, since the formula would otherwise drop to 1, 0 or below.
        const int stars = place == 1 ? std::max(1, first - checkpoints + 3) : 0;
        Log::Info("Player " + player->name + " stars = " + std::to_string(stars) +
                  ", first at = " + std::to_string(first));

        ClassicStats::CourseEntry entry;
        entry.name = boardConfig ? boardConfig->className : std::string();
        entry.stars = stars;
        entry.rounds = round;
        entry.placement = place;
        // Without a robot these fields keep the defaults of the entry.
        if (pawn) {
            entry.damageTaken = pawn->damageTaken;
            entry.damageGiven = pawn->damageGiven;
            entry.traversedTiles = pawn->traversedTiles;
            entry.kills = pawn->kills;
            entry.deaths = pawn->deaths;
            entry.timeUsed = pawn->timeUsed;
        }
        entry.difficulty = record ? record->difficulty : 0;
        entry.aiLevel = record ? record->aiLevel : 0;
        entry.nPlayers = common ? common->numOfPlayers : 0;
        entry.timeSetting = common ? common->playerInstructionTime : 0;
        entry.playerName = player->name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Reports a finished course to analytics and then adds it to the player's own statistics. The
// event goes out first, so a missing statistics record loses the local result but not the report.
void ClassicPlayManager::SendEndGameAnalytics(const ClassicStats::CourseEntry& entry) {
    AnalyticsParameters parameters;
    parameters.Set("name", entry.name);
    parameters.Set("stars", entry.stars);
    parameters.Set("rounds", entry.rounds);
    parameters.Set("placement", entry.placement);
    parameters.Set("damageTaken", entry.damageTaken);
    parameters.Set("damageGiven", entry.damageGiven);
    parameters.Set("traversedTiles", entry.traversedTiles);
    parameters.Set("kills", entry.kills);
    parameters.Set("deaths", entry.deaths);
    parameters.Set("difficulty", entry.difficulty);
    parameters.Set("timeUsed", entry.timeUsed);
    parameters.Set("nPlayers", entry.nPlayers);
    parameters.Set("aiLevel", entry.aiLevel);
    parameters.Set("timeSetting", entry.timeSetting);
    parameters.Set("playerName", entry.playerName.value_or(std::string()));
    parameters.Set("fastForward", screens.ends->fastForwards());
    parameters.Set("maxFrameRate", screens.ends->maxFrameRate());
    parameters.Set("minFrameRate", screens.ends->minFrameRate());
    parameters.Set("meanFrameRate", screens.ends->meanFrameRate());
    Analytics::LevelComplete(boardConfig ? boardConfig->name : std::string(), parameters);

    ClassicStats* stats = GameManager::classicStats();
    if (!stats) {
        Log::Warning("PlayManager: no classic statistics record, the result is not kept");
        return;
    }
    // Appending changes only the record in memory; the Save call after it is needed to keep the
    // result.
    stats->courses.push_back(entry);
    stats->Save();
}

// Refreshes the trail and the suggested path for a robot that belongs to a human on this device,
// then hands on to the general update. Both displays are switched off during a replay, whatever
// their settings.
void ClassicPlayManager::UpdateInfo(Board& localBoard, Pawn& pawn, bool withDamageIndicator) {
    const std::unique_ptr<Player>* owner = players.get(pawn.uid);
    if (owner && (*owner)->type == Player::Type::MAIN) {
        // Positions without a tile, and tiles without graphics as in a headless game, are passed
        // over.
        auto marker = [&](Vector position, bool status, float alpha) {
            if (const Tile* tile = localBoard.Item(position); tile && tile->graphics)
                tile->graphics->PawnTrailMarker(status, alpha);
        };
        const std::vector<Vector> trail = pawn.positionTrail ? *pawn.positionTrail : std::vector<Vector>();
        if (showMainPlayerBreadCrumbs && !isReplay) {
            // Newest first, each tile once at its most recent place, the robot's own tile left out.
            std::vector<Vector> recent;
            // Example: for the trail A, B, A, C the walk from the end gives C, A, B. C is the
            // robot's own tile and is removed, which leaves A and B to be marked.
            for (auto it = trail.rbegin(); it != trail.rend(); ++it)
                if (std::find(recent.begin(), recent.end(), *it) == recent.end()) recent.push_back(*it);
            if (!recent.empty()) recent.erase(recent.begin());
            // At most ten tiles are lit. The loop does not run for an empty list, so the division
            // by count below cannot meet a zero.
            const int count = std::min(static_cast<int>(recent.size()), 10);
            for (int k = 0; k < static_cast<int>(recent.size()); ++k) {
                // The marks fade with age: with 12 tiles left, the newest gets 1.0, the next 0.9
                // and the tenth 0.1. The last two are switched off, which clears marks lit by an
                // earlier update.
                if (k < count)
                    marker(recent[static_cast<size_t>(k)], true,
                           std::clamp(static_cast<float>(count - k) / static_cast<float>(count), 0.0f, 1.0f));
                else
                    marker(recent[static_cast<size_t>(k)], false, 1.0f);
            }
        } else {
            // The whole trail is cleared, so marks shown before the setting was turned off do not
            // stay on the board.
            for (Vector position : trail) marker(position, false, 1.0f);
        }
        // A player without a navigator has no path to show. With one, DeActivate is called
        // whenever the path should be hidden, so a path shown earlier does not remain.
        if (std::unique_ptr<Device_CheapNavigator>* navigator = mainPlayerAiPath.get(pawn.uid);
            navigator && *navigator) {
            if (showMainPlayerAiPath && !isReplay)
                (*navigator)->Activate(localBoard, pawn);
            else
                (*navigator)->DeActivate(localBoard, pawn);
        }
    }
    // The general update runs for each robot, including those of computer and remote players,
    // which skip the part above.
    PlayManager::UpdateInfo(localBoard, pawn, withDamageIndicator);
}

}  // namespace gs
