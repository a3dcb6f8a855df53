/*
 * Runs rounds on small drawn boards and checks the choices a person makes along the way: which
 * weapon fires, what the workshop sells and where a fallen robot comes back. A test builds a
 * RoundFixture and hangs a ChoiceDisplay on its play manager, which plays the screen: it holds the
 * scripted answers with their delay and records what it was asked to show. These answers are set
 * before the round starts; afterwards the robots and the records are compared. Tables of cases
 * vary the player's clock, the delay and whether the screen can take a choice at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/Device_Shield.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::ChoiceDisplay;
using test::RoundFixture;
using test::ScopedPlayerTimer;

// A delay far beyond the 5 given to the player's timer, so the clock runs out before the scripted
// choice comes.
constexpr double NEVER = 1e9;

// Puts a new player into the manager, which owns it through the players map while the lists hold
// plain pointers. Only a MAIN player also joins mainPlayers; an AI player is just a playing one.
// Use each uid once per manager: try_emplace keeps an existing entry, so a second player of that
// uid would not be stored and the list pointers would outlive it.
Player& AddPlayer(PlayManager& manager, const std::string& uid, Player::Type type) {
    auto owned = std::make_unique<Player>(uid, uid, 0, 0, 0xFF0000FFu, nullptr, type);
    // Taken before the unique_ptr is moved into the map; the move hands over ownership but leaves
    // the Player at its address, so the reference stays good for the caller.
    Player& player = *owned;
    manager.playingPlayers.push_back(&player);
    if (type == Player::Type::MAIN) manager.mainPlayers.push_back(&player);
    manager.players.try_emplace(uid, std::move(owned));
    return player;
}

// A faces right between C and B: its laser hits B, its rear laser C.
const std::vector<std::string_view> CROSSFIRE = {
    "+----+----+----+",
    " . C^ . A> . B^ ",
    "+----+----+----+",
};

// The hit letter tells which weapon fired: 'B' stands ahead of A and is hit by the laser, the
// default because it is first in the holster, while 'C' behind is hit only if the scripted rear
// laser was taken.
TEST(HumanChoices, WeaponChosenOnTheTargetsOrTheFirstWeaponWithATarget) {
    struct Case {
        const char* what;
        bool timer;
        bool canChoose;
        double chooseAfter;
        char hit;
    };
    // The delays are read against the timer's 5: 1.0 is in time and NEVER is not, while 30.0 still
    // counts in the untimed case because no clock cuts it off.
    const Case cases[] = {
        {"rear laser picked in time", true, true, 1.0, 'C'},
        {"time runs out", true, true, NEVER, 'B'},
        {"untimed, rear laser picked late", false, true, 30.0, 'C'},
        {"nobody can choose on the screen", false, false, 0, 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        ChoiceDisplay display(*fixture.playManager);
        display.canChoose = c.canChoose;
        display.chooseAfter = c.chooseAfter;
        display.weapons["A"] = "Rear Laser";
        ScopedPlayerTimer timer(c.timer, 5);
        BoardPicture picture(CROSSFIRE);
        picture.Robot('A').holster.Add(std::make_shared<Weapon_Laser>());
        picture.Robot('A').holster.Add(std::make_shared<Weapon_RearLaser>());
        AddPlayer(*fixture.playManager, "A", Player::Type::MAIN);
        // Read before the round and used for C as well, which relies on both robots starting with
        // the same life.
        const int full = picture.Robot('B').life;

        ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);
        EXPECT_EQ(picture.Robot('B').life, full - (c.hit == 'B' ? 1 : 0));
        EXPECT_EQ(picture.Robot('C').life, full - (c.hit == 'C' ? 1 : 0));
        EXPECT_EQ(display.targetsShown, std::vector<std::string>{"A"});
        EXPECT_EQ(display.targetsCleared, std::vector<std::string>{"A"});
        // The targets are shown and cleared in all four cases, but the clock symbol is expected
        // only when a timer runs and the screen can take a choice.
        const bool clock = c.timer && c.canChoose;
        EXPECT_EQ(display.clockSymbols,
                  clock ? std::vector<std::string>{"PawnTarget"} : std::vector<std::string>{});
        // One person at the device: no hand-over notice.
        EXPECT_TRUE(display.notices.empty());
    }
}

TEST(HumanChoices, EachOfTwoPeopleAtTheDeviceIsCalledUpByName) {
    RoundFixture fixture;
    ChoiceDisplay display(*fixture.playManager);
    ScopedPlayerTimer timer(true, 5);
    fixture.playManager->showMainPlayerName = true;
    // A and B fire at each other.
    BoardPicture picture({"+----+----+", " . A> . B< ", "+----+----+"});
    for (char letter : {'A', 'B'}) {
        picture.Robot(letter).holster.Add(std::make_shared<Weapon_Laser>());
        AddPlayer(*fixture.playManager, std::string(1, letter), Player::Type::MAIN);
    }
    ASSERT_GE(fixture.RunRound({}, picture.board, 1), 0);
    EXPECT_EQ(display.notices,
              (std::vector<std::string>{"Player \"A\"\nweapon selection", "Player \"B\"\nweapon selection"}));
    // The empty entries are the name being taken down again, so A's name is gone before B's comes
    // up.
    EXPECT_EQ(display.names, (std::vector<std::string>{"A", "", "B", ""}));
    EXPECT_EQ(display.clockSymbols.size(), 2u);
    // Equal lives alone would also fit a round without a shot; the damage A has given, checked
    // next, rules that out.
    EXPECT_EQ(picture.Robot('A').life, picture.Robot('B').life);
    EXPECT_EQ(picture.Robot('A').damageGiven, 1);
}

// The purchase is an index into the offer: 0 takes the first item, -1 leaves the shop, and nullopt
// gives no answer, so the clock must end the visit. itemsOwned includes the shield.
TEST(HumanChoices, WorkshopPurchaseReachesPlayerAndRobotAndTimeOutBuysNothing) {
    struct Case {
        const char* what;
        bool timer;
        std::optional<int> purchase;
        int itemsOwned;
        bool windowOpens;
        bool buys;
    };
    const int room = GameManager::settings().maxEquipmentInInventory;
    const Case cases[] = {
        {"buys the first item offered", true, 0, 1, true, true},
        {"time runs out", true, std::nullopt, 1, true, false},
        {"untimed, leaves without buying", false, -1, 1, true, false},
        {"full holster", true, 0, room, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        ChoiceDisplay display(*fixture.playManager);
        display.chooseAfter = 2.0;
        display.purchase = c.purchase;
        ScopedPlayerTimer timer(c.timer, 5);
        BoardPicture picture({"+----+----+----+", " . A> w1   .    ", "+----+----+----+"});
        Pawn& robot = picture.Robot('A');
        Player& player = AddPlayer(*fixture.playManager, "A", Player::Type::MAIN);
        player.holster.Add(std::make_shared<Device_Shield>());
        // Starts at 1 because the shield is already in the holster; with itemsOwned equal to room
        // this adds room - 1 lasers and fills it.
        for (int i = 1; i < c.itemsOwned; ++i) player.holster.Add(std::make_shared<Weapon_Laser>());
        robot.holster = player.holster.Copy();
        // The robot's shield absorbed two points earlier in the round.
        dynamic_cast<Device_Shield&>(robot.holster.Edit(0)).shieldPoints = 1;
        // The robot reference taken above is still read after the round, so the pawn must keep its
        // address when the board is moved.
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        Board& board = *fixture.playManager->mainBoard;

        // The first register takes A from its tile onto the workshop w1 next to it.
        RoutineHandle round = fixture.playManager->StartRoutine(
            fixture.playManager->WaitForMove(fixture.Program({{{"A", "Forward"}}, {{"A", "Dummy"}}}), board,
                                             2, false, true, false, nullptr, true));
        ASSERT_GE(fixture.RunUntilDone(round), 0);

        const int after = c.itemsOwned + (c.buys ? 1 : 0);
        ASSERT_EQ(player.holster.Count(), after);
        ASSERT_EQ(robot.holster.Count(), after);
        // A purchase must not refresh the robot's worn shield, as replacing its holster with a new
        // copy of the player's would.
        EXPECT_EQ(dynamic_cast<const Device_Shield&>(robot.holster[0]).shieldPoints, 1);
        EXPECT_EQ(Equipment::ClassNameOf(robot.holster[after - 1]),
                  Equipment::ClassNameOf(player.holster[after - 1]));
        // One entry of value 3: the window opened once with three items on offer.
        EXPECT_EQ(display.shopOffers, c.windowOpens ? std::vector<size_t>{3} : std::vector<size_t>{});
        EXPECT_EQ(display.shopsClosed, c.windowOpens ? 1 : 0);
        EXPECT_EQ(display.clockSymbols, c.windowOpens && c.timer ? std::vector<std::string>{"InfoShop"}
                                                                 : std::vector<std::string>{});
        // True for exactly one such message, so a full holster fails the check both when nothing
        // is said and when it is said twice.
        const bool told = std::count(display.messages.begin(), display.messages.end(),
                                     "You are not allowed to shop for more items, the maximum to own is " +
                                         std::to_string(room)) == 1;
        EXPECT_EQ(told, !c.windowOpens);
    }
}

// One register brings A onto the checkpoint c1 and B onto the workshop w1. The whole list is
// compared, so the order, the durations and the absence of B's entry at OFF are all checked.
TEST(HumanChoices, CheckpointAndWorkshopShowTheirSymbolsOverTheRobot) {
    struct Case {
        Settings::AnimationSpeed speed;
        std::vector<std::string> symbols;
    };
    // At OFF the checkpoint symbol still shows, briefly; the workshop symbol not at all.
    const Case cases[] = {
        {Settings::AnimationSpeed::NORMAL, {"A InfoFlag 2.2", "B InfoShop 1.0"}},
        {Settings::AnimationSpeed::OFF, {"A InfoFlag 0.8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        RoundFixture fixture;
        ChoiceDisplay display(*fixture.playManager);
        GameSettings::Get().animationSpeed = c.speed;
        BoardPicture picture({"+----+----+----+----+", " . A> c1   c2   .    ", "+    +    +    +    +",
                              " . B> w1   .    .    ", "+----+----+----+----+"});
        AddPlayer(*fixture.playManager, "A", Player::Type::AI);
        AddPlayer(*fixture.playManager, "B", Player::Type::AI);
        // Must come before the board is moved out of the picture, which leaves nothing usable in
        // picture.board.
        fixture.AddModels(picture.board);
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        Board& board = *fixture.playManager->mainBoard;
        RoutineHandle round = fixture.playManager->StartRoutine(
            fixture.playManager->WaitForMove(fixture.Program({{{"A", "Forward"}, {"B", "Forward"}}}), board,
                                             1, false, true, false, nullptr, true));
        ASSERT_GE(fixture.RunUntilDone(round), 0);
        EXPECT_EQ(display.infoSymbols, c.symbols);
    }
}

// B stands on A's home, so A is offered the free tiles on both sides of it.
const std::vector<std::string_view> FALL = {
    "+----+----+----+----+----+",
    " . A> o    .    . B^ .    ",
    "+----+----+----+----+----+",
};

// A drives forward into the pit beside it and has to come back near its home at (3, 0). The
// default tile (4, 0) is one of the two offered; the last case asks for (0, 0), where A started,
// and must end in a random pose like a time-out.
TEST(HumanChoices, RespawnPoseChosenOnTheOverlayOrDrawnAtRandom) {
    struct Case {
        const char* what;
        bool timer;
        bool canChoose;
        double chooseAfter;
        bool chosen;
        Vector tile = Vector(4, 0);
    };
    const Case cases[] = {
        {"pose picked in time", true, true, 1.0, true},
        {"untimed, pose picked late", false, true, 40.0, true},
        {"time runs out", true, true, NEVER, false},
        {"nobody can choose on the screen", true, false, 0, false},
        {"a pose on a tile not offered is refused", true, true, 1.0, false, Vector(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        ChoiceDisplay display(*fixture.playManager);
        display.canChoose = c.canChoose;
        display.chooseAfter = c.chooseAfter;
        display.spawn = SpawnPlanner::SpawnPose{Vector::left(), c.tile};
        ScopedPlayerTimer timer(c.timer, 5);
        BoardPicture picture(FALL);
        Pawn& a = picture.Robot('A');
        a.SetHomePosition(Vector(3, 0));
        AddPlayer(*fixture.playManager, "A", Player::Type::MAIN);
        fixture.AddModels(picture.board);
        test::LogCapture log;
        ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Forward"}}}), picture.board, 1), 0);

        ASSERT_TRUE(a.IsAlive());
        const std::vector<Vector> offered{Vector(2, 0), Vector(4, 0)};
        ASSERT_EQ(display.spawnOffers.size(), 1u);
        std::vector<Vector> offer = display.spawnOffers.front();
        // The order of the offer is left open; the four-iterator form also fails if the number of
        // tiles differs.
        EXPECT_TRUE(std::is_permutation(offer.begin(), offer.end(), offered.begin(), offered.end()));
        EXPECT_EQ(std::count(display.messages.begin(), display.messages.end(),
                             "Select the spawn position and the direction your robot should face."),
                  1);
        // Holds for random poses too: chance may pick either offered tile, but no other.
        EXPECT_NE(std::find(offered.begin(), offered.end(), a.position), offered.end());
        if (c.chosen) {
            EXPECT_EQ(a.position, Vector(4, 0));
            EXPECT_EQ(a.orientation, Vector::left());
        }
        EXPECT_EQ(log.Contains("Assigning random spawn to pawn"), !c.chosen);
        // Tied to the tile and not to c.chosen, since a time-out also ends in a random spawn but
        // refuses no pose.
        EXPECT_EQ(log.Contains("was not offered"), c.tile != Vector(4, 0));
        EXPECT_EQ(display.clockSymbols,
                  c.timer && c.canChoose ? std::vector<std::string>{"Home"} : std::vector<std::string>{});
    }
}

// With no tile to offer, the round must still finish without asking anybody, even for an untimed
// person whose choice would otherwise be waited for.
TEST(HumanChoices, RobotWithNoRespawnTileStaysDestroyedWhoeverChooses) {
    struct Case {
        const char* what;
        Player::Type type;
        bool timer;
    };
    const Case cases[] = {
        {"person, untimed", Player::Type::MAIN, false},
        {"person, timed", Player::Type::MAIN, true},
        {"computer player", Player::Type::AI, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        ChoiceDisplay display(*fixture.playManager);
        // A scripted answer is ready, so the empty spawnOffers below shows that the question was
        // never put.
        display.spawn = SpawnPlanner::SpawnPose{Vector::left(), Vector(0, 0)};
        ScopedPlayerTimer timer(c.timer, 5);
        // A's home is B's tile, between two pits: nothing is free near it.
        BoardPicture picture(
            {"+----+----+----+----+----+", " o    . B^ o    . A> o    ", "+----+----+----+----+----+"});
        Pawn& a = picture.Robot('A');
        a.SetHomePosition(Vector(1, 0));
        AddPlayer(*fixture.playManager, "A", c.type);
        fixture.AddModels(picture.board);
        ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Forward"}}}), picture.board, 1, 2000), 0);
        EXPECT_FALSE(a.IsAlive());
        EXPECT_TRUE(display.spawnOffers.empty());
        EXPECT_TRUE(display.clockSymbols.empty());
    }
}

}  // namespace
}  // namespace gs
