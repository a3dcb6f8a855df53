// The online facade from the main menu's side: the keep-alive, private lobbies
// under checked keys, matchmaking and the match setup, on in-process services
// with a manual clock.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/GameManager.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "online/PlayFabManager.h"
#include "platform/cloud/InProcessBackendStore.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/InProcessGameBackend.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using MatchDataContainer = MultiplayerManager::MatchDataContainer;

// One device: its online components on the shared in-process services.
struct MatchDevice {
    std::string name;
    // These point to components on the runtime's scene objects, so they are valid only while those
    // objects exist.
    FirebaseManager* firebase = nullptr;
    PlayFabManager* playFab = nullptr;
    MultiplayerManager* online = nullptr;
    // Kept so that a test can cut this device's connection and restore it without touching the
    // other devices.
    std::shared_ptr<InProcessCloudClient> client;
    // Stands in for the main menu that runs the flows.
    Component* menu = nullptr;
};

// Adds nothing to Component; the tests need it only as an owner for the routines they start.
class MenuStandIn : public Component {};

// Devices of one machine on shared in-process services and a manual clock of
// 0.25 s frames; the backend's time is the clock's.
struct MatchDevices {
    // Members are destroyed in reverse order, so the log, declared first, still takes lines
    // written while the runtime shuts down. The clock likewise outlives the runtime and the
    // backend store that read it.
    test::LogCapture log;
    ManualClock clock{0.25};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::shared_ptr<InProcessCloudStore> store = std::make_shared<InProcessCloudStore>();
    // The backend counts in milliseconds, so one frame of 0.25 s moves its time by 250. The
    // callback captures `this`, so the struct must stay where it was built.
    std::shared_ptr<InProcessBackendStore> backends = std::make_shared<InProcessBackendStore>(
        [this] { return static_cast<int64_t>(clock.RealTime() * 1000.0); });
    // A deque keeps references to its elements valid when more are added at the end. Tests hold on
    // to the result of Add while adding further devices, which a growing vector could break.
    std::deque<MatchDevice> devices;
    std::vector<std::unique_ptr<BoardConfig>> courses;

    MatchDevices() {
        // The layouts are registered first so that the two names can be found by CreateLayout.
        RegisterLayouts();
        for (const char* course : {"Chess", "Island"}) courses.push_back(CreateLayout(course));
    }

    // Builds and wires one device but does not start it: the database and the backend have to be
    // in place before Init runs. The returned reference stays valid while further devices are
    // added.
    MatchDevice& Add(const std::string& name) {
        SceneObject& object = runtime.CreateObject("Online " + name);
        MatchDevice& device = devices.emplace_back();
        device.name = name;
        // Each device has its own client on the common store, so one can go offline while the
        // others still see the same documents.
        device.client = std::make_shared<InProcessCloudClient>(store);
        device.firebase = &object.AddComponent<FirebaseManager>();
        device.firebase->UseDatabase(device.client);
        auto& matchmaking = object.AddComponent<PlayFabMatchmakingService>();
        device.playFab = &object.AddComponent<PlayFabManager>();
        device.playFab->matchmakingService = Handle<PlayFabMatchmakingService>(&matchmaking);
        device.playFab->deviceId = "device-" + name;
        device.playFab->UseBackend(std::make_shared<InProcessGameBackend>(backends));
        device.online = &object.AddComponent<MultiplayerManager>();
        device.online->playFabManager = Handle<PlayFabManager>(device.playFab);
        device.online->firebaseManager = Handle<FirebaseManager>(device.firebase);
        device.menu = &runtime.CreateObject("Menu " + name).AddComponent<MenuStandIn>();
        return device;
    }

    // Starts every device's online layer and runs until each is registered.
    bool Connect() {
        for (MatchDevice& device : devices) device.online->Init();
        // A device counts as registered once it has its match start time. The result is false if
        // the frame limit runs out first, so callers wrap it in ASSERT_TRUE.
        return RunUntil([&] {
            for (const MatchDevice& device : devices)
                if (!device.online->hasMatchStartTime) return false;
            return true;
        });
    }

