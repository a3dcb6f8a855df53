/*
 * Runs the database over two connections: link carries function calls and subscriber receives
 * change notifications. A document listener subscribes first, fetches a snapshot once the channel
 * is confirmed, then merges each notification with a later stamp; presence listeners fetch the
 * record again on each notification. Losing the subscriber sends every listener back to the start.
 * One mutex guards listeners, channels, own presence and connection flags, while user callbacks
 * are queued and run from Pump without that mutex.
 */
#include "platform/cloud/RedisCloudDatabase.h"

#include <future>
#include <string_view>
#include <utility>

#include "platform/cloud/CloudCodec.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/ServerLibrary.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

constexpr const char* clockKey = "gs:clock";
// Most changes a listener keeps while it waits for its snapshot; beyond it starts over.
constexpr size_t maxEarlyChanges = 1000;
// Most changes a read of a document may carry beside its base (the server's
// library folds them into the base every 32).
constexpr size_t maxStoredChanges = 64;

std::string PresenceKey(const std::string& id) {
    return "gs:p:{" + id + "}";
}
std::string AliveKey(const std::string& id) {
    return "gs:p:{" + id + "}:alive";
}
std::string PresenceChannel(const std::string& id) {
    return "gs:c:p:{" + id + "}";
}
// The keyspace notification channel of the alive key in database 0. Redis publishes there when the
// key expires, provided the server has such notifications turned on, which is how listeners learn
// of a client that vanished without a word.
std::string ExpiryChannel(const std::string& id) {
    return "__keyspace@0__:" + AliveKey(id);
}

// Why a presence value cannot go out, or empty.
std::string PresenceRefusal(const std::string& id, const CloudMap& value) {
    std::string reason;
    if (!CloudDatabase::IsUsablePresenceId(id))
        reason = "not a usable presence id";
    else
        InProcessCloudStore::CheckWrite(value, reason, CloudLimits::maxPresenceBytes);
    return reason;
}

// A change notification or a read: the time stamp and the fields (none for a missing document).
struct Change {
    CloudTimestamp stamp;
    std::optional<CloudMap> fields;
};

// Two kinds of nothing are kept apart: no Change at all means the text was malformed and error
// says why, while a Change without fields means a missing or deleted document.
std::optional<Change> ParseChange(const std::string& stamp, const std::string* json, std::string& error) {
    Change change;
    auto time = CloudCodec::ParseStamp(stamp);
    if (!time) {
        error = "a malformed time stamp";
        return std::nullopt;
    }
    change.stamp = *time;
    if (json) {
        change.fields = CloudCodec::Decode(*json, error);
        if (!change.fields) return std::nullopt;
    }
    return change;
}

// A change notification of a document, "<stamp> <JSON of the write>" or
// "<stamp>" for a delete. The write's server time stamp markers stand for the
// stamp; its delete markers stay, for the listener to merge.
std::optional<Change> ParseNotice(std::string_view text, std::string& error) {
    // Splits at the first space, so spaces inside the JSON stay part of it. A text without a space
    // is a stamp alone and becomes a Change without fields.
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return ParseChange(std::string(text), nullptr, error);
    const std::string json(text.substr(space + 1));
    return ParseChange(std::string(text.substr(0, space)), &json, error);
}

// The answer of gs_presence_get, {stamp, JSON} or {stamp}, or of gs_doc_get,
// {stamp, base JSON, change ...} or {stamp}: the document is its base with at
// most `maxChanges` changes (as the channel told them) merged into it in
// order, as the server keeps them until it folds them into the base.
std::optional<Change> ParseRead(const RedisReply& reply, size_t maxChanges, std::string& error) {
    if (reply.IsError()) {
        error = reply.text;
        return std::nullopt;
    }
    // Accepts one stamp, an optional base and up to maxChanges changes: 1 to 66 elements for a
    // document with a limit of 64, and 1 or 2 for presence with a limit of 0.
    if (reply.type != RedisReply::Type::ARRAY || reply.elements.empty() ||
        reply.elements.size() > 2 + maxChanges) {
        error = "an answer of the wrong shape";
        return std::nullopt;
    }
    const std::string* json = reply.elements.size() >= 2 ? &reply.elements[1].text : nullptr;
    auto read = ParseChange(reply.elements[0].text, json, error);
    // Reaching index 2 takes at least three elements, so a base was decoded and read->fields holds
    // a value here. A change that is a bare stamp, meaning a delete, is refused because it has
    // nothing to merge.
    for (size_t i = 2; read && i < reply.elements.size(); ++i) {
        auto change = ParseNotice(reply.elements[i].text, error);
        if (!change || !change->fields) {
            if (change) error = "a change of the wrong shape";
            return std::nullopt;
        }
        // Each change resolves its markers with its own stamp, while the result keeps the stamp of
        // the first element as the time of the whole read.
        InProcessCloudStore::MergeFields(*read->fields, *change->fields, CloudValue(change->stamp));
    }
    return read;
}

}  // namespace

