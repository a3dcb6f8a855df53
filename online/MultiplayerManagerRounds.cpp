// The online facade's round exchange: the per-round records of the players'
// decisions, the waits for them, and the time-out marks through which every
// device settles on the same answers.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Most entries a map of players read from the store may hold (a match has at most six).
constexpr size_t maxPlayerEntries = 32;
// The field of the round document that holds the time-out marks, by action path.
constexpr const char* timeoutField = "timeouts";

// Logs each refused peer record once per wait, however often snapshots repeat it.
class RefusalLog {
public:
    // The set keeps the full text, path and reason included, so an entry refused for a new reason
    // is logged again, while a repeat is not.
    void Refuse(const std::string& what) {
        if (logged.insert(what).second) Log::Warning("Firebase: refused " + what);
    }

private:
    std::set<std::string> logged;
};

// The earliest fresh time-out mark of each player of one action.
using TimeoutMarks = std::map<std::string, CloudTimestamp>;

// The map of players at `path` of a round snapshot, or null (refused when it is no map).
const CloudMap* PlayerMap(const DocumentSnapshot& snapshot, const std::string& path, RefusalLog& refusals) {
    const CloudValue* at = CloudValue::Find(snapshot.fields, path);
    // A missing path is normal while nobody has answered, so it is not logged as a refusal.
    if (!at) return nullptr;
    const CloudMap* entries = at->AsMap();
    if (!entries) {
        refusals.Refuse(path + ": a " + CloudValue::TypeName(at->GetType()) +
                        " where a map of players belongs");
        return nullptr;
    }
    // An oversized map is refused whole: with 33 entries not one of them is read.
    if (entries->size() > maxPlayerEntries) {
        refusals.Refuse(path + ": " + std::to_string(entries->size()) + " entries");
        return nullptr;
    }
    return entries;
}

// Adds the fresh, well-formed records of the map at `path` of a round snapshot
// to `table`, keeping the entries already there.
template <class T>
void TakeRecords(const MultiplayerManager& manager, const DocumentSnapshot& snapshot, const std::string& path,
                 OrderedMap<std::string, T>& table, RefusalLog& refusals) {
    const CloudMap* entries = PlayerMap(snapshot, path, refusals);
    if (!entries) return;
    for (const auto& [uid, value] : *entries) {
        // The first accepted record stands, so writing again does not change an answer, and known
        // entries are not parsed anew for every snapshot.
        if (table.contains(uid)) continue;
        if (!FirebaseManager::IsUsableId(uid)) {
            refusals.Refuse(path + ": an entry under an unusable player id");
            continue;
        }
        std::string error;
        std::optional<T> record = T::Read(value, error);
        if (!record) {
            refusals.Refuse(path + "/" + uid + ": " + error);
            continue;
        }
        if (!manager.VerifyFireStoreData(*record)) continue;
        Log::Info("PhaseCheckerData: Adding data for " + path + "/" + uid);
        table.try_emplace(uid, std::move(*record));
    }
}

// Keeps the earliest fresh time-out mark of each player at `path`: a map from
// the player's id to the marks of the devices that gave up on it.
void TakeMarks(const MultiplayerManager& manager, const DocumentSnapshot& snapshot, const std::string& path,
               TimeoutMarks& marks, RefusalLog& refusals) {
    const CloudMap* entries = PlayerMap(snapshot, path, refusals);
    if (!entries) return;
    for (const auto& [uid, value] : *entries) {
        const CloudMap* byDevice = value.AsMap();
        // The null test has to come before the size is read. One malformed entry is skipped
        // without losing the marks of other players.
        if (!FirebaseManager::IsUsableId(uid) || !byDevice || byDevice->size() > maxPlayerEntries) {
            refusals.Refuse(path + ": time-out marks of the wrong shape");
            continue;
        }
        for (const auto& [device, mark] : *byDevice) {
            std::string error;
            std::optional<FirebaseManager::PlayerTime> record =
                FirebaseManager::PlayerTime::Read(mark, error);
            if (!record) {
                refusals.Refuse(path + "/" + uid + ": " + error);
                continue;
            }
            if (!manager.VerifyFireStoreData(*record)) continue;
            // Several devices may have marked the same player. The minimum is kept whatever the
            // order of arrival: a mark of 40 and then one of 35 leave 35, so devices that have
            // seen the same marks compare records with the same moment.
            auto [known, added] = marks.try_emplace(uid, record->serverTimestamp());
            if (!added && record->serverTimestamp() < known->second)
                known->second = record->serverTimestamp();
        }
    }
}

