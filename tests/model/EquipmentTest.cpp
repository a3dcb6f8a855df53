/*
 * Checks the equipment of a robot board game: looking items up by class name, weapon lines and
 * beams, consumables laid on tiles, and a navigator that lights a route. Most tests draw a small
 * board as text, act on it through one item, then compare return values, lives, tiles or the
 * redrawn board with a table of cases. Boards are usually built afresh for each case, because
 * damage, moves and laid items stay on them. The navigator tests share a fixture that swaps
 * class-wide hooks for recording ones, so it must clear them afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Consumables.h"
#include "model/Device_Anchor.h"
#include "model/Device_CheapNavigator.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/Utility.h"
#include "model/Weapon_MultiLaser.h"
#include "model/Weapons.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::LogCapture;

// Builds the open edge line that fits a row. A cell takes five characters, but the last one may be
// cut short, so the division rounds up: " . A> ." has 7 characters, (7 + 4) / 5 gives 2 columns,
// and the result is "+    +    +".
std::string EdgeFor(std::string_view row) {
    std::string edge = "+";
    for (size_t column = 0; column < (row.size() + 4) / 5; ++column) edge += "    +";
    return edge;
}

// A one-row board with its open top and bottom edges.
BoardPicture Row(std::string_view row) {
    const std::string edge = EdgeFor(row);
    return BoardPicture({edge, row, edge});
}

// The expected text for a row, framed exactly as Row frames its board, so that it can be compared
// with BoardPicture::Draw. No board is built from it.
std::string DrawRow(std::string_view row) {
    const std::string edge = EdgeFor(row);
    return BoardPicture::Text({edge, row, edge});
}

TEST(EquipmentRegistry, EveryKindRoundTripsThroughItsClassName) {
    struct Case {
        const char* className;
        const char* name;
        const char* symbol;
        const char* classSymbol;
        int quantity;
    } cases[] = {
        {"Weapon_Laser", "Laser", "LaserPrefab", "PawnTarget", 0},
        {"Weapon_TwinLaser", "Twin Laser", "TwinLaserPrefab", "PawnTarget", 0},
        {"Weapon_RearLaser", "Rear Laser", "RearLaserPrefab", "PawnTarget", 0},
        {"Weapon_PressorBeam", "Pressor Beam", "PressorBeamPrefab", "PawnTarget", 0},
        {"Weapon_TractorBeam", "Tractor Beam", "TractorBeamPrefab", "PawnTarget", 0},
        {"Weapon_MultiLaser", "Multi Laser", "TwinLaserPrefab", "PawnTarget", 0},
        {"Device_Anchor", "Anchor", "AnchorPrefab", "Device", 0},
        {"Device_Shield", "Protective Coating", "ShieldPrefab", "Device", 0},
        {"Device_CacheMemory", "Cache Memory", "CacheMemoryPrefab", "Device", 0},
        {"Device_ExtendedMemory", "Extended Memory", "ExtendedMemoryPrefab", "Device", 0},
        {"Device_PowerAmp", "Power Amplifier", "PowerAmpPrefab", "Device", 0},
        {"Device_CheapNavigator", "Cheap Navigator", "CheapNavigatorPrefab", "Device", 0},
        {"Consumable_Toolkit", "Toolkit", "MedkitTextPrefab", "TrashCan", 1},
        {"Consumable_Mine", "Mine", "MineTextPrefab", "TrashCan", 1},
        {"Consumable_Cogs", "Cogs", "CogsTextPrefab", "TrashCan", 0},
    };
    // Gathers the class names of the table so that the registry can be checked for extras as well
    // as gaps: registering a further equipment class fails the comparison below until it gets a
    // row here.
    std::set<std::string> expected;
    for (const auto& c : cases) {
        expected.insert(c.className);
        std::unique_ptr<Equipment> item = Equipment::FromClassName(c.className);
        ASSERT_NE(item, nullptr) << c.className;
        EXPECT_EQ(item->name, c.name);
        EXPECT_EQ(item->GetCardSymbol(), c.symbol) << c.className;
        EXPECT_EQ(item->GetCardClassSymbol(), c.classSymbol) << c.className;
        EXPECT_EQ(item->quantity, c.quantity) << c.className;
        EXPECT_EQ(item->cost, 0);
        EXPECT_FALSE(item->information.empty()) << c.className;
        EXPECT_EQ(Equipment::ClassNameOf(*item), c.className);
        // A copy keeps the id of its source, while a second item made from the same class name
        // gets its own. The laid consumables and Refresh tests rely on ids being carried over in
        // this way.
        EXPECT_EQ(item->Copy()->id, item->id);
        EXPECT_NE(Equipment::FromClassName(c.className)->id, item->id) << "ids are unique";
    }
    // Compared as sets, so the order in which classes register does not matter.
    const std::vector<std::string> names = ClassRegistry<Equipment>::Global().Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);

    // The consumables also travel by their short names.
    for (const char* name : {"Toolkit", "Mine", "Cogs"}) {
        std::unique_ptr<Consumable> item = Consumable::FromName(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->name, name);
    }
    EXPECT_EQ(Consumable::FromName("Mine")->damage, 4);
}

TEST(EquipmentRegistry, UnknownNamesGiveNoneWithALogLine) {
    // The capture has to exist before the lookups, since their log lines are what is checked.
    LogCapture log;
    EXPECT_EQ(Equipment::FromClassName("Weapon_Railgun"), nullptr);
    EXPECT_EQ(Equipment::FromClassName("Laser"), nullptr);
    // FromName puts "Consumable_" in front of the short name before the lookup, which is why the
    // logged name is Consumable_Laser and why a weapon's short name cannot match.
    EXPECT_EQ(Consumable::FromName("Laser"), nullptr);  // a weapon, not a consumable
    EXPECT_TRUE(log.Contains("Error, Weapon_Railgun does not exist"));
    EXPECT_TRUE(log.Contains("Error, Laser does not exist"));
    EXPECT_TRUE(log.Contains("Error, Consumable_Laser does not exist"));
    // Three failed lookups and three errors: each failure logs exactly once.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 3);
}

TEST(EquipmentRegistry, RefreshGivesNewItemsWithTheOldIds) {
    LogCapture log;
    Weapon_TwinLaser twin;
    Device_Shield shield;
    // Moves the shield away from its starting value, so that the 3 found after the refresh shows a
    // newly made item and not a copy of the worn one.
    shield.shieldPoints = 1;
    // The results come back in the order of the input, which the index checks and the cast to
    // Device_Shield below depend on.
    const auto fresh = Equipment::Refresh({&twin, &shield});
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0]->id, twin.id);
    EXPECT_EQ(fresh[0]->name, "Twin Laser");
    EXPECT_EQ(fresh[1]->id, shield.id);
    EXPECT_EQ(static_cast<const Device_Shield&>(*fresh[1]).shieldPoints, 3);
    EXPECT_TRUE(log.Contains("Refreshing equipment Weapon_TwinLaser"));
    EXPECT_TRUE(log.Contains("Refreshing equipment Device_Shield"));
}

// A robot A between B ahead and C behind, all facing forward, room above B.
const std::vector<std::string_view> column = {
    "+    +", " .   ", "+    +", " . B^", "+    +", " .   ", "+    +", " . A^", "+    +", " . C^", "+    +",
};

// Amplifiers double the damage once, however many are held: a twin laser goes from 2 to 4 with one
// and stays at 4 with two. Pressor and tractor beams hit but deal 0, amplified or not.
TEST(WeaponDamage, KindsAmplifiersAndWalls) {
    struct Case {
        const char* className;
        int amplifiers;
        char victim;
        int damage;
    } cases[] = {
        {"Weapon_Laser", 0, 'B', 1},     {"Weapon_Laser", 2, 'B', 2},       {"Weapon_TwinLaser", 0, 'B', 2},
        {"Weapon_TwinLaser", 1, 'B', 4}, {"Weapon_TwinLaser", 2, 'B', 4},   {"Weapon_RearLaser", 0, 'C', 1},
        {"Weapon_RearLaser", 1, 'C', 2}, {"Weapon_PressorBeam", 2, 'B', 0}, {"Weapon_TractorBeam", 1, 'B', 0},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::string(c.className) + " with " + std::to_string(c.amplifiers) + " amplifiers";
        // A fresh board per case, as both the lost life and the amplifiers added to the holster
        // would otherwise carry over into the next one.
        BoardPicture picture(column);
        Pawn& shooter = picture.Robot('A');
        for (int i = 0; i < c.amplifiers; ++i) shooter.holster.Add(std::make_unique<Device_PowerAmp>());
        std::unique_ptr<Equipment> item = Equipment::FromClassName(c.className);
        const auto* weapon = dynamic_cast<const Weapon*>(item.get());
        ASSERT_NE(weapon, nullptr) << what;
        Pawn& victim = picture.Robot(c.victim);
        const int lifeBefore = victim.life;
        // Shoot returns the robot it hit, so comparing addresses proves which robot was struck,
        // even for beams that take no life.
        EXPECT_EQ(weapon->Shoot(picture.board, shooter, false), &victim) << what;
        EXPECT_EQ(lifeBefore - victim.life, c.damage) << what;
        EXPECT_EQ(shooter.damageGiven, c.damage) << what;
        // The robot on the other side of the shooter must be untouched, which catches a weapon
        // firing both ways. Comparing with the victim's earlier life works because both robots
        // start with the same life.
        EXPECT_EQ(picture.Robot(c.victim == 'B' ? 'C' : 'B').life, lifeBefore) << what;
    }

    // A wall's laser of three beams deals three, and a wall never amplifies.
    BoardPicture picture(column);
    Wall* wall = picture.AddWallLaser({0, 3}, Vector::back(), 3);
    ASSERT_NE(wall, nullptr);
    const int lifeBefore = picture.Robot('B').life;
    EXPECT_EQ(wall->GetWeapon()->Shoot(picture.board, *wall, true), &picture.Robot('B'));
    EXPECT_EQ(lifeBefore - picture.Robot('B').life, 3);
}

TEST(WeaponLine, RangeDirectionWallsAndTheShootersOwnTile) {
    {
        BoardPicture picture(column);
        Weapon_Laser laser;
        // B stands two tiles ahead of A with one empty tile between them, so range 1 ends on the
        // empty tile and range 2 just reaches B.
        laser.range = 1;
        EXPECT_EQ(laser.Shoot(picture.board, picture.Robot('A'), false), nullptr) << "out of range";
        laser.range = 2;
        EXPECT_EQ(laser.Shoot(picture.board, picture.Robot('A'), false), &picture.Robot('B'));
        // From the front robot nothing lies ahead; its rear laser finds A, the first behind.
        EXPECT_EQ(Weapon_Laser().Shoot(picture.board, picture.Robot('B'), false), nullptr);
        EXPECT_EQ(Weapon_RearLaser().Shoot(picture.board, picture.Robot('B'), false), &picture.Robot('A'));
        // C stands on the last row with its back to the edge, so a rear shot finds nobody and
        // gives null.
        EXPECT_EQ(Weapon_RearLaser().Shoot(picture.board, picture.Robot('C'), false), nullptr);
    }
    {
        BoardPicture picture({
            "+    +",
            " . B^",
            "+----+",
            " . A^",
            "+    +",
        });
        const int lifeBefore = picture.Robot('B').life;
        EXPECT_EQ(Weapon_TwinLaser().Shoot(picture.board, picture.Robot('A'), false), nullptr)
            << "wall between";
        EXPECT_EQ(picture.Robot('B').life, lifeBefore);
    }
}

// A beam moves its victim one tile at most, towards the shooter or away from it. A hit is reported
// even when the victim cannot move, because the shooter or a wall is in the way, and even when the
// move kills it in a hole or over the edge. A wall before the victim stops the beam itself, and
// then there is no hit. A pushed robot pushes the one behind it: with B and C adjacent, both shift
// by one.
TEST(WeaponBeams, PushAndPullTheFirstRobotAhead) {
    struct Case {
        const char* className;
        std::string_view before;
        std::string_view after;
        bool hit;
        bool victimAlive;
    } cases[] = {
        {"Weapon_TractorBeam", " . A> . B>", " . A> . B>", true, true},
        {"Weapon_TractorBeam", " . A> .    .    . B>", " . A> .    . B> .", true, true},
        {"Weapon_TractorBeam", " . A> .    o    . B>", " . A> .    o    .", true, false},
        {"Weapon_TractorBeam", " . A>|.    . B>", " . A>|.    . B>", false, true},
        {"Weapon_PressorBeam", " . A> . B>|.", " . A> . B>|.", true, true},
        {"Weapon_PressorBeam", " . A> . B> o", " . A> .    o", true, false},
        {"Weapon_PressorBeam", " . A> . B> . C> .", " . A> .    . B> . C>", true, true},
        {"Weapon_PressorBeam", " . A> . B>", " . A> .", true, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.className) + " on \"" + std::string(c.before) + "\"";
        BoardPicture picture = Row(c.before);
        std::unique_ptr<Equipment> item = Equipment::FromClassName(c.className);
        const auto& weapon = dynamic_cast<const Weapon&>(*item);
        const int lifeBefore = picture.Robot('B').life;
        EXPECT_EQ(weapon.Shoot(picture.board, picture.Robot('A'), false),
                  c.hit ? &picture.Robot('B') : nullptr)
            << what;
        EXPECT_EQ(BoardPicture::Draw(picture.board), DrawRow(c.after)) << what;
        // A dead robot is gone from the drawing but can still be looked up by its letter, so its
        // fate can be asked for after the shot.
        EXPECT_EQ(picture.Robot('B').IsAlive(), c.victimAlive) << what;
        // Life is compared for survivors only, to show that the beam's push or pull costs nothing
        // by itself.
        if (c.victimAlive) {
            EXPECT_EQ(picture.Robot('B').life, lifeBefore) << what;
        }
    }

    // An anchored robot is not moved by a beam.
    for (const char* className : {"Weapon_TractorBeam", "Weapon_PressorBeam"}) {
        BoardPicture picture = Row(" . A> .    . B> .");
        picture.Robot('B').holster.Add(std::make_unique<Device_Anchor>());
        EXPECT_EQ(dynamic_cast<const Weapon&>(*Equipment::FromClassName(className))
                      .Shoot(picture.board, picture.Robot('A'), false),
                  &picture.Robot('B'));
        EXPECT_EQ(BoardPicture::Draw(picture.board), DrawRow(" . A> .    . B> .")) << className;
    }
}

// Play reports success for these items although it has no effect, so a true result does not mean
// that the board changed. One board serves all the items, so a change made by one would also show
// up for those after it.
TEST(EquipmentPlay, WeaponsAndDevicesChangeNothingWhenPlayed) {
    BoardPicture picture = Row(" . A> . B>");
    const std::string before = BoardPicture::Draw(picture.board);
    for (const char* className :
         {"Weapon_Laser", "Weapon_PressorBeam", "Device_PowerAmp", "Device_CacheMemory",
          "Device_ExtendedMemory", "Device_Anchor", "Device_Shield"}) {
        std::unique_ptr<Equipment> item = Equipment::FromClassName(className);
        EXPECT_TRUE(item->Play(picture.board, picture.Robot('A'))) << className;
        EXPECT_EQ(BoardPicture::Draw(picture.board), before) << className;
        // Both robots start with equal life, so a shot fired by playing a weapon would make the
        // two differ.
        EXPECT_EQ(picture.Robot('B').life, picture.Robot('A').life) << className;
    }
}

TEST(ConsumableKinds, ToolkitRepairsFully) {
    BoardPicture picture = Row(" . A> . B>");
    Pawn& robot = picture.Robot('A');
    const int full = robot.life;
    // Leaves exactly 1 life, the lowest value at which the robot still counts as alive, so the
    // toolkit has the largest possible repair to make.
    robot.TakeDamage(full - 1, 0);
    ASSERT_EQ(robot.life, 1);
    Consumable_Toolkit toolkit;
    EXPECT_TRUE(toolkit.Play(picture.board, robot));
    EXPECT_EQ(robot.life, full);
    EXPECT_EQ(robot.destroyedIndex, -1);
}

// Playing a mine or cogs lays a copy behind the robot (on its own tile when a
// wall or the edge is behind it); the item itself stays with its user.
TEST(ConsumableKinds, MinesAndCogsAreLaidBehindTheirRobot) {
    struct Case {
        std::string_view row;
        // The tile where the item should lie, or nothing when Play must refuse. The belt row shows
        // that the own tile is a fallback only for a blocked way back: a tile behind that can be
        // reached but not used makes Play return false.
        std::optional<Vector> laidAt;
    } cases[] = {
        {" .    . A>", Vector(0, 0)},
        {" .   |. A>", Vector(1, 0)},  // a wall behind: own tile
        {" . A> .", Vector(0, 0)},     // the open edge behind: own tile
        {" b^   . A>", std::nullopt},  // a belt behind
    };
    for (const char* className : {"Consumable_Mine", "Consumable_Cogs"}) {
        for (const auto& c : cases) {
            const std::string what = std::string(className) + " on \"" + std::string(c.row) + "\"";
            BoardPicture picture = Row(c.row);
            std::unique_ptr<Equipment> item = Equipment::FromClassName(className);
            EXPECT_EQ(item->Play(picture.board, picture.Robot('A')), c.laidAt.has_value()) << what;
            int lying = 0;
            // Scans the whole row instead of the expected tile alone, so an item laid twice or in
            // the wrong place is noticed too.
            for (int x = 0; x < picture.board.GetTileSizeX(); ++x)
                if (const Consumable* laid = picture.board.GetConsumable({x, 0})) {
                    ++lying;
                    EXPECT_EQ(c.laidAt, std::optional(Vector(x, 0))) << what;
                    EXPECT_EQ(laid->id, item->id) << what;
                    EXPECT_EQ(laid->name, item->name) << what;
                    // Same id and name but another address: the board holds its own copy, so the
                    // played item can be used up or destroyed independently.
                    EXPECT_NE(laid, item.get()) << what;
                }
            EXPECT_EQ(lying, c.laidAt ? 1 : 0) << what;
        }
    }

    // A consumable already lying on the candidate tile: no second try on the own tile.
    BoardPicture picture = Row(" .    . A>");
    // The cogs take tile 0, behind the robot. The mine then finds that tile occupied and is
    // refused, leaving tile 1 under the robot empty.
    EXPECT_TRUE(Consumable_Cogs().Play(picture.board, picture.Robot('A')));
    EXPECT_FALSE(Consumable_Mine().Play(picture.board, picture.Robot('A')));
    EXPECT_EQ(picture.board.GetConsumable({1, 0}), nullptr);
    EXPECT_EQ(picture.board.GetConsumable({0, 0})->name, "Cogs");
}

TEST(ConsumableKinds, AMineGoesOffHarmlesslyAndCogsTurnAndStay) {
    BoardPicture picture = Row(" . A> .");
    Pawn& robot = picture.Robot('A');
    const int life = robot.life;
    ASSERT_TRUE(Consumable_Mine().Play(picture.board, robot));  // laid on its own tile
    const Consumable* mine = picture.board.GetConsumable(robot.position);
    ASSERT_NE(mine, nullptr);
    // Activating a mine takes it off the board, so the checks after this ask the board again and
    // no longer use the pointer.
    mine->Activate(picture.board, robot);
    EXPECT_EQ(picture.board.GetConsumable(robot.position), nullptr);
    EXPECT_EQ(robot.life, life);

    // Works only because the mine has left the tile; an occupied one would refuse the cogs.
    ASSERT_TRUE(Consumable_Cogs().Play(picture.board, robot));
    std::set<std::pair<int, int>> turnedTo;
    // Fixed seeds make the run repeatable. The robot keeps the turn from each pass, so its
    // orientation is read anew every time, and the set collects -1 for a left turn and 1 for a
    // right one. Both must turn up within the 16 passes.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        Utility::SeedSharedGenerators(seed, seed);
        const Vector before = robot.orientation;
        picture.board.GetConsumable(robot.position)->Activate(picture.board, robot);
        ASSERT_TRUE(robot.orientation == before.TurnLeft() || robot.orientation == before.TurnRight());
        turnedTo.insert({robot.orientation == before.TurnLeft() ? -1 : 1, 0});
        ASSERT_NE(picture.board.GetConsumable(robot.position), nullptr) << "cogs stay";
    }
    EXPECT_EQ(turnedTo.size(), 2u) << "both turns happen";
    EXPECT_EQ(robot.position, Vector(0, 0));
}

// Replaces the navigator's route search and lighting with recorders, so the tests can count
// searches and see the order in which lights go on and off without a real path finder.
class CheapNavigator : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake route is always just start and target, with a fixed text that the test later
        // looks for in the log.
        Device_CheapNavigator::routeSearch = [this](const Board&, const Tile& start, const Tile& target) {
            ++searches;
            lastTarget = target.position;
            return std::optional(Device_CheapNavigator::Route{{&start, &target}, "cost 3"});
        };
        Device_CheapNavigator::routeLights = [this](const std::vector<const Tile*>& tiles, bool on,
                                                    std::optional<uint32_t> color) {
            lights.push_back({tiles.size(), on, color});
        };
    }
    void TearDown() override {
        // The hooks belong to the class and hold a pointer to this fixture. Left in place, they
        // would outlive it and be called by a later test on a destroyed object.
        Device_CheapNavigator::routeSearch = nullptr;
        Device_CheapNavigator::routeLights = nullptr;
    }

    struct Light {
        size_t tiles;
        bool on;
        std::optional<uint32_t> color;
    };
    // Counts calls since SetUp across all navigators in the test, not per navigator.
    int searches = 0;
    Vector lastTarget;
    std::vector<Light> lights;
};

TEST_F(CheapNavigator, SearchesAgainOnlyWhenTheRobotOrItsCheckpointChanged) {
    LogCapture log;
    BoardPicture picture = Row(" c1   .    . A> c2");
    Pawn& robot = picture.Robot('A');
    Device_CheapNavigator navigator(0xFF4080C0u);
    EXPECT_TRUE(navigator.useColor);

    // The first call searches and lights the route; the second finds robot and checkpoint
    // unchanged, so it only lights the stored route again. That makes one search but two light
    // entries.
    navigator.Activate(picture.board, robot);
    navigator.Activate(picture.board, robot);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(lastTarget, Vector(0, 0));
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_TRUE(lights[1].on);
    EXPECT_EQ(lights[1].color, std::optional<uint32_t>(Device_CheapNavigator::Brighten(0xFF4080C0u)));
    EXPECT_TRUE(log.Contains("cost 3"));
    EXPECT_TRUE(log.Contains("Navigator took "));

    // A move makes the stored route stale. The next activation adds two entries: lights[2] turns
    // the old route off and lights[3] turns the new one on.
    picture.board.Move(robot, Vector::left());
    navigator.Activate(picture.board, robot);
    EXPECT_EQ(searches, 2);
    ASSERT_EQ(lights.size(), 4u);
    EXPECT_FALSE(lights[2].on) << "the old route goes dark first";

    // Each SetCptVisited call takes the robot one checkpoint further: the target is c1 at x 0
    // before this call, c2 at x 3 after it, and none after the second call near the end.
    robot.SetCptVisited(0);
    navigator.Activate(picture.board, robot);
    EXPECT_EQ(searches, 3);
    EXPECT_EQ(lastTarget, Vector(3, 0));

    navigator.DeActivate(picture.board, robot);
    EXPECT_FALSE(lights.back().on);

    // A second navigator has no route of its own yet, so it must search although the robot has not
    // moved. Without a colour it passes none to the lights.
    Device_CheapNavigator plain;
    EXPECT_FALSE(plain.useColor);
    plain.Activate(picture.board, robot);
    EXPECT_FALSE(plain.path.empty());
    EXPECT_TRUE(lights.back().on);
    EXPECT_EQ(lights.back().color, std::nullopt) << "the default light";

    // Past the last checkpoint there is nothing to search for; the old route stays lit.
    const int searchesBefore = searches;
    robot.SetCptVisited(0);
    navigator.Activate(picture.board, robot);
    EXPECT_EQ(searches, searchesBefore);
    // No search ran in this activation, so the path is the one found for c2. It also shows that
    // DeActivate darkens a route without discarding it.
    EXPECT_FALSE(navigator.path.empty());
}

TEST_F(CheapNavigator, WithoutASearchThereIsNoRoute) {
    // Undoes the hook from SetUp but keeps the light recorder, so the empty list proves that
    // nothing is lit when there is no route.
    Device_CheapNavigator::routeSearch = nullptr;
    BoardPicture picture = Row(" c1   . A>");
    Device_CheapNavigator navigator;
    navigator.Activate(picture.board, picture.Robot('A'));
    EXPECT_TRUE(navigator.path.empty());
    EXPECT_TRUE(lights.empty());
}

// Each of the four bytes, the top one included, is multiplied by 1.5 and capped at 255: 0x80
// becomes 0xC0, while 0xFF would be 382.5 and stays 0xFF. Exact halves go to the even neighbour,
// so 4.5 falls to 4 but 7.5 rises to 8; plain rounding up would fail the last row.
TEST(CheapNavigatorColor, BrightenedChannelsAreClampedAndRoundedHalfToEven) {
    struct Case {
        uint32_t color;
        uint32_t brightened;
    } cases[] = {
        {0x00000000u, 0x00000000u},
        {0xFF808040u, 0xFFC0C060u},
        {0x55AA0155u, 0x80FF0280u},  // 127.5 -> 128, 1.5 -> 2
        {0x03050101u, 0x04080202u},  // 4.5 -> 4, 7.5 -> 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device_CheapNavigator::Brighten(c.color), c.brightened) << std::hex << c.color;
}

}  // namespace
}  // namespace gs