    // The list borrows its pointers from `courses`, so it may be used only as long as this struct
    // lives.
    std::vector<const BoardConfig*> Courses() const {
        std::vector<const BoardConfig*> list;
        for (const auto& course : courses) list.push_back(course.get());
        return list;
    }

    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. A condition that is never true simply runs the given number of
    // frames: 4 frames are 1 s, and the default 2000 are 500 s of clock time.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            runtime.Step();
        }
        return done();
    }

    int LinesWith(const std::string& text) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const auto& line : log.lines) n += line.text.find(text) != std::string::npos;
        return n;
    }
};

// The menu's matchmaking step after the lobby: matchmaking, then the match setup.
Routine Matchmake(MultiplayerManager* online, bool standardMode, std::string name, int pawnIndex,
                  std::vector<const BoardConfig*> courses, MatchDataContainer* result) {
    // The name and the courses are taken by value because the routine goes on after the caller's
    // temporaries are gone. `online` and `result` are plain pointers and must outlive it.
    online->StartMatchMaking(standardMode);
    while (!online->MatchMakingReady() && !online->matchSetupError()) co_await NextFrame();
    // On an error the result stays empty, which is why the tests look for the "matchData" entry
    // before they read it.
    if (online->matchSetupError()) co_return;
    co_await online->WaitForMatchSetup(standardMode, name, pawnIndex, courses, *result);
}

// The creator's lobby flow: follow, create, wait for `players`, press start, wait for the record.
Routine CreateAndStart(MultiplayerManager* online, std::string key, size_t players) {
    // Following starts before the lobby is created, so the creator's own entry and those of the
    // joiners reach `playersInLobby`, on which the loop below waits.
    online->StartWaitingForLobbyData(key);
    online->CreateLobby(key, "Creator");
    co_await online->WaitForLobbyCreation();
    while (online->playersInLobby.size() < players) co_await NextFrame();
    // The number of players present at this moment goes into the start record, and each device
    // later reads it as `nPlayers`.
    online->WriteStartCloudGame(key, static_cast<int>(online->playersInLobby.size()));
    co_await online->WaitForLobbyData();
}

// A joiner's lobby flow.
Routine JoinLobby(MultiplayerManager* online, std::string key, std::string name) {
    online->StartWaitingForLobbyData(key);
    // The joiner can start before the lobby exists, so it first waits for the document. The join
    // that follows ends either with a start record or when the lobby is gone.
    co_await online->WaitForLobbyCreation();
    co_await online->JoinAndWaitInLobby(key, name);
}