RedisCloudDatabase::RedisCloudDatabase(RedisEndpoint endpoint, CloudCredentials credentials, Options options)
    : endpoint(endpoint),
      credentials(credentials),
      options(options),
      link(endpoint, credentials.user, credentials.password),
      subscriber(endpoint, credentials.user, credentials.password) {
    // The handlers and the interval are in place before Start, so the first state change already
    // finds them.
    link.onStateChange = [this](bool up) { OnLinkState(up); };
    link.onTick = [this] { RefreshPresence(); };
    // Three ticks fit into one lifetime, so a single lost refresh does not let the presence
    // expire. A lifetime of 15000 ms gives a tick every 5000 ms; one of 90 ms gives 50, not 30,
    // because of the lower bound.
    link.tickInterval = std::max(std::chrono::milliseconds(50), options.presenceTimeToLive / 3);
    subscriber.onStateChange = [this](bool up) { OnSubscriberState(up); };
    subscriber.onSubscribed = [this](const std::string& channel) { OnSubscribed(channel); };
    subscriber.onMessage = [this](const std::string& channel, const std::string& message) {
        OnMessage(channel, message);
    };
    link.Start();
    subscriber.Start();
}

RedisCloudDatabase::~RedisCloudDatabase() {
    // A client that closes tells the server at once, so that its presence
    // records turn to their on-disconnect values without waiting for expiry.
    std::vector<std::string> leaving;
    {
        std::lock_guard lock(mutex);
        // An id can have a presence value, an on-disconnect value or both; the second loop skips
        // those already listed, so each one is sent offline once.
        for (const auto& [id, value] : ownPresence) leaving.push_back(id);
        for (const std::string& id : ownOnDisconnect)
            if (!ownPresence.count(id)) leaving.push_back(id);
        // Emptied so that a tick during the shutdown has nothing to refresh; RefreshPresence would
        // otherwise set a record again after it went offline.
        ownPresence.clear();
    }
    if (link.IsConnected() && !leaving.empty()) {
        // The promise and the counter are shared with the reply handlers because the wait gives up
        // after a second, and a reply that comes later must still find them. The last of the
        // replies ends the wait early.
        auto done = std::make_shared<std::promise<void>>();
        auto left = std::make_shared<size_t>(leaving.size());
        for (const std::string& id : leaving)
            link.Send(PresenceCall("gs_presence_offline", id), [done, left](const RedisReply&) {
                if (--*left == 0) done->set_value();
            });
        done->get_future().wait_for(std::chrono::seconds(1));
    }
    // Both are stopped before the members go, since their handlers use this object. The subscriber
    // goes first because OnSubscriberState calls into the link.
    subscriber.Stop();
    link.Stop();
}

// For collection "games" and document "42" the key is gs:d:{games}/42, and DocumentChannel gives
// gs:c:{games}/42.
std::string RedisCloudDatabase::DocumentKey(const DocumentPath& path) {
    return "gs:d:{" + path.collection + "}/" + path.document;
}

// OnMessage tells document channels by the prefix gs:c:{ alone, so it has to change there too if
// it changes here. Presence channels start with gs:c:p:{ and do not match.
std::string RedisCloudDatabase::DocumentChannel(const DocumentPath& path) {
    return "gs:c:{" + path.collection + "}/" + path.document;
}

// FCALL takes the number of keys before the keys, hence the "3"; whatever follows them is an
// argument. Callers such as SetPresence append further arguments after the id.
std::vector<std::string> RedisCloudDatabase::PresenceCall(const char* function, const std::string& id) const {
    return {"FCALL", function, "3", PresenceKey(id), AliveKey(id), clockKey, id};
}

void RedisCloudDatabase::Complete(const char* request, const std::string& what, const RedisReply& reply,
                                  Completion done) {
    // Requests refused on this side come through here as well, wrapped as a lost reply, so they
    // are logged and answered like refusals by the server. The completion is queued and runs in
    // Pump.
    const bool ok = !reply.IsError();
    if (!ok) Log::Warning(std::string("Cloud: ") + request + " of " + what + " refused: " + reply.text);
    if (done) callbacks.Post([done = std::move(done), ok] { done(ok); });
}

