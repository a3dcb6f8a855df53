// The behaviour every backend of the online services owes the game, checked
// against the in-process store and against a private online server alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/InProcessBackendStore.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/InProcessGameBackend.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "platform/cloud/RedisGameBackend.h"
#include "tests/cloud/server/RedisTestServer.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// The in-process services: one store of each kind, whose backend clock the tests move.
struct InProcessKind {
    static constexpr bool realServer = false;

    // Has to stay declared above backendStore: members are initialised in order, and the clock
    // given to that store reads this field.
    int64_t nowMs = 1'800'000'000'000;
    std::shared_ptr<InProcessCloudStore> store = std::make_shared<InProcessCloudStore>();
    // The clock keeps a pointer to this object, so a copied or moved kind would hand out a store
    // that still reads the first object's nowMs.
    std::shared_ptr<InProcessBackendStore> backendStore =
        std::make_shared<InProcessBackendStore>([this] { return nowMs; });

    // The same user and password that Credentials() hands out. The sign-in test needs the two to
    // agree.
    InProcessKind() { store->SetAccount("game", "in-process secret"); }
    bool Ready() const { return true; }
    std::string Error() const { return {}; }
    CloudCredentials Credentials() const { return {"game", "in-process secret", "admin", ""}; }

    // Each client gets the one shared store, which is how a write by one client can reach a
    // listener on another.
    std::shared_ptr<CloudDatabase> NewDatabase() { return std::make_shared<InProcessCloudClient>(store); }
    std::shared_ptr<GameBackend> NewBackend() { return std::make_shared<InProcessGameBackend>(backendStore); }
    // The cast is unchecked, so only a database made by this kind's NewDatabase() may be passed
    // in.
    void SetConnected(CloudDatabase& database, bool on) {
        static_cast<InProcessCloudClient&>(database).SetConnected(on);
    }
    void SetFillSeconds(const std::string& queue, double seconds) {
        backendStore->SetFillSeconds(queue, seconds);
    }
    void SetTitleData(const std::string& key, const std::string& value) {
        backendStore->SetTitleData(key, value);
    }
    void SetUserData(const std::string& entity, const std::string& key, const std::string& value) {
        backendStore->SetUserData(entity, key, value);
    }
    // Moves the backend's clock on (the online server's runs by itself).
    void PassTime(double seconds) { nowMs += static_cast<int64_t>(seconds * 1000); }
    // Empty, so for this kind PumpUntil goes round without a pause.
    void Wait(CloudDatabase*, GameBackend*) {}
};

// The game's online server, private to the test, with short presence keys.
struct RedisKind {
    static constexpr bool realServer = true;

    // Belongs to the kind, and the kind to the fixture, so each test runs against its own server
    // and finds no data from the one before.
    test::RedisTestServer server;

    bool Ready() const { return server.Ready(); }
    std::string Error() const { return server.Error(); }
    CloudCredentials Credentials() const { return server.GameCredentials(); }

    std::shared_ptr<CloudDatabase> NewDatabase() {
        RedisCloudDatabase::Options options;
        // The presence test cuts a client off and waits for its key to expire. One second keeps
        // that well inside the 30 s limit of PumpUntil.
        options.presenceTimeToLive = std::chrono::milliseconds(1000);
        return std::make_shared<RedisCloudDatabase>(server.Endpoint(), server.GameCredentials(), options);
    }
    std::shared_ptr<GameBackend> NewBackend() {
        return std::make_shared<RedisGameBackend>(server.Endpoint(), server.GameCredentials());
    }
    void SetConnected(CloudDatabase& database, bool on) {
        static_cast<RedisCloudDatabase&>(database).SetConnected(on);
    }
    void SetFillSeconds(const std::string& queue, double seconds) {
        // The braces are part of the key, as in gsconf:mm:{Open4}; Redis Cluster hashes just the
        // text between them. std::to_string writes six decimals, so 0 is sent as "0.000000".
        server.Admin({"HSET", "gsconf:mm:{" + queue + "}", "fillSeconds", std::to_string(seconds)});
    }
    void SetTitleData(const std::string& key, const std::string& value) {
        server.Admin({"HSET", "gsconf:title", key, value});
    }
    void SetUserData(const std::string& entity, const std::string& key, const std::string& value) {
        server.Admin({"HSET", "gs:ud:{" + entity + "}", key, value});
    }
    // No clock to move here, so a test that needs time to pass must keep polling until it really
    // has, as the give-up test does.
    void PassTime(double) {}
    // Waits a moment for an answer from the server.
    void Wait(CloudDatabase* database, GameBackend* backend) {
        // Waits on one client even when there are several. The wait is capped at 2 ms, so an
        // answer for another client is held up no longer than that before PumpUntil pumps them all
        // again.
        if (database)
            static_cast<RedisCloudDatabase*>(database)->WaitForCallbacks(std::chrono::milliseconds(2));
        else if (backend)
            static_cast<RedisGameBackend*>(backend)->WaitForCallbacks(std::chrono::milliseconds(2));
    }
};