TEST(LobbyKeys, AKeyIsCheckedBeforeItNamesADocument) {
    // The 36-character key with dashes passes, while 65 characters are too many. Slashes, dots,
    // blanks, line breaks and bytes outside ASCII are refused, as they could change the document
    // path or be hard to type again.
    const struct {
        std::string key;
        MultiplayerManager::LobbyKeyProblem problem;
    } cases[] = {
        {"3f2b9c1e-0d4a-4b8e-9a51-7c2e6f00aa11", MultiplayerManager::LobbyKeyProblem::NONE},
        {"abcd", MultiplayerManager::LobbyKeyProblem::NONE},
        {"Room_7", MultiplayerManager::LobbyKeyProblem::NONE},
        {"", MultiplayerManager::LobbyKeyProblem::EMPTY},
        {std::string(65, 'a'), MultiplayerManager::LobbyKeyProblem::TOO_LONG},
        {"../_register", MultiplayerManager::LobbyKeyProblem::BAD_CHARACTER},
        {"a b", MultiplayerManager::LobbyKeyProblem::BAD_CHARACTER},
        {"key\n", MultiplayerManager::LobbyKeyProblem::BAD_CHARACTER},
        {"schl\xC3\xBCssel", MultiplayerManager::LobbyKeyProblem::BAD_CHARACTER},
    };
    for (const auto& c : cases) EXPECT_EQ(MultiplayerManager::CheckLobbyKey(c.key), c.problem) << c.key;

    // A refused key gives the menu its reason and sends nothing.
    MatchDevices d;
    MatchDevice& alice = d.Add("alice");
    ASSERT_TRUE(d.Connect());
    // Counted after the device has registered, so a later rise could only come from the refused
    // calls.
    const size_t documents = d.store->DocumentCount();
    EXPECT_FALSE(alice.online->StartWaitingForLobbyData("../_register"));
    EXPECT_FALSE(alice.online->CreateLobby("../_register", "Alice"));
    EXPECT_FALSE(alice.online->JoinLobby("a.b", "Alice"));
    EXPECT_FALSE(alice.online->WriteStartCloudGame("", 2));
    // The field holds the outcome of the latest check: the earlier keys had bad characters, and
    // the empty key replaced that reason. A good key sets it back to NONE, as the last lines show.
    EXPECT_EQ(alice.online->lobbyKeyProblem, MultiplayerManager::LobbyKeyProblem::EMPTY);
    EXPECT_TRUE(alice.online->lobbiesCreatedBySelf.empty());
    EXPECT_FALSE(alice.firebase->IsSubscribed("lobbyChecker"));
    // Four frames give a wrongly queued write time to reach the store before the documents are
    // counted again.
    d.RunUntil([] { return false; }, 4);
    EXPECT_EQ(d.store->DocumentCount(), documents);
    EXPECT_EQ(d.LinesWith("_register bytes"), 0) << "the key is not logged as typed";
    EXPECT_TRUE(alice.online->CreateLobby("Room_7", "Alice"));
    EXPECT_EQ(alice.online->lobbyKeyProblem, MultiplayerManager::LobbyKeyProblem::NONE);
}

TEST(KeepAlive, KeepsTheConnectionWhileTheMenuIsShownAndRestsDuringAGame) {
    MatchDevices d;
    MatchDevice& alice = d.Add("alice");
    ASSERT_TRUE(d.Connect());
    // Kept to show at the end that returning to the menu brings a later registration.
    const CloudTimestamp first = alice.online->matchStartTime;
    // A planted status from an earlier match; Init has to clear it.
    alice.online->playerStatus.insert_or_assign("bob", "dropped");

    // The connection goes and comes back while the menu is shown.
    alice.client->SetConnected(false);
    d.RunUntil([] { return false; }, 4);
    EXPECT_FALSE(alice.online->connection());
    alice.client->SetConnected(true);
    // The keep-alive may need several rounds to notice the connection, so it gets up to 200
    // frames, or 50 s.
    EXPECT_TRUE(d.RunUntil([&] { return alice.online->connection(); }, 200));

    // A game starts: no keep-alive, however long the connection stays away.
    alice.online->StopInit();
    // Counted after StopInit, so that tries made while the menu was shown are left out. The 400
    // frames below are 100 s without a connection and must add none.
    const int tries = d.LinesWith("Firebase trying setup");
    alice.client->SetConnected(false);
    d.RunUntil([] { return false; }, 400);
    EXPECT_EQ(d.LinesWith("Firebase trying setup"), tries);

    // Back in the menu: a new registration, no statuses of the match before.
    alice.client->SetConnected(true);
    alice.online->Init();
    // Checked before any frame has run, so Init itself must clear the statuses.
    EXPECT_TRUE(alice.online->playerStatus.empty());
    ASSERT_TRUE(d.RunUntil([&] { return alice.online->hasMatchStartTime; }));
    // Had the old registration been kept, the wait above would have ended at once with an equal
    // time; a strictly later one proves a fresh registration.
    EXPECT_LT(first, alice.online->matchStartTime);
}