// ---- Documents -----------------------------------------------------------------

void RedisCloudDatabase::Set(const DocumentPath& path, CloudMap fields, Completion done) {
    std::string reason;
    if (!path.IsValid()) reason = "not a usable document path";
    if (reason.empty()) InProcessCloudStore::CheckWrite(fields, reason);
    if (!reason.empty()) {
        Complete("write", path.ToString(), RedisReply::Lost(reason), std::move(done));
        return;
    }
    // Our own listeners see the write at once, before the server has stamped it.
    std::vector<ListenerId> shown;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, listener] : listeners) {
            // A listener that is not live has no confirmed state to build on and gets its first
            // snapshot from the fetch. Being live also guarantees that listener.last is set, which
            // is dereferenced below.
            if (listener.kind != Listener::Kind::DOCUMENT || !listener.live || listener.path != path)
                continue;
            auto local = std::make_shared<DocumentSnapshot>();
            local->path = path;
            local->exists = true;
            if (listener.state && listener.state->exists) local->fields = listener.state->fields;
            // The server's time is not known yet, so a default CloudValue fills the place of each
            // time stamp marker until the confirmed change arrives.
            InProcessCloudStore::MergeFields(local->fields, fields, CloudValue());
            local->hasPendingWrites = true;
            // A snapshot with pending writes leaves last and state alone. The server's
            // notification of this write therefore still counts as newer and replaces what is
            // shown here.
            DeliverLocked(id, listener, *listener.last, std::move(local));
            shown.push_back(id);
        }
    }
    link.Send({"FCALL", "gs_doc_set", "2", DocumentKey(path), clockKey, path.collection, path.document,
               CloudCodec::Encode(fields)},
              [this, path, shown, done = std::move(done)](const RedisReply& reply) mutable {
                  // Listeners may have been stopped or reset since the write was sent, so each is
                  // looked up again by id and skipped unless it is live.
                  if (reply.IsError() && !shown.empty()) {
                      // The write did not happen: show the confirmed state again.
                      std::lock_guard lock(mutex);
                      for (ListenerId id : shown)
                          if (auto it = listeners.find(id); it != listeners.end() && it->second.live)
                              DeliverLocked(id, it->second, *it->second.last, it->second.state);
                  }
                  Complete("write", path.ToString(), reply, std::move(done));
              });
}

void RedisCloudDatabase::Get(const DocumentPath& path, ReadCallback done) {
    if (!path.IsValid()) {
        Log::Warning("Cloud: read of " + path.ToString() + " refused: not a usable document path");
        DocumentSnapshot snapshot;
        snapshot.path = path;
        // A refused read still reports the path, with false as the first argument.
        if (done) callbacks.Post([done = std::move(done), snapshot] { done(false, snapshot); });
        return;
    }
    link.Send({"FCALL_RO", "gs_doc_get", "2", DocumentKey(path), clockKey, path.collection, path.document},
              [this, path, done = std::move(done)](const RedisReply& reply) mutable {
                  std::string error;
                  auto change = ParseRead(reply, maxStoredChanges, error);
                  DocumentSnapshot snapshot;
                  snapshot.path = path;
                  // A missing document is a successful read: ok is true and exists stays false.
                  // Just a malformed, refused or lost reply makes ok false.
                  if (change && change->fields) {
                      snapshot.exists = true;
                      snapshot.fields = std::move(*change->fields);
                  }
                  if (!change) Log::Warning("Cloud: read of " + path.ToString() + " failed: " + error);
                  const bool ok = change.has_value();
                  if (done)
                      callbacks.Post([done = std::move(done), ok, snapshot = std::move(snapshot)] {
                          done(ok, snapshot);
                      });
              });
}

void RedisCloudDatabase::Delete(const DocumentPath& path, Completion done) {
    if (!path.IsValid()) {
        Complete("delete", path.ToString(), RedisReply::Lost("not a usable document path"), std::move(done));
        return;
    }
    link.Send({"FCALL", "gs_doc_delete", "2", DocumentKey(path), clockKey, path.collection, path.document},
              [this, path, done = std::move(done)](const RedisReply& reply) mutable {
                  Complete("delete", path.ToString(), reply, std::move(done));
              });
}

// ---- Listeners -----------------------------------------------------------------

