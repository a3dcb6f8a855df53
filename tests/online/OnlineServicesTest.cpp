// Signing in to the cloud database, presence, reported writes, and the game
// backend client, on the in-process services and on a private online server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "online/FirebaseManager.h"
#include "online/PlayFabManager.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/InProcessBackendStore.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/InProcessGameBackend.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "platform/cloud/RedisGameBackend.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/cloud/server/RedisTestServer.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// One device: its cloud database component and its backend client component.
struct Device {
    FirebaseManager* firebase = nullptr;
    PlayFabManager* playFab = nullptr;
    PlayFabMatchmakingService* matchmaking = nullptr;
    std::shared_ptr<CloudDatabase> database;
    std::shared_ptr<GameBackend> backend;
};

// Devices on one scene runtime with a manual clock of 0.5 s frames; frames
// also wait a moment for answers of a real server.
struct Devices {
    test::LogCapture log;
    ManualClock clock{0.5};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::deque<Device> devices;

    Device& Add(std::shared_ptr<CloudDatabase> database, std::shared_ptr<GameBackend> backend,
                const CloudCredentials& account, const std::string& name) {
        SceneObject& object = runtime.CreateObject("Online " + name);
        Device& device = devices.emplace_back();
        device.database = database;
        device.backend = backend;
        device.firebase = &object.AddComponent<FirebaseManager>();
        device.firebase->user = account.user;
        device.firebase->pword = account.password;
        device.firebase->UseDatabase(database);
        device.matchmaking = &object.AddComponent<PlayFabMatchmakingService>();
        device.playFab = &object.AddComponent<PlayFabManager>();
        device.playFab->matchmakingService = Handle<PlayFabMatchmakingService>(device.matchmaking);
        device.playFab->deviceId = "device-" + name;
        device.playFab->UseBackend(backend);
        return device;
    }

    // Runs frames until `done` holds; false after `maxFrames`.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 400) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            runtime.Step();
            Log::DeliverPending();
            if (done()) return true;
            for (Device& device : devices)
                if (auto* redis = dynamic_cast<RedisCloudDatabase*>(device.database.get()))
                    redis->WaitForCallbacks(std::chrono::milliseconds(5));
        }
        return false;
    }

    int LinesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines) n += line.text.find(text) != std::string::npos;
        return n;
    }
};

TEST(FirebaseSignIn, ChecksSignsInAndKeepsAPresenceRecordThatOthersSeeGoOffline) {
    Devices d;
    auto store = std::make_shared<InProcessCloudStore>();
    store->SetAccount("game", "right");
    auto backends = std::make_shared<InProcessBackendStore>();
    auto aliceClient = std::make_shared<InProcessCloudClient>(store);
    Device& alice = d.Add(aliceClient, std::make_shared<InProcessGameBackend>(backends),
                          {"game", "right", "admin", ""}, "alice");
    Device& bob =
        d.Add(std::make_shared<InProcessCloudClient>(store), std::make_shared<InProcessGameBackend>(backends),
              {"game", "bad-pass-77", "admin", ""}, "bob");

    alice.firebase->InitFirebase("alice");
    bob.firebase->InitFirebase("bob");
    EXPECT_TRUE(alice.firebase->connectedOrTrying());
    EXPECT_FALSE(alice.firebase->connected());
    ASSERT_TRUE(
        d.RunUntil([&] { return alice.firebase->connected() && !bob.firebase->connectedOrTrying(); }));
    for (const char* line :
         {"Firebase: Checking dependencies", "Firebase: Dependencies ready",
          "Firebase: User signed in successfully: game (game)", "Firebase: Presence handler execution",
          "Firebase: Has realtime database connection", "Firebase: SignInWithEmailAndPasswordAsync error: "})
        EXPECT_GE(d.LinesWith(line), 1) << line;
    EXPECT_FALSE(bob.firebase->connected()) << "a wrong password leaves the device signed out";
    EXPECT_EQ(d.LinesWith("bad-pass-77"), 0) << "no password is logged";

    std::vector<PresenceSnapshot> seen;
    bob.database->ListenPresence("alice", [&](const PresenceSnapshot& s) { seen.push_back(s); });
    auto online = [&] {
        const CloudValue* value = seen.empty() ? nullptr : CloudValue::Find(seen.back().value, "connected");
        return value && value->AsBool() ? std::optional<bool>(*value->AsBool()) : std::nullopt;
    };
    ASSERT_TRUE(d.RunUntil([&] { return online() == true; }));
    aliceClient->SetConnected(false);
    ASSERT_TRUE(d.RunUntil([&] { return online() == false; }));
    EXPECT_TRUE(seen.back().value.at("lastChanged").AsTimestamp());
    EXPECT_FALSE(alice.firebase->connected());
    EXPECT_FALSE(alice.firebase->connectedOrTrying()) << "so the keep-alive signs in again";
    EXPECT_GE(d.LinesWith("Firebase: self has disconnected from cloud"), 1);
}