TEST(Lobbies, ThreePlayersMeetByKeyAndTheCreatorServesTheirMatch) {
    MatchDevices d;
    MatchDevice& creator = d.Add("creator");
    MatchDevice& bob = d.Add("bob");
    MatchDevice& carol = d.Add("carol");
    ASSERT_TRUE(d.Connect());
    // Setup tries may repeat until a service answers, so these are lower bounds. The start time
    // below is logged exactly once for each of the three devices.
    EXPECT_GE(d.LinesWith("Playfab trying setup"), 3);
    EXPECT_GE(d.LinesWith("Firebase trying setup"), 3);
    EXPECT_EQ(d.LinesWith("matchStartTime = "), 3);
    EXPECT_TRUE(creator.online->connection());

    const std::string key = "3f2b9c1e-0d4a-4b8e-9a51-7c2e6f00aa11";
    // The creator waits for three players, so it cannot press start while only Bob has joined, and
    // the lobby is still open when Carol arrives.
    RoutineHandle lobby = creator.menu->StartRoutine(CreateAndStart(creator.online, key, 3));
    RoutineHandle bobLobby = bob.menu->StartRoutine(JoinLobby(bob.online, key, "Bob"));
    // The two entries are the creator and Bob. Carol joins only after this point, which covers a
    // joiner who finds a lobby already in use.
    ASSERT_TRUE(d.RunUntil([&] { return creator.online->playersInLobby.size() == 2; }));
    EXPECT_TRUE(bob.online->lobbyExists());
    RoutineHandle carolLobby = carol.menu->StartRoutine(JoinLobby(carol.online, key, "Carol"));
    ASSERT_TRUE(
        d.RunUntil([&] { return !lobby.IsRunning() && !bobLobby.IsRunning() && !carolLobby.IsRunning(); }));
    for (MatchDevice* device : {&creator, &bob, &carol}) {
        ASSERT_TRUE(device->online->lobbyData) << device->name;
        EXPECT_EQ(device->online->lobbyData->nPlayers, 3);
        EXPECT_EQ(device->online->lobbyData->serverId, creator.online->playerId());
        // The lobby listener must be gone once the start record has arrived, so later changes to
        // the lobby document no longer reach the device.
        EXPECT_FALSE(device->firebase->IsSubscribed("lobbyChecker"));
    }
    // Entries are keyed by player id, not by the name shown to others.
    EXPECT_EQ(*creator.online->playersInLobby.get(creator.online->playerId())->status, "creator");

    // The routines write into these slots through pointers, so the array has to stay in place
    // until each of them has ended.
    MatchDataContainer results[3];
    std::vector<RoutineHandle> setups;
    int i = 0;
    for (MatchDevice* device : {&creator, &bob, &carol}) {
        // `i` serves both as the pawn choice and as the result slot, so each player picks a
        // different pawn.
        setups.push_back(device->menu->StartRoutine(
            Matchmake(device->online, false, device->name, i, d.Courses(), &results[i])));
        ++i;
    }
    // No frame has run since the routines were started, so the prefix and the emptied list must be
    // set before the first wait in Matchmake. The document itself is checked further down, once
    // frames have run.
    EXPECT_EQ(creator.online->matchPrefix, "friends");
    EXPECT_TRUE(creator.online->lobbiesCreatedBySelf.empty()) << "the creator's lobby is deleted";
    ASSERT_TRUE(d.RunUntil([&] {
        for (const RoutineHandle& setup : setups)
            if (setup.IsRunning()) return false;
        return true;
    }));
    EXPECT_FALSE(d.store->Read({"_lobbies", key}).has_value());

    // Every device holds the same settings, written by the creator for its three players.
    for (int k = 0; k < 3; ++k) {
        MatchDevice& device = d.devices[static_cast<size_t>(k)];
        // The setup error and the result are asserted first, because reading a missing "matchData"
        // entry would throw instead of naming the device that failed.
        ASSERT_FALSE(device.online->matchSetupError()) << device.name;
        ASSERT_EQ(results[k].count("matchData"), 1u) << device.name;
        // The match id joins the prefix and the matchmaking id with an underscore, so the three
        // devices meet in the same documents.
        EXPECT_EQ(device.online->matchId, "friends_" + device.playFab->matchMakingId());
        EXPECT_TRUE(device.firebase->IsSubscribed("playerInfoChecker"));
    }
    const FirebaseManager::StartMatchData& settings = results[0].at("matchData");
    EXPECT_EQ(settings.serverId, creator.online->playerId());
    ASSERT_EQ(settings.players.size(), 3u);
    // Sets drop duplicates, so three entries left from three players mean that no colour and no id
    // is shared.
    std::set<int> colors;
    std::set<std::string> ids;
    for (const auto& player : settings.players) {
        colors.insert(player.colorIndex);
        ids.insert(player.playerSelection.id);
    }
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_EQ(ids, (std::set<std::string>{creator.online->playerId(), bob.online->playerId(),
                                          carol.online->playerId()}));
    // The creator's copy is the yardstick. Equal server times show that the others read the same
    // written record and did not make settings of their own.
    for (int k = 1; k < 3; ++k) {
        const FirebaseManager::StartMatchData& other = results[k].at("matchData");
        EXPECT_EQ(other.boardConfig, settings.boardConfig);
        EXPECT_EQ(other.startPositions, settings.startPositions);
        EXPECT_EQ(other.checkpointPositions, settings.checkpointPositions);
        EXPECT_EQ(other.serverTimestamp(), settings.serverTimestamp());
    }
    // The cells belong to the chosen course.
    std::unique_ptr<BoardConfig> layout = CreateLayout(settings.boardConfig);
    ASSERT_TRUE(layout);
    // The allowed cells are worked out again from the course named in the settings, so a start
    // cell of the other course would be caught.
    const std::vector<Vector> starts = BoardConstruction::GetStartPositions(*layout);
    for (const auto& cell : settings.startPositions)
        EXPECT_NE(std::find(starts.begin(), starts.end(), Vector(cell.x, cell.z)), starts.end());
    EXPECT_EQ(settings.checkpointPositions.size(), static_cast<size_t>(layout->CheckpointsCount()));
    // One device writes the settings, but all three start from them, hence one line here and three
    // below.
    EXPECT_EQ(d.LinesWith("Is server, writing match data"), 1);
    EXPECT_EQ(d.LinesWith(" started " + settings.boardConfig + " with time "), 3);
}

