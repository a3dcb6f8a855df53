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
    static constexpr int maxDepth = 20;

    // A store whose commit times come from `now` (the system clock by default).
    explicit InProcessCloudStore(TimeSource now = CloudTimestamp::Now);
    InProcessCloudStore(const InProcessCloudStore&) = delete;
    InProcessCloudStore& operator=(const InProcessCloudStore&) = delete;

    // Whether `fields` may be written: not nested deeper than maxDepth, no empty
    // field names, and no markers inside lists. Otherwise false with the reason.
    static bool CheckWrite(const CloudMap& fields, std::string& reason);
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

private:
    friend class InProcessCloudClient;

    void Attach(InProcessCloudClient* client);
    void Detach(InProcessCloudClient* client);
    // Tells every client about the new state of a document (null: deleted). Runs under the lock.
    void NotifyLocked(const DocumentPath& path, const CloudMap* fields);

    mutable std::mutex mutex;
    TimeSource now;
    std::optional<CloudTimestamp> lastCommit;
    std::map<DocumentPath, CloudMap> documents;
    std::vector<InProcessCloudClient*> clients;
};

}  // namespace gs