// Records what a document listener receives.
struct Heard {
    std::vector<DocumentSnapshot> snapshots;
    CloudDatabase::SnapshotCallback Callback() {
        // The callback holds a pointer to this Heard, so the object must stay where it is for as
        // long as the listener can still be called.
        return [this](const DocumentSnapshot& s) { snapshots.push_back(s); };
    }
    // The confirmed snapshots' value of field `n`, -1 for a missing document.
    std::vector<int64_t> Confirmed() const {
        std::vector<int64_t> values;
        for (const DocumentSnapshot& s : snapshots) {
            // A pending snapshot is the writer's own echo of a write not yet confirmed. Counting
            // it would list that value twice.
            if (s.hasPendingWrites) continue;
            const CloudValue* n = CloudValue::Find(s.fields, "n");
            // The whole && chain is the condition of the ?:, so -1 also stands for a document that
            // exists but has no integer `n`.
            values.push_back(s.exists && n && n->AsInteger() ? *n->AsInteger() : -1);
        }
        return values;
    }
};

// Runs each test once per kind of service, with a fresh kind each time. Tests get their clients
// from Database() and Backend(), send requests, and then sit in PumpUntil, which pumps all those
// clients until the callbacks have set what the test waits for.
template <class Kind>
class CloudContractThreads : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start
    // shows up as one failure with its own error text.
    void SetUp() override { ASSERT_TRUE(kind.Ready()) << kind.Error(); }

    // The fixture keeps a reference of its own, so the client is pumped and stays alive until the
    // test ends, even when the caller drops the returned pointer at once.
    std::shared_ptr<CloudDatabase> Database() { return databases.emplace_back(kind.NewDatabase()); }
    std::shared_ptr<GameBackend> Backend() { return backends.emplace_back(kind.NewBackend()); }

    // Pumps every client until `done` holds; false when it still does not after 30 s.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is checked after pumping and before the deadline, so an answer that
        // arrives in the last round still counts.
        while (true) {
            for (auto& database : databases) database->Pump();
            for (auto& backend : backends) backend->Pump();
            Log::DeliverPending();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            kind.Wait(databases.empty() ? nullptr : databases.front().get(),
                      backends.empty() ? nullptr : backends.front().get());
        }
    }

    // Writes and waits for the answer.
    bool Write(CloudDatabase& database, const DocumentPath& path, CloudMap fields) {
        // Empty means no answer yet, which is different from an answer of false. The method
        // returns false both for a refused write and for one never answered in time.
        std::optional<bool> ok;
        database.Set(path, std::move(fields), [&](bool result) { ok = result; });
        return PumpUntil([&] { return ok.has_value(); }) && *ok;
    }

    DocumentSnapshot Read(CloudDatabase& database, const DocumentPath& path) {
        std::optional<DocumentSnapshot> read;
        database.Get(path, [&](bool ok, const DocumentSnapshot& s) {
            EXPECT_TRUE(ok);
            read = s;
        });
        // Has to be EXPECT: a fatal ASSERT returns without a value and does not compile in a
        // function that returns one. After a timeout the caller therefore gets an empty snapshot
        // and the test goes on, already marked as failed.
        EXPECT_TRUE(PumpUntil([&] { return read.has_value(); }));
        return read.value_or(DocumentSnapshot{});
    }

    // The order of these four matters, since members are destroyed in reverse: the clients go
    // first, then the kind with its stores or server, and the log capture last.
    test::LogCapture log;
    Kind kind;
    std::vector<std::shared_ptr<CloudDatabase>> databases;
    std::vector<std::shared_ptr<GameBackend>> backends;
};

using Kinds = ::testing::Types<InProcessKind, RedisKind>;
// Gives the two instances of each test readable names in place of the index that GoogleTest would
// use.
class KindNames {
public:
    template <class T>
    static std::string GetName(int) {
        return T::realServer ? "Redis" : "InProcess";
    }
};
TYPED_TEST_SUITE(CloudContractThreads, Kinds, KindNames);

// Shared by several tests without clashing, because each test has its own store.
const DocumentPath kRound{"open_M1", "round001"};

