/*
 * Answers a game client's login, data and matchmaking requests straight from maps in memory, with
 * one mutex guarding all of them. No timer or thread runs here: give-up times and fill times take
 * effect only while CreateTicket or Ticket is being answered, and there Sweep runs before
 * TryMatch. A player therefore creates a ticket, asks for its state until it is Matched or
 * Canceled, and then looks the match up by the matchId found in that state.
 */
#include "platform/cloud/InProcessBackendStore.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/core/Guid.h"

namespace gs {

namespace {

// For input that breaks a rule. Outcomes such as AccountNotFound, Busy or NotFound carry their own
// code, so callers can tell them apart from a malformed request.
GameBackend::Error Refused(const std::string& report) {
    return {"InvalidRequest", report};
}

int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A new 16-digit hexadecimal id.
std::string NewId() {
    const Guid guid = Guid::NewGuid();
    std::string id;
    char digit[3];
    // Only the first 8 bytes are used, each as two digits with a leading zero (10 gives "0A"), so
    // the length is the same for each id.
    for (int i = 0; i < 8; ++i) {
        std::snprintf(digit, sizeof digit, "%02X", guid.bytes[i]);
        id += digit;
    }
    return id;
}

}  // namespace

// An empty time source is replaced here because calling an empty std::function throws. The source
// is called with the mutex held, so it must not call back into this store.
InProcessBackendStore::InProcessBackendStore(TimeSource nowMs) : now(nowMs ? std::move(nowMs) : SystemMs) {}

void InProcessBackendStore::SetTitleData(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex);
    titleData.insert_or_assign(key, value);
}

void InProcessBackendStore::SetUserData(const std::string& entityId, const std::string& key,
                                        const std::string& value) {
    std::lock_guard lock(mutex);
    userData[entityId].insert_or_assign(key, value);
}

void InProcessBackendStore::SetFillSeconds(const std::string& queue, double seconds) {
    std::lock_guard lock(mutex);
    // Indexing creates the queue if needed, so the fill time can be set before the first ticket
    // arrives.
    queues[queue].fillSeconds = seconds;
}

GameBackend::LoginResult InProcessBackendStore::Login(const std::string& deviceId, bool create) {
    GameBackend::LoginResult result;
    if (!GameBackend::IsUsableId(deviceId)) {
        result.error = Refused("not a usable device id");
        return result;
    }
    std::lock_guard lock(mutex);
    auto it = accounts.find(deviceId);
    if (it == accounts.end()) {
        if (!create) {
            result.error = GameBackend::Error{"AccountNotFound", "no account for this device"};
            return result;
        }
        // The two ids are drawn separately and stay the same for later logins, since nothing
        // replaces an account record.
        it = accounts.emplace(deviceId, AccountRecord{NewId(), NewId()}).first;
        result.newlyCreated = true;
    }
    result.playerId = it->second.playerId;
    result.entityId = it->second.entityId;
    return result;
}

// Only looks up and never creates. The id's form is not checked: Login stores no unusable id, so
// such an id is simply not found.
GameBackend::AccountInfo InProcessBackendStore::Account(const std::string& deviceId) const {
    GameBackend::AccountInfo info;
    std::lock_guard lock(mutex);
    auto it = accounts.find(deviceId);
    if (it == accounts.end()) {
        info.error = GameBackend::Error{"AccountNotFound", "no account for this device"};
        return info;
    }
    info.playerId = it->second.playerId;
    info.entityId = it->second.entityId;
    return info;
}

GameBackend::TitleData InProcessBackendStore::Title() const {
    std::lock_guard lock(mutex);
    return {std::nullopt, titleData};
}

GameBackend::UserData InProcessBackendStore::User(const std::string& entityId,
                                                  const std::vector<std::string>& keys) const {
    GameBackend::UserData data;
    if (!GameBackend::IsUsableId(entityId)) {
        data.error = Refused("not a usable entity id");
        return data;
    }
    std::lock_guard lock(mutex);
    auto it = userData.find(entityId);
    // An entity without stored data is not an error. Unknown keys are likewise left out of the
    // result, so the caller notices them by their absence.
    if (it == userData.end()) return data;
    for (const std::string& key : keys)
        if (auto found = it->second.find(key); found != it->second.end()) data.values.insert(*found);
    return data;
}

GameBackend::TicketCreated InProcessBackendStore::CreateTicket(
    const std::string& name, const std::string& entityId, const GameBackend::TicketAttributes& attributes,
    int giveUpSeconds) {
    GameBackend::TicketCreated created;
    const auto rule = GameBackend::RuleOf(name);
    const std::string key = attributes.matchKey.value_or("");
    // The first broken rule decides the error, and the check for a missing rule must stay first
    // because later branches dereference it. A 200-byte key on an open queue is thus reported as a
    // key that queue does not take, not as an unusable one.
    if (!rule)
        created.error = Refused("not a matchmaking queue");
    else if (!GameBackend::IsUsableId(entityId))
        created.error = Refused("not a usable entity id");
    else if (rule->open && !key.empty())
        created.error = Refused("an open queue takes no match key");
    else if (!rule->open && key.empty())
        created.error = Refused("a friends queue needs a match key");
    else if (key.size() > 128)
        created.error = Refused("not a usable match key");
    else if (attributes.playerCount < 1 || attributes.playerCount > 6)
        created.error = Refused("a player count outside 1 to 6");
    else if (giveUpSeconds < 1 || giveUpSeconds > 3600)
        created.error = Refused("a give-up time outside 1 to 3600 s");
    if (created.error) return created;
    // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and be refused as control characters.
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f) {
            created.error = Refused("not a usable match key");
            return created;
        }

    std::lock_guard lock(mutex);
    Queue& queue = queues[name];
    const int64_t time = now();
    // Must come before the search for a waiting ticket, or one past its deadline would still make
    // the player Busy.
    Sweep(queue, time);
    for (const auto& [number, ticket] : queue.tickets)
        if (ticket.creator == entityId && ticket.status == "WaitingForMatch") {
            created.error = GameBackend::Error{"Busy", "the player already waits in this queue"};
            return created;
        }
    // Tickets and matches draw from the same counter. If tickets 1 and 2 fill a match in a new
    // queue, that match ends in "-3" and the next ticket is number 4.
    const int64_t number = ++queue.counter;
    TicketRecord& ticket = queue.tickets[number];
    ticket.creator = entityId;
    ticket.matchKey = key;
    ticket.created = time;
    ticket.deadline = time + int64_t{giveUpSeconds} * 1000;
    created.ticketId = std::to_string(number);
    // Without the fill rule a new ticket can only complete a full match. The result does not say
    // whether it did, so the creator has to ask through Ticket.
    TryMatch(name, *rule, queue, key, time, false);
    return created;
}