CloudDatabase::ListenerId RedisCloudDatabase::AddListener(Listener listener) {
    // Copied because the listener is moved into the map, and the subscriptions below happen after
    // the lock is released.
    std::vector<std::string> channels = listener.channels;
    ListenerId id;
    {
        std::lock_guard lock(mutex);
        id = nextListener++;
        Listener& added = listeners.emplace(id, std::move(listener)).first->second;
        bool known = false;
        const Listener* twin = nullptr;
        // Looks for a live listener of the same document to copy from, and for a channel whose
        // subscription is already confirmed. The new id joins each channel in the same locked
        // step, so no notification can slip in between copying the state and being registered for
        // the next.
        for (const std::string& channel : channels) {
            auto& ids = byChannel[channel];
            for (ListenerId other : ids) {
                const Listener& candidate = listeners.at(other);
                if (candidate.kind == Listener::Kind::DOCUMENT && candidate.live &&
                    candidate.path == added.path)
                    twin = &candidate;
            }
            ids.insert(id);
            known = known || confirmed.count(channel);
        }
        if (added.kind == Listener::Kind::DOCUMENT && twin) {
            // Another listener follows the document already: its state is current
            // up to its last change, and the channel delivers every later one.
            added.live = true;
            // Hands over the twin's confirmed state and stamp, which saves a read; pending writes
            // shown to the twin are not part of it.
            DeliverLocked(id, added, *twin->last, twin->state);
        } else if (known) {
            // With a confirmed channel the fetch can start now. Otherwise it waits for
            // OnSubscribed, because a change made between an early read and the subscription would
            // be missed.
            FetchLocked(id, added);
        }
    }
    for (const std::string& channel : channels) subscriber.Subscribe(channel);
    return id;
}

CloudDatabase::ListenerId RedisCloudDatabase::Listen(const DocumentPath& path, SnapshotCallback onSnapshot) {
    if (!path.IsValid() || !onSnapshot) {
        Log::Warning("Cloud: listener of " + path.ToString() +
                     " refused: " + (onSnapshot ? "not a usable document path" : "no callback"));
        return 0;
    }
    Listener listener;
    listener.kind = Listener::Kind::DOCUMENT;
    listener.path = path;
    listener.channels = {DocumentChannel(path)};
    listener.onSnapshot = std::move(onSnapshot);
    return AddListener(std::move(listener));
}

CloudDatabase::ListenerId RedisCloudDatabase::ListenPresence(const std::string& id,
                                                             PresenceCallback onChange) {
    if (!IsUsablePresenceId(id) || !onChange) {
        Log::Warning("Cloud: listener of presence " + id +
                     " refused: " + (onChange ? "not a usable id" : "no callback"));
        return 0;
    }
    Listener listener;
    listener.kind = Listener::Kind::PRESENCE;
    listener.presenceId = id;
    // The first channel reports values that were set, the second the expiry of the alive key; a
    // message on either makes OnMessage fetch the record again.
    listener.channels = {PresenceChannel(id), ExpiryChannel(id)};
    listener.onPresence = std::move(onChange);
    return AddListener(std::move(listener));
}

CloudDatabase::ListenerId RedisCloudDatabase::ListenConnection(ConnectionCallback onChange) {
    if (!onChange) return 0;
    std::lock_guard lock(mutex);
    const ListenerId id = nextListener++;
    Listener listener;
    listener.kind = Listener::Kind::CONNECTION;
    listener.onConnection = std::move(onChange);
    listeners.emplace(id, std::move(listener));
    // The current state is taken and queued under the lock that registers the listener, so a later
    // change reported by ReportConnectionLocked lands behind it and the callbacks run in order.
    const bool state = reported;
    callbacks.Post([this, id, state] {
        // The callback is looked up when Pump runs it, so a listener stopped in the meantime hears
        // nothing. It is copied and called after the lock is released, so it may itself add or
        // stop listeners.
        ConnectionCallback callback;
        {
            std::lock_guard lock(mutex);
            if (auto it = listeners.find(id); it != listeners.end()) callback = it->second.onConnection;
        }
        if (callback) callback(state);
    });
    return id;
}