TEST(FirebaseWrites, FailedWritesAndDeletesAreReportedAndLoggedAsFailures) {
    Devices d;
    auto store = std::make_shared<InProcessCloudStore>();
    auto client = std::make_shared<InProcessCloudClient>(store);
    Device& alice =
        d.Add(client, std::make_shared<InProcessGameBackend>(std::make_shared<InProcessBackendStore>()), {},
              "alice");
    alice.firebase->InitFirebase("alice");
    ASSERT_TRUE(d.RunUntil([&] { return alice.firebase->connected(); }));

    std::vector<bool> results;
    auto record = [&](bool ok) { results.push_back(ok); };
    alice.firebase->Write("_lobbies", "KEY1", {{"players", CloudMap{{"alice", "creator"}}}}, record);
    alice.firebase->Write("_lobbies", "a/b", {{"n", 1}}, record);
    alice.firebase->Delete("_lobbies", "KEY1", record);
    ASSERT_TRUE(d.RunUntil([&] { return results.size() == 3; }));
    client->SetConnected(false);
    alice.firebase->Write("_lobbies", "KEY2", {{"n", 1}}, record);
    alice.firebase->Delete("_lobbies", "KEY2", record);
    ASSERT_TRUE(d.RunUntil([&] { return results.size() == 5; }));
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(d.LinesWith("Data written to _lobbies/KEY1/ in FireStore"), 1);
    EXPECT_EQ(d.LinesWith("Data written to"), 1) << "a failed write is not logged as written";
    EXPECT_EQ(d.LinesWith("Firebase: writing to _lobbies/KEY2/ failed"), 1);
    EXPECT_EQ(d.LinesWith("Firebase: deleting _lobbies/KEY2/ failed"), 1);
}

