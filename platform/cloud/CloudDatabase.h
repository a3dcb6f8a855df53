#pragma once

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
    // Stops a listener; snapshots still queued for it are dropped.
    virtual void StopListening(ListenerId id) = 0;
    // True while the database is reachable.
    virtual bool IsConnected() const = 0;
    // Runs the callbacks queued so far, in the order their events happened, and
    // returns how many ran. Callbacks queued while it runs wait for the next call.
    // Main thread only.
    virtual int Pump() = 0;
};

}  // namespace gs