// A wait is satisfied by at least the expected count, so that an extra entry
// never holds it to its full time.
template <class Table>
MultiplayerManager::ConditionCallback CountReached(const Table& table, int nPlayers) {
    // Holds the table by reference and reads its size at each check, so the table must outlive the
    // condition.
    return [&table, nPlayers] { return static_cast<int>(table.size()) >= nPlayers; };
}

}  // namespace

// ---- Writes --------------------------------------------------------------------------

void MultiplayerManager::WriteRoundData(const std::string& action, const std::string& playerUid, int round,
                                        CloudMap record, int phase) {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty()) {
        Log::Warning("Firebase: no match; the " + action + " of " + playerUid + " is not written");
        return;
    }
    if (!FirebaseManager::IsUsableId(playerUid)) {
        Log::Warning("Firebase: the " + action + " of an unusable player id is not written");
        return;
    }
    // Builds the record's place from the inside out: {action: {player: record}}, or {action:
    // {phase key: {player: record}}} when phase is not -1. WaitForPhaseData looks in the same
    // places, so both have to change together.
    CloudMap entry{{playerUid, std::move(record)}};
    if (phase != -1) entry = CloudMap{{PhaseKey(phase), std::move(entry)}};
    firebase->Write(matchId, RoundDocumentName(round), CloudMap{{action, std::move(entry)}});
}

// Records in the store that this device has given up on playerUid. The path is the one the wait
// reads its records from, so the mark comes back under "timeouts" plus that path. A write that
// cannot be made is dropped without a log entry.
void MultiplayerManager::WriteTimeout(const std::string& path, const std::string& playerUid, int round) {
    FirebaseManager* firebase = firebaseManager.Get();
    const std::string marker = playerId();
    if (!firebase || matchId.empty() || !FirebaseManager::IsUsableId(marker) ||
        !FirebaseManager::IsUsableId(playerUid))
        return;
    Log::Info("PhaseCheckerData: " + playerUid + " timed out in " + path);
    FirebaseManager::PlayerTime mark;
    mark.InitServerTimestamp();
    // {"timeouts": {action: [{phase:] {player: {this device: mark}}}}, so that
    // the marks of several devices add up.
    CloudMap value{{playerUid, CloudMap{{marker, mark.ToFields()}}}};
    std::vector<std::string> steps{timeoutField};
    // Splits the path at its dots. For "action", find returns npos, min turns that into 6, the
    // step "action" is added and begin becomes 7, which ends the loop. Adding 1 to npos itself
    // would wrap round to 0 and never end.
    for (size_t begin = 0; begin <= path.size();) {
        const size_t dot = std::min(path.find('.', begin), path.size());
        steps.push_back(path.substr(begin, dot - begin));
        begin = dot + 1;
    }
    // Wraps from the last step to the first, so that "timeouts" ends up outermost.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        value = CloudMap{{*step, std::move(value)}};
    firebase->Write(matchId, RoundDocumentName(round), std::move(value));
}

// As in the other writers, the timestamp is set before ToFields, since WaitForPhaseData compares
// it with the marks. The -1 means one record per round, not per phase.
void MultiplayerManager::WriteActionData(const std::string& playerUid, int round,
                                         const std::vector<std::string>& consumables) {
    FirebaseManager::ActionData record;
    record.consumables = consumables;
    record.InitServerTimestamp();
    WriteRoundData("action", playerUid, round, record.ToFields(), -1);
}

void MultiplayerManager::WriteInstructionsData(const std::string& playerUid, int round,
                                               const std::vector<std::string>& instructions) {
    FirebaseManager::InstructionData record;
    record.instructions = instructions;
    record.InitServerTimestamp();
    WriteRoundData("instructions", playerUid, round, record.ToFields(), -1);
}