void RedisCloudDatabase::StopListening(ListenerId id) {
    std::vector<std::string> unused;
    {
        std::lock_guard lock(mutex);
        auto it = listeners.find(id);
        if (it == listeners.end()) return;
        for (const std::string& channel : it->second.channels) {
            auto& ids = byChannel[channel];
            ids.erase(id);
            // Other listeners may share the channel, so it is given up with its last one.
            // Forgetting the confirmation makes the next listener of this channel wait for a new
            // subscription before it fetches.
            if (ids.empty()) {
                byChannel.erase(channel);
                confirmed.erase(channel);
                unused.push_back(channel);
            }
        }
        listeners.erase(it);
    }
    for (const std::string& channel : unused) subscriber.Unsubscribe(channel);
}

// Documents have at most one fetch on its way per generation, and none once they are live.
// Presence has no such limit: every notification fetches, and OnPresenceFetched sorts out answers
// that overlap. The generation goes along so that an answer from before a reset can be recognised.
// Connection listeners have nothing to fetch.
void RedisCloudDatabase::FetchLocked(ListenerId id, Listener& listener) {
    if (listener.kind == Listener::Kind::DOCUMENT) {
        if (listener.live || listener.fetching) return;
        listener.fetching = true;
        const uint64_t generation = listener.generation;
        const DocumentPath& path = listener.path;
        link.Send(
            {"FCALL_RO", "gs_doc_get", "2", DocumentKey(path), clockKey, path.collection, path.document},
            [this, id, generation](const RedisReply& reply) { OnDocumentFetched(id, generation, reply); });
    } else if (listener.kind == Listener::Kind::PRESENCE) {
        const uint64_t generation = listener.generation;
        link.Send(
            PresenceCall("gs_presence_get", listener.presenceId),
            [this, id, generation](const RedisReply& reply) { OnPresenceFetched(id, generation, reply); });
    }
}

void RedisCloudDatabase::OnDocumentFetched(ListenerId id, uint64_t generation, const RedisReply& reply) {
    std::string error;
    auto change = ParseRead(reply, maxStoredChanges, error);
    std::lock_guard lock(mutex);
    auto it = listeners.find(id);
    // The listener was stopped or reset after this read was sent. A reset may have started a newer
    // read, so the fetching flag must not be touched for the old one.
    if (it == listeners.end() || it->second.generation != generation) return;
    Listener& listener = it->second;
    listener.fetching = false;
    if (!change) {
        // Tried again when the link is back (a lost reply) or on the next notification.
        if (reply.type != RedisReply::Type::LOST)
            Log::Warning("Cloud: snapshot of " + listener.path.ToString() + " refused: " + error);
        return;
    }
    listener.live = true;
    auto snapshot = std::make_shared<DocumentSnapshot>();
    snapshot->path = listener.path;
    snapshot->exists = change->fields.has_value();
    if (change->fields) snapshot->fields = std::move(*change->fields);
    // Sets listener.last, which the loop over the early changes dereferences, so it has to come
    // first.
    DeliverLocked(id, listener, change->stamp, std::move(snapshot));
    std::vector<std::pair<CloudTimestamp, std::optional<CloudMap>>> early;
    early.swap(listener.early);
    // Changes that came in during the fetch may already be in the snapshot. With a snapshot
    // stamped 10 and early changes stamped 9, 10 and 11, just the last is merged.
    for (auto& [stamp, fields] : early)
        if (stamp > *listener.last) ApplyLocked(id, listener, stamp, fields);
}

void RedisCloudDatabase::OnPresenceFetched(ListenerId id, uint64_t generation, const RedisReply& reply) {
    std::string error;
    // Presence records carry no changes beside their value, hence the limit of 0.
    auto change = ParseRead(reply, 0, error);
    std::lock_guard lock(mutex);
    auto it = listeners.find(id);
    if (it == listeners.end() || it->second.generation != generation) return;
    Listener& listener = it->second;
    if (!change) {
        if (reply.type != RedisReply::Type::LOST)
            Log::Warning("Cloud: presence " + listener.presenceId + " refused: " + error);
        return;
    }
    // Fetches can overlap and several notifications can lead to the same record, so an answer that
    // is not newer than the last one reported is dropped. If stamp 7 was reported, a further
    // answer stamped 7 or 6 stays silent.
    if (listener.last && change->stamp <= *listener.last) return;
    listener.live = true;
    listener.last = change->stamp;
    PresenceSnapshot snapshot;
    snapshot.id = listener.presenceId;
    snapshot.exists = change->fields.has_value();
    if (change->fields) snapshot.value = std::move(*change->fields);
    callbacks.Post([this, id, snapshot = std::move(snapshot)] {
        PresenceCallback callback;
        {
            std::lock_guard lock(mutex);
            if (auto found = listeners.find(id); found != listeners.end())
                callback = found->second.onPresence;
        }
        if (callback) callback(snapshot);
    });
}

