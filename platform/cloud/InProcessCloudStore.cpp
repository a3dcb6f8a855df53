/*
 * Keeps documents and presence records in maps behind one mutex and pushes each change to the
 * attached clients while that mutex is held. Commit does not check its fields, so callers pass
 * them through CheckWrite first; it then takes a time, merges the fields and notifies. Presence
 * takes the same route, except that a new value replaces the old one, and an on-disconnect value
 * waits with its markers unresolved until ConnectionLost applies it. MergeFields and Resolve call
 * each other to turn markers into stored data.
 */
#include "platform/cloud/InProcessCloudStore.h"

#include <algorithm>
#include <utility>

#include "platform/cloud/CloudCodec.h"
#include "platform/cloud/InProcessCloudClient.h"

namespace gs {

namespace {

// Walks the value recursively. CheckWrite starts each field's value at depth 1, so a number inside
// a map inside a field is at depth 2. Once inList is true it stays true below, so a marker in a
// map that sits in a list is refused as well.
bool CheckValue(const CloudValue& value, bool inList, int depth, std::string& reason) {
    if (depth > InProcessCloudStore::maxDepth) {
        reason = "nested deeper than " + std::to_string(InProcessCloudStore::maxDepth) + " levels";
        return false;
    }
    if (inList && (value.IsServerTimestamp() || value.IsDeleteField())) {
        reason = std::string("a ") + CloudValue::TypeName(value.GetType()) + " inside a list";
        return false;
    }
    if (const CloudList* list = value.AsList()) {
        for (const CloudValue& item : *list)
            if (!CheckValue(item, true, depth + 1, reason)) return false;
    } else if (const CloudMap* map = value.AsMap()) {
        for (const auto& [key, item] : *map) {
            if (key.empty()) {
                reason = "an empty field name";
                return false;
            }
            if (!CheckValue(item, inList, depth + 1, reason)) return false;
        }
    }
    return true;
}

// A written value as it is stored: markers resolved (delete markers inside a
// newly written map simply leave their field out).
CloudValue Resolve(const CloudValue& value, const CloudValue& serverTime) {
    if (value.IsServerTimestamp()) return serverTime;
    if (const CloudMap* map = value.AsMap()) {
        // Merging into an empty map copies the fields while resolving markers at every map level.
        CloudMap resolved;
        InProcessCloudStore::MergeFields(resolved, *map, serverTime);
        return resolved;
    }
    // Lists come back unchanged: CheckValue refuses markers inside them, so there is nothing to
    // resolve.
    return value;
}

}  // namespace

// An empty function falls back to the system clock, so NextTimeLocked can call the source without
// testing it.
InProcessCloudStore::InProcessCloudStore(TimeSource now)
    : now(now ? std::move(now) : TimeSource(CloudTimestamp::Now)) {}

bool InProcessCloudStore::CheckWrite(const CloudMap& fields, std::string& reason, size_t maxBytes) {
    for (const auto& [key, value] : fields) {
        if (key.empty()) {
            reason = "an empty field name";
            return false;
        }
        if (!CheckValue(value, false, 1, reason)) return false;
    }
    // The limit applies to the encoded text, and a write of exactly maxBytes passes.
    const size_t bytes = CloudCodec::Encode(fields).size();
    if (bytes > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

// Maps merge field by field and other values are replaced whole. Merging {a: {y: delete marker, z:
// 3}} into {a: {x: 1, y: 2}} gives {a: {x: 1, z: 3}}. Had the old a been a number or a list, the
// new map would have taken its place.
void InProcessCloudStore::MergeFields(CloudMap& target, const CloudMap& fields,
                                      const CloudValue& serverTime) {
    for (const auto& [key, value] : fields) {
        if (value.IsDeleteField()) {
            if (auto it = target.find(key); it != target.end()) target.erase(it);
            continue;
        }
        const CloudMap* nested = value.AsMap();
        auto it = target.find(key);
        if (nested && it != target.end() && it->second.AsMap()) {
            MergeFields(*it->second.AsMap(), *nested, serverTime);
            continue;
        }
        CloudValue stored = Resolve(value, serverTime);
        if (it != target.end())
            it->second = std::move(stored);
        else
            target.emplace(key, std::move(stored));
    }
}

std::optional<CloudMap> InProcessCloudStore::Read(const DocumentPath& path) const {
    std::lock_guard lock(mutex);
    auto it = documents.find(path);
    if (it == documents.end()) return std::nullopt;
    return it->second;
}

CloudTimestamp InProcessCloudStore::NextTimeLocked() {
    CloudTimestamp time = now();
    if (!time.IsValid()) time.nanos = std::clamp(time.nanos, 0, 999999999);
    // A clock that stands still or steps back must not repeat a time: if it gives the same time
    // twice, the second caller gets the successor of the first.
    if (lastCommit && time <= *lastCommit) time = lastCommit->Next();
    lastCommit = time;
    return time;
}

CloudTimestamp InProcessCloudStore::Commit(const DocumentPath& path, const CloudMap& fields) {
    std::lock_guard lock(mutex);
    const CloudTimestamp time = NextTimeLocked();
    // Creates the document when it is missing, even for a write without fields.
    CloudMap& document = documents[path];
    MergeFields(document, fields, CloudValue(time));
    // Notifying before the lock is released makes clients hear of changes in commit order. The
    // mutex is not recursive, so OnDocumentChanged must not call back into a locking method.
    NotifyLocked(path, &document);
    return time;
}

void InProcessCloudStore::Remove(const DocumentPath& path) {
    std::lock_guard lock(mutex);
    documents.erase(path);
    NotifyLocked(path, nullptr);
}

size_t InProcessCloudStore::DocumentCount() const {
    std::lock_guard lock(mutex);
    return documents.size();
}

void InProcessCloudStore::SetAccount(std::string user, std::string password) {
    std::lock_guard lock(mutex);
    account.emplace(std::move(user), std::move(password));
}

bool InProcessCloudStore::CheckAccount(const std::string& user, const std::string& password) const {
    std::lock_guard lock(mutex);
    return !account || (account->first == user && account->second == password);
}

void InProcessCloudStore::SetPresence(InProcessCloudClient* owner, const std::string& id,
                                      const CloudMap& value) {
    std::lock_guard lock(mutex);
    Presence& record = presence[id];
    // Cleared first, so the merge only resolves markers and no field of the previous value
    // survives.
    record.value.clear();
    MergeFields(record.value, value, CloudValue(NextTimeLocked()));
    record.hasValue = true;
    record.owner = owner;
    NotifyPresenceLocked(id, record);
}

void InProcessCloudStore::SetOnDisconnect(InProcessCloudClient* owner, const std::string& id,
                                          const CloudMap& value) {
    std::lock_guard lock(mutex);
    Presence& record = presence[id];
    // Kept as given, because its server time is that of the disconnect. hasValue stays as it was,
    // so a record with nothing else still reads as missing.
    record.onDisconnect = value;
    record.onDisconnectOwner = owner;
}

void InProcessCloudStore::ConnectionLost(InProcessCloudClient* owner) {
    std::lock_guard lock(mutex);
    for (auto& [id, record] : presence) {
        if (record.owner == owner) record.owner = nullptr;
        // The value and the on-disconnect value can belong to different clients, so each owner is
        // compared separately.
        if (record.onDisconnectOwner != owner || !record.onDisconnect) continue;
        record.value.clear();
        MergeFields(record.value, *record.onDisconnect, CloudValue(NextTimeLocked()));
        record.hasValue = true;
        // Applied once: a second loss of the same client finds nothing left to apply.
        record.onDisconnect.reset();
        record.onDisconnectOwner = nullptr;
        NotifyPresenceLocked(id, record);
    }
}

PresenceSnapshot InProcessCloudStore::ReadPresence(const std::string& id) const {
    std::lock_guard lock(mutex);
    PresenceSnapshot snapshot;
    snapshot.id = id;
    if (auto it = presence.find(id); it != presence.end() && it->second.hasValue) {
        snapshot.exists = true;
        snapshot.value = it->second.value;
    }
    return snapshot;
}

void InProcessCloudStore::NotifyPresenceLocked(const std::string& id, const Presence& record) {
    PresenceSnapshot snapshot;
    snapshot.id = id;
    snapshot.exists = true;
    snapshot.value = record.value;
    for (InProcessCloudClient* client : clients) client->OnPresenceChanged(snapshot);
}

void InProcessCloudStore::Attach(InProcessCloudClient* client) {
    std::lock_guard lock(mutex);
    clients.push_back(client);
}

void InProcessCloudStore::Detach(InProcessCloudClient* client) {
    std::lock_guard lock(mutex);
    std::erase(clients, client);
}

void InProcessCloudStore::NotifyLocked(const DocumentPath& path, const CloudMap* fields) {
    for (InProcessCloudClient* client : clients) client->OnDocumentChanged(path, fields);
}

}  // namespace gs