GameBackend::TicketState InProcessBackendStore::Ticket(const std::string& name, const std::string& ticketId) {
    GameBackend::TicketState state;
    const auto rule = GameBackend::RuleOf(name);
    if (!rule) {
        state.error = Refused("not a matchmaking queue");
        return state;
    }
    int64_t number = 0;
    try {
        number = std::stoll(ticketId);
    } catch (...) {
        // Text that is no number, or one too large, becomes 0. Numbering starts at 1, so 0 is
        // never found.
        number = 0;
    }
    std::lock_guard lock(mutex);
    Queue& queue = queues[name];
    const int64_t time = now();
    Sweep(queue, time);
    // Asking about one ticket moves the whole open queue on, because time alone can make a smaller
    // match due. A friends queue needs a full match, which CreateTicket has already tried.
    if (rule->open) TryMatch(name, *rule, queue, "", time, true);
    auto it = queue.tickets.find(number);
    // Turning the number back into text rejects forms that stoll accepts, such as "7abc", "+7" or
    // "007" for ticket 7.
    if (it == queue.tickets.end() || std::to_string(number) != ticketId) {
        state.error = GameBackend::Error{"NotFound", "no such ticket"};
        return state;
    }
    state.status = it->second.status;
    state.matchId = it->second.matchId;
    state.cancellationReason = it->second.reason;
    return state;
}

GameBackend::Match InProcessBackendStore::FindMatch(const std::string& name,
                                                    const std::string& matchId) const {
    GameBackend::Match match;
    std::lock_guard lock(mutex);
    if (auto queue = queues.find(name); queue != queues.end()) {
        if (auto it = queue->second.matches.find(matchId); it != queue->second.matches.end()) {
            match.matchId = matchId;
            match.members = it->second;
            return match;
        }
    }
    match.error = GameBackend::Error{"NotFound", "no such match"};
    return match;
}

GameBackend::Cancelled InProcessBackendStore::CancelAll(const std::string& name,
                                                        const std::string& entityId) {
    GameBackend::Cancelled cancelled;
    if (!GameBackend::RuleOf(name) || !GameBackend::IsUsableId(entityId)) {
        cancelled.error = Refused("not a matchmaking queue or not a usable entity id");
        return cancelled;
    }
    std::lock_guard lock(mutex);
    Queue& queue = queues[name];
    // Matched tickets are left alone, so a match that has formed keeps its members.
    for (auto& [number, ticket] : queue.tickets)
        if (ticket.creator == entityId && ticket.status == "WaitingForMatch") {
            ticket.status = "Canceled";
            ticket.reason = "Cancelled";
            ++cancelled.tickets;
        }
    return cancelled;
}

// A deadline equal to the time counts as passed: a ticket created at 1000 with 30 s to wait is
// cancelled from 31000 on. It stays in the map so that its outcome can still be read.
void InProcessBackendStore::Sweep(Queue& queue, int64_t time) {
    for (auto& [number, ticket] : queue.tickets)
        if (ticket.status == "WaitingForMatch" && ticket.deadline <= time) {
            ticket.status = "Canceled";
            ticket.reason = "Timeout";
        }
}

// The caller must hold the mutex and have run Sweep, or expired tickets could be matched. Each
// pass forms one match and the loop repeats with the tickets left over.
void InProcessBackendStore::TryMatch(const std::string& name, const GameBackend::QueueRule& rule,
                                     Queue& queue, const std::string& matchKey, int64_t time, bool useFill) {
    while (true) {
        std::vector<TicketRecord*> waiting;
        // Map order makes the oldest tickets go first. The pointers stay valid because nothing is
        // added to or erased from the ticket map during the pass.
        for (auto& [number, ticket] : queue.tickets)
            if (ticket.status == "WaitingForMatch" && ticket.matchKey == matchKey &&
                static_cast<int>(waiting.size()) < rule.maxPlayers)
                waiting.push_back(&ticket);
        const int n = static_cast<int>(waiting.size());
        if (n < rule.minPlayers) return;
        // A match below full size needs an open queue, the fill rule and an oldest ticket that has
        // waited long enough. With 20 s and a ticket created at 5000, the answer is no at 24999
        // and yes at 25000.
        if (n < rule.maxPlayers &&
            !(rule.open && useFill && time - waiting.front()->created >= queue.fillSeconds * 1000))
            return;
        const std::string matchId = name + "-" + std::to_string(++queue.counter);
        std::vector<std::string>& members = queue.matches[matchId];
        for (TicketRecord* ticket : waiting) {
            ticket->status = "Matched";
            ticket->matchId = matchId;
            members.push_back(ticket->creator);
        }
    }
}

}  // namespace gs
