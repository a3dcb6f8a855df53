#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/CloudDatabase.h"
#include "platform/scene/Component.h"

namespace gs {

// The online layer's way into the cloud document database. Signing in checks
// that the database can be used (and has it mended when it can), signs in with
// the shared account and keeps this player's presence record, whose value
// turns to {connected: false} for every other player once this device's
// connection is gone. A connection that comes back finds the device signed
// in still, as with the hosted service, so a game outlives a short outage or
// a restart of the server. It runs named document listeners (one per name), writes
// with merge and deletes documents, reporting failures, and hands the
// database's queued callbacks to their owners once per frame, on the main
// thread. It also defines every record stored in a document and how each is
// written and read back; reading checks every value, since any device may have
// written it. It knows nothing of lobbies, matches or rounds.
class FirebaseManager : public Component {
public:
    using SnapshotCallback = std::function<void(const DocumentSnapshot&)>;

    // Bounds on what a record read from the store may hold.
    static constexpr size_t maxListEntries = 16;
    static constexpr size_t maxNameLength = 64;
    static constexpr size_t maxIdLength = 128;
    static constexpr int maxCoordinate = 1000;
    // Most players of a match (one per colour), and the highest robot model index.
    static constexpr int maxPlayers = 6;
    static constexpr int maxPawnIndex = 15;

    // A board cell or a direction: `x` column, `z` row.
    struct PlaneVector {
        int x = 0;
        int z = 0;

        CloudMap ToFields() const;
        // The vector stored in `value`, or none (with the reason) when it is not one.
        static std::optional<PlaneVector> Read(const CloudValue& value, std::string& error);
        bool operator==(const PlaneVector&) const = default;
    };

    // The base of every record that carries time: the writer's clock when the
    // record was made and the store's commit time. Each kind below has
    // ToFields (its stored fields, for a write) and Read (the record held by a
    // value read back, or none, with the reason, when the value has another shape).
    struct BaseData {
        CloudTimestamp clientTime = CloudTimestamp::Now();
        // Null in a new record; the server time stamp marker once marked; the
        // stored time in a record read back (null while its write is pending).
        CloudValue serverTime;

        // Marks the record so that the store puts its commit time into it.
        BaseData& InitServerTimestamp();
        bool hasServerTimestamp() const { return serverTime.AsTimestamp() != nullptr; }
        // The stored commit time (the zero time when there is none).
        CloudTimestamp serverTimestamp() const;

    protected:
        void WriteBase(CloudMap& fields) const;
        bool ReadBase(const CloudMap& fields, std::string& error);
    };

    // The device's registration time record.
    struct PlayerTime : BaseData {
        CloudMap ToFields() const;
        static std::optional<PlayerTime> Read(const CloudValue& value, std::string& error);
    };

    // A lobby member, or a player's status in a match.
    struct PlayerInfo : BaseData {
        std::optional<std::string> name;
        std::optional<std::string> status;

        CloudMap ToFields() const;
        static std::optional<PlayerInfo> Read(const CloudValue& value, std::string& error);
    };

    // The start record of a private lobby: who pressed start (and serves the
    // match), how many players it holds and its key.
    struct LobbyData : BaseData {
        std::string serverId;
        int nPlayers = 0;
        std::string gameKey;

        CloudMap ToFields() const;
        static std::optional<LobbyData> Read(const CloudValue& value, std::string& error);
    };

    // What a player chose for a match: its name, its id and its robot model.
    struct SelectionData {
        std::string name;
        std::string id;
        int pawnIndex = 0;

        CloudMap ToFields() const;
        static std::optional<SelectionData> Read(const CloudValue& value, std::string& error);
    };

    // A player's registration for a match.
    struct RegistrationData : BaseData {
        SelectionData playerSelection;

        CloudMap ToFields() const;
        static std::optional<RegistrationData> Read(const CloudValue& value, std::string& error);
    };

    // One player of the match settings: its colour index (0 to 5) and its selection.
    struct PlayerData {
        int colorIndex = 0;
        SelectionData playerSelection;

        CloudMap ToFields() const;
        static std::optional<PlayerData> Read(const CloudValue& value, std::string& error);
    };

    // The match settings the server writes: the course, the start cells in
    // player order, the checkpoints, the antenna and the players.
    struct StartMatchData : BaseData {
        std::string serverId;
        std::vector<PlaneVector> startPositions;
        std::vector<PlaneVector> checkpointPositions;
        PlaneVector antennaPosition;
        std::string boardConfig;
        std::vector<PlayerData> players;

        CloudMap ToFields() const;
        // Also refuses settings whose players' ids repeat or that have fewer start cells than players.
        static std::optional<StartMatchData> Read(const CloudValue& value, std::string& error);
    };

    // The consumables a player used at the start of a round, by kind name ("Mine").
    struct ActionData : BaseData {
        std::vector<std::string> consumables;

        CloudMap ToFields() const;
        static std::optional<ActionData> Read(const CloudValue& value, std::string& error);
    };

    // A player's program of a round: the card names of the registers in order ("Forward2").
    struct InstructionData : BaseData {
        std::vector<std::string> instructions;

        CloudMap ToFields() const;
        static std::optional<InstructionData> Read(const CloudValue& value, std::string& error);
    };

    // The weapon a robot fires in one register, by the weapon's name.
    struct ShootingData : BaseData {
        std::string weapon;

