#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/CallbackQueue.h"
#include "platform/cloud/CloudCredentials.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/RedisEndpoint.h"
#include "platform/cloud/RedisLink.h"
#include "platform/cloud/RedisSubscriber.h"

namespace gs {

// The document database on the game's online server (Redis 7 with the
// function library of server/). Every request is one call of the server's
// functions on the command link; the server merges, stamps and publishes each
// change on the document's channel, and the subscriber connection hears it.
//
// A listener subscribes to its document's channel first and reads the
// document once the subscription is confirmed, so no change can fall between
// the snapshot and the first notification; notifications carry the change
// (merged here into the listener's state as the server merged it) and the
// server's time stamp of it, and only those newer than what the listener has
// seen are delivered, in order. A new listener of a document that another
// listener of this client follows starts from that one's state. When the subscriber connection drops, every
// listener starts over with a fresh snapshot once it is back. A write shows up
// first as a pending state in this client's own listeners, as the in-process
// client does.
//
// Presence: SetPresence keeps a key alive on the server, refreshed by this
// client every third of its time to live; when the client closes, the
// on-disconnect value applies at once, and when it goes silent (crash, lost
// network) the key expires and the server applies it then.
class RedisCloudDatabase : public CloudDatabase {
public:
    struct Options {
        // How long the server keeps a presence value alive without a refresh.
        std::chrono::milliseconds presenceTimeToLive{15000};
    };

    RedisCloudDatabase(RedisEndpoint endpoint, CloudCredentials credentials, Options options);
    ~RedisCloudDatabase() override;
    RedisCloudDatabase(const RedisCloudDatabase&) = delete;
    RedisCloudDatabase& operator=(const RedisCloudDatabase&) = delete;

    void Set(const DocumentPath& path, CloudMap fields, Completion done = {}) override;
    void Get(const DocumentPath& path, ReadCallback done) override;
    void Delete(const DocumentPath& path, Completion done = {}) override;
    ListenerId Listen(const DocumentPath& path, SnapshotCallback onSnapshot) override;
    void StopListening(ListenerId id) override;
    bool IsConnected() const override;
    void CheckDependencies(DependencyCallback done) override;
    void FixDependencies(FixCallback done) override;
    void SignIn(const std::string& user, const std::string& password, SignInCallback done) override;
    ListenerId ListenConnection(ConnectionCallback onChange) override;
    void SetOnDisconnect(const std::string& id, CloudMap value, Completion done = {}) override;
    void SetPresence(const std::string& id, CloudMap value, Completion done = {}) override;
    ListenerId ListenPresence(const std::string& id, PresenceCallback onChange) override;
    int Pump() override;

    // Cuts both connections as a lost network would (nothing is said to the
    // server; presence values expire) or lets them come back.
    void SetConnected(bool on);
    // Waits until a callback is queued for Pump or `timeout` has passed.
    bool WaitForCallbacks(std::chrono::milliseconds timeout) { return callbacks.Wait(timeout); }

    // The server's names of a document and its channel.
    static std::string DocumentKey(const DocumentPath& path);
    static std::string DocumentChannel(const DocumentPath& path);

private:
    struct Listener {
        enum class Kind { DOCUMENT, PRESENCE, CONNECTION } kind = Kind::DOCUMENT;
        DocumentPath path;
        std::string presenceId;
        std::vector<std::string> channels;
        SnapshotCallback onSnapshot;
        PresenceCallback onPresence;
        ConnectionCallback onConnection;
        // A snapshot has been delivered since the last (re)subscription.
        bool live = false;
        bool fetching = false;
        // Bumped whenever the listener starts over, so that late answers are dropped.
        uint64_t generation = 0;
        // The time stamp of the latest change delivered and, for a document,
        // the confirmed snapshot delivered with it. A snapshot is never changed
        // once made, so listeners and queued calls share it.
        std::optional<CloudTimestamp> last;
        std::shared_ptr<const DocumentSnapshot> state;
        // Changes heard before the snapshot arrived.
        std::vector<std::pair<CloudTimestamp, std::optional<CloudMap>>> early;
    };

    // Reads the listener's document or presence record. Under the lock.
    void FetchLocked(ListenerId id, Listener& listener);
    void OnDocumentFetched(ListenerId id, uint64_t generation, const RedisReply& reply);
    void OnPresenceFetched(ListenerId id, uint64_t generation, const RedisReply& reply);
    // Merges a change notification (none: a delete) into the listener's state and queues it. Under the lock.
    void ApplyLocked(ListenerId id, Listener& listener, CloudTimestamp stamp,
                     const std::optional<CloudMap>& change);
    // Queues a document snapshot for a listener; a confirmed one (not pending)
    // becomes its state, as of `stamp`. Under the lock.
    void DeliverLocked(ListenerId id, Listener& listener, CloudTimestamp stamp,
                       std::shared_ptr<const DocumentSnapshot> snapshot);
    void OnSubscribed(const std::string& channel);
    void OnMessage(const std::string& channel, const std::string& message);
    void OnLinkState(bool up);
    void OnSubscriberState(bool up);
    // Tells connection listeners when the combined state changed. Under the lock.
    void ReportConnectionLocked();
    // Refreshes this client's presence keys (link thread).
    void RefreshPresence();
    // Adds a listener and subscribes to its channels.
    ListenerId AddListener(Listener listener);
    // Posts `done(ok)` for the main thread, logging a refusal.
    void Complete(const char* request, const std::string& what, const RedisReply& reply, Completion done);
    std::vector<std::string> PresenceCall(const char* function, const std::string& id) const;

    const RedisEndpoint endpoint;
    CloudCredentials credentials;
    const Options options;
    CallbackQueue callbacks;

    mutable std::mutex mutex;
    std::map<ListenerId, Listener> listeners;
    std::map<std::string, std::set<ListenerId>> byChannel;
    std::set<std::string> confirmed;
    ListenerId nextListener = 1;
    bool linkUp = false;
    bool subscriberUp = false;
    bool reported = false;
    // This client's presence values by id, kept alive by RefreshPresence.
    std::map<std::string, CloudMap> ownPresence;
    std::set<std::string> ownOnDisconnect;

    RedisLink link;
    RedisSubscriber subscriber;
};

}  // namespace gs
