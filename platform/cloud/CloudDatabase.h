#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/cloud/CloudValue.h"

namespace gs {

// Where a document lives: a collection and the document's name in it.
struct DocumentPath {
    std::string collection;
    std::string document;

    // "collection/document", for log lines.
    std::string ToString() const { return collection + "/" + document; }
    // True when both names are usable: not empty, at most 1,500 bytes, no '/',
    // no control characters, and neither "." nor "..". Names often come from
    // outside (a lobby key, a player id), so every store checks them.
    bool IsValid() const;

    bool operator==(const DocumentPath&) const = default;
    auto operator<=>(const DocumentPath&) const = default;
};

// Bounds every backend holds writes to, so that a write behaves the same on
// each. The online server's functions check the same numbers.
struct CloudLimits {
    // Deepest nesting of a written value (lists and maps count one level each).
    static constexpr int maxDepth = 20;
    // Largest write, as the JSON text of CloudCodec.
    static constexpr size_t maxWriteBytes = 65536;
    // Largest document a write may leave behind.
    static constexpr size_t maxDocumentBytes = 262144;
    // Largest presence value.
    static constexpr size_t maxPresenceBytes = 4096;
    // Longest presence id.
    static constexpr size_t maxIdBytes = 128;
};

// Outcome of a database's dependency check: whether its client side (and, for
// a server, the server's side of the game) is there and usable.
enum class CloudDependencyStatus { AVAILABLE, UNAVAILABLE_MISSING, UNAVAILABLE_OUTDATED, UNAVAILABLE_OTHER };

// What a sign-in with the shared account came to.
struct CloudSignInResult {
    enum class Outcome { SUCCEEDED, CANCELLED, FAILED };
    Outcome outcome = Outcome::FAILED;
    // Why it failed, and the underlying cause when there is one.
    std::string error;
    std::string innerError;
    // The account signed in to.
    std::string displayName;
    std::string userId;
};

// One state of a presence record.
struct PresenceSnapshot {
    std::string id;
    // False when no value was ever set under the id.
    bool exists = false;
    CloudMap value;
};

// One state of a document as a read or a listener delivers it.
struct DocumentSnapshot {
    DocumentPath path;
    // False when the document does not exist (then `fields` is empty).
    bool exists = false;
    CloudMap fields;
    // True when the state holds writes of this client that the store has not
    // confirmed yet; their server time stamps then read as null.
    bool hasPendingWrites = false;
};

// A document database: named collections of documents, each a map of named
// fields. Writes always merge; listeners follow one document. Every request is
// answered later: completions, reads and snapshots are queued and handed to
// their callbacks by Pump, which the frame loop calls on the main thread, so
// game code never sees a callback from another thread. An implementation talks
// to a real service or, for local and test play, to a store in this process.
class CloudDatabase {
public:
    using ListenerId = uint64_t;
    using SnapshotCallback = std::function<void(const DocumentSnapshot&)>;
    using ReadCallback = std::function<void(bool ok, const DocumentSnapshot&)>;
    using Completion = std::function<void(bool ok)>;
    using DependencyCallback = std::function<void(CloudDependencyStatus status, const std::string& detail)>;
    using FixCallback = std::function<void(bool fixed, const std::string& detail)>;
    using SignInCallback = std::function<void(const CloudSignInResult&)>;
    using ConnectionCallback = std::function<void(bool connected)>;
    using PresenceCallback = std::function<void(const PresenceSnapshot&)>;

    virtual ~CloudDatabase() = default;

    // Merges `fields` into the document, creating it when missing: nested maps
    // merge key by key, a delete marker removes its field, a server time stamp
    // marker becomes the commit time, and every other value replaces the old
    // one. Fields not named stay. `done` learns whether the store took it.
    virtual void Set(const DocumentPath& path, CloudMap fields, Completion done = {}) = 0;
    // Reads the document once.
    virtual void Get(const DocumentPath& path, ReadCallback done) = 0;
    // Deletes the document (deleting a missing document succeeds).
    virtual void Delete(const DocumentPath& path, Completion done = {}) = 0;
    // Follows the document: its current state first, then every change. Returns
    // the listener's id (0 when it was refused).
    virtual ListenerId Listen(const DocumentPath& path, SnapshotCallback onSnapshot) = 0;
    // Stops a listener of any kind; snapshots still queued for it are dropped.
    virtual void StopListening(ListenerId id) = 0;
    // True while the database is reachable.
    virtual bool IsConnected() const = 0;

    // Checks that the database can be used.
    virtual void CheckDependencies(DependencyCallback done) = 0;
    // Tries to make a database usable that CheckDependencies found unusable.
    virtual void FixDependencies(FixCallback done) = 0;
    // Signs in with the shared account; the database refuses accounts it does not know.
    virtual void SignIn(const std::string& user, const std::string& password, SignInCallback done) = 0;
    // Follows the connection: the current state first, then every change.
    virtual ListenerId ListenConnection(ConnectionCallback onChange) = 0;

    // Presence records: a small value per id that other clients follow. The
    // value of SetPresence holds while this client stays connected; once the
    // connection is gone (closed, cut, or silent until the record expires), the
    // value registered with SetOnDisconnect replaces it, once. Server time
    // stamp markers in either value become the time of the change.
    virtual void SetOnDisconnect(const std::string& id, CloudMap value, Completion done = {}) = 0;
    virtual void SetPresence(const std::string& id, CloudMap value, Completion done = {}) = 0;
    // Follows a presence record: its current state first, then every change.
    virtual ListenerId ListenPresence(const std::string& id, PresenceCallback onChange) = 0;
    // True for an id that a presence record may have: 1 to 128 letters, digits, '_' or '-'.
    static bool IsUsablePresenceId(const std::string& id);
    // Runs the callbacks queued so far, in the order their events happened, and
    // returns how many ran. Callbacks queued while it runs wait for the next call.
    // Main thread only.
    virtual int Pump() = 0;
};

}  // namespace gs