TEST(Lobbies, JoinersLearnThatTheLobbyIsGoneAndOwnLobbiesAreDeletedOnce) {
    MatchDevices d;
    MatchDevice& creator = d.Add("creator");
    MatchDevice& bob = d.Add("bob");
    ASSERT_TRUE(d.Connect());
    creator.online->StartWaitingForLobbyData("KEY1");
    creator.online->CreateLobby("KEY1", "Creator");
    // The key is created twice on purpose: the device must remember it once, so that the delete
    // below is sent once.
    creator.online->CreateLobby("KEY1", "Creator");
    RoutineHandle bobLobby = bob.menu->StartRoutine(JoinLobby(bob.online, "KEY1", "Bob"));
    ASSERT_TRUE(d.RunUntil([&] { return creator.online->playersInLobby.size() == 2; }));
    // Bob has joined but is still held in the lobby, because no start record has been written.
    EXPECT_TRUE(bobLobby.IsRunning());

    // The creator backs out: its entry goes, then its document.
    creator.online->ExitLobby("KEY1");
    creator.online->DeleteAllLobbies();
    ASSERT_TRUE(d.RunUntil([&] { return !bobLobby.IsRunning(); }));
    // A lobby that no longer exists, with no start record, is how a joiner tells a cancelled lobby
    // from a started one.
    EXPECT_FALSE(bob.online->lobbyExists());
    EXPECT_FALSE(bob.online->lobbyData);
    EXPECT_EQ(d.LinesWith("Document _lobbies/KEY1/ deleted in FireStore"), 1) << "one key, one delete";
    EXPECT_TRUE(creator.online->lobbiesCreatedBySelf.empty());
}

