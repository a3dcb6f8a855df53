#include "platform/cloud/InProcessCloudClient.h"

#include <utility>

#include "platform/core/Log.h"

namespace gs {

InProcessCloudClient::InProcessCloudClient(std::shared_ptr<InProcessCloudStore> store)
    : store(std::move(store)) {
    if (this->store) this->store->Attach(this);
}

InProcessCloudClient::~InProcessCloudClient() {
    if (store) store->Detach(this);
}

bool InProcessCloudClient::Refuse(const char* request, const DocumentPath& path, const std::string& reason) {
    Log::Warning(std::string("Cloud: ") + request + " of " + path.ToString() + " refused: " + reason);
    return false;
}

void InProcessCloudClient::Set(const DocumentPath& path, CloudMap fields, Completion done) {
    std::string reason;
    bool ok = true;
    if (!store)
        ok = Refuse("write", path, "no store");
    else if (!path.IsValid())
        ok = Refuse("write", path, "not a usable document path");
    else if (!connected)
        ok = Refuse("write", path, "not connected");
    else if (!InProcessCloudStore::CheckWrite(fields, reason))
        ok = Refuse("write", path, reason);
    if (ok) {
        // Our own listeners see the write at once, before the store has stamped it.
        CloudMap local = store->Read(path).value_or(CloudMap{});
        InProcessCloudStore::MergeFields(local, fields, CloudValue());
        {
            std::lock_guard lock(mutex);
            QueueSnapshotsLocked(path, &local, true);
        }
        store->Commit(path, fields);
    }
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

void InProcessCloudClient::Get(const DocumentPath& path, ReadCallback done) {
    bool ok = true;
    if (!store)
        ok = Refuse("read", path, "no store");
    else if (!path.IsValid())
        ok = Refuse("read", path, "not a usable document path");
    else if (!connected)
        ok = Refuse("read", path, "not connected");
    DocumentSnapshot snapshot;
    snapshot.path = path;
    if (ok) {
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
        ok = Refuse("delete", path, "no store");
    else if (!path.IsValid())
        ok = Refuse("delete", path, "not a usable document path");
    else if (!connected)
        ok = Refuse("delete", path, "not connected");
    if (ok) store->Remove(path);
    if (done) QueueCall([done = std::move(done), ok] { done(ok); });
}

CloudDatabase::ListenerId InProcessCloudClient::Listen(const DocumentPath& path,
                                                       SnapshotCallback onSnapshot) {
    if (!store || !path.IsValid() || !onSnapshot) {
        Refuse("listener", path,
               !store        ? "no store"
               : !onSnapshot ? "no callback"
                             : "not a usable document path");
        return 0;
    }
    ListenerId id;
    {
        std::lock_guard lock(mutex);
        id = nextListener++;
        listeners.emplace(id, Listener{path, std::move(onSnapshot)});
    }
    if (connected) {
        std::optional<CloudMap> fields = store->Read(path);
        std::lock_guard lock(mutex);
        QueueSnapshotsLocked(path, fields ? &*fields : nullptr, false, id);
    }
    return id;
}

void InProcessCloudClient::StopListening(ListenerId id) {
    std::lock_guard lock(mutex);
    listeners.erase(id);
}

int InProcessCloudClient::Pump() {
    std::vector<Pending> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
    }
    int ran = 0;
    for (Pending& item : batch) {
        if (item.listener == 0) {
            item.call();
            ++ran;
            continue;
        }
        SnapshotCallback callback;
        {
            std::lock_guard lock(mutex);
            auto it = listeners.find(item.listener);
            if (it == listeners.end()) continue;  // stopped after the snapshot was queued
            callback = it->second.callback;
        }
        callback(item.snapshot);
        ++ran;
    }
    return ran;
}

void InProcessCloudClient::SetConnected(bool on) {
    const bool was = connected.exchange(on);
    if (!on || was || !store) return;
    std::vector<std::pair<ListenerId, DocumentPath>> following;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, listener] : listeners) following.emplace_back(id, listener.path);
    }
    for (const auto& [id, path] : following) {
        std::optional<CloudMap> fields = store->Read(path);
        std::lock_guard lock(mutex);
        if (listeners.count(id)) QueueSnapshotsLocked(path, fields ? &*fields : nullptr, false, id);
    }
}

int InProcessCloudClient::ListenerCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(listeners.size());
}

void InProcessCloudClient::OnDocumentChanged(const DocumentPath& path, const CloudMap* fields) {
    if (!connected) return;
    std::lock_guard lock(mutex);
    QueueSnapshotsLocked(path, fields, false);
}

void InProcessCloudClient::QueueSnapshotsLocked(const DocumentPath& path, const CloudMap* fields,
                                                bool pending, ListenerId only) {
    for (const auto& [id, listener] : listeners) {
        if ((only && id != only) || listener.path != path) continue;
        Pending item;
        item.listener = id;
        item.snapshot.path = path;
        item.snapshot.exists = fields != nullptr;
        if (fields) item.snapshot.fields = *fields;
        item.snapshot.hasPendingWrites = pending;
        queue.push_back(std::move(item));
    }
}

void InProcessCloudClient::QueueCall(std::function<void()> call) {
    std::lock_guard lock(mutex);
    Pending item;
    item.call = std::move(call);
    queue.push_back(std::move(item));
}

}  // namespace gs
