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
// (SetConnected(false)) the client neither writes, reads nor hears of changes;
// on reconnecting, each listener gets the document's current state.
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
    int Pump() override;

    // Cuts or restores this client's connection to the store.
    void SetConnected(bool on);
    // Listeners running.
    int ListenerCount() const;

private:
    friend class InProcessCloudStore;

    struct Listener {
        DocumentPath path;
        SnapshotCallback callback;
    };
    // A queued callback: a snapshot for a listener (listener != 0) or a plain call.
    struct Pending {
        ListenerId listener = 0;
        DocumentSnapshot snapshot;
        std::function<void()> call;
    };

    // Called by the store, under its lock, when a document changed (null: deleted).
    void OnDocumentChanged(const DocumentPath& path, const CloudMap* fields);
    // Queues a snapshot of `fields` for every listener of `path` (all listeners when `only` is 0).
    void QueueSnapshotsLocked(const DocumentPath& path, const CloudMap* fields, bool pending,
                              ListenerId only = 0);
    void QueueCall(std::function<void()> call);
    // Logs why a request is refused and returns false.
    bool Refuse(const char* request, const DocumentPath& path, const std::string& reason);

    std::shared_ptr<InProcessCloudStore> store;
    mutable std::mutex mutex;
    std::map<ListenerId, Listener> listeners;
    std::vector<Pending> queue;
    ListenerId nextListener = 1;
    std::atomic<bool> connected{true};
};

}  // namespace gs