TEST(Lobbies, AStartRecordWrittenBeforeThisDeviceRegisteredIsIgnoredUntilWrittenAgain) {
    MatchDevices d;
    MatchDevice& creator = d.Add("creator");
    ASSERT_TRUE(d.Connect());
    creator.online->StartWaitingForLobbyData("KEY1");
    creator.online->CreateLobby("KEY1", "Creator");
    creator.online->WriteStartCloudGame("KEY1", 2);
    // The creator registered before it wrote the record, so it accepts its own start.
    ASSERT_TRUE(d.RunUntil([&] { return creator.online->lobbyData.has_value(); }));

    // This device is added and registered only after the start record was stored, so its
    // registration time is the later of the two.
    MatchDevice& late = d.Add("late");
    late.online->Init();
    ASSERT_TRUE(d.RunUntil([&] { return late.online->hasMatchStartTime; }));
    late.online->StartWaitingForLobbyData("KEY1");
    // Eight frames, or 2 s, let the document arrive. That the lobby is then known to exist shows
    // it did, and that only the start record was passed over.
    d.RunUntil([] { return false; }, 8);
    EXPECT_TRUE(late.online->lobbyExists());
    EXPECT_FALSE(late.online->lobbyData) << "written before this device registered";
    // Writing the same values again gives the record a new server time, now later than the
    // registration of the late device.
    creator.online->WriteStartCloudGame("KEY1", 2);
    EXPECT_TRUE(d.RunUntil([&] { return late.online->lobbyData.has_value(); }));
}

TEST(Matchmaking, ThreeOpenTicketsMatchAfterTheFillTimeAndTheEarliestRegistrationServes) {
    MatchDevices d;
    // With frames of 0.25 s, the 5 s fill time takes 20 frames, well inside the limit of RunUntil.
    d.backends->SetFillSeconds("Open4", 5);
    for (const char* name : {"ann", "ben", "cid"}) d.Add(name);
    ASSERT_TRUE(d.Connect());
    MatchDataContainer results[3];
    std::vector<RoutineHandle> setups;
    for (int k = 0; k < 3; ++k) {
        MatchDevice& device = d.devices[static_cast<size_t>(k)];
        // The three choose the same pawn index, which must not stop them from being matched.
        setups.push_back(device.menu->StartRoutine(
            Matchmake(device.online, true, device.name, 0, d.Courses(), &results[k])));
    }
    ASSERT_TRUE(d.RunUntil([&] {
        for (const RoutineHandle& setup : setups)
            if (setup.IsRunning()) return false;
        return true;
    }));
    std::string server;
    for (int k = 0; k < 3; ++k) {
        MatchDevice& device = d.devices[static_cast<size_t>(k)];
        ASSERT_EQ(results[k].count("matchData"), 1u) << device.name;
        EXPECT_EQ(device.online->matchPrefix, "open");
        EXPECT_EQ(results[k].at("matchData").players.size(), 3u);
        // The first device's answer is the reference for the other two; which player it names is
        // checked against the store below.
        if (k == 0) server = results[k].at("matchData").serverId;
        EXPECT_EQ(results[k].at("matchData").serverId, server);
    }
    // Every device elected the same server: the player whose registration the store committed first.
    const CloudMap registrations =
        d.store->Read({d.devices[0].online->matchId, "_players"}).value_or(CloudMap{});
    // If the registrations could not be read, the map is empty and this stays empty, so the
    // comparison at the end fails instead of passing by chance.
    std::string earliest;
    CloudTimestamp first{};
    for (const auto& [id, value] : registrations) {
        const CloudTimestamp stamp = *value.Find("serverTime")->AsTimestamp();
        // An empty id means that no time has been taken yet, so the first entry sets the mark and
        // later ones replace it only with a strictly earlier time.
        if (earliest.empty() || stamp < first) {
            earliest = id;
            first = stamp;
        }
    }
    EXPECT_EQ(server, earliest);
}