TYPED_TEST(CloudContractThreads, WritesMergeNestedMapsAndDeleteFieldsAndDocuments) {
    auto a = this->Database();
    auto b = this->Database();
    ASSERT_TRUE(
        this->Write(*a, kRound,
                    {{"instructions", CloudMap{{"alice", CloudMap{{"n", 1}, {"l", CloudList{"x", 2.5}}}}}},
                     {"note", "first"},
                     {"when", CloudTimestamp{1'800'000'000, 7}}}));
    // Names only bob, so alice, `note` and `when` must survive: a Set merges into the document and
    // does not replace it.
    ASSERT_TRUE(this->Write(*b, kRound, {{"instructions", CloudMap{{"bob", CloudMap{{"n", 2}}}}}}));
    // Maps merge key by key, so alice gains `m` and keeps `n` and `l`, while bob and `note` go.
    // `fresh` did not exist before; its delete marker must leave no trace, while the null in
    // `kept` is an ordinary value and stays.
    ASSERT_TRUE(this->Write(
        *a, kRound,
        {{"instructions", CloudMap{{"alice", CloudMap{{"m", true}}}, {"bob", CloudValue::DeleteField()}}},
         {"note", CloudValue::DeleteField()},
         {"fresh", CloudMap{{"gone", CloudValue::DeleteField()}, {"kept", nullptr}}}}));

    const CloudMap expected{
        {"instructions", CloudMap{{"alice", CloudMap{{"l", CloudList{"x", 2.5}}, {"m", true}, {"n", 1}}}}},
        {"when", CloudTimestamp{1'800'000'000, 7}},
        {"fresh", CloudMap{{"kept", nullptr}}},
    };
    const DocumentSnapshot read = this->Read(*b, kRound);
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.fields, expected);

    // A plain value replaces a map; a document delete removes it all.
    ASSERT_TRUE(this->Write(*b, kRound, {{"instructions", "flat"}}));
    EXPECT_EQ(*CloudValue::Find(this->Read(*a, kRound).fields, "instructions"), CloudValue("flat"));
    std::optional<bool> deleted;
    // `a` deletes the document and `b` reads it afterwards, so the deletion has to be visible in
    // the store and not just to the client that asked for it.
    a->Delete(kRound, [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(this->PumpUntil([&] { return deleted.has_value(); }));
    EXPECT_TRUE(*deleted);
    EXPECT_FALSE(this->Read(*b, kRound).exists);
}

TYPED_TEST(CloudContractThreads, ADocumentWrittenManyTimesReadsAsItsWritesMergedInOrder) {
    // More writes than a server keeps apart from the stored document, with
    // nested merges, deletes of nested and top-level fields and a map that
    // turns into a plain value and back; read back, and by a new listener.
    auto writer = this->Database();
    // Built with the in-process store's MergeFields for both kinds, which holds the online server
    // to the same merge rules.
    CloudMap expected;
    for (int i = 0; i < 75; ++i) {
        CloudMap counts{{"k" + std::to_string(i % 7), i}};
        // The key removed is three places on from the key written, modulo 7, so the two never
        // coincide. At i = 4 the write sets k4 and removes k0, which i = 0 had stored.
        if (i % 9 == 4) counts.insert_or_assign("k" + std::to_string((i + 3) % 7), CloudValue::DeleteField());
        CloudMap fields{{"counts", counts}, {"last", i}};
        // `shape` is a map at i = 3, "flat" at i = 6 and a map again at i = 13. The new map must
        // then hold i = 13 alone, with nothing left over from the first one.
        if (i % 10 == 3) fields.insert_or_assign("shape", CloudMap{{"i", i}});
        if (i % 10 == 6) fields.insert_or_assign("shape", "flat");
        // Replaces the value of `last` put in above. It happens at i = 24, 49 and 74, and 74 is
        // the final write, so the finished document has no `last` at all.
        if (i % 25 == 24) fields.insert_or_assign("last", CloudValue::DeleteField());
        if (i % 4 == 0) fields.insert_or_assign("once" + std::to_string(i), CloudValue::ServerTimestamp());
        // i - 4 is a multiple of 4 here, so the field named is one that an earlier write stamped.
        // At i = 8 the write removes once4 and in the same step adds once8.
        if (i % 12 == 8) fields.insert_or_assign("once" + std::to_string(i - 4), CloudValue::DeleteField());
        InProcessCloudStore::MergeFields(expected, fields, CloudValue());
        ASSERT_TRUE(this->Write(*writer, kRound, fields)) << i;
    }
    // The server's time stamps stand in `expected` as nulls; each is checked on its own.
    const auto stamped = [](CloudMap fields) {
        // Works on its own copy, as the parameter is taken by value. Comparing with rfind at
        // position 0 is a test for the prefix "once".
        for (auto& [key, value] : fields)
            if (key.rfind("once", 0) == 0) {
                EXPECT_TRUE(value.AsTimestamp()) << key;
                value = nullptr;
            }
        return fields;
    };
    // A client that wrote nothing itself, so what it reads must come from the store and not from
    // anything the writer remembers.
    auto reader = this->Database();
    EXPECT_EQ(stamped(this->Read(*reader, kRound).fields), expected);
    Heard heard;
    reader->Listen(kRound, heard.Callback());
    ASSERT_TRUE(this->PumpUntil([&] { return !heard.snapshots.empty(); }));
    EXPECT_EQ(stamped(heard.snapshots[0].fields), expected);
}

TYPED_TEST(CloudContractThreads, ServerTimeStampsStrictlyIncreaseAcrossConcurrentWriters) {
    constexpr int writers = 4;
    constexpr int writes = 25;
    std::vector<std::shared_ptr<CloudDatabase>> clients;
    for (int w = 0; w < writers; ++w) clients.push_back(this->Database());
    int answered = 0;
    // Every writer's writes are in flight at once, to its own document and to a shared one.
    for (int i = 0; i < writes; ++i)
        for (int w = 0; w < writers; ++w) {
            const std::string field = "w" + std::to_string(w) + "_" + std::to_string(i);
            for (const std::string& document : {"own" + std::to_string(w), std::string("shared")})
                clients[w]->Set({"stamps", document}, {{field, CloudValue::ServerTimestamp()}}, [&](bool ok) {
                    EXPECT_TRUE(ok);
                    ++answered;
                });
        }
    // 4 writers with 25 rounds and two documents each make 200 answers.
    ASSERT_TRUE(this->PumpUntil([&] { return answered == 2 * writers * writes; }));

    std::set<CloudTimestamp> all;
    for (int w = 0; w < writers; ++w) {
        // A writer's own document holds just its own fields, so walking them by number follows the
        // order in which that client sent them.
        const DocumentSnapshot own = this->Read(*clients[0], {"stamps", "own" + std::to_string(w)});
        CloudTimestamp previous;
        for (int i = 0; i < writes; ++i) {
            const CloudValue* value =
                CloudValue::Find(own.fields, "w" + std::to_string(w) + "_" + std::to_string(i));
            ASSERT_TRUE(value && value->AsTimestamp());
            // One writer's writes are stamped in the order it sent them.
            if (i > 0) {
                EXPECT_LT(previous, *value->AsTimestamp());
            }
            previous = *value->AsTimestamp();
            all.insert(previous);
        }
    }
    // Stamps from the shared document join the same set. With 100 from the own documents and 100
    // from here, a lost field or a repeated stamp leaves fewer than 200.
    for (const auto& [field, value] : this->Read(*clients[1], {"stamps", "shared"}).fields) {
        ASSERT_TRUE(value.AsTimestamp());
        all.insert(*value.AsTimestamp());
    }
    // The braces accept the int product because it is a constant that fits. If `writers` or
    // `writes` were no longer constexpr, this would be a narrowing error.
    EXPECT_EQ(all.size(), size_t{2 * writers * writes}) << "no two writes share a time stamp";
}

TYPED_TEST(CloudContractThreads, ListenersGetTheSnapshotThenEveryChangeInOrderAndNothingOnceStopped) {
    auto writer = this->Database();
    auto reader = this->Database();
    const DocumentPath path{"open_M1", "_playerInfo"};
    ASSERT_TRUE(this->Write(*writer, path, {{"n", 0}}));

    Heard heard, own;
    const CloudDatabase::ListenerId id = reader->Listen(path, heard.Callback());
    writer->Listen(path, own.Callback());
    ASSERT_NE(id, 0u);
    // Both listeners must have their first snapshot before the burst starts. Otherwise that
    // snapshot could already contain some of the writes, and the count of 31 below would not come
    // out.
    ASSERT_TRUE(this->PumpUntil([&] { return heard.snapshots.size() == 1 && own.snapshots.size() == 1; }));
    // Writes go out back to back; the listener hears each of them, in order.
    int answered = 0;
    for (int n = 1; n <= 30; ++n) writer->Set(path, {{"n", n}}, [&](bool) { ++answered; });
    // 31 is the first snapshot with n = 0 and one for each of the 30 writes. Merging several
    // writes into one snapshot would therefore make this wait time out.
    ASSERT_TRUE(this->PumpUntil([&] { return answered == 30 && heard.Confirmed().size() == 31; }));
    std::vector<int64_t> expected(31);
    for (int n = 0; n <= 30; ++n) expected[n] = n;
    EXPECT_EQ(heard.Confirmed(), expected);

    // The writer's own listener saw each write first as pending, with no server time.
    ASSERT_TRUE(this->PumpUntil([&] { return own.Confirmed().size() == 31; }));
    // Index 0 is the first snapshot, so index 1 is the echo of the write n = 1.
    EXPECT_TRUE(own.snapshots[1].hasPendingWrites);
    EXPECT_EQ(own.Confirmed(), expected);

    reader->StopListening(id);
    ASSERT_TRUE(this->Write(*writer, path, {{"n", 99}}));
    // The writer's listener is still active, so its 32nd confirmed value shows that the change has
    // gone out. Only after that does silence on the stopped listener mean anything.
    ASSERT_TRUE(this->PumpUntil([&] { return own.Confirmed().size() == 32; }));
    EXPECT_EQ(heard.Confirmed().size(), 31u) << "a stopped listener hears nothing more";

    // A listener of a missing document first learns that it is missing.
    Heard missing;
    reader->Listen({"open_M1", "round404"}, missing.Callback());
    ASSERT_TRUE(this->PumpUntil([&] { return !missing.snapshots.empty(); }));
    EXPECT_FALSE(missing.snapshots[0].exists);
}

TYPED_TEST(CloudContractThreads, PresenceTurnsToItsOnDisconnectValueWhenTheOwnerGoesAway) {
    auto other = this->Database();
    std::vector<PresenceSnapshot> seen;
    other->ListenPresence("alice", [&](const PresenceSnapshot& s) { seen.push_back(s); });
    ASSERT_TRUE(this->PumpUntil([&] { return !seen.empty(); }));
    EXPECT_FALSE(seen.back().exists);

    // A missing or non-boolean field counts as not connected, so this can be asked of any
    // snapshot, including that of a person with no presence.
    auto connected = [](const PresenceSnapshot& s) {
        const CloudValue* value = CloudValue::Find(s.value, "connected");
        return value && value->AsBool() && *value->AsBool();
    };
    auto stamp = [](const PresenceSnapshot& s) {
        const CloudValue* value = CloudValue::Find(s.value, "lastChanged");
        return value && value->AsTimestamp() ? *value->AsTimestamp() : CloudTimestamp{};
    };
    // Once with a cut connection (it expires), once with a client that closes.
    for (bool cut : {true, false}) {
        // Taken from the kind and not from Database(), because the fixture would keep a second
        // reference and owner.reset() would then not close the client. The price is that PumpUntil
        // does not know this client, so the wait below pumps it by hand.
        auto owner = this->kind.NewDatabase();
        int answers = 0;
        // The disconnect value is filed before the presence it replaces, so alice is never online
        // without a value to fall back to. `answers += ok` counts successes alone; a refusal
        // leaves the count short and the wait fails.
        owner->SetOnDisconnect("alice",
                               {{"connected", false}, {"lastChanged", CloudValue::ServerTimestamp()}},
                               [&](bool ok) { answers += ok; });
        owner->SetPresence("alice", {{"connected", true}, {"lastChanged", CloudValue::ServerTimestamp()}},
                           [&](bool ok) { answers += ok; });
        ASSERT_TRUE(this->PumpUntil([&] {
            owner->Pump();
            return answers == 2 && connected(seen.back());
        }));
        const CloudTimestamp online = stamp(seen.back());
        if (cut)
            this->kind.SetConnected(*owner, false);
        else
            owner.reset();
        // From here on nobody pumps the owner, so the change has to come about without any help
        // from it.
        ASSERT_TRUE(this->PumpUntil([&] { return !connected(seen.back()); })) << (cut ? "cut" : "closed");
        EXPECT_TRUE(seen.back().exists);
        // The marker was sent before the presence was. Had it been resolved at that moment, its
        // stamp would be the earlier one, so this also shows that it is filled in when the
        // disconnect takes effect.
        EXPECT_LT(online, stamp(seen.back())) << "the disconnect carries the time of the change";
    }
}

TYPED_TEST(CloudContractThreads, SignInChecksTheSharedAccount) {
    auto database = this->Database();
    const CloudCredentials account = this->kind.Credentials();
    std::vector<CloudSignInResult> results;
    database->SignIn(account.user, account.password + "x",
                     [&](const CloudSignInResult& r) { results.push_back(r); });
    database->SignIn(account.user, account.password,
                     [&](const CloudSignInResult& r) { results.push_back(r); });
    // Both answers go into one list, and the checks below need them in the order of the requests:
    // the wrong password first.
    ASSERT_TRUE(this->PumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0].outcome, CloudSignInResult::Outcome::FAILED);
    EXPECT_EQ(results[1].outcome, CloudSignInResult::Outcome::SUCCEEDED);
    EXPECT_EQ(results[1].displayName, account.user);
    // The wrong password is the right one with an "x" added, so one search finds either of them in
    // a log line.
    for (const auto& line : this->log.lines) EXPECT_EQ(line.text.find(account.password), std::string::npos);
}

TYPED_TEST(CloudContractThreads, ADeviceGetsItsAccountOnceHoweverManyLoginsRace) {
    std::vector<GameBackend::LoginResult> results;
    // Six separate clients all ask before anything is pumped, so no login can wait for the result
    // of another one.
    for (int i = 0; i < 6; ++i)
        this->Backend()->LoginWithDevice("device-7", true,
                                         [&](const GameBackend::LoginResult& r) { results.push_back(r); });
    GameBackend::LoginResult other, unknown;
    this->Backend()->LoginWithDevice("device-8", true, [&](const GameBackend::LoginResult& r) { other = r; });
    // With false as the second argument the unknown device must get an error and no new account.
    this->Backend()->LoginWithDevice("device-9", false,
                                     [&](const GameBackend::LoginResult& r) { unknown = r; });
    ASSERT_TRUE(
        this->PumpUntil([&] { return results.size() == 6 && !other.entityId.empty() && unknown.error; }));

    int created = 0;
    for (const auto& result : results) {
        ASSERT_FALSE(result.error) << result.error->report;
        EXPECT_EQ(result.entityId, results[0].entityId);
        EXPECT_EQ(result.playerId, results[0].playerId);
        // Adds 1 for each login that reports a new account. All six must get the same ids, but
        // just one may claim to have created them.
        created += result.newlyCreated;
    }
    EXPECT_EQ(created, 1);
    EXPECT_NE(other.entityId, results[0].entityId);
    EXPECT_NE(results[0].entityId, results[0].playerId);
    EXPECT_EQ(unknown.error->code, "AccountNotFound");
}

TYPED_TEST(CloudContractThreads, TitleDataAccountInfoAndUserDataAreRead) {
    auto backend = this->Backend();
    GameBackend::UserData early;
    // Asked before any login on this client, so the answer has to be an error and not an empty set
    // of values.
    backend->GetUserData({"ShipStyle"}, [&](const GameBackend::UserData& d) { early = d; });
    ASSERT_TRUE(this->PumpUntil([&] { return early.error.has_value(); })) << "nobody is logged in yet";

    GameBackend::LoginResult login;
    backend->LoginWithDevice("device-1", true, [&](const GameBackend::LoginResult& r) { login = r; });
    ASSERT_TRUE(this->PumpUntil([&] { return !login.entityId.empty(); }));
    this->kind.SetTitleData("versionReq", "1.25");
    this->kind.SetUserData(login.entityId, "ShipStyle", "3");
    this->kind.SetUserData(login.entityId, "Secret", "not asked for");

    GameBackend::TitleData title;
    GameBackend::AccountInfo account;
    GameBackend::UserData user;
    bool answered[3] = {};
    // The comma stores the data first and then raises the flag. A flag per request lets the three
    // answers come in any order.
    backend->GetTitleData([&](const GameBackend::TitleData& d) { title = d, answered[0] = true; });
    backend->GetAccountInfo([&](const GameBackend::AccountInfo& a) { account = a, answered[1] = true; });
    backend->GetUserData({"ShipStyle", "ShipColor"},
                         [&](const GameBackend::UserData& d) { user = d, answered[2] = true; });
    ASSERT_TRUE(this->PumpUntil([&] { return answered[0] && answered[1] && answered[2]; }));
    EXPECT_EQ(title.values.at("versionReq"), "1.25");
    EXPECT_EQ(account.entityId, login.entityId);
    EXPECT_EQ(account.playerId, login.playerId);
    // The map must match exactly: `Secret` is stored but was not requested, and `ShipColor` was
    // requested but is not stored, so neither may appear, not even with an empty value.
    EXPECT_EQ(user.values, (std::map<std::string, std::string>{{"ShipStyle", "3"}}));
}

// One matchmaking case: the queue, each client's match key ("" for none), and
// the sizes of the matches expected (largest first); the rest keep waiting.
struct MatchCase {
    const char* queue;
    std::vector<std::string> keys;
    std::vector<size_t> matches;
};

TYPED_TEST(CloudContractThreads, TicketsMatchAsTheirQueueAllows) {
    const std::vector<std::string> none(9, "");
    // In the third Friends3 style of case, K, L, K, L, K, the three K tickets match and the two L
    // tickets wait. Nine open tickets give two matches of four and leave one waiting.
    const std::vector<MatchCase> cases{
        {"Open4", {"", ""}, {2}},
        {"Open4", {"", "", ""}, {3}},
        {"Open4", {"", "", "", ""}, {4}},
        {"Open4", {"", "", "", "", ""}, {4}},
        {"Open4", none, {4, 4}},
        {"Friends2", {"K", "K"}, {2}},
        {"Friends3", {"K", "L", "K", "L", "K"}, {3}},
        {"Friends4", {"K", "K", "K", "K"}, {4}},
        {"Friends4", {"K", "K", "K", "K", "K"}, {4}},
        {"Friends3", {"A", "B", "C", "A", "B", "C", "A", "B", "C"}, {3, 3, 3}},
    };
    // An open queue matches fewer than four at the first poll.
    this->kind.SetFillSeconds("Open4", 0);
    int round = 0;
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " with " + std::to_string(c.keys.size()) + " clients");
        // The number goes into the player names and match keys, so a ticket from one case cannot
        // be mistaken for, or matched with, one from another through its key.
        ++round;
        // Every client files its ticket, in order, before any polls.
        std::vector<std::shared_ptr<GameBackend>> clients;
        std::vector<std::string> entities, tickets(c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            clients.push_back(this->Backend());
            entities.push_back("r" + std::to_string(round) + "p" + std::to_string(i));
            GameBackend::TicketAttributes attributes;
            if (!c.keys[i].empty()) attributes.matchKey = "round" + std::to_string(round) + c.keys[i];
            // `i` is captured by value because the callback runs later, while `tickets` already
            // has its full size, so the slot it writes to does not move.
            clients[i]->CreateTicket(c.queue, entities[i], attributes, 120,
                                     [&, i](const GameBackend::TicketCreated& t) {
                                         EXPECT_FALSE(t.error) << t.error->report;
                                         tickets[i] = t.ticketId;
                                     });
            // Waiting here for each ticket makes the order of filing equal to the index order. The
            // check of the match members relies on it.
            ASSERT_TRUE(this->PumpUntil([&] { return !tickets[i].empty(); }));
        }
        std::vector<GameBackend::TicketState> states(c.keys.size());
        int polled = 0;
        // Each ticket is asked about once, so its match has to exist by the time that single
        // answer is given.
        for (size_t i = 0; i < clients.size(); ++i)
            clients[i]->GetTicket(c.queue, tickets[i], [&, i](const GameBackend::TicketState& s) {
                states[i] = s;
                ++polled;
            });
        ASSERT_TRUE(this->PumpUntil([&] { return polled == static_cast<int>(clients.size()); }));

        // Groups the players by the match they were told of. Index order is filing order, so each
        // list is already in the order that GetMatch must return.
        std::map<std::string, std::vector<std::string>> expectedMembers;
        size_t waiting = 0;
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].status == "Matched") {
                expectedMembers[states[i].matchId].push_back(entities[i]);
            } else {
                ++waiting;
                EXPECT_EQ(states[i].status, "WaitingForMatch");
            }
        }
        std::vector<size_t> sizes;
        for (const auto& [id, members] : expectedMembers) {
            sizes.push_back(members.size());
            GameBackend::Match match;
            // The first client asks about each match, including those it is not a member of.
            clients[0]->GetMatch(c.queue, id, [&](const GameBackend::Match& m) { match = m; });
            // Stops on an error too, so a refused request fails at the comparison and not after 30
            // s.
            ASSERT_TRUE(this->PumpUntil([&] { return !match.matchId.empty() || match.error; }));
            EXPECT_EQ(match.members, members) << "members in the order their tickets came";
        }
        // Sorting through reverse iterators puts the largest first, as MatchCase lists them; the
        // map above is ordered by match id, which says nothing about size.
        std::sort(sizes.rbegin(), sizes.rend());
        EXPECT_EQ(sizes, c.matches);
        size_t matched = 0;
        for (size_t size : c.matches) matched += size;
        EXPECT_EQ(waiting, c.keys.size() - matched);
        // The waiting ones leave before the next case files its tickets.
        int left = 0;
        // The matched clients cancel as well, and the loop counts answers without looking at what
        // they say. An open ticket left behind could otherwise join the next Open4 case.
        for (size_t i = 0; i < clients.size(); ++i)
            clients[i]->CancelAllTickets(c.queue, entities[i],
                                         [&](const GameBackend::Cancelled&) { ++left; });
        ASSERT_TRUE(this->PumpUntil([&] { return left == static_cast<int>(clients.size()); }));
    }
}

TYPED_TEST(CloudContractThreads, TicketsGiveUpAfterTheirTimeAndCancelledOnesNeverMatch) {
    this->kind.SetFillSeconds("Open4", 0);
    auto lonely = this->Backend();
    std::string ticket;
    // The ticket gives up after 1 s, and no second player ever brings this key, so it cannot match
    // before then.
    lonely->CreateTicket("Friends2", "lonely", {"KEY", 1}, 1,
                         [&](const GameBackend::TicketCreated& t) { ticket = t.ticketId; });
    ASSERT_TRUE(this->PumpUntil([&] { return !ticket.empty(); }));
    this->kind.PassTime(1.5);
    GameBackend::TicketState state;
    // Polled until the server's clock has passed the give-up time.
    ASSERT_TRUE(this->PumpUntil([&] {
        if (state.status == "Canceled") return true;
        // PumpUntil calls this over and over, so "asked" marks a request in flight and stops a
        // second one. It is set before the call, so that an answer arriving at once would not be
        // overwritten.
        if (state.status.empty() || state.status == "WaitingForMatch") {
            state.status = "asked";
            lonely->GetTicket("Friends2", ticket, [&](const GameBackend::TicketState& s) { state = s; });
        }
        return false;
    }));
    EXPECT_EQ(state.cancellationReason, "Timeout");

    // A cancelled ticket leaves the queue: the next two players match without it.
    auto backend = this->Backend();
    std::vector<GameBackend::TicketCreated> created;
    auto collect = [&](const GameBackend::TicketCreated& t) { created.push_back(t); };
    backend->CreateTicket("Open4", "quitter", {}, 120, collect);
    // The same player files twice in one queue. `created` then holds the good ticket at 0 and the
    // refusal at 1, so p1 and p2 land at 2 and 3.
    backend->CreateTicket("Open4", "quitter", {}, 120, collect);
    ASSERT_TRUE(this->PumpUntil([&] { return created.size() == 2; }));
    ASSERT_TRUE(created[1].error) << "a player waits in one ticket per queue";
    GameBackend::Cancelled cancelled;
    // Not waited for separately. The check on `cancelled` needs this answer to be in by the time
    // both later tickets have been answered.
    backend->CancelAllTickets("Open4", "quitter", [&](const GameBackend::Cancelled& c) { cancelled = c; });
    backend->CreateTicket("Open4", "p1", {}, 120, collect);
    backend->CreateTicket("Open4", "p2", {}, 120, collect);
    ASSERT_TRUE(this->PumpUntil([&] { return created.size() == 4; }));
    EXPECT_EQ(cancelled.tickets, 1);
    std::vector<GameBackend::TicketState> states;
    // Index 0 is the cancelled ticket of the quitter and index 2 that of p1.
    for (size_t i : {size_t{0}, size_t{2}})
        backend->GetTicket("Open4", created[i].ticketId,
                           [&](const GameBackend::TicketState& s) { states.push_back(s); });
    ASSERT_TRUE(this->PumpUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states[0].status, "Canceled");
    // The status is spelt with one l and the reason with two, and both are compared as exact text.
    EXPECT_EQ(states[0].cancellationReason, "Cancelled");
    // Two players are enough because the fill time of Open4 was set to 0 at the start of the test.
    EXPECT_EQ(states[1].status, "Matched");
    GameBackend::Match match;
    backend->GetMatch("Open4", states[1].matchId, [&](const GameBackend::Match& m) { match = m; });
    ASSERT_TRUE(this->PumpUntil([&] { return !match.members.empty(); }));
    EXPECT_EQ(match.members, (std::vector<std::string>{"p1", "p2"}));
}

TYPED_TEST(CloudContractThreads, WritesThatDoNotFitAreRefusedAndReportedAsFailed) {
    auto database = this->Database();
    CloudValue deep = 1;
    // Each turn wraps the value so far in one more map, which ends at maxDepth + 1 maps around the
    // integer.
    for (int i = 0; i < CloudLimits::maxDepth + 1; ++i) deep = CloudMap{{"k", deep}};
    const std::vector<std::pair<std::string, CloudMap>> cases{
        {"nested too deeply", {{"deep", deep}}},
        {"too large", {{"big", std::string(CloudLimits::maxWriteBytes + 1, 'x')}}},
        {"a marker in a list", {{"list", CloudList{CloudValue::ServerTimestamp()}}}},
        {"an empty field name", {{"", 1}}},
    };
    for (const auto& [what, fields] : cases) EXPECT_FALSE(this->Write(*database, kRound, fields)) << what;
    EXPECT_FALSE(this->Write(*database, {"a/b", "c"}, {{"n", 1}})) << "a path with '/'";
    std::optional<bool> deleted;
    database->Delete({"..", "c"}, [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(this->PumpUntil([&] { return deleted.has_value(); }));
    EXPECT_FALSE(*deleted);
    // A document may not grow past its bound either, write by write.
    const std::string half(CloudLimits::maxWriteBytes - 100, 'y');
    int stored = 0;
    for (int i = 0; i < 6; ++i)
        stored += this->Write(*database, kRound, {{"part" + std::to_string(i), half}});
    // If the quotient were 4, parts 0 to 3 would be stored and parts 4 and 5 refused. The limits
    // must keep it at 5 or less, or the check on part5 below would fail.
    EXPECT_EQ(stored, static_cast<int>(CloudLimits::maxDocumentBytes / CloudLimits::maxWriteBytes));
    EXPECT_FALSE(this->Read(*database, kRound).fields.count("part5"));
    EXPECT_TRUE(this->Write(*database, kRound, {{"n", 1}})) << "and the store goes on";
}

TYPED_TEST(CloudContractThreads, AClientWithoutConnectionFailsItsWritesAndResumesWithAFreshSnapshot) {
    auto reader = this->Database();
    auto writer = this->Database();
    Heard heard;
    std::vector<bool> states;
    reader->Listen(kRound, heard.Callback());
    reader->ListenConnection([&](bool on) { states.push_back(on); });
    // Waits for the first snapshot, which reports the document as missing, and for a live
    // connection, so that the cut below is a real change of state.
    ASSERT_TRUE(
        this->PumpUntil([&] { return heard.snapshots.size() == 1 && !states.empty() && states.back(); }));

    this->kind.SetConnected(*reader, false);
    ASSERT_TRUE(this->PumpUntil([&] { return !states.back(); }));
    EXPECT_FALSE(this->Write(*reader, kRound, {{"n", 5}})) << "a write that cannot reach the store fails";
    // Written while the reader is cut off, so the reader can learn of the 7 only after it has
    // reconnected.
    ASSERT_TRUE(this->Write(*writer, kRound, {{"n", 7}}));
    this->kind.SetConnected(*reader, true);
    ASSERT_TRUE(this->PumpUntil(
        [&] { return states.back() && !heard.Confirmed().empty() && heard.Confirmed().back() == 7; }));
    // The first confirmed snapshot came before any write, when the document did not exist, and
    // Confirmed() shows that as -1.
    EXPECT_EQ(heard.Confirmed().front(), -1);
}

}  // namespace
}  // namespace gs