// Builds a new snapshot rather than editing the current one, since queued callbacks may still hold
// that one. Without a change the document was deleted: the snapshot has no fields and exists stays
// false.
void RedisCloudDatabase::ApplyLocked(ListenerId id, Listener& listener, CloudTimestamp stamp,
                                     const std::optional<CloudMap>& change) {
    auto next = std::make_shared<DocumentSnapshot>();
    next->path = listener.path;
    if (change) {
        // Merged as the server merged the write, its time stamp markers standing for the change's stamp.
        next->exists = true;
        if (listener.state && listener.state->exists) next->fields = listener.state->fields;
        InProcessCloudStore::MergeFields(next->fields, *change, CloudValue(stamp));
    }
    DeliverLocked(id, listener, stamp, std::move(next));
}

void RedisCloudDatabase::DeliverLocked(ListenerId id, Listener& listener, CloudTimestamp stamp,
                                       std::shared_ptr<const DocumentSnapshot> snapshot) {
    // A confirmed snapshot becomes the base for later changes and its stamp the mark that later
    // ones must exceed. A pending one is shown and then forgotten, which lets Set return to the
    // confirmed state if the write fails.
    if (!snapshot->hasPendingWrites) {
        listener.last = stamp;
        listener.state = snapshot;
    }
    callbacks.Post([this, id, snapshot = std::move(snapshot)] {
        SnapshotCallback callback;
        {
            std::lock_guard lock(mutex);
            if (auto it = listeners.find(id); it != listeners.end()) callback = it->second.onSnapshot;
        }
        if (callback) callback(*snapshot);
    });
}

void RedisCloudDatabase::OnSubscribed(const std::string& channel) {
    std::lock_guard lock(mutex);
    auto ids = byChannel.find(channel);
    if (ids == byChannel.end()) return;
    // From here on changes reach this client, so a snapshot read now plus the notifications leaves
    // no gap. A presence listener has two channels and fetches after each confirmation.
    confirmed.insert(channel);
    for (ListenerId id : ids->second)
        if (auto it = listeners.find(id); it != listeners.end()) FetchLocked(id, it->second);
}

void RedisCloudDatabase::OnMessage(const std::string& channel, const std::string& message) {
    const bool document = channel.rfind("gs:c:{", 0) == 0;
    std::optional<Change> change;
    // Parsed once before taking the lock and shared by all listeners of the channel. For presence
    // the message text is not read, as the notification just prompts a fetch.
    if (document) {
        std::string error;
        change = ParseNotice(message, error);
        if (!change) {
            Log::Warning("Cloud: a change notification on " + channel + " refused: " + error);
            return;
        }
    }
    std::lock_guard lock(mutex);
    auto ids = byChannel.find(channel);
    if (ids == byChannel.end()) return;
    for (ListenerId id : ids->second) {
        auto it = listeners.find(id);
        if (it == listeners.end()) continue;
        Listener& listener = it->second;
        if (!document) {
            FetchLocked(id, listener);
        } else if (listener.live) {
            // A stamp that is not later than the last one is already contained in the state, for
            // instance when the snapshot was read after the write but before its notification
            // arrived.
            if (change->stamp > *listener.last) ApplyLocked(id, listener, change->stamp, change->fields);
        } else if (listener.early.size() < maxEarlyChanges) {
            listener.early.emplace_back(change->stamp, change->fields);
            // A snapshot the server refused is asked for again (no-op while one is on its way).
            FetchLocked(id, listener);
        } else {
            // Too much happened before the snapshot came: start over.
            listener.early.clear();
            listener.fetching = false;
            ++listener.generation;
            FetchLocked(id, listener);
        }
    }
}

// ---- Connection --------------------------------------------------------------------

bool RedisCloudDatabase::IsConnected() const {
    std::lock_guard lock(mutex);
    return reported;
}

void RedisCloudDatabase::OnLinkState(bool up) {
    std::lock_guard lock(mutex);
    linkUp = up;
    if (up)
        for (auto& [id, listener] : listeners) {
            // Fetches again for listeners whose read was lost with the link. Those without a
            // confirmed channel are left out, since OnSubscribed will fetch for them; live ones
            // are kept current by the subscriber.
            bool known = false;
            for (const std::string& channel : listener.channels) known = known || confirmed.count(channel);
            if (known && !listener.live) FetchLocked(id, listener);
        }
    ReportConnectionLocked();
}

