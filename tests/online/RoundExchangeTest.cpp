#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Vector.h"
#include "tests/online/OnlineFixture.h"

namespace gs {
namespace {

using Names = std::vector<std::string>;
using test::OnlineFixture;

TEST(OnlineNames, RoundAndPhaseNamesHaveAtLeastThreeDigits) {
    const struct {
        int number;
        const char* round;
        const char* phase;
    } cases[] = {
        {0, "round000", "phase000"},  {4, "round004", "phase004"},      {7, "round007", "phase007"},
        {12, "round012", "phase012"}, {1234, "round1234", "phase1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultiplayerManager::RoundDocumentName(c.number), c.round);
        EXPECT_EQ(MultiplayerManager::PhaseKey(c.number), c.phase);
    }
}

TEST(OnlineExchange, TwoPlayersExchangeTheirProgramsAndEachWaitReturnsBoth) {
    OnlineFixture f;
    const Names aliceProgram{"Forward", "LTurn", "Forward2", "UTurn", "Repair"};
    const Names bobProgram{"Back", "Forward3", "RTurn", "Forward", "Forward"};
    MultiplayerManager::InstructionTable onAlice, onBob;
    RoutineHandle aliceWait = f.Start(f.alice.manager->WaitForInstructionsData(3, 2, 10, onAlice));
    RoutineHandle bobWait = f.Start(f.bob.manager->WaitForInstructionsData(3, 2, 10, onBob));
    f.alice.manager->WriteInstructionsData("alice", 3, aliceProgram);
    f.runtime.Run(3);
    f.bob.manager->WriteInstructionsData("bob", 3, bobProgram);
    f.RunToEnd(aliceWait, 100);
    f.RunToEnd(bobWait, 100);
    EXPECT_LT(f.clock.RealTime(), 2.0) << "both answered, so neither wait ran to its limit";

    for (const auto* table : {&onAlice, &onBob}) {
        ASSERT_EQ(table->size(), 2u);
        EXPECT_EQ(table->begin()->first, "alice") << "entries keep their order of arrival";
        EXPECT_EQ(table->get("alice")->instructions, aliceProgram);
        EXPECT_EQ(table->get("bob")->instructions, bobProgram);
        EXPECT_TRUE(table->get("alice")->hasServerTimestamp())
            << "an own write counts once the store stamped it";
        EXPECT_TRUE(table->get("bob")->hasServerTimestamp());
    }
    // A device first sees its own write pending (no server time yet) and takes it only once confirmed.
    EXPECT_EQ(f.LinesWith("PhaseCheckerData: Adding data for instructions/alice"), 2);
    EXPECT_FALSE(f.alice.firebase->IsSubscribed("phaseChecker"));

    // The record as stored: the round document, an entry per player uid.
    const CloudMap doc = f.RoundDocument(3);
    const CloudValue* stored = CloudValue::Find(doc, "instructions.bob");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored->Find("instructions"),
              CloudValue(CloudList{"Back", "Forward3", "RTurn", "Forward", "Forward"}));
    EXPECT_NE(stored->Find("serverTime")->AsTimestamp(), nullptr);
    EXPECT_NE(stored->Find("clientTime")->AsTimestamp(), nullptr);

    // The actions of the same round go into the same document; an empty list is an answer.
    MultiplayerManager::ActionTable actions;
    RoutineHandle actionWait = f.Start(f.alice.manager->WaitForActionData(3, 2, 10, actions));
    f.alice.manager->WriteActionData("alice", 3, {"Mine", "Toolkit"});
    f.bob.manager->WriteActionData("bob", 3, {});
    f.RunToEnd(actionWait, 100);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions.get("alice")->consumables, (Names{"Mine", "Toolkit"}));
    EXPECT_TRUE(actions.get("bob")->consumables.empty());
    EXPECT_NE(CloudValue::Find(f.RoundDocument(3), "instructions.alice"), nullptr);
    EXPECT_EQ(f.log.Count(Log::Level::ERROR), 0);
}

// The round engine's use of a wait: the table lives in its own routine, which
// goes on in the frame in which the wait ends.
Routine ProgrammingStep(MultiplayerManager* online, int round, int players, int limit, Names* answered,
                        double* endedAt) {
    MultiplayerManager::InstructionTable roundData;
    co_await online->WaitForInstructionsData(round, players, limit, roundData);
    for (const auto& [uid, record] : roundData) answered->push_back(uid);
    *endedAt = Clock::Current().RealTime();
}

TEST(OnlineExchange, ASilentPlayerEndsTheWaitAtItsLimitWithoutAnError) {
    OnlineFixture f;
    Names answered;
    double endedAt = -1;
    const double start = f.clock.RealTime();
    RoutineHandle step = f.Start(ProgrammingStep(f.alice.manager, 1, 2, 5, &answered, &endedAt));
    f.alice.manager->WriteInstructionsData("alice", 1, {"Forward"});
    f.runtime.Run(45);
    EXPECT_TRUE(step.IsRunning());
    f.RunToEnd(step, 100);
    EXPECT_FALSE(step.IsRunning());
    EXPECT_GE(endedAt - start, 5.0);
    EXPECT_LT(endedAt - start, 5.25);
    EXPECT_EQ(answered, Names{"alice"});
    EXPECT_FALSE(f.alice.firebase->IsSubscribed("phaseChecker"));

    // A record that arrives after the wait is ignored: the listener has gone.
    f.bob.manager->WriteInstructionsData("bob", 1, {"Back"});
    f.runtime.Run(3);
    EXPECT_EQ(f.LinesWith("Adding data for instructions/bob"), 0);
    EXPECT_EQ(f.log.Count(Log::Level::ERROR), 0);
}

TEST(OnlineExchange, AMatchNameThatIsNoUsablePathWritesNothing) {
    OnlineFixture f;
    f.alice.manager->matchId = "open_../_register";
    f.alice.manager->WriteInstructionsData("alice", 1, {"Forward"});
    f.alice.manager->WritePlayerInfo("bob", "dropped");
    f.runtime.Step();
    EXPECT_EQ(f.store->DocumentCount(), 2u) << "only the two registrations";
    EXPECT_EQ(f.LinesWith("refused: not a usable document path"), 2);
}

TEST(OnlineExchange, AnExitConditionThatAlreadyHoldsEndsTheWaitAtOnce) {
    OnlineFixture f;
    RoutineHandle wait = f.Start(MultiplayerManager::WaitForExitCondition([] { return true; }, 10));
    EXPECT_FALSE(wait.IsRunning());
    MultiplayerManager::ShootingTable nobody;
    RoutineHandle none = f.Start(f.alice.manager->WaitForShootingData(1, 0, 0, 10, nobody));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FALSE(f.alice.firebase->IsSubscribed("phaseChecker"));
}

TEST(OnlineExchange, WeaponAndWorkshopChoicesAreKeptApartByRoundAndRegister) {
    OnlineFixture f;
    f.alice.manager->WriteShootingData("alice", 2, 0, "Multi Laser");
    f.bob.manager->WriteShootingData("bob", 2, 1, "Twin Laser");
    f.alice.manager->WriteShootingData("alice", 2, 1, "Multi Laser");
    f.bob.manager->WriteShootingData("bob", 3, 1, "Other Round");
    f.alice.manager->WriteShoppingData("alice", 2, 4, std::nullopt);
    f.bob.manager->WriteShoppingData("bob", 2, 4, std::string("Weapon_TwinLaser"));

    MultiplayerManager::ShootingTable register1, register0;
    f.RunToEnd(f.Start(f.bob.manager->WaitForShootingData(2, 1, 2, 10, register1)), 100);
    ASSERT_EQ(register1.size(), 2u);
    EXPECT_EQ(register1.get("bob")->weapon, "Twin Laser");
    EXPECT_EQ(register1.get("alice")->weapon, "Multi Laser");

    f.RunToEnd(f.Start(f.bob.manager->WaitForShootingData(2, 0, 2, 1, register0)), 100);
    ASSERT_EQ(register0.size(), 1u);
    EXPECT_TRUE(register0.contains("alice"));

    // Taking nothing in the workshop is an answer too.
    MultiplayerManager::ShoppingTable shopping;
    f.RunToEnd(f.Start(f.alice.manager->WaitForShoppingData(2, 4, 2, 10, shopping)), 100);
    ASSERT_EQ(shopping.size(), 2u);
    EXPECT_FALSE(shopping.get("alice")->item.has_value());
    EXPECT_EQ(shopping.get("bob")->item, "Weapon_TwinLaser");
    EXPECT_LT(f.clock.RealTime(), 3.0);

    const CloudMap doc = f.RoundDocument(2);
    EXPECT_TRUE(CloudValue::Find(doc, "shopping.phase004.alice.item")->IsNull());
    EXPECT_NE(CloudValue::Find(doc, "shooting.phase000.alice"), nullptr);
    EXPECT_EQ(CloudValue::Find(doc, "shooting.phase000.bob"), nullptr);
}

TEST(OnlineExchange, ARespawnWaitEndsOnceTheAwaitedPlayerHasAnswered) {
    OnlineFixture f;
    MultiplayerManager::RespawnTable table;
    RoutineHandle wait = f.Start(f.alice.manager->WaitForRespawnData("bob", 4, 10, table));
    f.alice.manager->WriteRespawnData("alice", 4, Vector(3, 4), Vector::left());
    f.runtime.Run(5);
    EXPECT_TRUE(wait.IsRunning()) << "another player's record does not end the wait";
    EXPECT_TRUE(table.contains("alice"));
    f.bob.manager->WriteRespawnData("bob", 4, Vector(1, 2), Vector::forward());
    f.RunToEnd(wait, 100);
    ASSERT_TRUE(table.contains("bob"));
    EXPECT_EQ(table.get("bob")->position, (FirebaseManager::PlaneVector{1, 2}));
    EXPECT_EQ(table.get("bob")->direction, (FirebaseManager::PlaneVector{0, 1}));
    EXPECT_LT(f.clock.RealTime(), 2.0);

    MultiplayerManager::RespawnTable none;
    const double start = f.clock.RealTime();
    f.RunToEnd(f.Start(f.alice.manager->WaitForRespawnData("carol", 4, 2, none)), 100);
    EXPECT_GE(f.clock.RealTime() - start, 2.0);
    EXPECT_FALSE(none.contains("carol"));
}

// A record as a peer might write it, stamped by the store.
CloudMap Stamped(CloudMap fields) {
    fields.emplace("clientTime", CloudTimestamp{1'800'000'000, 0});
    fields.emplace("serverTime", CloudValue::ServerTimestamp());
    return fields;
}

TEST(OnlineExchange, MalformedPeerRecordsAreRefusedWithALogLineAndTheRestIsTaken) {
    OnlineFixture f;
    InProcessCloudClient peer(f.store);
    CloudList many(1000, CloudValue("Forward"));
    CloudMap withoutClientTime{{"serverTime", CloudValue::ServerTimestamp()},
                               {"instructions", CloudList{"Back"}}};
    const struct {
        const char* uid;
        CloudValue record;
    } bad[] = {
        {"notAList", Stamped({{"instructions", "Forward"}})},
        {"numbers", Stamped({{"instructions", CloudList{1, 2}}})},
        {"tooMany", Stamped({{"instructions", many}})},
        {"oddName", Stamped({{"instructions", CloudList{"Forward; Back"}}})},
        {"longName", Stamped({{"instructions", CloudList{std::string(500, 'F')}}})},
        {"missing", Stamped({})},
        {"noClientTime", withoutClientTime},
        {"textTime",
         CloudMap{
             {"clientTime", CloudTimestamp{}}, {"serverTime", "yesterday"}, {"instructions", CloudList{}}}},
        {"notAMap", 17},
    };
    CloudMap entries{{"good", Stamped({{"instructions", CloudList{"Forward", "UTurn"}}})}};
    for (const auto& b : bad) entries.emplace(b.uid, b.record);
    peer.Set({OnlineFixture::match, "round005"}, {{"instructions", entries}});

    MultiplayerManager::InstructionTable table;
    RoutineHandle wait = f.Start(f.alice.manager->WaitForInstructionsData(5, 2, 2, table));
    f.runtime.Run(3);
    // More snapshots of the same document repeat none of the refusals.
    f.bob.manager->WriteInstructionsData("bob", 5, {"Forward"});
    f.RunToEnd(wait, 100);

    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.get("good")->instructions, (Names{"Forward", "UTurn"}));
    EXPECT_TRUE(table.contains("bob"));
    for (const auto& b : bad)
        EXPECT_EQ(f.LinesWith(std::string("Firebase: refused instructions/") + b.uid), 1) << b.uid;

    // Refused shapes of the other records and of whole player maps.
    CloudMap crowd;
    for (int i = 0; i < 40; ++i) crowd.emplace("p" + std::to_string(i), Stamped({{"weapon", "Laser"}}));
    peer.Set({OnlineFixture::match, "round006"},
             {{"respawn", CloudMap{{"farAway", Stamped({{"position", CloudMap{{"x", 5000}, {"z", 1}}},
                                                        {"direction", CloudMap{{"x", 0}, {"z", 1}}}})},
                                   {"diagonal", Stamped({{"position", CloudMap{{"x", 1}, {"z", 1}}},
                                                         {"direction", CloudMap{{"x", 1}, {"z", 1}}}})},
                                   {"textX", Stamped({{"position", CloudMap{{"x", "1"}, {"z", 1}}},
                                                      {"direction", CloudMap{{"x", 1}, {"z", 0}}}})}}},
              {"shooting", CloudMap{{"phase000", "everyone"}, {"phase001", crowd}}},
              {"shopping", CloudMap{{"phase000", CloudMap{{"cheat", Stamped({{"item", 3}})}}}}}});
    MultiplayerManager::RespawnTable respawns;
    MultiplayerManager::ShootingTable shots0, shots1;
    MultiplayerManager::ShoppingTable items;
    f.RunToEnd(f.Start(f.alice.manager->WaitForRespawnData("farAway", 6, 1, respawns)), 100);
    f.RunToEnd(f.Start(f.alice.manager->WaitForShootingData(6, 0, 1, 1, shots0)), 100);
    f.RunToEnd(f.Start(f.alice.manager->WaitForShootingData(6, 1, 1, 1, shots1)), 100);
    f.RunToEnd(f.Start(f.alice.manager->WaitForShoppingData(6, 0, 1, 1, items)), 100);
    EXPECT_TRUE(respawns.empty());
    EXPECT_TRUE(shots0.empty());
    EXPECT_TRUE(shots1.empty());
    EXPECT_TRUE(items.empty());
    for (const char* line :
         {"respawn/farAway: x is out of range", "respawn/diagonal: direction is not a unit",
          "respawn/textX: x is a text", "shooting.phase000: a text where a map",
          "shooting.phase001: 40 entries", "shopping.phase000/cheat: item is a integer"})
        EXPECT_EQ(f.LinesWith(std::string("Firebase: refused ") + line), 1) << line;
    EXPECT_EQ(f.log.Count(Log::Level::ERROR), 0);
}

TEST(OnlineExchange, RecordsCommittedBeforeThisDeviceRegisteredAreStale) {
    OnlineFixture f;
    f.bob.manager->WriteInstructionsData("bob", 1, {"Forward"});
    f.runtime.Run(2);
    f.Register(f.alice);  // alice starts the online layer again: bob's record is older

    MultiplayerManager::InstructionTable table;
    RoutineHandle wait = f.Start(f.alice.manager->WaitForInstructionsData(1, 1, 5, table));
    f.runtime.Run(5);
    EXPECT_TRUE(table.empty());
    f.bob.manager->WriteInstructionsData("bob", 1, {"Back"});
    f.RunToEnd(wait, 100);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.get("bob")->instructions, Names{"Back"});

    // A device that never registered takes nothing at all.
    test::OnlineDevice carol = f.MakeDevice("carol");
    MultiplayerManager::InstructionTable unseen;
    f.RunToEnd(f.Start(carol.manager->WaitForInstructionsData(1, 1, 1, unseen)), 100);
    EXPECT_TRUE(unseen.empty());
}

TEST(OnlineExchange, StoppingAWaitEarlyStopsItsListener) {
    OnlineFixture f;
    RoutineHandle wait;
    {
        auto table = std::make_unique<MultiplayerManager::InstructionTable>();
        wait = f.Start(f.alice.manager->WaitForInstructionsData(1, 2, 10, *table));
        f.runtime.Step();
        EXPECT_TRUE(f.alice.firebase->IsSubscribed("phaseChecker"));
        wait.Stop();
    }
    EXPECT_FALSE(f.alice.firebase->IsSubscribed("phaseChecker"));
    EXPECT_EQ(f.alice.client->ListenerCount(), 0);
    // Nothing writes into the table that is gone.
    f.bob.manager->WriteInstructionsData("bob", 1, {"Forward"});
    f.runtime.Run(3);
}

// Writes `uid`'s time-out mark of the round's programs as device `by` does when it gives up.
void MarkTimedOut(test::OnlineDevice& by, const std::string& uid, int round) {
    FirebaseManager::PlayerTime mark;
    mark.InitServerTimestamp();
    by.firebase->Write(
        OnlineFixture::match, MultiplayerManager::RoundDocumentName(round),
        {{"timeouts",
          CloudMap{{"instructions", CloudMap{{uid, CloudMap{{by.firebase->playerId, mark.ToFields()}}}}}}}});
}

TEST(OnlineVerdict, ARecordCountsOnEveryDeviceExactlyWhenTheStoreHadItBeforeAnyTimeOutMark) {
    for (const bool recordFirst : {true, false}) {
        SCOPED_TRACE(recordFirst ? "the record, then another device's mark" : "the mark, then the record");
        OnlineFixture f;
        test::OnlineDevice carol = f.MakeDevice("carol");
        f.Register(carol);
        f.alice.manager->matchId = OnlineFixture::match;
        MultiplayerManager::InstructionTable table;
        RoutineHandle wait =
            f.Start(f.alice.manager->WaitForInstructionsData(1, Names{"alice", "bob"}, 10, table));
        f.alice.manager->WriteInstructionsData("alice", 1, {"Forward"});
        if (recordFirst) {
            f.bob.manager->WriteInstructionsData("bob", 1, {"Back"});
            MarkTimedOut(carol, "bob", 1);
        } else {
            MarkTimedOut(carol, "bob", 1);
            f.bob.manager->WriteInstructionsData("bob", 1, {"Back"});
        }
        f.RunToEnd(wait, 100);
        ASSERT_FALSE(wait.IsRunning());
        EXPECT_LT(f.clock.RealTime(), 2.0) << "a mark settles a player at once";
        EXPECT_TRUE(f.alice.manager->lastVerdict.value().settled);
        EXPECT_TRUE(table.contains("alice"));
        EXPECT_EQ(table.contains("bob"), recordFirst);
        EXPECT_EQ(f.LinesWith("instructions/bob came after its time-out"), recordFirst ? 0 : 1);
        EXPECT_EQ(CloudValue::Find(f.RoundDocument(1), "timeouts.instructions.bob.alice"), nullptr)
            << "nobody gives up twice";
    }
}

TEST(OnlineVerdict, ADeviceThatGivesUpMarksTheSilentPlayersAndTheOthersFollowItsMark) {
    OnlineFixture f;
    MultiplayerManager::ShootingTable onAlice, onBob;
    const Names shooters{"alice", "bob", "carol"};
    RoutineHandle aliceWait = f.Start(f.alice.manager->WaitForShootingData(2, 3, shooters, 2, onAlice));
    RoutineHandle bobWait = f.Start(f.bob.manager->WaitForShootingData(2, 3, shooters, 30, onBob));
    f.alice.manager->WriteShootingData("alice", 2, 3, "Laser");
    f.bob.manager->WriteShootingData("bob", 2, 3, "Laser");
    f.RunToEnd(aliceWait, 100);
    f.RunToEnd(bobWait, 100);
    EXPECT_LT(f.clock.RealTime(), 3.0) << "bob's wait ends with alice's mark, long before its own limit";
    for (const auto* table : {&onAlice, &onBob}) EXPECT_EQ(table->keys(), (Names{"alice", "bob"}));
    EXPECT_NE(CloudValue::Find(f.RoundDocument(2), "timeouts.shooting.phase003.carol.alice"), nullptr);
    EXPECT_TRUE(f.bob.manager->lastVerdict.value().settled);

    // Cut off, a device cannot learn what the others decide.
    MultiplayerManager::ShootingTable cut;
    f.alice.manager->verdictWaitTime = 1;
    RoutineHandle cutWait = f.Start(f.alice.manager->WaitForShootingData(2, 4, shooters, 1, cut));
    f.alice.client->SetConnected(false);
    f.RunToEnd(cutWait, 100);
    EXPECT_FALSE(cutWait.IsRunning());
    EXPECT_FALSE(f.alice.manager->lastVerdict.value().settled);
}

TEST(OnlineStatus, ADroppedStatusReachesEveryDeviceAndALostConnectionShows) {
    OnlineFixture f;
    f.alice.manager->SubscribeToPlayerInfo();
    f.bob.manager->SubscribeToPlayerInfo();
    EXPECT_TRUE(f.bob.manager->connection());
    f.alice.manager->WritePlayerInfo("bob", "dropped");
    f.runtime.Run(3);
    for (MultiplayerManager* device : {f.alice.manager, f.bob.manager}) {
        ASSERT_NE(device->playerStatus.get("bob"), nullptr);
        EXPECT_EQ(*device->playerStatus.get("bob"), "dropped");
        EXPECT_EQ(device->playerStatus.get("alice"), nullptr)
            << "a player without an entry counts as playing";
    }
    EXPECT_EQ(f.LinesWith("PlayerInfo (new): bob has status dropped"), 2);
    const CloudMap statuses = f.store->Read({OnlineFixture::match, "_playerInfo"}).value_or(CloudMap{});
    const CloudValue* stored = CloudValue::Find(statuses, "bob");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->Find("name")->IsNull());

