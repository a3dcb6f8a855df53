/*
 * Exercises a robot's state through damage, death, repair, movement, checkpoints, time and
 * copying. Each test builds a Pawn, mostly through Robot(), calls its methods directly and
 * compares the public fields afterwards; no board or game loop takes part. SetUp puts the global
 * start life at 9, and full life in these tests means that value. Shields live in the pawn's
 * holster, so the damage tests read them back through ShieldPoints() besides looking at life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

class PawnTest : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::Get().startLife = 9; }

    // Life is overwritten after construction, so a test can start below the start life. Shields go
    // in by list order, which makes the last entry the first to absorb a hit.
    static Pawn Robot(int life, std::initializer_list<int> shields = {}) {
        Pawn pawn("Robo", "uid-1", {2, 3}, Vector::forward());
        pawn.life = life;
        for (int points : shields) {
            auto shield = std::make_unique<Device_Shield>();
            shield->shieldPoints = points;
            pawn.holster.Add(std::move(shield));
        }
        return pawn;
    }

    // A worn-out shield gives no entry instead of a 0: {3, 3} after a hit of 4 reads {2}.
    static std::vector<int> ShieldPoints(const Pawn& pawn) {
        std::vector<int> points;
        for (const auto* shield : pawn.holster.GetAll<Device_Shield>())
            points.push_back(shield->shieldPoints);
        return points;
    }
};

TEST_F(PawnTest, NewRobotStandsOnItsHomePoseAtFullLife) {
    Pawn pawn("Robo", "uid-1", {2, 3}, Vector::left());
    EXPECT_TRUE(pawn.IsAlive());
    EXPECT_EQ(pawn.life, 9);
    EXPECT_EQ(pawn.homePosition, Vector(2, 3));
    EXPECT_EQ(pawn.homeOrientation, Vector::left());
    EXPECT_FALSE(pawn.previousPosition.has_value());
    EXPECT_EQ(pawn.destroyedIndex, -1);
    EXPECT_EQ(pawn.frozenIndex, -1);
    EXPECT_EQ(pawn.ToString(), "Robo");
}

TEST_F(PawnTest, ShieldsAbsorbFromTheLastTowardsTheFirst) {
    // For {3, 3} and damage 8 the shields absorb 6 and the remaining 2 take life from 9 to 7. For
    // life 3 and damage 5 life stops at 0 and does not become -2.
    struct Case {
        int life;
        std::initializer_list<int> shields;
        int damage;
        int lifeAfter;
        std::vector<int> shieldsAfter;
        int deaths;
    } cases[] = {
        {9, {3, 3}, 2, 9, {3, 1}, 0}, {9, {3, 3}, 4, 9, {2}, 0}, {9, {3, 3}, 6, 9, {}, 0},
        {9, {3, 3}, 8, 7, {}, 0},     {9, {}, 4, 5, {}, 0},      {3, {}, 5, 0, {}, 1},
        {3, {3}, 6, 0, {}, 1},        {9, {3}, 0, 9, {3}, 0},
    };
    for (const auto& c : cases) {
        Pawn pawn = Robot(c.life, c.shields);
        pawn.TakeDamage(c.damage, 4);
        EXPECT_EQ(pawn.life, c.lifeAfter) << "damage " << c.damage;
        EXPECT_EQ(ShieldPoints(pawn), c.shieldsAfter) << "damage " << c.damage;
        EXPECT_EQ(pawn.deaths, c.deaths) << "damage " << c.damage;
        // The second argument of TakeDamage is stored only when the hit destroys the robot;
        // otherwise the index stays at -1.
        EXPECT_EQ(pawn.destroyedIndex, c.deaths ? 4 : -1) << "damage " << c.damage;
        // The whole hit counts, including what shields absorbed and what went beyond the remaining
        // life.
        EXPECT_EQ(pawn.damageTaken, c.damage);
    }
}

TEST_F(PawnTest, SecondHitOnADestroyedRobotCountsNoSecondDeathButASecondKill) {
    Pawn first = Robot(9), second = Robot(9), victim = Robot(3);
    first.GiveDamage(5, victim, 0);
    // The robot is already at 0 here. The index of the first, fatal hit must survive, while
    // damageTaken still grows to 5 + 2 = 7.
    second.GiveDamage(2, victim, 1);
    EXPECT_EQ(victim.life, 0);
    EXPECT_EQ(victim.deaths, 1);
    EXPECT_EQ(victim.destroyedIndex, 0);
    EXPECT_EQ(victim.damageTaken, 7);
    EXPECT_EQ(first.kills, 1);
    EXPECT_EQ(second.kills, 1);
    EXPECT_EQ(first.damageGiven, 5);
}

TEST_F(PawnTest, HitOnACopyLeavesTheSourceUnchanged) {
    Pawn source = Robot(9, {3, 3});
    Pawn copy = source.Copy();
    // The 5 points use up the copy's last shield and 2 of the first, leaving {1}. Shared shield
    // objects would show the same loss in the source.
    copy.TakeDamage(5, 0);
    copy.SetCptVisited(0);
    copy.SetShopVisited(2);
    EXPECT_EQ(ShieldPoints(source), (std::vector<int>{3, 3}));
    EXPECT_EQ(ShieldPoints(copy), (std::vector<int>{1}));
    EXPECT_EQ(source.damageTaken, 0);
    EXPECT_EQ(source.NextCptIndex(), 0);
    EXPECT_FALSE(source.IsShopVisited(2));
    EXPECT_EQ(copy.positionTrail, source.positionTrail);
    // And the other way round: the source's hit leaves the copy's shield alone.
    Pawn second = source.Copy();
    source.TakeDamage(1, 0);
    EXPECT_EQ(ShieldPoints(second), (std::vector<int>{3, 3}));
}

TEST_F(PawnTest, RepairRules) {
    test::LogCapture log;
    Pawn pawn = Robot(4);
    // Set by hand on a living robot so that PowerDown can be seen to reset it to -1.
    pawn.destroyedIndex = 2;
    pawn.RecoverHealth(3);
    EXPECT_EQ(pawn.life, 7);
    // 7 + 5 would be 12; repair stops at the start life of 9.
    pawn.RecoverHealth(5);
    EXPECT_EQ(pawn.life, 9);

    pawn.life = 3;
    pawn.PowerDown();
    EXPECT_TRUE(pawn.isPoweredDown);
    EXPECT_EQ(pawn.life, 9);
    EXPECT_EQ(pawn.destroyedIndex, -1);

    // From life 0 a repair is refused: life stays 0 and a message is logged.
    pawn.Die(0);
    pawn.RecoverHealth(1);
    EXPECT_EQ(pawn.life, 0);
    EXPECT_TRUE(log.Contains("Pawn: Trying to revive pawn illegaly"));
}

TEST_F(PawnTest, DieOnlyOnceAndMoveToHome) {
    Pawn pawn = Robot(9);
    pawn.UpdatePositionTo({2, 5});
    pawn.Die(1);
    pawn.Die(2);
    EXPECT_EQ(pawn.deaths, 1);
    EXPECT_EQ(pawn.destroyedIndex, 1);
    EXPECT_EQ(pawn.traversedTiles, 2);

    pawn.UpdateOrientationTo(Vector::back());
    // The robot was facing back; without a given orientation it ends up facing forward, as it was
    // built.
    pawn.MoveToHome({0, 0}, std::nullopt);
    EXPECT_EQ(pawn.position, Vector(0, 0));
    EXPECT_EQ(pawn.orientation, Vector::forward());
    EXPECT_FALSE(pawn.previousPosition.has_value());
    EXPECT_TRUE(pawn.IsAlive());
    EXPECT_EQ(pawn.destroyedIndex, -1);
}

TEST_F(PawnTest, CheckpointQueriesAndTime) {
    Pawn pawn = Robot(9);
    // Each call reports the next checkpoint in turn, and the value is the order of arrival. Order
    // 0 occurs twice, so FirstToCptCount gives 2.
    for (int order : {0, 2, 0}) pawn.SetCptVisited(order);
    EXPECT_EQ(pawn.FirstToCptCount(), 2);
    EXPECT_EQ(pawn.CptVisitedOrder(1), 2);
    EXPECT_EQ(pawn.CptVisitedOrder(3), -1);
    EXPECT_EQ(pawn.CptVisitedOrder(-1), -1);
    EXPECT_TRUE(pawn.IsCptVisited(2));
    EXPECT_FALSE(pawn.IsCptVisited(3));
    // Each time is cut to whole units before it is added: 2 + 0 = 2, whereas 2.9 + 0.5 summed
    // first would give 3.
    pawn.AddTime(2.9f);
    pawn.AddTime(0.5f);
    EXPECT_EQ(pawn.timeUsed, 2);
    // The total stops at the largest int; nonsense times add nothing.
    pawn.AddTime(-5.0f);
    pawn.AddTime(std::nanf(""));
    EXPECT_EQ(pawn.timeUsed, 2);
    pawn.AddTime(3e9f);
    EXPECT_EQ(pawn.timeUsed, std::numeric_limits<int>::max());
    pawn.AddTime(10.0f);
    EXPECT_EQ(pawn.timeUsed, std::numeric_limits<int>::max());
    // A sum made in float would round this close to the limit; the exact result is max - 3 + 2 =
    // max - 1.
    pawn.timeUsed = std::numeric_limits<int>::max() - 3;
    pawn.AddTime(2.0f);
    EXPECT_EQ(pawn.timeUsed, std::numeric_limits<int>::max() - 1);
}

TEST_F(PawnTest, AnAnchorMakesTheRobotImmoveable) {
    Pawn pawn = Robot(9);
    EXPECT_TRUE(pawn.IsMoveable());
    EXPECT_EQ(pawn.GetWeapon(), nullptr);
    pawn.holster.Add(std::make_unique<Device_Anchor>());
    EXPECT_FALSE(pawn.IsMoveable());
}

TEST_F(PawnTest, TurnsAndFreshCopy) {
    Pawn pawn = Robot(9);
    pawn.TurnLeft();
    EXPECT_EQ(pawn.orientation, Vector::left());
    pawn.Turn(RotationMatrix::right());
    EXPECT_EQ(pawn.orientation, Vector::forward());
    pawn.UTurn();
    EXPECT_EQ(pawn.orientation, Vector::back());
    pawn.UpdatePositionTo({5, 5});
    pawn.life = 2;
    // Fresh keeps the uid and the home pose but none of the wear: life 2 becomes 9 and the
    // travelled tiles return to 0.
    Pawn fresh = Pawn::Fresh(pawn);
    EXPECT_EQ(fresh.uid, "uid-1");
    EXPECT_EQ(fresh.position, Vector(2, 3));
    EXPECT_EQ(fresh.orientation, Vector::forward());
    EXPECT_EQ(fresh.life, 9);
    EXPECT_EQ(fresh.traversedTiles, 0);
}

}  // namespace
}  // namespace gs