void RedisCloudDatabase::OnSubscriberState(bool up) {
    std::lock_guard lock(mutex);
    subscriberUp = up;
    if (!up) {
        // The server may have dropped the command link too: let it look now.
        link.Run([] {});
        // Changes may be missed from now on: every listener starts over with a
        // fresh snapshot once its channel is subscribed again.
        confirmed.clear();
        // Raising the generation drops replies still on their way. The last stamp stays, so a
        // presence record that is unchanged after the reconnect is not reported a second time.
        for (auto& [id, listener] : listeners) {
            listener.live = false;
            listener.fetching = false;
            listener.early.clear();
            ++listener.generation;
        }
    }
    ReportConnectionLocked();
}

void RedisCloudDatabase::ReportConnectionLocked() {
    // Connected means both connections are up, and just a change of that result is reported. If
    // the link fails and then the subscriber, listeners hear false once; they hear true when the
    // second of the two is back.
    const bool state = linkUp && subscriberUp;
    if (state == reported) return;
    reported = state;
    for (const auto& [id, listener] : listeners) {
        if (listener.kind != Listener::Kind::CONNECTION) continue;
        callbacks.Post([this, id = id, state] {
            ConnectionCallback callback;
            {
                std::lock_guard lock(mutex);
                if (auto it = listeners.find(id); it != listeners.end()) callback = it->second.onConnection;
            }
            if (callback) callback(state);
        });
    }
}

void RedisCloudDatabase::SetConnected(bool on) {
    // Both connections are cut or restored together. The reported state does not change here but
    // when they announce their new state through OnLinkState and OnSubscriberState.
    link.SetCut(!on);
    subscriber.SetCut(!on);
}

int RedisCloudDatabase::Pump() {
    return callbacks.Pump();
}

// ---- Dependencies and sign-in ---------------------------------------------------------

void RedisCloudDatabase::CheckDependencies(DependencyCallback done) {
    link.Send({"FCALL_RO", "gs_version", "0"},
              [this, done = std::move(done)](const RedisReply& reply) mutable {
                  CloudDependencyStatus status = CloudDependencyStatus::AVAILABLE;
                  std::string detail;
                  if (reply.type == RedisReply::Type::INTEGER) {
                      // An equal or newer version on the server is accepted; just an older one
                      // counts as outdated.
                      if (reply.integer < ServerLibrary::Version()) {
                          status = CloudDependencyStatus::UNAVAILABLE_OUTDATED;
                          detail = "the server's functions are version " + std::to_string(reply.integer) +
                                   ", this client needs " + std::to_string(ServerLibrary::Version());
                      }
                  } else if (reply.type == RedisReply::Type::ERROR &&
                             reply.text.find("not found") != std::string::npos) {
                      // Redis answers a call of an unknown function with an error containing "not
                      // found", which sets a library that was never loaded apart from other
                      // failures.
                      status = CloudDependencyStatus::UNAVAILABLE_MISSING;
                      detail = "the server has not loaded the game's functions";
                  } else {
                      status = CloudDependencyStatus::UNAVAILABLE_OTHER;
                      detail = reply.IsError() ? reply.text : "an answer of the wrong shape";
                  }
                  if (done)
                      callbacks.Post([done = std::move(done), status, detail] { done(status, detail); });
              });
}

void RedisCloudDatabase::FixDependencies(FixCallback done) {
    if (!credentials.HasAdmin()) {
        if (done)
            callbacks.Post([done = std::move(done)] {
                done(false, "no administrator password to load the server's functions with");
            });
        return;
    }
    // Uses a connection of its own, so the link stays signed in as its usual user. It runs through
    // the link rather than here, so the caller does not wait for the connection attempt.
    link.Run([this, done = std::move(done)]() mutable {
        RedisConnection admin;
        std::string error;
        // Authentication is tried after a successful open and loading after both, so error
        // describes the step that failed.
        bool fixed = admin.Open(endpoint, std::chrono::milliseconds(2000), error) &&
                     admin.Authenticate(credentials.adminUser, credentials.adminPassword, error);
        if (fixed) {
            // REPLACE overwrites a library of the same name; without it Redis refuses to load over
            // an existing one, and an outdated server could not be updated.
            const RedisReply reply = admin.Command({"FUNCTION", "LOAD", "REPLACE", ServerLibrary::Source()});
            fixed = !reply.IsError();
            if (!fixed) error = reply.text;
        }
        if (done) callbacks.Post([done = std::move(done), fixed, error] { done(fixed, error); });
    });
}

