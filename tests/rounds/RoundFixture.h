#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Instructions.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"

namespace gs::test {

// A play scene on a manual clock of 1/16 s frames with a play manager, robot
// models for the robots of a board and the cards of a fixed program.
class RoundFixture {
public:
    static constexpr float FRAME = 1.0f / 16.0f;

    RoundFixture();
    ~RoundFixture();

    // Gives every robot of the board a model under "Pawns", standing on its pose.
    void AddModels(Board& board);
    // A deckless card of the kind ("Forward", "RTurn", ...), kept by the fixture.
    Instruction* Card(const std::string& name);
    // A program of one register per entry: each entry lists (uid, card name) pairs.
    PlayManager::Program Program(const std::vector<std::vector<std::pair<std::string, std::string>>>& registers);
    // Runs WaitForMove with the usual round switches (no shopping) to its end;
    // returns the frames it took (or -1 after `limit` frames).
    int RunRound(const PlayManager::Program& program, Board& board, int nInstructions = -1, int limit = 100000);
    // Starts WaitForMove and returns its handle without running frames.
    RoutineHandle StartRound(const PlayManager::Program& program, Board& board, int nInstructions = -1);
    // Runs frames until `routine` ends; the frames taken, or -1 after `limit`.
    int RunUntilDone(const RoutineHandle& routine, int limit = 100000);

    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    PlayManager* playManager = nullptr;
    // The shot record handed to WaitForMove (none by default).
    RecordPlayer* recordPlayer = nullptr;
    SceneObject* pawns = nullptr;

private:
    std::vector<std::unique_ptr<Instruction>> cards;
    int savedStartLife;
    Settings::AnimationSpeed savedSpeed;
};

// The state of every robot of a board in one text: uid, pose, life, alive,
// checkpoints and kills, in the order of all robots.
std::string RobotStates(const Board& board);

}  // namespace gs::test
