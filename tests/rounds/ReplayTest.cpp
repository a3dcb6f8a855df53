#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "rounds/RecordPlayer.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// A robot's pose, life, checkpoints and kills.
std::string State(const Pawn& pawn) {
    return pawn.position.ToString() + " " + pawn.orientation.ToString() + " life " +
           std::to_string(pawn.life) + " cpt " + std::to_string(pawn.NextCptIndex()) + " kills " +
           std::to_string(pawn.kills);
}

TEST(Replay, RecordedRoundEndsOnTheLiveBoardSaveForRespawnsAndPurchases) {
    RoundFixture fixture;
    // A turns onto B and shoots it twice; C drives onto a workshop in the last register.
    BoardPicture picture({"+----+----+----+----+", " . A> .    . C> w1   ", "+    +    +    +    +",
                          " . B> .    .    .    ", "+----+----+----+----+"});
    picture.Robot('A').holster.Add(std::make_shared<Weapon_Laser>());
    picture.Robot('B').life = 2;
    for (const std::string uid : {"A", "C"}) {
        auto player = std::make_unique<Player>(uid, uid, 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
        fixture.playManager->playingPlayers.push_back(player.get());
        fixture.playManager->players.try_emplace(uid, std::move(player));
    }
    Board replay = picture.board.Copy();
    const auto program = fixture.Program({{{"A", "RTurn"}, {"B", "Dummy"}, {"C", "Dummy"}},
                                          {{"A", "Dummy"}, {"B", "Dummy"}, {"C", "Forward"}}});
    RecordPlayer record;
    record.StartRecording();
    fixture.recordPlayer = &record;
    RoutineHandle live = fixture.playManager->StartRoutine(
        fixture.playManager->WaitForMove(program, picture.board, 2, true, true, true, &record, true));
    ASSERT_GE(fixture.RunUntilDone(live), 0);
    const Pawn& liveB = picture.Robot('B');
    ASSERT_EQ(liveB.deaths, 1);
    EXPECT_TRUE(liveB.IsAlive());
    EXPECT_EQ(picture.Robot('C').holster.Count(), 1);

    // The replay as the mode runs it: no workshop, no end-of-game check, recorded shots only.
    for (Player* player : fixture.playManager->playingPlayers) player->autoPlay = false;
    record.StartPlaying();
    fixture.playManager->phase = 0;
    RoutineHandle again = fixture.playManager->StartRoutine(
        fixture.playManager->WaitForMove(program, replay, 2, true, false, false, &record, true));
    ASSERT_GE(fixture.RunUntilDone(again), 0);

    for (const char* uid : {"A", "C"}) {
        SCOPED_TRACE(uid);
        ASSERT_TRUE(replay.GetPlayingPawn(uid));
        EXPECT_EQ(State(*replay.GetPlayingPawn(uid)), State(*picture.board.GetPlayingPawn(uid)));
    }
    // A turned in place onto B, and its second shot destroyed B.
    EXPECT_EQ(replay.GetPlayingPawn("A")->orientation, Vector::back());
    EXPECT_EQ(replay.GetPlayingPawn("A")->kills, 1);
    EXPECT_EQ(replay.GetPlayingPawn("C")->position, Vector(3, 1));
    // B stays destroyed and C buys nothing in the replay.
    const Pawn* b = replay.GetPlayingPawn("B");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->IsAlive());
    EXPECT_EQ(b->deaths, 1);
    EXPECT_EQ(replay.GetPlayingPawn("C")->holster.Count(), 0);
}

}  // namespace
}  // namespace gs
