/*
 * Exercises how a player handles cards and equipment over a round. DrawCards fills the hand and
 * the locked registers, GetCardsInRegister builds the program from the HUD or a move planner, and
 * CleanupCards keeps locked and cached cards and returns the rest to the deck. Test doubles
 * replace the planner factory and the player services; both are installed through global pointers
 * that TearDown resets. A recurring rule is that each card of a player's deck lies in exactly one
 * pile or list, and the last test drives two players through 300 rounds against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "model/PlayerServices.h"
#include "model/Weapons.h"
#include "model/WeightedDeck.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::LogCapture;

// A move planner that hands out a set program. Its own cards die at its next
// Start, as a real planner's may.
class TestPlanner : public MovePlanner {
public:
    // Clearing ownCards destroys the cards of an earlier PowerDown while program keeps its raw
    // pointers, so a test has to set program again before anyone reads it.
    void Start(const Board&, const std::vector<Instruction*>& cards,
               const std::vector<Instruction*>& lockedCards) override {
        seenHand = cards;
        seenLocked = lockedCards;
        ownCards.clear();
        ++starts;
    }
    std::optional<std::vector<Instruction*>> GetCardsInRegister() const override { return program; }
    std::optional<std::vector<Instruction*>> GetCardsInCache() const override { return cache; }
    std::optional<std::vector<Score>> GetScores() const override { return scores; }

    // A program of `count` new Repair cards owned by the planner.
    void PowerDown(int count) {
        // Replaces any earlier program. Older entries of ownCards stay alive until the next Start
        // or an explicit clear.
        program.emplace();
        for (int index = 0; index < count; ++index) {
            ownCards.push_back(std::make_unique<Instruction_Repair>());
            // The raw pointer stays valid when ownCards grows, because only the unique_ptr objects
            // move, not the cards.
            program->push_back(ownCards.back().get());
        }
    }

    std::vector<Instruction*> seenHand;
    std::vector<Instruction*> seenLocked;
    // No value means that the planner offers no program at all, which differs from an empty list.
    std::optional<std::vector<Instruction*>> program;
    std::optional<std::vector<Instruction*>> cache;
    std::optional<std::vector<Score>> scores;
    std::vector<std::unique_ptr<Instruction>> ownCards;
    int starts = 0;
};

// Hands out TestPlanners and remembers them. The player owns the planner it receives, so the test
// reaches it through last, and only while that player lives.
class TestFactory : public PlannerFactory {
public:
    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string& name, const std::string& uid) override {
        created.push_back(name + "/" + uid);
        auto planner = std::make_unique<TestPlanner>();
        last = planner.get();
        return planner;
    }
    // The tests here need no weapon or spawn planner, so a player must accept null for both.
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }

    std::vector<std::string> created;
    TestPlanner* last = nullptr;
};

// The HUD, the play manager and the online writes as a player sees them.
class TestServices : public PlayerServices {
public:
    std::vector<Instruction*> GetCardsInRegister() override { return hudRegister; }
    std::vector<Instruction*> GetCardsInCache() override { return hudCache; }
    // Round 7 and phase 2 are fixed, so a test can recognise them in the recorded writes.
    int Round() const override { return 7; }
    int Phase() const override { return 2; }
    void WriteInstructionsData(const std::string& playerUid, int round,
                               const std::vector<std::string>& instructions) override {
        // Keeps the write in memory, so a test can check its content and also that none took
        // place.
        writtenPrograms.push_back({playerUid, round, instructions});
    }
    void WriteShoppingData(const std::string& playerUid, int round, int phase,
                           const std::optional<std::string>& itemClassName) override {
        writtenPurchases.push_back({playerUid, round, phase, itemClassName});
    }

    struct Program {
        std::string uid;
        int round;
        std::vector<std::string> names;
    };
    struct Purchase {
        std::string uid;
        int round;
        int phase;
        // No value records a shopping turn in which nothing was bought.
        std::optional<std::string> item;
    };
    // A test fills these with pointers to the player's own cards, as if a person had laid them out
    // on the HUD.
    std::vector<Instruction*> hudRegister;
    std::vector<Instruction*> hudCache;
    std::vector<Program> writtenPrograms;
    std::vector<Purchase> writtenPurchases;
};

// Comparing by name works across different card objects, such as a planner's Repair cards and the
// player's own copies of them.
std::vector<std::string> Names(const std::vector<Instruction*>& cards) {
    std::vector<std::string> names;
    for (const Instruction* card : cards) names.push_back(card->name);
    return names;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings& settings = GameSettings::Get();
        // The settings are global, so the values found here are kept before being replaced and are
        // put back in TearDown.
        saved = {settings.startLife, settings.maxHandSize, settings.cloudBased};
        settings.startLife = 9;
        settings.maxHandSize = 9;
        settings.cloudBased = false;
        // The pawn is a member and is built before SetUp runs, so its life cannot be relied on to
        // follow the start life set above.
        pawn.life = 9;
    }
    void TearDown() override {
        // An installed factory is a local of the test body and the services are a member of this
        // fixture, so neither pointer may remain for the next test.
        PlannerFactory::Install(nullptr);
        PlayerServices::Install(nullptr);
        Settings& settings = GameSettings::Get();
        settings.startLife = saved.startLife;
        settings.maxHandSize = saved.maxHandSize;
        settings.cloudBased = saved.cloudBased;
    }

    // An AI player asks the installed factory for its planner while being built. A test that wants
    // a planner must therefore install the factory before this call.
    static std::unique_ptr<Player> MakePlayer(Player::Type type = Player::Type::MAIN) {
        return std::make_unique<Player>("Ada", "uid-1", 0, 0, 0xff0000ffu, std::make_unique<WeightedDeck>(),
                                        type);
    }
    // The cast holds only because MakePlayer gives its players a WeightedDeck.
    static WeightedDeck& DeckOf(Player& player) { return static_cast<WeightedDeck&>(*player.deck); }

    // Every card of the player's deck lies in exactly one place: a pile, or
    // one of the given lists of the player.
    static void ExpectAccountedFor(Player& player, const std::vector<const std::vector<Instruction*>*>& held,
                                   const std::string& when) {
        const WeightedDeck& deck = DeckOf(player);
        // A multiset, because a plain set would hide a card that lies in two places.
        std::multiset<const Instruction*> places;
        for (const auto* list : held) places.insert(list->begin(), list->end());
        for (const auto* pile :
             {&deck.movesDeck.content, &deck.movesDeck.used, &deck.turnsDeck.content, &deck.turnsDeck.used})
            places.insert(pile->begin(), pile->end());
        // Starting from the full deck finds lost cards with a count of 0 as well as doubled ones
        // with 2. Cards that do not belong to the deck are not looked at. ASSERT leaves only this
        // helper, so a caller that wants to stop has to ask HasFatalFailure itself.
        for (const Instruction* card : deck.all())
            ASSERT_EQ(places.count(card), 1u) << when << ", card " << card->id;
    }

    Pawn pawn{"Ada", "uid-1", Vector(0, 0), Vector::forward()};
    TestServices services;

private:
    struct {
        int startLife;
        int maxHandSize;
        bool cloudBased;
    } saved{};
};

TEST_F(PlayerTest, HandSizeAndLockedCardsFollowLifeAndExtendedMemory) {
    // The hand is life plus extended memory and the locked registers are 5 minus life, not below
    // 0. For life 1 with two devices that gives a hand of 1 + 2 = 3 and 5 - 1 = 4 locks: the
    // devices enlarge the hand but unlock nothing.
    struct Case {
        int life;
        int extendedMemory;
        size_t hand;
        size_t locked;
    };
    for (const Case& c :
         {Case{9, 1, 10, 0}, Case{9, 0, 9, 0}, Case{5, 0, 5, 0}, Case{3, 0, 3, 2}, Case{1, 2, 3, 4}}) {
        auto player = MakePlayer();
        for (int index = 0; index < c.extendedMemory; ++index)
            player->holster.Add(std::make_unique<Device_ExtendedMemory>());
        pawn.life = c.life;
        // No round came before, so the deal itself has to put cards into the locked registers.
        player->DrawCards(pawn);
        EXPECT_EQ(player->cards.size(), c.hand) << "life " << c.life;
        EXPECT_EQ(player->cardsInLockedRegister.size(), c.locked) << "life " << c.life;
        ExpectAccountedFor(*player, {&player->cards, &player->cardsInLockedRegister}, "after the deal");
    }
}

TEST_F(PlayerTest, LockedRegistersKeepTheirCardsAcrossRounds) {
    auto player = MakePlayer();
    player->DrawCards(pawn);
    ASSERT_EQ(player->cards.size(), 9u);
    // Sets the program directly, so neither HUD nor planner plays a part in this test.
    player->cardsInRegister.assign(player->cards.begin(), player->cards.begin() + 5);
    // A copy, because the clean-up empties cardsInRegister.
    const std::vector<Instruction*> program = player->cardsInRegister;

    // Life 4 with a full program: register 5 stays locked, everything else goes back.
    pawn.life = 4;
    LogCapture log;
    player->CleanupCards(&pawn);
    ASSERT_EQ(player->cardsInLockedRegister, std::vector<Instruction*>{program[4]});
    EXPECT_TRUE(log.Contains("Ada: Cards in locked registers = " + program[4]->name + " "));
    EXPECT_TRUE(log.Contains("Ada: clearing cards = "));
    EXPECT_TRUE(player->cards.empty());
    EXPECT_TRUE(player->cardsInRegister.empty());
    EXPECT_FALSE(player->deck->IsInPile(*program[4]));
    ExpectAccountedFor(*player, {&player->cardsInLockedRegister}, "after the clean-up");

    // The next deal fills the free registers only; the lock keeps its card.
    player->DrawCards(pawn);
    // Four cards for life 4; the locked card is not part of the hand.
    EXPECT_EQ(player->cards.size(), 4u);
    EXPECT_EQ(player->cardsInLockedRegister, std::vector<Instruction*>{program[4]});

    // Repaired to full life: the lock is released and its card returns to the deck.
    player->cardsInRegister = {player->cards[0], player->cards[1], player->cards[2], player->cards[3],
                               program[4]};
    pawn.life = 9;
    // The card stands in the program and in the locked list at once, yet it must reach the deck a
    // single time.
    player->CleanupCards(&pawn);
    EXPECT_TRUE(player->cardsInLockedRegister.empty());
    EXPECT_TRUE(player->deck->IsInPile(*program[4]));
    ExpectAccountedFor(*player, {}, "after the lock is released");

    // Without a robot the start life decides.
    player->DrawCards(pawn);
    player->cardsInRegister.assign(player->cards.begin(), player->cards.begin() + 5);
    // With the start life of 9 no register is locked, although a full program was laid.
    player->CleanupCards(nullptr);
    EXPECT_TRUE(player->cardsInLockedRegister.empty());
}

TEST_F(PlayerTest, ModifyLockedRegisterReleasesWhatLifeNoLongerLocks) {
    auto player = MakePlayer();
    pawn.life = 2;
    player->DrawCards(pawn);
    // A copy of the three cards that life 2 locks, taken because the list shrinks below.
    const std::vector<Instruction*> locked = player->cardsInLockedRegister;
    ASSERT_EQ(locked.size(), 3u);

    pawn.life = 3;
    // Life 3 locks two registers, so the first of the three is freed. Locks open from the front,
    // and the last registers stay closed longest.
    player->ModifyLockedRegister(pawn);
    EXPECT_EQ(player->cardsInLockedRegister, (std::vector<Instruction*>{locked[1], locked[2]}));

    pawn.life = 9;
    player->ModifyLockedRegister(pawn);
    EXPECT_TRUE(player->cardsInLockedRegister.empty());

    // The released cards are back in the deck once the round is cleaned up.
    LogCapture quiet;
    player->CleanupCards(&pawn);
    for (const Instruction* card : locked) EXPECT_TRUE(player->deck->IsInPile(*card)) << card->id;
    ExpectAccountedFor(*player, {}, "after the clean-up");
}

TEST_F(PlayerTest, PersonHandsOverTheHudProgramAndCache) {
    PlayerServices::Install(&services);
    auto player = MakePlayer();
    player->holster.Add(std::make_unique<Device_CacheMemory>());
    player->DrawCards(pawn);
    const std::vector<Instruction*> hand = player->cards;
    // Five of the nine cards form the program and the ninth goes into the cache; the other three
    // are simply left over.
    services.hudRegister.assign(hand.begin(), hand.begin() + 5);
    services.hudCache = {hand[8]};

    LogCapture log;
    EXPECT_EQ(player->GetCardsInRegister(5), services.hudRegister);
    EXPECT_TRUE(log.Contains("Ada: register = 5, cache = 1"));
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
    EXPECT_TRUE(services.writtenPrograms.empty()) << "an offline game writes nothing";

    // A full program is not taken again from the HUD.
    services.hudRegister.clear();
    EXPECT_EQ(player->GetCardsInRegister(5).size(), 5u);

    // The cached card stays out of the deck and is never dealt with the next hand.
    player->CleanupCards(&pawn);
    EXPECT_EQ(player->cardsInCache, std::vector<Instruction*>{hand[8]});
    EXPECT_FALSE(player->deck->IsInPile(*hand[8]));
    ExpectAccountedFor(*player, {&player->cardsInCache}, "with a cached card");
    // One hand is only a part of the deck and could miss the card by chance, so the deal is
    // repeated.
    for (int round = 0; round < 20; ++round) {
        player->DrawCards(pawn);
        ASSERT_EQ(std::count(player->cards.begin(), player->cards.end(), hand[8]), 0);
        player->CleanupCards(&pawn);
    }

    // Played from the cache and not cached again, the card goes back.
    player->DrawCards(pawn);
    // The cached card may be played although it is not in the new hand. With the HUD cache empty,
    // nothing holds it back at the clean-up.
    services.hudRegister = {hand[8], player->cards[0], player->cards[1], player->cards[2], player->cards[3]};
    services.hudCache.clear();
    player->GetCardsInRegister(5);
    player->CleanupCards(&pawn);
    EXPECT_TRUE(player->deck->IsInPile(*hand[8]));
    ExpectAccountedFor(*player, {}, "after the cache is emptied");
}

TEST_F(PlayerTest, ShortProgramIsPaddedWithDummyCards) {
    auto player = MakePlayer();
    // Life 3 gives three hand cards and two locked ones.
    pawn.life = 3;
    player->DrawCards(pawn);
    const std::vector<Instruction*> locked = player->cardsInLockedRegister;

    // Without a HUD nothing is read: the whole program is empty moves.
    {
        LogCapture log;
        const auto& program = player->GetCardsInRegister(5);
        // Even the locked cards are absent here, since they too would come from the HUD.
        EXPECT_EQ(Names(program), std::vector<std::string>(5, "Dummy"));
        EXPECT_TRUE(log.Contains("Ada: There is not enough cards in register"));
    }

    // One free register left empty on the HUD: the locked cards keep the last registers.
    PlayerServices::Install(&services);
    // The five empty moves count as a full program, which would be kept without looking at the
    // HUD.
    player->cardsInRegister.clear();
    // Four cards for five registers. The Dummy has to go to index 2, in front of the locked cards;
    // appended at the end it would shift them to registers 3 and 4.
    services.hudRegister = {player->cards[0], player->cards[1], locked[0], locked[1]};
    LogCapture log;
    const auto& program = player->GetCardsInRegister(5);
    ASSERT_EQ(program.size(), 5u);
    EXPECT_EQ(program[2]->name, "Dummy");
    EXPECT_EQ(program[3], locked[0]);
    EXPECT_EQ(program[4], locked[1]);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 1);

    player->CleanupCards(&pawn);
    EXPECT_EQ(player->cardsInLockedRegister, (std::vector<Instruction*>{program[3], program[4]}));
}

TEST_F(PlayerTest, AutoPlayTakesThePlannersProgramAndWritesItOnline) {
    TestFactory factory;
    // Has to precede MakePlayer, which creates the planner and thereby sets factory.last.
    PlannerFactory::Install(&factory);
    PlayerServices::Install(&services);
    // Programs are written only in an online game; the HUD test covers the offline case.
    GameSettings::Get().cloudBased = true;
    auto player = MakePlayer(Player::Type::AI);
    EXPECT_TRUE(player->autoPlay);
    EXPECT_EQ(factory.created, std::vector<std::string>{"Ada/uid-1"});
    TestPlanner& planner = *factory.last;

    pawn.life = 4;
    player->DrawCards(pawn);
    test::BoardPicture picture({
        "+----+----+",
        " .    c1   ",
        "+    +    +",
    });
    player->StartAiCalculation(picture.board);
    EXPECT_EQ(planner.seenHand, player->cards);
    // The planner is told the locked cards separately, because they cannot be moved to another
    // register.
    EXPECT_EQ(planner.seenLocked, player->cardsInLockedRegister);

    // A power-down program of the planner's own cards outlives the planner's next calculation.
    planner.PowerDown(5);
    planner.cache = std::vector<Instruction*>{};
    // Two candidates end on 00:00, with totals 5.5 and 2. The table gives them one column showing
    // 5.5, the first in the list and not the cheaper one. 01:00 moves to the front although it was
    // given second; its parts add up to the total, 1 + 4 - 35 = -30.
    planner.scores = std::vector<MovePlanner::Score>{
        {.tile = picture.board.Item(0, 0), .position = "00:00", .total = 5.5f, .distance = 5.5f},
        {.tile = picture.board.Item(1, 0),
         .position = "01:00",
         .total = -30,
         .direction = 1,
         .distance = 4,
         .checkpoint = -35},
        {.tile = picture.board.Item(0, 0), .position = "00:00", .total = 2, .direction = 2},
    };
    LogCapture log;
    // Copied by value so that the list itself cannot change under the checks that follow.
    const std::vector<Instruction*> program = player->GetCardsInRegister(5);
    // Destroys the planner's Repair cards. Reading the names afterwards works only if the player
    // made cards of its own from them.
    planner.Start(picture.board, {}, {});
    EXPECT_EQ(Names(program), std::vector<std::string>(5, "Repair"));
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
    ASSERT_EQ(services.writtenPrograms.size(), 1u);
    EXPECT_EQ(services.writtenPrograms[0].uid, "uid-1");
    EXPECT_EQ(services.writtenPrograms[0].round, 7);
    EXPECT_EQ(services.writtenPrograms[0].names, std::vector<std::string>(5, "Repair"));
    // Groups by end tile, cheapest group first, each showing its first candidate.
    EXPECT_TRUE(
        log.Contains("Ada: Ai score for latest calc\n"
                     "Position:             01:00     00:00\n"
                     "Total cost:           -30       5.5\n"
                     "-direction:             1         0\n"
                     "-distance:              4       5.5\n"
                     "-life:                  0         0\n"
                     "-pushEnemy:             0         0\n"
                     "-shop:                  0         0\n"
                     "-checkpoint:          -35         0\n"
                     "-deathByBelt:           0         0\n"
                     "-closeEnemies:          0         0"));

    // The locked registers keep the player's Repair cards into the next round.
    player->CleanupCards(&pawn);
    ASSERT_EQ(player->cardsInLockedRegister.size(), 1u);
    EXPECT_EQ(player->cardsInLockedRegister[0]->name, "Repair");
    // Life 4 locks one register, and it keeps the very card object that was played last.
    EXPECT_EQ(player->cardsInLockedRegister[0], program[4]);
}

TEST_F(PlayerTest, AutoPlayWithoutPlannerPlaysTheHandInOrder) {
    // No factory is installed, so the player has auto-play but no planner.
    auto player = MakePlayer(Player::Type::AI);
    EXPECT_EQ(player->moveAi, nullptr);
    pawn.life = 3;
    player->DrawCards(pawn);
    const std::vector<Instruction*> locked = player->cardsInLockedRegister;
    // Cuts the hand from three cards to two, leaving the program one short: two hand cards, one
    // Dummy and the two locked cards.
    player->DrawCards(std::vector<Instruction*>{player->cards[0], player->cards[1]});

    LogCapture log;
    const auto& program = player->GetCardsInRegister(5);
    EXPECT_TRUE(log.Contains("Ada: There is no program from the move planner"));
    ASSERT_EQ(program.size(), 5u);
    EXPECT_EQ(program[0], player->cards[0]);
    EXPECT_EQ(program[1], player->cards[1]);
    EXPECT_EQ(program[2]->name, "Dummy");
    EXPECT_EQ(program[3], locked[0]);
    EXPECT_EQ(program[4], locked[1]);
}

TEST_F(PlayerTest, ShoppingAiPrefersWeaponsAndRecordsThePurchase) {
    PlayerServices::Install(&services);
    GameSettings::Get().cloudBased = true;
    // In the first offer the shield comes first but the weapon is bought. Without a weapon the
    // shield is taken, and an empty offer still records a purchase with no item. The expected text
    // is the class name, not the display name.
    struct Case {
        std::vector<std::shared_ptr<Equipment>> offer;
        std::optional<std::string> bought;
    };
    const std::vector<Case> cases = {
        {{std::make_shared<Device_Shield>(), std::make_shared<Weapon_TwinLaser>()}, "Weapon_TwinLaser"},
        {{std::make_shared<Device_Shield>(), std::make_shared<Device_Anchor>()}, "Device_Shield"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The services are shared by the cases, so entry 0 must belong to the current one.
        services.writtenPurchases.clear();
        // A new player for each case starts with an empty holster, which the count below relies
        // on.
        auto player = MakePlayer(Player::Type::AI);
        LogCapture log;
        player->ShoppingAi(c.offer);
        EXPECT_TRUE(log.Contains("{name} bought {itemName}"));
        ASSERT_EQ(services.writtenPurchases.size(), 1u);
        EXPECT_EQ(services.writtenPurchases[0].uid, "uid-1");
        EXPECT_EQ(services.writtenPurchases[0].round, 7);
        EXPECT_EQ(services.writtenPurchases[0].phase, 2);
        EXPECT_EQ(services.writtenPurchases[0].item, c.bought);
        EXPECT_EQ(player->holster.Count(), c.bought ? 1 : 0);
    }
}

TEST_F(PlayerTest, UsedEquipmentLeavesTheHolsterAndIsNamed) {
    auto player = MakePlayer();
    player->holster.Add(std::make_unique<Weapon_Laser>());
    player->holster.Add(std::make_unique<Device_Shield>());
    // The holster owns the item handed over.
    const Equipment& shield = player->holster[1];
    // The robot's copy of the item stands for the player's.
    std::unique_ptr<Equipment> robotsCopy = player->holster[0].Copy();
    // The copy has another address than the player's item, so the match cannot rest on the
    // pointer.
    player->UseEquipment(*robotsCopy);
    // Removing the laser moved the shield to index 0, but the reference follows the object and not
    // the position. After this call it must not be read any more.
    player->UseEquipment(shield);
    LogCapture quiet;
    EXPECT_EQ(player->holster.Count(), 0);
    // Display names in the order of use. They outlive the items and are kept until the clean-up.
    EXPECT_EQ(player->usedEquipment, (std::vector<std::string>{"Laser", "Protective Coating"}));
    player->CleanupCards(&pawn);
    EXPECT_TRUE(player->usedEquipment.empty());
}

// A long game of changing damage, repairs, locks, cache use and power-downs
// never loses or duplicates a card of either player's deck.
TEST_F(PlayerTest, LongGameKeepsEveryCardAccountedFor) {
    PlayerServices::Install(&services);
    // A person with a cache slot, now and then on auto-play without a planner.
    auto person = MakePlayer();
    person->holster.Add(std::make_unique<Device_CacheMemory>());
    // A computer player with an extra card, whose planner drops its own cards every round.
    TestFactory factory;
    // Installed only after the person was built, so factory.last is the computer player's planner.
    PlannerFactory::Install(&factory);
    auto computer = MakePlayer(Player::Type::AI);
    computer->holster.Add(std::make_unique<Device_ExtendedMemory>());
    TestPlanner& planner = *factory.last;
    Pawn computerPawn{"Bob", "uid-2", Vector(1, 0), Vector::forward()};

    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(1234);
    auto roll = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Up to `free` cards of the list in random order, then the locked cards.
    auto program = [&random](std::vector<Instruction*> playable, const Player& player) {
        std::shuffle(playable.begin(), playable.end(), random);
        // With two locked cards three registers are free. The lower bound of 0 keeps the cast to
        // size_t from turning a negative number into a huge one.
        const int free = std::max(5 - static_cast<int>(player.cardsInLockedRegister.size()), 0);
        // The smaller of the two sizes is used because resize would otherwise add null pointers. A
        // small hand thus gives a short program, which the player has to pad.
        playable.resize(std::min<size_t>(static_cast<size_t>(free), playable.size()));
        playable.insert(playable.end(), player.cardsInLockedRegister.begin(),
                        player.cardsInLockedRegister.end());
        return playable;
    };
    // The register list is left out on purpose: its cards are also in the hand, the cache or the
    // locked list and would be counted twice.
    auto expectHeldOnce = [](Player& player, const std::string& when) {
        ExpectAccountedFor(player, {&player.cards, &player.cardsInLockedRegister, &player.cardsInCache},
                           when);
    };

    for (int round = 0; round < 300; ++round) {
        const std::string when = "round " + std::to_string(round);
        person->DrawCards(pawn);
        computer->DrawCards(computerPawn);
        expectHeldOnce(*person, when + ", person after the deal");
        expectHeldOnce(*computer, when + ", computer after the deal");
        // The assertions end only the helper, so the loop has to stop itself or later rounds would
        // bury the first failure.
        if (HasFatalFailure()) return;

        // A repair during programming may release locks.
        for (auto [player, robot] :
             {std::pair{person.get(), &pawn}, std::pair{computer.get(), &computerPawn}}) {
            // Each robot is repaired in about one round out of four, after the deal and before
            // programming, when the locks are already filled.
            if (roll(0, 3) != 0) continue;
            robot->life = std::min(robot->life + roll(1, 3), 9);
            player->ModifyLockedRegister(*robot);
        }

        // The person programs on the HUD, keeping a card in the cache now and then.
        person->autoPlay = roll(0, 4) == 0;
        // A card cached in an earlier round may be played together with the new hand.
        std::vector<Instruction*> playable = person->cardsInCache;
        playable.insert(playable.end(), person->cards.begin(), person->cards.end());
        services.hudRegister = program(playable, *person);
        services.hudCache.clear();
        // At most one card is cached, to match the single cache device. Each card not in the
        // program gets a coin flip, and the first to win it is taken, so the cache sometimes stays
        // empty.
        for (Instruction* card : playable)
            if (std::count(services.hudRegister.begin(), services.hudRegister.end(), card) == 0 &&
                roll(0, 1)) {
                services.hudCache = {card};
                break;
            }
        // The computer player's planner powers down or plays a random program.
        planner.ownCards.clear();
        if (roll(0, 5) == 0)
            planner.PowerDown(5);
        else
            planner.program = program(computer->cards, *computer);
        {
            LogCapture quiet;
            person->GetCardsInRegister(5);
            computer->GetCardsInRegister(5);
        }

        // Damage and repairs of the round.
        pawn.life = roll(1, 9);
        computerPawn.life = roll(1, 9);
        {
            LogCapture quiet;
            person->CleanupCards(&pawn);
            computer->CleanupCards(&computerPawn);
        }
        // The hand is empty by now, so the deck's cards must be found in the piles, the locked
        // registers or the cache.
        expectHeldOnce(*person, when + ", person after the clean-up");
        expectHeldOnce(*computer, when + ", computer after the clean-up");
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace gs
