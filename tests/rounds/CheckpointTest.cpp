#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/GameManager.h"
#include "model/Pawn.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/model/BoardPicture.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// A mode whose game ends as soon as one robot has finished the course.
class FirstFinisherWins : public PlayManager {
public:
    Routine EndGameCheck() override {
        ++checks;
        gameIsFinished = board && !board->finishedPawns().empty();
        co_return;
    }

    Board* board = nullptr;
    int checks = 0;
};

// The checkpoints served after every register, for one test.
class CheckpointsAfterEveryRegister {
public:
    CheckpointsAfterEveryRegister() : saved(GameManager::switches()) {
        GameManager::Switches switches = saved;
        switches.checkpointTouch = GameManager::CheckpointTouch::REGISTER;
        GameManager::SetSwitches(switches);
    }
    ~CheckpointsAfterEveryRegister() { GameManager::SetSwitches(saved); }

private:
    GameManager::Switches saved;
};

TEST(Checkpoints, FirstTouchRepairsOnceAndTheLastOneEndsTheGameAfterItsRegister) {
    CheckpointsAfterEveryRegister rule;
    RoundFixture fixture;
    // The scene's play manager makes way for the mode's.
    fixture.runtime.Destroy(fixture.playManager->Object());
    fixture.runtime.Step();
    auto& mode = fixture.runtime.CreateObject("Mode").AddComponent<FirstFinisherWins>();
    fixture.runtime.Step();
    ASSERT_EQ(PlayManager::instance(), &mode);
    fixture.playManager = &mode;

    BoardPicture picture({"+----+----+----+----+", " . A> c1   c2   .    ", "+    +    +    +    +",
                          " . B> .    .    .    ", "+----+----+----+----+"});
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    const int full = a.life;
    a.life = full - 3;
    mode.board = &picture.board;
    fixture.AddModels(picture.board);

    // A stops on checkpoint 1, stays there a register, then reaches checkpoint 2, the last.
    const auto program = fixture.Program({{{"A", "Forward"}, {"B", "Forward"}},
                                          {{"A", "Dummy"}, {"B", "Dummy"}},
                                          {{"A", "Forward"}, {"B", "Forward"}},
                                          {{"A", "Forward"}, {"B", "Forward"}}});
    ASSERT_GE(fixture.RunRound(program, picture.board, 4), 0);

    // One repair for touching checkpoint 1 first, none for staying on it; the
    // last checkpoint takes A out of the game before its repair, which is refused.
    EXPECT_EQ(a.life, full - 2);
    EXPECT_EQ(a.NextCptIndex(), 2);
    const auto& finished = picture.board.finishedPawns();
    EXPECT_NE(std::find(finished.begin(), finished.end(), &a), finished.end());
    EXPECT_FALSE(a.graphics->Object().ActiveSelf());
    // The game ends after the third register: the fourth is never played.
    EXPECT_TRUE(mode.gameIsFinished);
    EXPECT_EQ(mode.checks, 3);
    EXPECT_EQ(b.position, Vector(2, 0));
}

}  // namespace
}  // namespace gs
