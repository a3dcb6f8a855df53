/*
 * Turns requests on a shared store into callbacks that run only inside Pump, in the order they
 * were queued. Requests are checked and carried out at once, and their results join the same queue
 * as the changes the store reports through OnDocumentChanged and OnPresenceChanged. The store
 * makes those calls under its own lock and they then take this client's mutex, so the code here
 * never calls the store while holding that mutex; the opposite order could deadlock. Listener ids
 * start at 1, which leaves 0 free to mean a refused listener, a plain call or "all listeners".
 */
#include "platform/cloud/InProcessCloudClient.h"

#include <utility>

#include "platform/cloud/CloudCodec.h"
#include "platform/core/Log.h"

namespace gs {

InProcessCloudClient::InProcessCloudClient(std::shared_ptr<InProcessCloudStore> store)
    : store(std::move(store)) {
    // A null store is allowed: the client still works, but requests that need the store are
    // refused.
    if (this->store) this->store->Attach(this);
}

InProcessCloudClient::~InProcessCloudClient() {
    if (!store) return;
    // A client that is already disconnected has reported the loss in SetConnected, so it is not
    // reported twice. Detach comes last and ends the store's use of this pointer.
    if (connected) store->ConnectionLost(this);
    store->Detach(this);
}

// The constant false lets callers log and clear their ok flag in one expression.
bool InProcessCloudClient::Refuse(const char* request, const std::string& what, const std::string& reason) {
    Log::Warning(std::string("Cloud: ") + request + " of " + what + " refused: " + reason);
    return false;
}

void InProcessCloudClient::Set(const DocumentPath& path, CloudMap fields, Completion done) {
    std::string reason;
    bool ok = true;
    // The store is tested first because later steps use it. A refused write changes nothing, but
    // its completion is still queued, with false.
    if (!store)
        ok = Refuse("write", path.ToString(), "no store");
    else if (!path.IsValid())
        ok = Refuse("write", path.ToString(), "not a usable document path");
    else if (!connected)
        ok = Refuse("write", path.ToString(), "not connected");
    else if (!InProcessCloudStore::CheckWrite(fields, reason))
        ok = Refuse("write", path.ToString(), reason);
    if (ok) {
        // Our own listeners see the write at once, before the store has stamped it.
        CloudMap local = store->Read(path).value_or(CloudMap{});
        InProcessCloudStore::MergeFields(local, fields, CloudValue());
        // The limit applies to the merged document: a small write is refused too if the fields
        // already there leave no room for it.
        if (CloudCodec::Encode(local).size() > CloudLimits::maxDocumentBytes) {
            ok = Refuse(
                "write", path.ToString(),
                "the document would grow beyond " + std::to_string(CloudLimits::maxDocumentBytes) + " bytes");
        } else {
            {
                // The pending snapshot is queued before Commit so that it precedes the confirmed
                // one. The lock ends with this block because Commit can call back into
                // OnDocumentChanged, which takes the same mutex.
                std::lock_guard lock(mutex);
                QueueSnapshotsLocked(path, &local, true);
            }
            store->Commit(path, fields);
        }
    }
    // Queued last, so this client's listeners have seen the write by the time its completion runs.
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

void InProcessCloudClient::Get(const DocumentPath& path, ReadCallback done) {
    bool ok = true;
    if (!store)
        ok = Refuse("read", path.ToString(), "no store");
    else if (!path.IsValid())
        ok = Refuse("read", path.ToString(), "not a usable document path");
    else if (!connected)
        ok = Refuse("read", path.ToString(), "not connected");
    DocumentSnapshot snapshot;
    snapshot.path = path;
    if (ok) {
        // A missing document is a successful read: done gets true with exists left unset. Only a
        // refused request gives false.
        if (auto fields = store->Read(path)) {
            snapshot.exists = true;
            snapshot.fields = std::move(*fields);
        }
    }
    if (done) QueueCall([done = std::move(done), ok, snapshot = std::move(snapshot)] { done(ok, snapshot); });
}

void InProcessCloudClient::Delete(const DocumentPath& path, Completion done) {
    bool ok = true;
    if (!store)
        ok = Refuse("delete", path.ToString(), "no store");
    else if (!path.IsValid())
        ok = Refuse("delete", path.ToString(), "not a usable document path");
    else if (!connected)
        ok = Refuse("delete", path.ToString(), "not connected");
    // No pending snapshot is queued here, unlike in Set; listeners learn of the deletion from the
    // store.
    if (ok) store->Remove(path);
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

CloudDatabase::ListenerId InProcessCloudClient::Listen(const DocumentPath& path,
                                                       SnapshotCallback onSnapshot) {
    if (!store || !path.IsValid() || !onSnapshot) {
        Refuse("listener", path.ToString(),
               !store        ? "no store"
               : !onSnapshot ? "no callback"
                             : "not a usable document path");
        return 0;
    }
    ListenerId id;
    {
        // The listener is registered before the state is read, so a change made in between is
        // queued for it instead of being missed.
        std::lock_guard lock(mutex);
        id = nextListener++;
        Listener listener;
        listener.path = path;
        listener.onSnapshot = std::move(onSnapshot);
        listeners.emplace(id, std::move(listener));
    }
    // Listening while disconnected is accepted; the first snapshot then comes when SetConnected
    // restores the connection.
    if (connected) {
        std::optional<CloudMap> fields = store->Read(path);
        std::lock_guard lock(mutex);
        QueueSnapshotsLocked(path, fields ? &*fields : nullptr, false, id);
    }
    return id;
}

void InProcessCloudClient::StopListening(ListenerId id) {
    std::lock_guard lock(mutex);
    // Events already queued for this id stay in the queue, and Pump drops them when it finds no
    // listener.
    listeners.erase(id);
}

void InProcessCloudClient::CheckDependencies(DependencyCallback done) {
    // Only the presence of a store counts, so a disconnected client still reports its dependencies
    // as available.
    const bool usable = store != nullptr;
    if (done)
        QueueCall([done = std::move(done), usable] {
            done(usable ? CloudDependencyStatus::AVAILABLE : CloudDependencyStatus::UNAVAILABLE_OTHER,
                 usable ? "" : "no store");
        });
}

void InProcessCloudClient::FixDependencies(FixCallback done) {
    const bool usable = store != nullptr;
    if (done) QueueCall([done = std::move(done), usable] { done(usable, usable ? "" : "no store"); });
}

void InProcessCloudClient::SignIn(const std::string& user, const std::string& password, SignInCallback done) {
    CloudSignInResult result;
    if (!store) {
        result.error = "no store";
    } else if (!connected) {
        result.error = "not connected";
    } else if (!store->CheckAccount(user, password)) {
        result.error = "the user name or the password is wrong";
    } else {
        result.outcome = CloudSignInResult::Outcome::SUCCEEDED;
        // Accounts have no separate display name or id here, so the user name serves as both.
        result.displayName = user;
        result.userId = user;
    }
    if (done) QueueCall([done = std::move(done), result = std::move(result)] { done(result); });
}

CloudDatabase::ListenerId InProcessCloudClient::ListenConnection(ConnectionCallback onChange) {
    if (!onChange) return 0;
    std::lock_guard lock(mutex);
    const ListenerId id = nextListener++;
    Listener listener;
    listener.onConnection = std::move(onChange);
    listeners.emplace(id, std::move(listener));
    // The current state is queued at once, so the listener need not wait for a change. This works
    // without a store and while disconnected.
    QueueConnectionLocked(connected, id);
    return id;
}

// Shared by SetOnDisconnect and SetPresence so that both apply the same rules, with the size limit
// for presence values in place of the one for documents.
std::string InProcessCloudClient::PresenceRefusal(const std::string& id, const CloudMap& value) const {
    std::string reason;
    if (!store) return "no store";
    if (!IsUsablePresenceId(id)) return "not a usable presence id";
    if (!connected) return "not connected";
    if (!InProcessCloudStore::CheckWrite(value, reason, CloudLimits::maxPresenceBytes)) return reason;
    return {};
}

void InProcessCloudClient::SetOnDisconnect(const std::string& id, CloudMap value, Completion done) {
    const std::string reason = PresenceRefusal(id, value);
    // Refuse runs only when there is a reason, and its false then becomes the value of ok.
    const bool ok = reason.empty() || Refuse("on-disconnect value", "presence " + id, reason);
    if (ok) store->SetOnDisconnect(this, id, value);
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

void InProcessCloudClient::SetPresence(const std::string& id, CloudMap value, Completion done) {
    const std::string reason = PresenceRefusal(id, value);
    const bool ok = reason.empty() || Refuse("presence", "presence " + id, reason);
    // There is no pending state for presence: this client's own listeners hear of the value only
    // when the store reports it.
    if (ok) store->SetPresence(this, id, value);
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

CloudDatabase::ListenerId InProcessCloudClient::ListenPresence(const std::string& id,
                                                               PresenceCallback onChange) {
    if (!store || !IsUsablePresenceId(id) || !onChange) {
        Refuse("listener", "presence " + id,
               !store      ? "no store"
               : !onChange ? "no callback"
                           : "not a usable id");
        return 0;
    }
    ListenerId listenerId;
    {
        std::lock_guard lock(mutex);
        listenerId = nextListener++;
        Listener listener;
        listener.presenceId = id;
        listener.onPresence = std::move(onChange);
        listeners.emplace(listenerId, std::move(listener));
    }
    // Same order as in Listen: register first, then read the store with the mutex free, then
    // queue.
    if (connected) {
        const PresenceSnapshot snapshot = store->ReadPresence(id);
        std::lock_guard lock(mutex);
        QueuePresenceLocked(snapshot, listenerId);
    }
    return listenerId;
}

int InProcessCloudClient::Pump() {
    std::vector<Pending> batch;
    {
        std::lock_guard lock(mutex);
        // Taking the whole queue lets callbacks run without the mutex, so they may call this
        // client freely. What they queue waits for the next Pump, so a callback that always queues
        // another cannot keep this loop running.
        batch.swap(queue);
    }
    int ran = 0;
    for (Pending& item : batch) {
        if (item.listener == 0) {
            item.call();
            ++ran;
            continue;
        }
        Listener listener;
        {
            std::lock_guard lock(mutex);
            // Looked up anew for each item, because an earlier callback in the same batch may have
            // stopped this listener. Dropped items are not counted: three items with one stopped
            // listener give 2.
            auto it = listeners.find(item.listener);
            if (it == listeners.end()) continue;  // stopped after the event was queued
            // The copy keeps the callback alive while it runs, even if it stops its own listener.
            listener = it->second;
        }
        if (listener.onSnapshot)
            listener.onSnapshot(item.snapshot);
        else if (listener.onPresence)
            listener.onPresence(item.presence);
        else if (listener.onConnection)
            listener.onConnection(item.connected);
        ++ran;
    }
    return ran;
}

void InProcessCloudClient::SetConnected(bool on) {
    // The flag changes before anything else, so changes the store reports while it handles the
    // loss are already ignored by this client. Setting the same state again queues nothing.
    const bool was = connected.exchange(on);
    if (was == on || !store) return;
    {
        std::lock_guard lock(mutex);
        // Queued before the fresh snapshots, so connection listeners hear of the return before the
        // others get their state.
        QueueConnectionLocked(on);
    }
    if (!on) {
        store->ConnectionLost(this);
        return;
    }
    std::vector<std::pair<ListenerId, Listener>> following;
    {
        std::lock_guard lock(mutex);
        // The listeners are copied so that the store can be read with the mutex free. Connection
        // listeners are left out, as they have just been told.
        for (const auto& [id, listener] : listeners)
            if (!listener.onConnection) following.emplace_back(id, listener);
    }
    for (const auto& [id, listener] : following) {
        if (listener.onSnapshot) {
            std::optional<CloudMap> fields = store->Read(listener.path);
            std::lock_guard lock(mutex);
            // The listener may have been stopped while the mutex was free.
            if (listeners.count(id))
                QueueSnapshotsLocked(listener.path, fields ? &*fields : nullptr, false, id);
        } else {
            const PresenceSnapshot snapshot = store->ReadPresence(listener.presenceId);
            std::lock_guard lock(mutex);
            if (listeners.count(id)) QueuePresenceLocked(snapshot, id);
        }
    }
}

int InProcessCloudClient::ListenerCount() const {
    std::lock_guard lock(mutex);
    int count = 0;
    // Presence and connection listeners share the map but have no onSnapshot, so they add 0.
    for (const auto& [id, listener] : listeners) count += listener.onSnapshot != nullptr;
    return count;
}

void InProcessCloudClient::OnDocumentChanged(const DocumentPath& path, const CloudMap* fields) {
    // Changes made while disconnected are dropped, not saved up; SetConnected queues the current
    // state on return instead.
    if (!connected) return;
    std::lock_guard lock(mutex);
    QueueSnapshotsLocked(path, fields, false);
}

void InProcessCloudClient::OnPresenceChanged(const PresenceSnapshot& snapshot) {
    if (!connected) return;
    std::lock_guard lock(mutex);
    QueuePresenceLocked(snapshot);
}

// The caller must hold the mutex. Each matching listener gets its own copy of the fields, so later
// writes do not alter a queued snapshot, and two quick changes give two snapshots.
void InProcessCloudClient::QueueSnapshotsLocked(const DocumentPath& path, const CloudMap* fields,
                                                bool pending, ListenerId only) {
    for (const auto& [id, listener] : listeners) {
        if ((only && id != only) || !listener.onSnapshot || listener.path != path) continue;
        Pending item;
        item.listener = id;
        item.snapshot.path = path;
        item.snapshot.exists = fields != nullptr;
        if (fields) item.snapshot.fields = *fields;
        item.snapshot.hasPendingWrites = pending;
        queue.push_back(std::move(item));
    }
}

void InProcessCloudClient::QueuePresenceLocked(const PresenceSnapshot& snapshot, ListenerId only) {
    for (const auto& [id, listener] : listeners) {
        // The onPresence test skips the other kinds of listener, whose presenceId is empty.
        if ((only && id != only) || !listener.onPresence || listener.presenceId != snapshot.id) continue;
        Pending item;
        item.listener = id;
        item.presence = snapshot;
        queue.push_back(std::move(item));
    }
}

void InProcessCloudClient::QueueConnectionLocked(bool on, ListenerId only) {
    for (const auto& [id, listener] : listeners) {
        if ((only && id != only) || !listener.onConnection) continue;
        Pending item;
        item.listener = id;
        item.connected = on;
        queue.push_back(std::move(item));
    }
}

// Takes the mutex itself, so unlike the Locked methods it must be called without it. The item's
// listener stays 0, which tells Pump to run the call directly.
void InProcessCloudClient::QueueCall(std::function<void()> call) {
    std::lock_guard lock(mutex);
    Pending item;
    item.call = std::move(call);
    queue.push_back(std::move(item));
}

}  // namespace gs
