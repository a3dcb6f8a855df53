/*
 * Tests the workshop on two levels: the offer that GetShopItems draws for a player, and purchases
 * made while a whole round runs on a one-row board where robot A drives forward onto workshop w1.
 * The round tests give a player and its robot equal holsters, hand player and board to the play
 * manager and run WaitForMove as a routine to its end. A purchase has to show up in both holsters,
 * the player's and the robot's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "model/Device_Shield.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// Owning Weapon_TwinLaser has to keep Weapon_Laser out of the offer too, although the player does
// not hold that class itself.
TEST(Workshop, OfferHoldsAtMostThreeDistinctClassesThePlayerDoesNotOwn) {
    Player player("P", "P", 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
    player.holster.Add(std::make_shared<Weapon_TwinLaser>());
    for (int draw = 0; draw < 30; ++draw) {
        const auto offer = PlayManager::GetShopItems(player, 3);
        ASSERT_EQ(offer.size(), 3u);
        std::set<std::string> classes;
        for (const auto& item : offer) classes.insert(Equipment::ClassNameOf(*item));
        EXPECT_EQ(classes.size(), 3u);
        EXPECT_FALSE(classes.count("Weapon_TwinLaser"));
        EXPECT_FALSE(classes.count("Weapon_Laser"));
    }
    // A request for more than can be offered is cut short instead of being filled up with
    // duplicates: 20 asked for, 9 returned.
    EXPECT_EQ(PlayManager::GetShopItems(player, 20).size(), 9u);
}

TEST(Workshop, FirstVisitRepairsAndComputerPlayersBuyWhileTheyHaveRoom) {
    struct Case {
        const char* what;
        Player::Type type;
        int itemsOwned;
        int itemsAfter;
    };
    const int room = GameManager::settings().maxEquipmentInInventory;
    const Case cases[] = {{"computer player buys one item", Player::Type::AI, 0, 1},
                          {"computer player with a full holster buys nothing", Player::Type::AI, room, room},
                          {"a person is repaired only", Player::Type::MAIN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        BoardPicture picture({"+----+----+----+", " . A> w1   .    ", "+----+----+----+"});
        Pawn& robot = picture.Robot('A');
        const int full = robot.life;
        // Two points short, so that one repair ends at full - 1. A second repair, in the register
        // where A stays on the workshop, would reach full and be noticed.
        robot.life = full - 2;
        auto owner = std::make_unique<Player>("A", "A", 0, 0, 0xFFFFFFFFu, nullptr, c.type);
        Player& player = *owner;
        for (int i = 0; i < c.itemsOwned; ++i) player.holster.Add(std::make_shared<Weapon_Laser>());
        robot.holster = player.holster.Copy();
        // playingPlayers takes a plain pointer, so it must be read before the next line moves
        // owner into the map. The Player itself stays at its address, which keeps the player
        // reference valid.
        fixture.playManager->playingPlayers.push_back(owner.get());
        fixture.playManager->players.try_emplace("A", std::move(owner));
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        Board& board = *fixture.playManager->mainBoard;

        // Two registers with workshops served: A reaches the workshop and stays on it.
        RoutineHandle round = fixture.playManager->StartRoutine(
            fixture.playManager->WaitForMove(fixture.Program({{{"A", "Forward"}}, {{"A", "Dummy"}}}), board,
                                             2, false, true, false, nullptr, true));
        ASSERT_GE(fixture.RunUntilDone(round), 0);
        // Repaired once, on the first visit only.
        EXPECT_EQ(robot.life, full - 1);
        EXPECT_EQ(player.holster.Count(), c.itemsAfter);
        EXPECT_EQ(robot.holster.Count(), c.itemsAfter);
    }
}

// Replacing the robot's holster with a fresh copy of the player's after the purchase would bring
// back an unworn shield. The new item has to be added next to the worn one.
TEST(Workshop, PurchaseInMidRoundKeepsTheWearOfTheRobotsShield) {
    RoundFixture fixture;
    BoardPicture picture({"+----+----+----+", " . A> w1   .    ", "+----+----+----+"});
    Pawn& robot = picture.Robot('A');
    auto owner = std::make_unique<Player>("A", "A", 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
    Player& player = *owner;
    player.holster.Add(std::make_shared<Device_Shield>());
    robot.holster = player.holster.Copy();
    // The robot's shield absorbed two points earlier in the round.
    dynamic_cast<Device_Shield&>(robot.holster.Edit(0)).shieldPoints = 1;
    fixture.playManager->playingPlayers.push_back(owner.get());
    fixture.playManager->players.try_emplace("A", std::move(owner));
    fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
    Board& board = *fixture.playManager->mainBoard;

    RoutineHandle round = fixture.playManager->StartRoutine(
        fixture.playManager->WaitForMove(fixture.Program({{{"A", "Forward"}}, {{"A", "Dummy"}}}), board, 2,
                                         false, true, false, nullptr, true));
    ASSERT_GE(fixture.RunUntilDone(round), 0);

    ASSERT_EQ(player.holster.Count(), 2);
    ASSERT_EQ(robot.holster.Count(), 2);
    EXPECT_EQ(dynamic_cast<const Device_Shield&>(robot.holster[0]).shieldPoints, 1);
    EXPECT_EQ(Equipment::ClassNameOf(robot.holster[1]), Equipment::ClassNameOf(player.holster[1]));
    // Equal ids show that both holsters hold the same purchase, not two separate items of one
    // class.
    EXPECT_EQ(robot.holster[1].id, player.holster[1].id);
}

}  // namespace
}  // namespace gs
