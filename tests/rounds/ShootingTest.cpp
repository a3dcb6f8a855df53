#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Four robots in a square, each with a laser aimed at the next one round the ring:
// A (top left) down at B, B right at C, C up at D, D left at A.
const std::vector<std::string_view> RING = {
    "+----+----+----+", " . Av .    . D< ", "+    +    +    +", " .    .    .    ",
    "+    +    +    +", " . B> .    . C^ ", "+----+----+----+",
};

// Gives every robot of the ring a laser and a computer player.
void ArmRing(RoundFixture& fixture, BoardPicture& picture, bool autoPlay) {
    for (char letter : {'A', 'B', 'C', 'D'}) {
        Pawn& pawn = picture.Robot(letter);
        pawn.holster.Add(std::make_shared<Weapon_Laser>());
        auto player =
            std::make_unique<Player>(pawn.name, pawn.uid, 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
        player->autoPlay = autoPlay;
        fixture.playManager->playingPlayers.push_back(player.get());
        fixture.playManager->players.try_emplace(pawn.uid, std::move(player));
    }
}

TEST(Shooting, EveryRobotFiresEvenWhenAnEarlierShotDestroysIt) {
    RoundFixture fixture;
    BoardPicture picture(RING);
    ArmRing(fixture, picture, true);
    const int full = picture.Robot('A').life;
    // B's shot destroys C, which still fires at D.
    picture.Robot('C').life = 1;
    std::vector<std::string> names;
    for (char letter : {'A', 'B', 'C', 'D'}) names.push_back(picture.Robot(letter).uid);

    auto targets = PlayManager::GetPawnTargets(picture.Robot('B'), picture.board);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.begin()->first, &picture.Robot('C'));

    RecordPlayer record;
    record.StartRecording();
    fixture.recordPlayer = &record;
    ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);
    EXPECT_EQ(picture.Robot('C').deaths, 1);
    EXPECT_EQ(picture.Robot('A').life, full - 1);
    EXPECT_EQ(picture.Robot('B').life, full - 1);
    EXPECT_EQ(picture.Robot('D').life, full - 1);

    // The record holds the four shots of register 0 in firing order.
    record.StartPlaying();
    record.Phase(0);
    const RecordPlayer::Actions* shots = record.Record();
    ASSERT_NE(shots, nullptr);
    std::vector<std::string> shooters;
    for (const auto& [uid, action] : *shots) shooters.push_back(uid);
    EXPECT_EQ(shooters, names);
    EXPECT_EQ(shots->get(names[1])->target, names[2]);
    EXPECT_FALSE(record.HasCompleteRecord());
}

TEST(Shooting, ReplayFiresTheRecordedWeaponsWithoutAskingThePlayers) {
    RoundFixture fixture;
    BoardPicture picture(RING);
    ArmRing(fixture, picture, true);
    Board replayBoard = picture.board.Copy();
    RecordPlayer record;
    record.StartRecording();
    fixture.recordPlayer = &record;
    ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);

    // Nobody would choose now: the replay fires from the record alone, and respawns nobody.
    for (Player* player : fixture.playManager->playingPlayers) player->autoPlay = false;
    record.StartPlaying();
    fixture.playManager->phase = 0;
    ASSERT_GE(fixture.RunRound({}, replayBoard, 1), 0);
    EXPECT_EQ(test::RobotStates(replayBoard), test::RobotStates(picture.board));

    // Without a record nobody on manual play fires.
    Board quiet = replayBoard.Copy();
    const std::string before = test::RobotStates(quiet);
    fixture.recordPlayer = nullptr;
    fixture.playManager->phase = 0;
    ASSERT_GE(fixture.RunRound({}, quiet, 1), 0);
    EXPECT_EQ(test::RobotStates(quiet), before);
}

TEST(Shooting, BeamMovesOnlyAVictimThatSurvivedTheDamage) {
    struct Case {
        int victimLife;
        bool pushed;
    };
    // A's pressor beam pushes B away unless C's laser from above has destroyed B in the same step.
    const Case cases[] = {{9, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.victimLife);
        RoundFixture fixture;
        BoardPicture picture({"+----+----+----+", " .    . Cv .    ", "+    +    +    +", " . A> . B^ .    ",
                              "+----+----+----+"});
        picture.Robot('A').holster.Add(std::make_shared<Weapon_PressorBeam>());
        picture.Robot('C').holster.Add(std::make_shared<Weapon_Laser>());
        picture.Robot('B').life = c.victimLife;
        for (char letter : {'A', 'C'}) {
            const std::string uid(1, letter);
            auto player = std::make_unique<Player>(uid, uid, 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
            fixture.playManager->playingPlayers.push_back(player.get());
            fixture.playManager->players.try_emplace(uid, std::move(player));
        }
        ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);
        // A destroyed B respawns on its home tile after the round.
        EXPECT_EQ(picture.Robot('B').position, Vector(c.pushed ? 2 : 1, 0));
        EXPECT_EQ(picture.Robot('B').deaths, c.pushed ? 0 : 1);
    }
}

TEST(Shooting, RobotDestroyedByOneShotStillReceivesTheOthers) {
    RoundFixture fixture;
    // A from the left and C from above both hit B, which the first hit destroys.
    BoardPicture picture(
        {"+----+----+----+", " .    . Cv .    ", "+    +    +    +", " . A> . B^ .    ", "+----+----+----+"});
    picture.Robot('B').life = 1;
    for (char letter : {'A', 'C'}) {
        Pawn& pawn = picture.Robot(letter);
        pawn.holster.Add(std::make_shared<Weapon_Laser>());
        auto player =
            std::make_unique<Player>(pawn.name, pawn.uid, 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
        fixture.playManager->playingPlayers.push_back(player.get());
        fixture.playManager->players.try_emplace(pawn.uid, std::move(player));
    }
    ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);
    EXPECT_EQ(picture.Robot('B').deaths, 1);
    for (char letter : {'A', 'C'}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(picture.Robot(letter).damageGiven, 1);
        EXPECT_EQ(picture.Robot(letter).kills, 1);
    }
}

}  // namespace
}  // namespace gs