TEST(Matchmaking, WithoutABackendLoginMatchmakingFailsAtOnceAndNoTicketIsFiled) {
    MatchDevices d;
    MatchDevice& alice = d.Add("alice");
    // Connect is left out, so there is no login. The error must be set within this call, as no
    // frame runs before it is checked.
    alice.online->StartMatchMaking(true);
    EXPECT_TRUE(alice.online->matchSetupError());
    EXPECT_FALSE(alice.online->MatchMakingReady());
    // Cancelling clears the error, so that the menu is not left in the failed state.
    alice.online->CancelMatchMaking();
    EXPECT_FALSE(alice.online->matchSetupError());
}

TEST(Matchmaking, TheTestModeWithComputerPlayersSetsUpAMatchAgainstOneComputerPlayer) {
    MatchDevices d;
    GameManager::Switches switches = GameManager::switches();
    // The switches are shared by the whole process, so the old values are kept to be put back for
    // the tests that follow.
    const GameManager::Switches saved = switches;
    switches.cloudWithAi = true;
    switches.releaseType = GameManager::ReleaseType::DEVELOPMENT;
    GameManager::SetSwitches(switches);
    MatchDevice& alice = d.Add("alice");
    ASSERT_TRUE(d.Connect());
    MatchDataContainer result;
    RoutineHandle setup =
        alice.menu->StartRoutine(Matchmake(alice.online, true, "Alice", 1, d.Courses(), &result));
    ASSERT_TRUE(d.RunUntil([&] { return !setup.IsRunning(); }));
    // Restored before the checks below, since a failed ASSERT leaves the test at once and would
    // keep the test mode switched on.
    GameManager::SetSwitches(saved);
    ASSERT_EQ(result.count("matchData"), 1u);
    // The test mode uses a fixed match id instead of one built from a prefix and a matchmaking id.
    EXPECT_EQ(alice.online->matchId, "_match1");
    const FirebaseManager::StartMatchData& settings = result.at("matchData");
    // There is one device but two players: the second is the computer player, whose registration
    // is written by this device. It therefore also serves the match.
    ASSERT_EQ(settings.players.size(), 2u);
    EXPECT_EQ(settings.serverId, alice.online->playerId());
    std::set<std::string> names;
    for (const auto& player : settings.players) names.insert(player.playerSelection.name);
    EXPECT_EQ(names, (std::set<std::string>{"Alice", "Ai1"}));
    EXPECT_EQ(d.LinesWith("Writing Dummy AI data"), 1);
    EXPECT_EQ(d.LinesWith(alice.online->testAccountId + " joined the game"), 1);
}

