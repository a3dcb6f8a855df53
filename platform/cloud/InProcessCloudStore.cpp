#include "platform/cloud/InProcessCloudStore.h"

#include <algorithm>
#include <utility>

#include "platform/cloud/InProcessCloudClient.h"

namespace gs {

namespace {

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
        CloudMap resolved;
        InProcessCloudStore::MergeFields(resolved, *map, serverTime);
        return resolved;
    }
    return value;
}

}  // namespace

InProcessCloudStore::InProcessCloudStore(TimeSource now)
    : now(now ? std::move(now) : TimeSource(CloudTimestamp::Now)) {}

bool InProcessCloudStore::CheckWrite(const CloudMap& fields, std::string& reason) {
    for (const auto& [key, value] : fields) {
        if (key.empty()) {
            reason = "an empty field name";
            return false;
        }
        if (!CheckValue(value, false, 1, reason)) return false;
    }
    return true;
}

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

CloudTimestamp InProcessCloudStore::Commit(const DocumentPath& path, const CloudMap& fields) {
    std::lock_guard lock(mutex);
    CloudTimestamp time = now();
    if (!time.IsValid()) time.nanos = std::clamp(time.nanos, 0, 999999999);
    if (lastCommit && time <= *lastCommit) time = lastCommit->Next();
    lastCommit = time;
    CloudMap& document = documents[path];
    MergeFields(document, fields, CloudValue(time));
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