void MultiplayerManager::WriteShootingData(const std::string& playerUid, int round, int phase,
                                           const std::string& weapon) {
    FirebaseManager::ShootingData record;
    record.weapon = weapon;
    record.InitServerTimestamp();
    WriteRoundData("shooting", playerUid, round, record.ToFields(), phase);
}

// A purchase of nothing is written too: without an item the player still has an entry, so those
// waiting need not run into the time limit.
void MultiplayerManager::WriteShoppingData(const std::string& playerUid, int round, int phase,
                                           const std::optional<std::string>& item) {
    FirebaseManager::ShoppingData record;
    record.item = item;
    record.InitServerTimestamp();
    WriteRoundData("shopping", playerUid, round, record.ToFields(), phase);
}

void MultiplayerManager::WriteRespawnData(const std::string& playerUid, int round, Vector position,
                                          Vector orientation) {
    FirebaseManager::FireStoreRespawnData record;
    record.position = {position.x, position.z};
    record.direction = {orientation.x, orientation.z};
    record.InitServerTimestamp();
    WriteRoundData("respawn", playerUid, round, record.ToFields(), -1);
}

// ---- Waits ---------------------------------------------------------------------------

template <class T>
Routine MultiplayerManager::WaitForPhaseData(std::string action, int round, OrderedMap<std::string, T>& table,
                                             ConditionCallback exitCondition, int maxWaitTime, int phase,
                                             std::vector<std::string> expected) {
    // Runs in one of two ways. Without expected players it waits for exitCondition or the time
    // limit and leaves lastVerdict alone. With them it waits until each has a record or a time-out
    // mark, marks the missing ones, waits again for the marks to return, and removes records that
    // came too late. The listener fills the table by reference, so the table must outlive the
    // routine.
    Handle<MultiplayerManager> self(this);
    Handle<FirebaseManager> firebase = firebaseManager;
    const std::string path = phase == -1 ? action : action + "." + PhaseKey(phase);
    const std::string marksPath = std::string(timeoutField) + "." + path;
    // Shared with the listener's callback, so that the marks live as long as either side needs
    // them.
    auto marks = std::make_shared<TimeoutMarks>();
    CloudDatabase::ListenerId listener = 0;
    if (!hasMatchStartTime) Log::Warning("Firebase: not registered; no record of " + path + " counts");
    if (firebase && !matchId.empty()) {
        auto refusals = std::make_shared<RefusalLog>();
        listener = firebase->Subscribe(
            "phaseChecker", matchId, RoundDocumentName(round),
            [self, path, marksPath, &table, marks, refusals](const DocumentSnapshot& snapshot) {
                const MultiplayerManager* manager = self.Get();
                if (!manager) return;
                TakeRecords(*manager, snapshot, path, table, *refusals);
                TakeMarks(*manager, snapshot, marksPath, *marks, *refusals);
            });
    } else {
        Log::Warning("Firebase: no match; waiting for " + path + " without a listener");
    }
    ListenerGuard guard(firebase, "phaseChecker", listener);
    if (expected.empty()) {
        co_await WaitForExitCondition(std::move(exitCondition), maxWaitTime);
        co_return;
    }

    // Each expected player has answered or been given up by some device.
    auto undecided = [&table, marks, &expected] {
        // The captured expected is the routine's own copy, so the reference to it lasts through
        // both waits. A mark from any device counts, not only from this one.
        std::vector<std::string> open;
        for (const std::string& uid : expected)
            if (!table.contains(uid) && !marks->count(uid)) open.push_back(uid);
        return open;
    };
    // (Named callbacks: no lambda temporary lives across a suspension.)
    const ConditionCallback decided = [undecided] { return undecided().empty(); };
    co_await WaitForExitCondition(decided, maxWaitTime);
    if (!self) co_return;
    if (!decided()) {
        // Given up: the marks go into the document, and once the store has
        // them back every device orders them against the records alike.
        for (const std::string& uid : undecided()) WriteTimeout(path, uid, round);
        // The marks just written are not entered in marks here. They count only when the listener
        // brings them back with their server time; a record arriving meanwhile also decides its
        // player.
        co_await WaitForExitCondition(decided, verdictWaitTime);
        if (!self) co_return;
    }
    Verdict verdict;
    // False when some player has neither record nor mark even after the second wait.
    verdict.settled = decided();
    for (const std::string& uid : expected) {
        const T* record = table.get(uid);
        auto mark = marks->find(uid);
        // The record stays only if it is strictly earlier than the mark: against a mark of 10, a
        // record of 9 stays, while 10 and 12 are removed and the player is listed as late. A mark
        // set by another device counts even if this one never ran out of time.
        if (!record || mark == marks->end() || record->serverTimestamp() < mark->second) continue;
        Log::Warning("PhaseCheckerData: the record " + path + "/" + uid + " came after its time-out");
        table.erase(uid);
        verdict.late.push_back(uid);
    }
    if (!verdict.settled)
        Log::Warning("PhaseCheckerData: the answers of " + path + " could not be settled with the store");
    // Set last, and overwritten by the next wait with expected players, so it has to be read
    // before that.
    lastVerdict = std::move(verdict);
}