    f.bob.manager->WritePlayerInfo("bob", "playing");
    f.runtime.Run(3);
    EXPECT_EQ(*f.alice.manager->playerStatus.get("bob"), "playing");
    EXPECT_EQ(f.LinesWith("PlayerInfo (update): bob has status playing"), 2);

    f.bob.client->SetConnected(false);
    f.runtime.Step();
    EXPECT_FALSE(f.bob.manager->connection());
    EXPECT_TRUE(f.alice.manager->connection());
}

TEST(OnlineFacade, SurvivesSceneLoadsAndALaterOneTakesOverInstance) {
    OnlineFixture f;
    EXPECT_EQ(MultiplayerManager::instance.Get(), f.bob.manager);
    f.runtime.RegisterScene("Board", [](Scene&) {});
    ASSERT_TRUE(f.runtime.LoadScene("Board"));
    f.runtime.Step();
    test::OnlineDevice later = f.MakeDevice("later");
    EXPECT_EQ(MultiplayerManager::instance.Get(), later.manager);
    ASSERT_TRUE(f.runtime.LoadScene("Board"));
    f.runtime.Step();
    EXPECT_FALSE(f.alice.manager->IsDestroyed());
    EXPECT_FALSE(later.manager->IsDestroyed());
    EXPECT_EQ(MultiplayerManager::instance.Get(), later.manager);
}

}  // namespace
}  // namespace gs
