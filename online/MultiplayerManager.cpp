#include "online/MultiplayerManager.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Most entries a map of players read from the store may hold (a match has at most six).
constexpr size_t maxPlayerEntries = 32;

// Logs each refused peer record once per listener, however often snapshots repeat it.
class RefusalLog {
public:
    void Refuse(const std::string& what) {
        if (logged.insert(what).second) Log::Warning("Firebase: refused " + what);
    }

private:
    std::set<std::string> logged;
};

// Stops a named listener when the routine that started it ends or is stopped,
// unless a newer listener has taken over the name in the meantime.
class ListenerGuard {
public:
    ListenerGuard(Handle<FirebaseManager> firebase, std::string name, CloudDatabase::ListenerId id)
        : firebase(std::move(firebase)), name(std::move(name)), id(id) {}
    ListenerGuard(const ListenerGuard&) = delete;
    ListenerGuard& operator=(const ListenerGuard&) = delete;
    ~ListenerGuard() {
        if (FirebaseManager* owner = firebase.Get(); owner && id != 0) owner->UnSubscribe(name, id);
    }

private:
    Handle<FirebaseManager> firebase;
    std::string name;
    CloudDatabase::ListenerId id;
};

std::string Numbered(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", prefix, number);
    return text;
}

// Adds the fresh, well-formed records of the map at `path` of a round snapshot
// to `table`, keeping the entries already there.
template <class T>
void TakeRecords(const MultiplayerManager& manager, const DocumentSnapshot& snapshot, const std::string& path,
                 OrderedMap<std::string, T>& table, RefusalLog& refusals) {
    const CloudValue* at = CloudValue::Find(snapshot.fields, path);
    if (!at) return;
    const CloudMap* entries = at->AsMap();
    if (!entries) {
        refusals.Refuse(path + ": a " + CloudValue::TypeName(at->GetType()) +
                        " where a map of players belongs");
        return;
    }
    if (entries->size() > maxPlayerEntries) {
        refusals.Refuse(path + ": " + std::to_string(entries->size()) + " entries");
        return;
    }
    for (const auto& [uid, value] : *entries) {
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

// A wait is satisfied by at least the expected count, so that an extra entry
// never holds it to its full time.
template <class Table>
MultiplayerManager::ConditionCallback CountReached(const Table& table, int nPlayers) {
    return [&table, nPlayers] { return static_cast<int>(table.size()) >= nPlayers; };
}

}  // namespace

Handle<MultiplayerManager> MultiplayerManager::instance;

void MultiplayerManager::Awake() {
    instance = Handle<MultiplayerManager>(this);
    Runtime().KeepAcrossLoads(Object());
}

std::string MultiplayerManager::playerId() const {
    const FirebaseManager* firebase = firebaseManager.Get();
    return firebase ? firebase->playerId : std::string();
}

bool MultiplayerManager::connection() const {
    const FirebaseManager* firebase = firebaseManager.Get();
    return firebase && firebase->connected();
}

bool MultiplayerManager::VerifyFireStoreData(const FirebaseManager::BaseData& record) const {
    return hasMatchStartTime && record.hasServerTimestamp() && record.serverTimestamp() > matchStartTime;
}

std::string MultiplayerManager::RoundDocumentName(int round) {
    return Numbered("round", round);
}

std::string MultiplayerManager::PhaseKey(int phase) {
    return Numbered("phase", phase);
}

// ---- Registration and player status ---------------------------------------------

Routine MultiplayerManager::WaitForStartMatchTime() {
    Handle<MultiplayerManager> self(this);
    hasMatchStartTime = false;
    while (self && !self->connection()) co_await NextFrame();
    if (!self) co_return;
    Handle<FirebaseManager> firebase = self->firebaseManager;
    const std::string id = firebase->playerId;
    FirebaseManager::PlayerTime registration;
    registration.InitServerTimestamp();
    firebase->Write("_register", id, registration.ToFields());
    CloudDatabase::ListenerId listener =
        firebase->Subscribe("playerTime", "_register", id, [self](const DocumentSnapshot& snapshot) {
            MultiplayerManager* manager = self.Get();
            if (!manager) return;
            std::string error;
            std::optional<FirebaseManager::PlayerTime> record =
                FirebaseManager::PlayerTime::Read(CloudValue(snapshot.fields), error);
            if (!record) {
                Log::Warning("Firebase: refused the registration record: " + error);
                return;
            }
            if (snapshot.hasPendingWrites) {
                Log::Warning("Has pending playerTime writes");
                return;
            }
            if (record->hasServerTimestamp()) {
                manager->matchStartTime = record->serverTimestamp();
                manager->hasMatchStartTime = true;
            }
        });
    ListenerGuard guard(firebase, "playerTime", listener);
    while (self && !self->hasMatchStartTime) co_await NextFrame();
    if (self) Log::Info("matchStartTime = " + self->matchStartTime.ToString());
}

void MultiplayerManager::SubscribeToPlayerInfo() {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty()) {
        Log::Warning("Firebase: no match to follow player statuses of");
        return;
    }
    Handle<MultiplayerManager> self(this);
    auto refusals = std::make_shared<RefusalLog>();
    firebase->Subscribe(
        "playerInfoChecker", matchId, "_playerInfo", [self, refusals](const DocumentSnapshot& snapshot) {
            MultiplayerManager* manager = self.Get();
            if (!manager) return;
            if (snapshot.fields.size() > maxPlayerEntries) {
                refusals->Refuse("_playerInfo: " + std::to_string(snapshot.fields.size()) + " entries");
                return;
            }
            for (const auto& [uid, value] : snapshot.fields) {
                if (!FirebaseManager::IsUsableId(uid)) {
                    refusals->Refuse("_playerInfo: an entry under an unusable player id");
                    continue;
                }
                std::string error;
                std::optional<FirebaseManager::PlayerInfo> info =
                    FirebaseManager::PlayerInfo::Read(value, error);
                if (!info) {
                    refusals->Refuse("_playerInfo/" + uid + ": " + error);
                    continue;
                }
                if (!info->status || !manager->VerifyFireStoreData(*info)) continue;
                const std::string& status = *info->status;
                const std::string time = info->serverTimestamp().ToString();
                if (std::string* known = manager->playerStatus.get(uid)) {
                    if (*known != status)
                        Log::Warning("PlayerInfo (update): " + uid + " has status " + status + " at time " +
                                     time);
                    *known = status;
                } else {
                    manager->playerStatus.insert_or_assign(uid, status);
                    Log::Warning("PlayerInfo (new): " + uid + " has status " + status + " at time " + time);
                }
            }
        });
}