void RedisCloudDatabase::SignIn(const std::string& user, const std::string& password, SignInCallback done) {
    // AUTH switches the user of the link's open connection at once. If it is refused, the stored
    // credentials of both connections stay as they were.
    link.Send({"AUTH", user, password},
              [this, user, password, done = std::move(done)](const RedisReply& reply) mutable {
                  CloudSignInResult result;
                  if (reply.IsError()) {
                      result.outcome = CloudSignInResult::Outcome::FAILED;
                      result.error = reply.type == RedisReply::Type::LOST ? "cannot reach the server"
                                                                          : "the server refused the account";
                      result.innerError = reply.text;
                  } else {
                      result.outcome = CloudSignInResult::Outcome::SUCCEEDED;
                      result.displayName = user;
                      result.userId = user;
                      // Stored for later connections, so that a reconnect of either one signs in
                      // with the new account.
                      link.SetCredentials(user, password);
                      subscriber.SetCredentials(user, password);
                  }
                  if (done)
                      callbacks.Post([done = std::move(done), result = std::move(result)] { done(result); });
              });
}

// ---- Presence ---------------------------------------------------------------------------

void RedisCloudDatabase::SetOnDisconnect(const std::string& id, CloudMap value, Completion done) {
    if (const std::string reason = PresenceRefusal(id, value); !reason.empty()) {
        Complete("on-disconnect value", "presence " + id, RedisReply::Lost(reason), std::move(done));
        return;
    }
    // Names one key, the record's own, as this call touches neither the alive key nor the clock
    // and takes no lifetime.
    link.Send({"FCALL", "gs_presence_on_disconnect", "1", PresenceKey(id), id, CloudCodec::Encode(value)},
              [this, id, done = std::move(done)](const RedisReply& reply) mutable {
                  if (!reply.IsError()) {
                      std::lock_guard lock(mutex);
                      // Noted after the server accepted the value, so that the destructor sends
                      // this id offline even if it never had a presence value.
                      ownOnDisconnect.insert(id);
                  }
                  Complete("on-disconnect value", "presence " + id, reply, std::move(done));
              });
}

void RedisCloudDatabase::SetPresence(const std::string& id, CloudMap value, Completion done) {
    if (const std::string reason = PresenceRefusal(id, value); !reason.empty()) {
        Complete("presence", "presence " + id, RedisReply::Lost(reason), std::move(done));
        return;
    }
    {
        std::lock_guard lock(mutex);
        // Remembered before the reply, and kept even if the call is lost. A later RefreshPresence
        // then finds no record on the server and sets it again, so the presence returns after a
        // broken connection.
        ownPresence.insert_or_assign(id, value);
    }
    // The function receives the id, the encoded value and the lifetime in milliseconds, in this
    // order; RefreshPresence builds the same call and has to match.
    std::vector<std::string> argv = PresenceCall("gs_presence_set", id);
    argv.push_back(CloudCodec::Encode(value));
    argv.push_back(std::to_string(options.presenceTimeToLive.count()));
    link.Send(std::move(argv), [this, id, done = std::move(done)](const RedisReply& reply) mutable {
        Complete("presence", "presence " + id, reply, std::move(done));
    });
}

void RedisCloudDatabase::RefreshPresence() {
    // Works on a copy so that the lock is not held while the calls are built and sent.
    std::map<std::string, CloudMap> own;
    {
        std::lock_guard lock(mutex);
        own = ownPresence;
    }
    const std::string ttl = std::to_string(options.presenceTimeToLive.count());
    for (const auto& [id, value] : own) {
        link.Send({"FCALL", "gs_presence_refresh", "2", PresenceKey(id), AliveKey(id), id, ttl},
                  [this, id, value, ttl](const RedisReply& reply) {
                      // Lost replies, errors and successful refreshes end here; the next tick
                      // tries again. With a tick of 5000 ms, a failed refresh is repeated about
                      // five seconds later.
                      if (reply.type != RedisReply::Type::INTEGER || reply.integer != 0) return;
                      // It expired in the meantime: set it again.
                      std::vector<std::string> argv = PresenceCall("gs_presence_set", id);
                      argv.push_back(CloudCodec::Encode(value));
                      argv.push_back(ttl);
                      // Sent without a handler: if this call fails too, the next refresh finds the
                      // record missing and repeats it.
                      link.Send(std::move(argv), {});
                  });
    }
}

}  // namespace gs
