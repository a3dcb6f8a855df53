#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/Device_CheapNavigator.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "rounds/TestingPlayManager.h"

namespace gs {

class BoardConfig;
class RecordPlayer;
class SceneBoardBinding;
class SceneObject;

// The play manager of a classic race: several robots on one course, run round
// after round until every human has finished or only one robot still races.
// Each unfinished human programs in turn (with a hand-over notice when more
// than one is at the device), the computer players search while the humans
// program, remote players' choices come through the online layer, and the
// round executes register by register. The game is saved at fixed points of
// the round (turn start, after dealing, each register, after equipment use,
// after each round) so that an interrupted race resumes exactly where it was
// left, and erased when a local game ends. The last executed round can be
// replayed on a copy of the board as it stood before that round.
class ClassicPlayManager : public TestingPlayManager {
public:
    // Scenery poses by object name.
    using DebrisMap = OrderedMap<std::string, ClassicGameData::DebrisData>;

    ClassicPlayManager();
    ~ClassicPlayManager() override;

    // --- Game loop and end of game ---
    // Chooses how the loaded game begins or resumes and starts that routine.
    void StartGame(const ClassicGameData& gameData);
    // The camera flight, then the endless round loop from the first human.
    Routine NewGameLoop();
    // Takes up a saved programming step at main player `playerIndex` (-1: the
    // last unfinished one), then runs the round loop.
    Routine ContinueRound(bool autostart, bool showResumeMessage, int playerIndex);
    // The endless round loop; the first round asks the unfinished humans from `playerIndex` on.
    Routine GameLoop(int playerIndex);
    // Every remaining human programs in turn, then it waits for all other players.
    Routine WaitForMainPlayerInstructions(int playerIndex);
    // Builds the round's program, keeps the replay copy and executes the registers.
    Routine ExecuteRound();
    // The camera flight towards the first main player's robot.
    Routine AnimateMainPlayerCamera();
    // Notes newly finished players and decides whether the game is over; once
    // it is, it never ends.
    Routine EndGameCheck() override;
    // Finishes every robot still racing, most checkpoints first, then nearest its next checkpoint.
    void ForcePlacement();
    // One course entry per given player, in that order, with the winner's stars.
    std::vector<ClassicStats::CourseEntry> GetEndGameStats(const std::vector<Player*>& endPlayers);
    // The level-complete analytics event; the entry goes into the saved statistics.
    void SendEndGameAnalytics(const ClassicStats::CourseEntry& entry);
    // Trail markers and suggested path of a main player's robot, then its information display.
    void UpdateInfo(Board& localBoard, Pawn& pawn, bool withDamageIndicator) override;

    // --- Save, load, debris and replay ---
    // Fills the game manager's classic record from the running game and saves
    // it, or erases the file; online games save nothing.
    void SaveGameData(bool playerTimerIsRunning, bool erase) override;
    // Builds board, players and robots from the game manager's classic record,
    // then starts the game. A record that does not fit is logged and a new game
    // is set up in its place.
    void LoadGame() override;
    // The first half of LoadGame: board, players and robots from the record,
    // nothing started yet. False (logged) when no game can be built.
    bool BuildGame();
    // Starts the replay of the last executed round.
    void ReplayMoves() override;
    // True when a complete replay of the last round is available.
    bool HasReplay() override;
    // The replay: the last round again on a copy of the board it started on.
    Routine ReplayMovesWithAi();
    // Collects the board scene's movable scenery objects.
    void FindDebrisObjects();
    // The pose of every scenery object by name.
    DebrisMap GetDebrisData() const;
    // Puts the scenery objects into the stored poses; none changes nothing.
    void SetDebrisData(const std::optional<DebrisMap>& debrisData);

    // One route-display device per main player, by player uid.
    OrderedMap<std::string, std::unique_ptr<Device_CheapNavigator>> mainPlayerAiPath;
    // The movable scenery objects of the board scene.
    std::vector<Handle<SceneObject>> debris;
    // The shot record of the last executed round.
    std::unique_ptr<RecordPlayer> recordPlayer;
    // True while the last round is being replayed.
    bool isReplay = false;
    // The program of the last executed round.
    std::optional<Program> replayPhases;
    // The main board just before the last round executed.
    std::unique_ptr<Board> replayBoard;
    // The scenery poses just before the last round executed.
    std::optional<DebrisMap> replayDebrisData;

private:
    // Whether the record's players, card ids, robots and board data fit the
    // layout and each other; logs the first thing that does not.
    bool RecordFits(const ClassicGameData& gameData, const BoardConfig& layout) const;
    // Keeps the record's settings and players and drops everything a game in progress left in it.
    static void ResetToNewGame(ClassicGameData& gameData);
    // Creates the players, their decks and cards and their robots from a fitting record.
    void BuildPlayersAndRobots(const ClassicGameData& gameData);
    // The position of `player` among the main players, or -1.
    int MainPlayerIndex(const Player* player) const;
    // Deals the computer players and starts their search. When every one of
    // them still holds its saved hand none is dealt again; otherwise each
    // returns its hand first, so no card is dealt while another holds it.
    void StartAiForResume();

    // The board scene binding the construction uses.
    std::unique_ptr<SceneBoardBinding> sceneBinding;
    // Dummy cards made for saved empty moves.
    std::vector<std::unique_ptr<Instruction>> madeCards;
    // The replay's own copies of the last round's cards of no deck.
    std::vector<std::unique_ptr<Instruction>> replayCards;
    // The round being executed was resumed from a save taken during execution:
    // the robots keep the holsters they were saved with.
    bool resumedExecution = false;
};

}  // namespace gs
