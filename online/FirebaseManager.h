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
// connection is gone. It runs named document listeners (one per name), writes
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
    // Merges `data` into the document; `done` learns whether the database took it.
    void Write(const std::string& collection, const std::string& document, CloudMap data,
               Completion done = {});
    // Deletes the document; `done` learns whether the database did.
    void Delete(const std::string& collection, const std::string& document, Completion done = {});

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

    std::shared_ptr<CloudDatabase> database;
    std::map<std::string, CloudDatabase::ListenerId> fireStoreListeners;
    CloudDatabase::ListenerId presenceListener = 0;
    // Tells callbacks still queued in the database whether this component lives.
    std::shared_ptr<FirebaseManager*> self = std::make_shared<FirebaseManager*>(this);
};

}  // namespace gs