Routine MultiplayerManager::WaitForExitCondition(ConditionCallback callback, double maxWaitTime) {
    const double start = Clock::Current().RealTime();
    while (true) {
        if (callback && callback()) co_return;
        if (Clock::Current().RealTime() - start >= maxWaitTime) co_return;
        co_await NextFrame();
    }
}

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
    CloudMap entry{{playerUid, std::move(record)}};
    if (phase != -1) entry = CloudMap{{PhaseKey(phase), std::move(entry)}};
    firebase->Write(matchId, RoundDocumentName(round), CloudMap{{action, std::move(entry)}});
}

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

void MultiplayerManager::WriteShootingData(const std::string& playerName, int round, int phase,
                                           const std::string& weapon) {
    FirebaseManager::ShootingData record;
    record.weapon = weapon;
    record.InitServerTimestamp();
    WriteRoundData("shooting", playerName, round, record.ToFields(), phase);
}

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

void MultiplayerManager::WritePlayerInfo(const std::string& playerUid, const std::string& status) {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty() || !FirebaseManager::IsUsableId(playerUid)) {
        Log::Warning("Firebase: no match or no usable player id; status " + status + " is not written");
        return;
    }
    FirebaseManager::PlayerInfo info;
    info.status = status;
    info.InitServerTimestamp();
    firebase->Write(matchId, "_playerInfo", CloudMap{{playerUid, info.ToFields()}});
}

// ---- Waits ---------------------------------------------------------------------------

template <class T>
Routine MultiplayerManager::WaitForPhaseData(std::string action, int round, OrderedMap<std::string, T>& table,
                                             ConditionCallback exitCondition, int maxWaitTime, int phase) {
    Handle<MultiplayerManager> self(this);
    Handle<FirebaseManager> firebase = firebaseManager;
    const std::string path = phase == -1 ? action : action + "." + PhaseKey(phase);
    CloudDatabase::ListenerId listener = 0;
    if (!hasMatchStartTime) Log::Warning("Firebase: not registered; no record of " + path + " counts");
    if (firebase && !matchId.empty()) {
        auto refusals = std::make_shared<RefusalLog>();
        listener = firebase->Subscribe("phaseChecker", matchId, RoundDocumentName(round),
                                       [self, path, &table, refusals](const DocumentSnapshot& snapshot) {
                                           if (const MultiplayerManager* manager = self.Get())
                                               TakeRecords(*manager, snapshot, path, table, *refusals);
                                       });
    } else {
        Log::Warning("Firebase: no match; waiting for " + path + " without a listener");
    }
    ListenerGuard guard(firebase, "phaseChecker", listener);
    co_await WaitForExitCondition(std::move(exitCondition), maxWaitTime);
}

Routine MultiplayerManager::WaitForActionData(int round, int nPlayers, int maxWaitTime,
                                              ActionTable& roundData) {
    return WaitForPhaseData("action", round, roundData, CountReached(roundData, nPlayers), maxWaitTime, -1);
}

Routine MultiplayerManager::WaitForInstructionsData(int round, int nPlayers, int maxWaitTime,
                                                    InstructionTable& roundData) {
    return WaitForPhaseData("instructions", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            -1);
}

Routine MultiplayerManager::WaitForShootingData(int round, int phase, int nPlayers, int maxWaitTime,
                                                ShootingTable& roundData) {
    return WaitForPhaseData("shooting", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            phase);
}

Routine MultiplayerManager::WaitForShoppingData(int round, int phase, int nPlayers, int maxWaitTime,
                                                ShoppingTable& roundData) {
    return WaitForPhaseData("shopping", round, roundData, CountReached(roundData, nPlayers), maxWaitTime,
                            phase);
}

Routine MultiplayerManager::WaitForRespawnData(const std::string& playerUid, int round, int maxWaitTime,
                                               RespawnTable& roundData) {
    return WaitForPhaseData(
        "respawn", round, roundData, [&roundData, playerUid] { return roundData.contains(playerUid); },
        maxWaitTime, -1);
}

}  // namespace gs