TEST(MatchSetup, SettingsFromAPlayerWhoIsNotTheServerAreRefusedAndTheSetupFails) {
    MatchDevices d;
    MatchDevice& alice = d.Add("alice");
    MatchDevice& bob = d.Add("bob");
    ASSERT_TRUE(d.Connect());
    // Setting the match id by hand skips lobby and matchmaking and puts both devices straight on
    // the same match documents.
    for (MatchDevice* device : {&alice, &bob}) device->online->matchId = "friends_M1";
    MultiplayerManager::RegistrationTable registrations;
    FirebaseManager::RegistrationData registration;
    registration.playerSelection = {"Bob", bob.online->playerId(), 0};
    registrations.insert_or_assign(bob.online->playerId(), registration);
    registration.playerSelection = {"Alice", alice.online->playerId(), 0};
    registrations.insert_or_assign(alice.online->playerId(), registration);
    // Bob writes complete settings for both players, so what is wrong with them is the writer:
    // Alice is told below to expect herself as the server.
    bob.online->WriteStartMatchData(*d.courses[0], BoardConstruction::GetStartPositions(*d.courses[0]), {},
                                    Vector(), registrations);
    MatchDataContainer result;
    RoutineHandle wait = alice.menu->StartRoutine(
        alice.online->WaitForStartMatchData("matchData", result, 2, alice.online->playerId()));
    // The wait has to end by itself with an empty result; a setup that ignored the settings and
    // kept waiting would run into the frame limit.
    ASSERT_TRUE(d.RunUntil([&] { return !wait.IsRunning(); }));
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(d.LinesWith("refused match settings written by " + bob.online->playerId()), 1);
}

TEST(MatchRecords, SettingsComeBackAsWrittenAndMalformedOnesAreRefused) {
    // A valid record to start from: two players with different ids, and one start cell for each.
    // The refusals below each break one of these rules.
    FirebaseManager::StartMatchData settings;
    settings.serverId = "ann";
    settings.boardConfig = "Chess";
    settings.startPositions = {{1, 0}, {2, 0}};
    settings.checkpointPositions = {{4, 5}};
    settings.antennaPosition = {3, 3};
    // The colour index comes first, followed by the selection with its name and id. The indices 4
    // and 0 are out of order, which shows that the players keep their places and are not sorted.
    settings.players = {{4, {"Ann", "ann", 1}}, {0, {"Ben", "ben", 0}}};
    settings.serverTime = CloudTimestamp{1'900'000'000, 7};
    std::string error;
    auto back = FirebaseManager::StartMatchData::Read(settings.ToFields(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->players.size(), 2u);
    EXPECT_EQ(back->players[0].colorIndex, 4);
    EXPECT_EQ(back->players[1].playerSelection.name, "Ben");
    EXPECT_EQ(back->startPositions, settings.startPositions);
    EXPECT_EQ(back->antennaPosition, settings.antennaPosition);

    // Each change is made to fresh fields from the valid settings, so a refusal can only come from
    // that one change and not from an earlier one.
    auto changed = [&](auto change) {
        CloudMap fields = settings.ToFields();
        change(fields);
        return FirebaseManager::StartMatchData::Read(fields, error).has_value();
    };
    EXPECT_FALSE(changed([](CloudMap& f) { f["boardConfig"] = "../Chess"; }));
    EXPECT_FALSE(changed([](CloudMap& f) {
        // One cell for two players would leave the second without a place to start.
        f["startPositions"] = CloudList{CloudMap{{"x", 1}, {"z", 0}}};
    })) << "fewer start cells than players";
    EXPECT_FALSE(changed([&](CloudMap& f) {
        // The repeated id is set on a copy of the typed record, which is simpler than reaching
        // into the nested player list of the fields.
        FirebaseManager::StartMatchData twice = settings;
        twice.players[1].playerSelection.id = "ann";
        f = twice.ToFields();
    })) << "a player id twice";
    EXPECT_FALSE(changed([&](CloudMap& f) {
        FirebaseManager::StartMatchData colour = settings;
        // Six colours have the indices 0 to 5, so 6 is the first one past the end.
        colour.players[0].colorIndex = 6;
        f = colour.ToFields();
    })) << "a colour index past the six colours";

    FirebaseManager::LobbyData lobby;
    lobby.serverId = "ann";
    // Each player needs a colour of their own, so with six colours a count of seven is one too
    // many.
    lobby.nPlayers = 7;
    lobby.gameKey = "KEY";
    EXPECT_FALSE(FirebaseManager::LobbyData::Read(lobby.ToFields(), error)) << "more players than colours";
}

}  // namespace
}  // namespace gs