// The form by count: the empty list picks the branch without marks, so the wait ends at nPlayers
// records or the time limit and nobody is judged late.
Routine MultiplayerManager::WaitForActionData(int round, int nPlayers, int maxWaitTime,
                                              ActionTable& roundData) {
    return WaitForPhaseData("action", round, roundData, CountReached(roundData, nPlayers), maxWaitTime, -1,
                            {});
}

Routine MultiplayerManager::WaitForInstructionsData(int round, int nPlayers, int maxWaitTime,
                                                    InstructionTable& roundData) {
    return WaitForPhaseData("instructions", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            -1, {});
}

// The phase becomes part of the path, so records of another phase do not count towards nPlayers.
Routine MultiplayerManager::WaitForShootingData(int round, int phase, int nPlayers, int maxWaitTime,
                                                ShootingTable& roundData) {
    return WaitForPhaseData("shooting", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            phase, {});
}

Routine MultiplayerManager::WaitForShoppingData(int round, int phase, int nPlayers, int maxWaitTime,
                                                ShoppingTable& roundData) {
    return WaitForPhaseData("shopping", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            phase, {});
}

// The form by name: given at least one id, the wait is decided by records and marks and leaves its
// result in lastVerdict. The empty condition is not used on that branch.
Routine MultiplayerManager::WaitForActionData(int round, std::vector<std::string> expected, int maxWaitTime,
                                              ActionTable& roundData) {
    return WaitForPhaseData("action", round, roundData, {}, maxWaitTime, -1, std::move(expected));
}

Routine MultiplayerManager::WaitForInstructionsData(int round, std::vector<std::string> expected,
                                                    int maxWaitTime, InstructionTable& roundData) {
    return WaitForPhaseData("instructions", round, roundData, {}, maxWaitTime, -1, std::move(expected));
}

Routine MultiplayerManager::WaitForShootingData(int round, int phase, std::vector<std::string> expected,
                                                int maxWaitTime, ShootingTable& roundData) {
    return WaitForPhaseData("shooting", round, roundData, {}, maxWaitTime, phase, std::move(expected));
}

Routine MultiplayerManager::WaitForShoppingData(int round, int phase, std::vector<std::string> expected,
                                                int maxWaitTime, ShoppingTable& roundData) {
    return WaitForPhaseData("shopping", round, roundData, {}, maxWaitTime, phase, std::move(expected));
}

// Waits for a single player. The id is copied into the list here, so the caller's string need not
// last. A respawn stamped after the mark is removed again, leaving roundData without the player.
Routine MultiplayerManager::WaitForRespawnData(const std::string& playerUid, int round, int maxWaitTime,
                                               RespawnTable& roundData) {
    return WaitForPhaseData("respawn", round, roundData, {}, maxWaitTime, -1, {playerUid});
}

}  // namespace gs