TEST(FirebaseWrites, AWriteThatCannotReachTheDatabaseIsHeldAndLandsOnceWithItsFirstTimeStamp) {
    Devices d;
    auto store = std::make_shared<InProcessCloudStore>();
    auto backends = std::make_shared<InProcessBackendStore>();
    auto aliceClient = std::make_shared<InProcessCloudClient>(store);
    Device& alice = d.Add(aliceClient, std::make_shared<InProcessGameBackend>(backends), {}, "alice");
    Device& bob = d.Add(std::make_shared<InProcessCloudClient>(store),
                        std::make_shared<InProcessGameBackend>(backends), {}, "bob");
    alice.firebase->InitFirebase("alice");
    bob.firebase->InitFirebase("bob");
    ASSERT_TRUE(d.RunUntil([&] { return alice.firebase->connected() && bob.firebase->connected(); }));

    aliceClient->SetConnected(false);
    std::vector<bool> results;
    const CloudMap first{{"a", CloudMap{{"n", 1}, {"at", CloudValue::ServerTimestamp()}}}};
    alice.firebase->Write("_match1", "round001", first, [&](bool ok) { results.push_back(ok); });
    // A second write that, as a write whose answer was lost would, finds its
    // value in the document already (bob wrote the same).
    const CloudMap second{{"b", CloudMap{{"n", 2}, {"at", CloudValue::ServerTimestamp()}}}};
    alice.firebase->Write("_match1", "round001", second, [&](bool ok) { results.push_back(ok); });
    bob.firebase->Write("_match1", "round001", second);
    d.RunUntil([] { return false; }, 20);
    EXPECT_TRUE(results.empty()) << "held, not failed, while the database is out of reach";
    EXPECT_EQ(alice.firebase->HeldWrites(), 2u);
    const CloudMap beforeBack = store->Read({"_match1", "round001"}).value_or(CloudMap{});
    ASSERT_NE(CloudValue::Find(beforeBack, "b.at"), nullptr);

    aliceClient->SetConnected(true);
    ASSERT_TRUE(d.RunUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(alice.firebase->connected()) << "the sign-in held across the outage";
    EXPECT_EQ(d.LinesWith("User signed in successfully: game (game)"), 2) << "one for each device";
    const CloudMap stored = store->Read({"_match1", "round001"}).value_or(CloudMap{});
    ASSERT_NE(CloudValue::Find(stored, "a.at"), nullptr);
    EXPECT_EQ(*CloudValue::Find(stored, "b.at"), *CloudValue::Find(beforeBack, "b.at"))
        << "a write the document holds already is not sent again";
    EXPECT_EQ(d.LinesWith("Data written to _match1/round001/ in FireStore"), 3);
}

TEST(FirebaseWrites, ADocumentHoldsAWriteWhenEveryWrittenValueIsThere) {
    const CloudMap document{{"a", CloudMap{{"n", 1}, {"t", CloudTimestamp{5, 0}}}}, {"b", "x"}};
    const struct {
        const char* what;
        CloudMap write;
        bool held;
    } cases[] = {
        {"a value there", {{"b", "x"}}, true},
        {"another value", {{"b", "y"}}, false},
        {"a nested value and a stamp",
         {{"a", CloudMap{{"n", 1}, {"t", CloudValue::ServerTimestamp()}}}},
         true},
        {"a stamp where a number is", {{"a", CloudMap{{"n", CloudValue::ServerTimestamp()}}}}, false},
        {"a missing field", {{"c", 1}}, false},
        {"a deleted field that is gone", {{"c", CloudValue::DeleteField()}}, true},
        {"a deleted field that is there", {{"b", CloudValue::DeleteField()}}, false},
        {"a map where a text is", {{"b", CloudMap{{"n", 1}}}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FirebaseManager::Holds(document, c.write), c.held) << c.what;
}

TEST(PlayFabClient, LogsInSilentlyLoadsTitleDataAndNamesItsQueues) {
    Devices d;
    auto backends = std::make_shared<InProcessBackendStore>();
    Device& alice = d.Add(std::make_shared<InProcessCloudClient>(std::make_shared<InProcessCloudStore>()),
                          std::make_shared<InProcessGameBackend>(backends), {}, "alice");
    PlayFabManager& playFab = *alice.playFab;
    EXPECT_FALSE(playFab.StartMatchMaking(120, std::nullopt, 2)) << "not logged in";
    EXPECT_FALSE(playFab.matchMakingError());

    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c : {Case{"1.25", 1.25}, Case{"0,5", std::nullopt}, Case{"", std::nullopt},
                          Case{"two", std::nullopt}, Case{"3", 3.0}}) {
        backends->SetTitleData("versionReq", c.text);
        playFab.PlayFabLogin();
        EXPECT_TRUE(playFab.connectedOrTrying());
        ASSERT_TRUE(d.RunUntil([&] { return playFab.connected(); }));
        EXPECT_EQ(playFab.cloudVersionRequirement(), c.value) << c.text;
    }
    EXPECT_EQ(d.LinesWith("PlayFab: Logged In as: "), 5);
    EXPECT_GE(d.LinesWith("PlayFab title data: versionReq: 1.25"), 1);
    EXPECT_GE(d.LinesWith("GetUserData completed."), 1);
    EXPECT_TRUE(playFab.dataService.IsAccountInfoLoaded);
    EXPECT_FALSE(playFab.dataService.GetTitleDataValue("missing"));
    EXPECT_FALSE(playFab.playerId().empty());

    ASSERT_TRUE(playFab.StartMatchMaking(120, std::string("KEY"), 3));
    EXPECT_EQ(alice.matchmaking->queueName, "Friends3");
    playFab.CancelMatchMaking();
    ASSERT_TRUE(playFab.StartMatchMaking(120, std::nullopt, 3));
    EXPECT_EQ(alice.matchmaking->queueName, "Open4");
}

// Two devices of a private lobby of two find their match through the whole
// client (login, ticket, polls every 6 s of real time, the match), on both
// kinds of services; a lone ticket gives up without an error.
class PlayFabMatchmakingThreads : public ::testing::TestWithParam<bool> {};

TEST_P(PlayFabMatchmakingThreads, TwoDevicesOfALobbyMeetAndALoneTicketGivesUpQuietly) {
    const bool redis = GetParam();
    std::unique_ptr<test::RedisTestServer> server;
    Devices d;
    // The in-process backend's clock is the test's clock (the server's runs by itself).
    auto backends = std::make_shared<InProcessBackendStore>(
        [&d] { return int64_t{1'800'000'000'000} + static_cast<int64_t>(d.clock.RealTime() * 1000); });
    auto store = std::make_shared<InProcessCloudStore>();
    auto add = [&](const std::string& name) -> Device& {
        if (!redis)
            return d.Add(std::make_shared<InProcessCloudClient>(store),
                         std::make_shared<InProcessGameBackend>(backends), {}, name);
        std::string error;
        auto services = CloudServices::Make(server->Endpoint().ToString(), server->GameCredentials(), error);
        EXPECT_TRUE(services) << error;
        return d.Add(services->database, services->backend, {services->user, services->password, "admin", ""},
                     name);
    };
    if (redis) {
        server = std::make_unique<test::RedisTestServer>();
        ASSERT_TRUE(server->Ready()) << server->Error();
    }
    Device& alice = add("alice");
    Device& bob = add("bob");
    Device& carol = add("carol");
    for (Device* device : {&alice, &bob, &carol}) device->playFab->PlayFabLogin();
    ASSERT_TRUE(d.RunUntil([&] {
        return alice.playFab->connected() && bob.playFab->connected() && carol.playFab->connected();
    }));
    // Signing in to the database with the account the services name.
    alice.firebase->InitFirebase(alice.playFab->playerId());
    ASSERT_TRUE(d.RunUntil([&] { return alice.firebase->connected(); }));

    ASSERT_TRUE(alice.playFab->StartMatchMaking(120, std::string("LOBBY1"), 2));
    ASSERT_TRUE(bob.playFab->StartMatchMaking(120, std::string("LOBBY1"), 2));
    ASSERT_TRUE(carol.playFab->StartMatchMaking(1, std::string("LOBBY2"), 2));
    ASSERT_TRUE(d.RunUntil([&] {
        return alice.playFab->matchMakingReady() && bob.playFab->matchMakingReady() &&
               d.LinesWith("Canceled: Timeout") == 1;
    }));
    EXPECT_EQ(alice.playFab->matchMakingId(), bob.playFab->matchMakingId());
    // Both tickets went out at once, so either may have come first.
    std::vector<std::string> members = alice.playFab->matchMakingPlayersIds();
    std::vector<std::string> expected{alice.playFab->playerId(), bob.playFab->playerId()};
    std::sort(members.begin(), members.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(members, expected);
    EXPECT_FALSE(carol.playFab->matchMakingReady());
    EXPECT_FALSE(carol.playFab->matchMakingError());
    EXPECT_GE(d.LinesWith("Match found: id = "), 2);

    // A second ticket of one player in one queue is an error the menu shows.
    ASSERT_TRUE(carol.playFab->StartMatchMaking(120, std::string("LOBBY3"), 2));
    ASSERT_TRUE(carol.playFab->StartMatchMaking(120, std::string("LOBBY3"), 2));
    ASSERT_TRUE(d.RunUntil([&] { return carol.playFab->matchMakingError(); }));
}

INSTANTIATE_TEST_SUITE_P(Services, PlayFabMatchmakingThreads, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Redis" : "InProcess";
                         });

TEST(OnlineServicesThreads, TheDatabaseComponentLoadsTheServersFunctionsWhenItMayAndSaysWhyWhenNot) {
    test::RedisTestServer server(false);
    ASSERT_TRUE(server.Ready()) << server.Error();
    Devices d;
    std::string error;
    auto player = CloudServices::Make(server.Endpoint().ToString(), server.GameCredentials(), error);
    auto admin = CloudServices::Make(server.Endpoint().ToString(), server.Credentials(), error);
    ASSERT_TRUE(player && admin) << error;
    Device& first = d.Add(player->database, player->backend, server.GameCredentials(), "player");
    first.firebase->InitFirebase("player");
    ASSERT_TRUE(d.RunUntil([&] { return !first.firebase->connectedOrTrying(); }));
    EXPECT_EQ(d.LinesWith("Firebase: Trying to fix dependencies"), 1);
    EXPECT_EQ(d.LinesWith("Firebase: Could not resolve all dependencies: UnavailableMissing"), 1);

    Device& host = d.Add(admin->database, admin->backend, server.GameCredentials(), "host");
    host.firebase->InitFirebase("host");
    ASSERT_TRUE(d.RunUntil([&] { return host.firebase->connected(); }));
    EXPECT_EQ(d.LinesWith("Firebase: Dependencies fixed"), 1);
    first.firebase->InitFirebase("player");
    ASSERT_TRUE(d.RunUntil([&] { return first.firebase->connected(); }));
    EXPECT_EQ(d.LinesWith(server.Credentials().adminPassword), 0);
    EXPECT_EQ(d.LinesWith(server.Credentials().password), 0);
}

TEST(OnlineServices, TheServerSettingChoosesTheServicesAndPasswordsNeverComeFromIt) {
    std::string error;
    auto local = CloudServices::Make("", {}, error);
    ASSERT_TRUE(local);
    EXPECT_TRUE(dynamic_cast<InProcessCloudClient*>(local->database.get()));
    EXPECT_FALSE(
        CloudServices::Make("redis://game:secret@127.0.0.1:6379", {"game", "x", "admin", ""}, error));
    EXPECT_NE(error.find("password in the server address"), std::string::npos);
    EXPECT_FALSE(CloudServices::Make("/tmp/none.sock", {"game", "", "admin", ""}, error));
    EXPECT_NE(error.find("GS_CLOUD_PASSWORD"), std::string::npos);
    EXPECT_FALSE(CloudServices::Make("ftp://host", {"game", "x", "admin", ""}, error));

    struct Case {
        const char* text;
        const char* endpoint;
        const char* user;
    };
    for (const Case& c : {Case{"redis://10.0.0.2", "redis://10.0.0.2:6379", ""},
                          Case{"redis://player@host:7000/", "redis://host:7000", "player"},
                          Case{"redis://[::1]:6380", "redis://::1:6380", ""},
                          Case{"unix:///run/gs/redis.sock", "unix:/run/gs/redis.sock", ""},
                          Case{"./server/redis.sock", "unix:./server/redis.sock", ""}}) {
        auto endpoint = RedisEndpoint::Parse(c.text, error);
        ASSERT_TRUE(endpoint) << c.text << ": " << error;
        EXPECT_EQ(endpoint->ToString(), c.endpoint);
        EXPECT_EQ(endpoint->user, c.user);
    }
}

}  // namespace
}  // namespace gs
