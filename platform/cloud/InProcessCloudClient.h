#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/InProcessCloudStore.h"

namespace gs {

// One device's connection to an InProcessCloudStore. It behaves as a client of
// a hosted database does: a listener first gets the document's current state,
// a write shows up in this client's own listeners first as a pending state
// (server times still null) and then as the confirmed state, and every
// callback waits in this client's queue until Pump. While disconnected
// (SetConnected(false)) the client neither writes, reads nor hears of changes,
// and its on-disconnect presence values apply; on reconnecting, each listener
// gets the current state again.
class InProcessCloudClient : public CloudDatabase {
public:
    explicit InProcessCloudClient(std::shared_ptr<InProcessCloudStore> store);
    ~InProcessCloudClient() override;
    InProcessCloudClient(const InProcessCloudClient&) = delete;
    InProcessCloudClient& operator=(const InProcessCloudClient&) = delete;

    void Set(const DocumentPath& path, CloudMap fields, Completion done = {}) override;
    void Get(const DocumentPath& path, ReadCallback done) override;
    void Delete(const DocumentPath& path, Completion done = {}) override;
    ListenerId Listen(const DocumentPath& path, SnapshotCallback onSnapshot) override;
    void StopListening(ListenerId id) override;
    bool IsConnected() const override { return connected; }
    void CheckDependencies(DependencyCallback done) override;
    void FixDependencies(FixCallback done) override;
    void SignIn(const std::string& user, const std::string& password, SignInCallback done) override;
    ListenerId ListenConnection(ConnectionCallback onChange) override;
    void SetOnDisconnect(const std::string& id, CloudMap value, Completion done = {}) override;
    void SetPresence(const std::string& id, CloudMap value, Completion done = {}) override;
    ListenerId ListenPresence(const std::string& id, PresenceCallback onChange) override;
    int Pump() override;

    // Cuts or restores this client's connection to the store.
    void SetConnected(bool on);
    // Document listeners running.
    int ListenerCount() const;

private:
    friend class InProcessCloudStore;

    struct Listener {
        DocumentPath path;
        std::string presenceId;
        SnapshotCallback onSnapshot;
        PresenceCallback onPresence;
        ConnectionCallback onConnection;
    };
    // A queued callback: an event for a listener (listener != 0) or a plain call.
    struct Pending {
        ListenerId listener = 0;
        DocumentSnapshot snapshot;
        PresenceSnapshot presence;
        bool connected = false;
        std::function<void()> call;
    };

    // Called by the store, under its lock, when a document changed (null: deleted).
    void OnDocumentChanged(const DocumentPath& path, const CloudMap* fields);
    // Called by the store, under its lock, when a presence record changed.
    void OnPresenceChanged(const PresenceSnapshot& snapshot);
    // Queues a snapshot of `fields` for every listener of `path` (all listeners when `only` is 0).
    void QueueSnapshotsLocked(const DocumentPath& path, const CloudMap* fields, bool pending,
                              ListenerId only = 0);
    void QueuePresenceLocked(const PresenceSnapshot& snapshot, ListenerId only = 0);
    void QueueConnectionLocked(bool on, ListenerId only = 0);
    void QueueCall(std::function<void()> call);
    // Logs why a request is refused and returns false.
    bool Refuse(const char* request, const std::string& what, const std::string& reason);
    // Why a presence request cannot go out, or empty.
    std::string PresenceRefusal(const std::string& id, const CloudMap& value) const;

    std::shared_ptr<InProcessCloudStore> store;
    mutable std::mutex mutex;
    std::map<ListenerId, Listener> listeners;
    std::vector<Pending> queue;
    ListenerId nextListener = 1;
    std::atomic<bool> connected{true};
};

}  // namespace gs