        CloudMap ToFields() const;
        static std::optional<ShootingData> Read(const CloudValue& value, std::string& error);
    };

    // The workshop item a robot takes in one register, by class name; none when it took nothing.
    struct ShoppingData : BaseData {
        std::optional<std::string> item;

        CloudMap ToFields() const;
        static std::optional<ShoppingData> Read(const CloudValue& value, std::string& error);
    };

    // The pose of a destroyed robot: its tile and its facing (a unit vector).
    struct FireStoreRespawnData : BaseData {
        PlaneVector position;
        PlaneVector direction;

        CloudMap ToFields() const;
        static std::optional<FireStoreRespawnData> Read(const CloudValue& value, std::string& error);
    };

    using Completion = CloudDatabase::Completion;

    // Signed in (set on a successful sign-in, cleared when the connection is lost).
    bool firebaseReady = false;
    // The connection is up and the on-disconnect value of the presence record is registered.
    bool hasCloudConnection = false;
    // A dependency check or sign-in is under way.
    bool pendingFirebaseSetup = false;
    // This player's id; empty until InitFirebase.
    std::string playerId;
    // The shared account's name and password: settings (CloudServices gives them), never in the code.
    std::string user;
    std::string pword;

    // The database to sign in to (the application sets it from its services).
    void UseDatabase(std::shared_ptr<CloudDatabase> database);
    // Checks the database, then signs in and starts the presence record of `id`;
    // all of it completes over the next frames.
    void InitFirebase(std::string id);
    // UseDatabase, then InitFirebase.
    void InitFirebase(std::string id, std::shared_ptr<CloudDatabase> database);
    // Signed in and connected.
    bool connected() const { return firebaseReady && hasCloudConnection; }
    // Connected, or on the way there.
    bool connectedOrTrying() const { return connected() || pendingFirebaseSetup; }

    // Listens to a document under `name` and calls `callback` with every snapshot
    // in which the document exists; then an older listener of the same name
    // stops, as UnSubscribe does.
    // Returns the listener's id (0 when none could start).
    CloudDatabase::ListenerId Subscribe(const std::string& name, const std::string& collection,
                                        const std::string& document, SnapshotCallback callback);
    // Stops the listener called `name`; with `only`, only when it is still that listener.
    void UnSubscribe(const std::string& name, CloudDatabase::ListenerId only = 0);
    // Stops every listener.
    void UnSubscribeAll();
    // Whether a listener called `name` runs.
    bool IsSubscribed(const std::string& name) const { return fireStoreListeners.count(name) > 0; }
    // Merges `data` into the document; `done` learns whether the database took
    // it. A write that fails is held: once the database is reachable it reads
    // the document, and sends the write again unless the document already holds
    // it (so a write whose answer was lost is not applied twice, and its time
    // stamps stay those of its first commit). It fails for good after
    // maxWriteAttempts sends, or when the database stays out of reach for
    // writeHoldSeconds of real time.
    void Write(const std::string& collection, const std::string& document, CloudMap data,
               Completion done = {});
    // Deletes the document; `done` learns whether the database did. Held as a write is.
    void Delete(const std::string& collection, const std::string& document, Completion done = {});
    // Writes and deletes held for another attempt.
    size_t HeldWrites() const { return held.size(); }

    // How often a held write is sent at most, and how long it waits for the database.
    static constexpr int maxWriteAttempts = 3;
    static constexpr double writeHoldSeconds = 60;

    // Whether the document already holds what `data` merges into it: every value
    // written is there, every deleted field is gone, and a time stamp stands
    // where a server time stamp marker was written.
    static bool Holds(const CloudMap& document, const CloudMap& data);

    // Whether a record read from a peer may be used as a player id, a card name
    // or a display name: bounded, and free of control characters (card and class
    // names also only of letters, digits and '_').
    static bool IsUsableId(std::string_view text);
    static bool IsUsableName(std::string_view text, bool identifier);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The steps of the sign-in.
    void SignIn();
    // Runs on every change of the connection state.
    void PresenceHandler(bool connectedNow);
    // Stops following the connection state.
    void StopPresence();

    // A write or delete waiting for another attempt.
    struct HeldWrite {
        DocumentPath path;
        // None for a delete.
        std::optional<CloudMap> data;
        Completion done;
        int attempts = 1;
        // Real time when it was first held.
        double since = 0;
        // It waits for the database, or for the answer of a read or a send.
        bool waiting = true;
    };

    // Sends a write or delete; a failure holds it.
    void Send(std::shared_ptr<HeldWrite> write);
    // Holds a failed write, or fails it for good; `why` for the log.
    void Hold(std::shared_ptr<HeldWrite> write);
    // Ends a write: logs and tells its caller.
    void Finish(const std::shared_ptr<HeldWrite>& write, bool ok);
    // Tries the held writes whose database is reachable again.
    void RetryHeldWrites();

    std::shared_ptr<CloudDatabase> database;
    std::map<std::string, CloudDatabase::ListenerId> fireStoreListeners;
    std::vector<std::shared_ptr<HeldWrite>> held;
    // The shared account's sign-in succeeded on this database: it holds when
    // the connection drops and comes back.
    bool signedIn = false;
    CloudDatabase::ListenerId presenceListener = 0;
    // Tells callbacks still queued in the database whether this component lives.
    std::shared_ptr<FirebaseManager*> self = std::make_shared<FirebaseManager*>(this);
};

}  // namespace gs
