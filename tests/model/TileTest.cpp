/*
 * Checks what single board parts report: the planning cost of a move on different tiles, the links
 * a tile keeps to its neighbours, and the damage counters of a wall. The tiles and walls are built
 * directly with null for their fourth or second constructor argument, so no board is involved. The
 * last test shares one wall between threads and compares exact totals, which a lost update would
 * lower.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Wall.h"

namespace gs {
namespace {

TEST(Tile, PlanningCosts) {
    // The expected belt costs fit a simple rule, with n the third argument: 3 - n along the belt,
    // 4 + n against it and 4 across. For n = 1 that gives 2, 5 and 4.
    const BeltTile normal({0, 0}, nullptr, 1, Vector::forward(), Vector::forward(), std::nullopt,
                          std::nullopt);
    // The two directions differ here, which shows that the second one sets the cost: left is cheap
    // at 1, right costs 6, and back, the first direction, counts as across.
    const BeltTile express({0, 0}, nullptr, 2, Vector::back(), Vector::left(), std::nullopt, Vector::back());
    const GearTile gear({0, 0}, nullptr, RotationMatrix::left());
    const PitTile pit({0, 0}, nullptr);
    const StartTile start({0, 0}, nullptr, 1);
    struct Case {
        const Tile* tile;
        Vector move;
        float cost;
    } cases[] = {
        {&normal, Vector::forward(), 2}, {&normal, Vector::back(), 5},   {&normal, Vector::right(), 4},
        {&express, Vector::left(), 1},   {&express, Vector::right(), 6}, {&express, Vector::back(), 4},
        {&gear, Vector::left(), 4},      {&pit, Vector::forward(), 100}, {&pit, Vector::left(), 100},
        {&start, Vector::back(), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tile->GetPlanningCost(c.move), c.cost) << c.tile->Name() << " " << c.move.ToString();
}

TEST(Tile, LinksGoIntoTheSlotOfTheirDirection) {
    PlainTile tile({3, 11}, nullptr);
    EXPECT_EQ(tile.Name(), "3:11");
    EXPECT_FALSE(tile.GetNeighbour(Vector::forward()));
    tile.AddMoveable(Vector::forward());
    tile.AddObstructed(Vector::back());
    tile.AddVoid(Vector::left());
    tile.AddMoveable(Vector::right());
    tile.AddObstructed(Vector::right());  // replaces the link
    // Index and direction address the same slots: 0 is forward and 1 is back. The link's position
    // is the tile's own plus the direction, so (3, 11) forward gives (3, 12).
    EXPECT_TRUE(tile.GetNeighbour(0).IsMoveable());
    EXPECT_EQ(tile.GetNeighbour(0).position, Vector(3, 12));
    EXPECT_TRUE(tile.GetNeighbour(1).IsObstructed());
    EXPECT_EQ(tile.GetNeighbour(Vector::left()).kind, Tile::Void);
    EXPECT_EQ(tile.GetNeighbour(Vector::left()).position, Vector(2, 11));
    EXPECT_EQ(tile.GetNeighbour(Vector::right()).kind, Tile::Obstructed);
    // A direction that is no unit vector has no slot: an empty link, never a stray read.
    for (Vector odd : {Vector(1, 1), Vector(0, 0), Vector(0, 2), Vector(-5, 0)})
        EXPECT_FALSE(tile.GetNeighbour(odd)) << odd.ToString();
    // Indexes just outside the slots also give an empty link.
    EXPECT_FALSE(tile.GetNeighbour(4));
    EXPECT_FALSE(tile.GetNeighbour(-1));
    EXPECT_TRUE(tile.Is<PlainTile>());
    // Asking for the wrong tile type yields null, so callers can test the result.
    EXPECT_EQ(tile.As<PitTile>(), nullptr);
}

TEST(Wall, LasersAndCounters) {
    GameSettings::Get().startLife = 9;
    Wall plain("Wall03:04", {3, 4}, Vector::forward(), nullptr, 0, false, true);
    EXPECT_EQ(plain.GetWeapon(), nullptr);
    EXPECT_EQ(plain.uid, "Wall03:04");
    EXPECT_TRUE(plain.hasOddPusher);
    Pawn robot("R", "R", {3, 4}, Vector::forward());
    robot.life = 2;
    // Two hits of 1 take life from 2 to 0. Both count as damage given, but only the second, which
    // ends the life, counts as a kill.
    plain.GiveDamage(1, robot, 0);
    // Has no effect on the counters: damage taken is still 0 below.
    plain.TakeDamage(5, 0);
    plain.GiveDamage(1, robot, 0);
    EXPECT_EQ(robot.life, 0);
    EXPECT_EQ(plain.DamageGiven(), 2);
    EXPECT_EQ(plain.Kills(), 1);
    EXPECT_EQ(plain.DamageTaken(), 0);

    Wall laser("Wall01:01", {1, 1}, Vector::left(), nullptr, 3, false, false);
    // The fifth constructor argument decides: 0 left the plain wall without a weapon, 3 gives one
    // with damage 3. The assertion protects the dereference that follows.
    ASSERT_NE(laser.GetWeapon(), nullptr);
    EXPECT_EQ(laser.GetWeapon()->damage, 3);
}

// Board copies on several worker threads share one wall.
TEST(WallThreads, CountersAddUpUnderConcurrentHits) {
    // Written before the first worker starts, so no thread runs while the setting changes.
    GameSettings::Get().startLife = 9;
    Wall wall("Wall00:00", {0, 0}, Vector::forward(), nullptr, 1, false, false);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&wall] {
            for (int i = 0; i < 1000; ++i) {
                // Each victim belongs to one thread, leaving the wall as the only object the
                // workers change together. With life 1 every hit is fatal, so kills must equal
                // damage: 4 * 1000 = 4000.
                Pawn victim("V", "V", {0, 0}, Vector::forward());
                victim.life = 1;
                wall.GiveDamage(1, victim, 0);
            }
        });
    }
    // The totals are final only after all workers have ended.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(wall.DamageGiven(), 4000);
    EXPECT_EQ(wall.Kills(), 4000);
}

}  // namespace
}  // namespace gs
