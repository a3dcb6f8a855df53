#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.h"

namespace gs {

class InProcessCloudClient;

// The documents of a database kept in this process, shared by any number of
// clients (InProcessCloudClient), each standing for one device: a local match
// and the tests run several devices against one store. The store merges
// writes, stamps them with server times that strictly increase, and tells every
// connected client which documents changed; the clients queue the snapshots for
// their own listeners. Safe to use from several threads.
class InProcessCloudStore {
public:
    using TimeSource = std::function<CloudTimestamp()>;

    // Deepest nesting of a written value (lists and maps count one level each).
    static constexpr int maxDepth = CloudLimits::maxDepth;

    // A store whose commit times come from `now` (the system clock by default).
    explicit InProcessCloudStore(TimeSource now = CloudTimestamp::Now);
    InProcessCloudStore(const InProcessCloudStore&) = delete;
    InProcessCloudStore& operator=(const InProcessCloudStore&) = delete;

    // Whether `fields` may be written: not nested deeper than maxDepth, no empty
    // field names, no markers inside lists, and no larger than
    // CloudLimits::maxWriteBytes (or `maxBytes`). Otherwise false with the reason.
    static bool CheckWrite(const CloudMap& fields, std::string& reason,
                           size_t maxBytes = CloudLimits::maxWriteBytes);
    // Merges `fields` into `target` as a merged write does, with `serverTime` in
    // place of every server time stamp marker.
    static void MergeFields(CloudMap& target, const CloudMap& fields, const CloudValue& serverTime);

    // The document's fields, or none when it does not exist.
    std::optional<CloudMap> Read(const DocumentPath& path) const;
    // Merges a checked write into the document and returns its commit time.
    CloudTimestamp Commit(const DocumentPath& path, const CloudMap& fields);
    // Deletes the document.
    void Remove(const DocumentPath& path);
    // Documents stored.
    size_t DocumentCount() const;

    // The shared account that clients sign in with. Until one is set, the store
    // (which nothing outside this process can reach) lets every sign-in through.
    void SetAccount(std::string user, std::string password);
    // Whether a sign-in with these credentials is let through.
    bool CheckAccount(const std::string& user, const std::string& password) const;

    // Presence records (see CloudDatabase): `owner` is the client whose
    // connection keeps the value or whose loss applies the on-disconnect value.
    void SetPresence(InProcessCloudClient* owner, const std::string& id, const CloudMap& value);
    void SetOnDisconnect(InProcessCloudClient* owner, const std::string& id, const CloudMap& value);
    // The client's connection is gone: its on-disconnect values apply.
    void ConnectionLost(InProcessCloudClient* owner);
    // The record's state.
    PresenceSnapshot ReadPresence(const std::string& id) const;

private:
    friend class InProcessCloudClient;

    void Attach(InProcessCloudClient* client);
    void Detach(InProcessCloudClient* client);
    struct Presence {
        CloudMap value;
        bool hasValue = false;
        std::optional<CloudMap> onDisconnect;
        InProcessCloudClient* owner = nullptr;
        InProcessCloudClient* onDisconnectOwner = nullptr;
    };

    // Tells every client about the new state of a document (null: deleted). Runs under the lock.
    void NotifyLocked(const DocumentPath& path, const CloudMap* fields);
    void NotifyPresenceLocked(const std::string& id, const Presence& presence);
    // The next commit time. Runs under the lock.
    CloudTimestamp NextTimeLocked();

    mutable std::mutex mutex;
    TimeSource now;
    std::optional<CloudTimestamp> lastCommit;
    std::map<DocumentPath, CloudMap> documents;
    std::vector<InProcessCloudClient*> clients;
    std::map<std::string, Presence> presence;
    std::optional<std::pair<std::string, std::string>> account;
};

}  // namespace gs
