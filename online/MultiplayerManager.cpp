// The online facade's life cycle (keep-alive and registration), the players'
// status in a match, and the private lobbies.
#include "online/MultiplayerManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "model/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Most entries a map of players read from the store may hold (a match has at most six).
constexpr size_t maxPlayerEntries = 32;

// Pads to at least three digits, so 7 with the prefix "round" gives "round007" and names sort by
// number up to 999; 1000 gives "round1000", which sorts before "round999". The buffer holds 31
// characters, and snprintf cuts off anything longer.
std::string Numbered(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", prefix, number);
    return text;
}

const char* ProblemText(MultiplayerManager::LobbyKeyProblem problem) {
    switch (problem) {
        case MultiplayerManager::LobbyKeyProblem::EMPTY:
            return "it is empty";
        case MultiplayerManager::LobbyKeyProblem::TOO_LONG:
            return "it is too long";
        case MultiplayerManager::LobbyKeyProblem::BAD_CHARACTER:
            return "it holds a character other than letters, digits, '-' and '_'";
        case MultiplayerManager::LobbyKeyProblem::NONE:
            break;
    }
    return "";
}

}  // namespace

Handle<MultiplayerManager> MultiplayerManager::instance;

void MultiplayerManager::Awake() {
    instance = Handle<MultiplayerManager>(this);
    Runtime().KeepAcrossLoads(Object());
}

// The backend's id wins as soon as it is known. The database's own id is only the fallback, and it
// stays empty until InitFirebase has been given one, so callers can get an empty string early on.
std::string MultiplayerManager::playerId() const {
    if (const PlayFabManager* playFab = playFabManager.Get(); playFab && !playFab->playerId().empty())
        return playFab->playerId();
    const FirebaseManager* firebase = firebaseManager.Get();
    return firebase ? firebase->playerId : std::string();
}

bool MultiplayerManager::connection() const {
    const FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || !firebase->connected()) return false;
    // Without a backend client (tests of the database alone) the database decides.
    const PlayFabManager* playFab = playFabManager.Get();
    return !playFab || playFab->connected();
}

std::optional<double> MultiplayerManager::cloudVersionRequirement() const {
    const PlayFabManager* playFab = playFabManager.Get();
    return playFab ? playFab->cloudVersionRequirement() : std::nullopt;
}

bool MultiplayerManager::matchMakingError() const {
    const PlayFabManager* playFab = playFabManager.Get();
    return playFab && playFab->matchMakingError();
}

// Both times compared here come from the store's clock, so wrong device clocks do not matter.
// Nothing passes before the registration has been read back, nor does a record whose commit time
// is still pending. The comparison is strict: with a start time of 100, a record stamped 100 is
// refused and one stamped 101 passes.
bool MultiplayerManager::VerifyFireStoreData(const FirebaseManager::BaseData& record) const {
    return hasMatchStartTime && record.hasServerTimestamp() && record.serverTimestamp() > matchStartTime;
}

// The key becomes a document name in "_lobbies", hence the narrow alphabet. Length is counted in
// bytes, and only the first problem found is reported. Each byte of a non-ASCII UTF-8 character is
// above 'z', so such a key gives BAD_CHARACTER.
MultiplayerManager::LobbyKeyProblem MultiplayerManager::CheckLobbyKey(std::string_view key) {
    if (key.empty()) return LobbyKeyProblem::EMPTY;
    if (key.size() > maxLobbyKeyLength) return LobbyKeyProblem::TOO_LONG;
    for (unsigned char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return LobbyKeyProblem::BAD_CHARACTER;
    }
    return LobbyKeyProblem::NONE;
}

std::string MultiplayerManager::RoundDocumentName(int round) {
    return Numbered("round", round);
}

std::string MultiplayerManager::PhaseKey(int phase) {
    return Numbered("phase", phase);
}

// Works on bytes: ASCII control characters are dropped, while UTF-8 bytes from 0x80 up are kept. A
// name with nothing left becomes "Player", so the result is never empty.
std::string MultiplayerManager::TravellingName(const std::string& playerName) {
    std::string name;
    for (unsigned char c : playerName)
        if (c >= 0x20 && c != 0x7f) name.push_back(static_cast<char>(c));
    if (name.size() > FirebaseManager::maxNameLength) {
        // name[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut moves back to that character's lead byte. With a two-byte character
        // at bytes 63 and 64, the cut goes from 64 to 63 and the whole character is left out.
        size_t cut = FirebaseManager::maxNameLength;
        // Never in the middle of a character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name.empty() ? std::string("Player") : name;
}

// ---- Life cycle --------------------------------------------------------------------

void MultiplayerManager::Init() {
    Log::Warning("###### MultiplayerManager init ######");
    hasMatchStartTime = false;
    lobbyData.reset();
    StopAllRoutines();
    if (FirebaseManager* firebase = firebaseManager.Get()) firebase->UnSubscribeAll();
    playerStatus.clear();
    lastVerdict.reset();
    StartRoutine(ContinuousInit());
    StartRoutine(WaitForStartMatchTime());
}

void MultiplayerManager::StopInit() {
    // This ends every routine running on this component, the registration wait as well as the
    // keep-alive loop.
    StopAllRoutines();
}

Routine MultiplayerManager::ContinuousInit() {
    // The component can be destroyed while the routine is suspended, so the handle is tested again
    // after each wait before members are used.
    Handle<MultiplayerManager> self(this);
    while (self) {
        PlayFabManager* playFab = self->playFabManager.Get();
        FirebaseManager* firebase = self->firebaseManager.Get();
        // Evaluated before any login of this pass. A login started below therefore leads to the
        // database sign-in in a later pass at the earliest, by which time playerId() can supply
        // the backend's id for InitFirebase.
        const bool backendReady = !playFab || playFab->connected();
        if (playFab && !backendReady && !playFab->pendingPlayFabSetup) {
            Log::Info("Playfab trying setup");
            playFab->PlayFabLogin();
        }
        if (backendReady && firebase && !firebase->connectedOrTrying()) {
            Log::Info("Firebase trying setup");
            firebase->InitFirebase(self->playerId());
        }
        co_await WaitSeconds(10);
    }
}

Routine MultiplayerManager::WaitForStartMatchTime() {
    Handle<MultiplayerManager> self(this);
    hasMatchStartTime = false;
    while (self && !self->connection()) co_await NextFrame();
    if (!self) co_return;
    // connection() has just returned true without a suspension in between, which it does only when
    // the database component exists, so the handle can be used here unchecked.
    Handle<FirebaseManager> firebase = self->firebaseManager;
    const std::string id = self->playerId();
    FirebaseManager::PlayerTime registration;
    // The marker makes the store put in its own commit time. That time, read back by the listener
    // below, becomes matchStartTime, the lower bound for records in VerifyFireStoreData.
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
            // A snapshot with unsent local changes does not carry the store's final time yet. It
            // is skipped, and the routine keeps waiting for a later one.
            if (snapshot.hasPendingWrites) {
                Log::Warning("Has pending playerTime writes");
                return;
            }
            if (record->hasServerTimestamp()) {
                manager->matchStartTime = record->serverTimestamp();
                manager->hasMatchStartTime = true;
            }
        });
    // The id is passed along with the name because another run of this routine also listens as
    // "playerTime"; the id tells this listener from a newer one.
    ListenerGuard guard(firebase, "playerTime", listener);
    while (self && !self->hasMatchStartTime) co_await NextFrame();
    if (self) Log::Info("matchStartTime = " + self->matchStartTime.ToString());
}

// The condition is tested before the time, so it is asked at least once even when maxWaitTime is
// 0. An empty callback turns this into a plain delay. The limit is in real time: started at 100
// with a limit of 5, it ends in the first frame at 105 or later. The caller is not told which of
// the two ended the wait.
Routine MultiplayerManager::WaitForExitCondition(ConditionCallback callback, double maxWaitTime) {
    const double start = Clock::Current().RealTime();
    while (true) {
        if (callback && callback()) co_return;
        if (Clock::Current().RealTime() - start >= maxWaitTime) co_return;
        co_await NextFrame();
    }
}

// ---- Player status ------------------------------------------------------------------

void MultiplayerManager::SubscribeToPlayerInfo() {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty()) {
        Log::Warning("Firebase: no match to follow player statuses of");
        return;
    }
    Handle<MultiplayerManager> self(this);
    // Shared, because copying the callback would otherwise copy the set too. Every snapshot brings
    // the whole document again, so without this memory one bad entry would be logged on each
    // change; now each distinct message appears once per subscription.
    auto refused = std::make_shared<std::set<std::string>>();
    auto refuse = [refused](const std::string& what) {
        if (refused->insert(what).second) Log::Warning("Firebase: refused " + what);
    };
    firebase->Subscribe(
        "playerInfoChecker", matchId, "_playerInfo", [self, refuse](const DocumentSnapshot& snapshot) {
            MultiplayerManager* manager = self.Get();
            if (!manager) return;
            // An oversized document is refused whole, unlike in MirrorLobby, which keeps the first
            // usable entries. Further down, a bad entry costs only itself.
            if (snapshot.fields.size() > maxPlayerEntries) {
                refuse("_playerInfo: " + std::to_string(snapshot.fields.size()) + " entries");
                return;
            }
            for (const auto& [uid, value] : snapshot.fields) {
                if (!FirebaseManager::IsUsableId(uid)) {
                    refuse("_playerInfo: an entry under an unusable player id");
                    continue;
                }
                std::string error;
                std::optional<FirebaseManager::PlayerInfo> info =
                    FirebaseManager::PlayerInfo::Read(value, error);
                if (!info) {
                    refuse("_playerInfo/" + uid + ": " + error);
                    continue;
                }
                // An entry whose commit time is pending is passed over for now and can be taken
                // from a later snapshot. Entries stamped at or before this player's registration
                // are left out, so an old status does not count.
                if (!info->status || !manager->VerifyFireStoreData(*info)) continue;
                const std::string& status = *info->status;
                const std::string time = info->serverTimestamp().ToString();
                // Statuses are only added or replaced here. A player missing from a later snapshot
                // keeps the last known status.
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

void MultiplayerManager::WritePlayerInfo(const std::string& playerUid, const std::string& status) {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty() || !FirebaseManager::IsUsableId(playerUid)) {
        Log::Warning("Firebase: no match or no usable player id; status " + status + " is not written");
        return;
    }
    FirebaseManager::PlayerInfo info;
    info.status = status;
    info.InitServerTimestamp();
    // The write merges, and the map holds only this player's key, so the other players' statuses
    // in the shared document stay as they are.
    firebase->Write(matchId, "_playerInfo", CloudMap{{playerUid, info.ToFields()}});
}

// ---- Private lobbies ----------------------------------------------------------------

bool MultiplayerManager::AcceptLobbyKey(const std::string& lobbyName) {
    // Stored on every check, so an accepted key also clears the problem left by an earlier one.
    lobbyKeyProblem = CheckLobbyKey(lobbyName);
    if (lobbyKeyProblem == LobbyKeyProblem::NONE) return true;
    // The key may be anything a person typed: it is not logged as it stands.
    Log::Warning(std::string("MultiplayerManager: a lobby key of ") + std::to_string(lobbyName.size()) +
                 " bytes was refused: " + ProblemText(lobbyKeyProblem));
    return false;
}

bool MultiplayerManager::StartWaitingForLobbyData(const std::string& lobbyName) {
    // Cleared before the key is checked, so that a refused key does not leave the previous lobby's
    // players or start record showing.
    lobbyExistsFlag = false;
    lobbyData.reset();
    playersInLobby.clear();
    if (!AcceptLobbyKey(lobbyName)) return false;
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) {
        Log::Warning("Firebase: no cloud database to follow the lobby in");
        return false;
    }
    Handle<MultiplayerManager> self(this);
    // The fixed name means that following a new lobby replaces the listener of the previous one.
    // The key is captured by value because the callback outlives this call.
    firebase->Subscribe("lobbyChecker", "_lobbies", lobbyName,
                        [self, lobbyName](const DocumentSnapshot& snapshot) {
                            if (MultiplayerManager* manager = self.Get())
                                manager->MirrorLobby(lobbyName, snapshot);
                        });
    // True means only that the lobby is being followed; whether it exists shows later in
    // lobbyExistsFlag.
    return true;
}

void MultiplayerManager::MirrorLobby(const std::string& lobbyName, const DocumentSnapshot& snapshot) {
    // The list is rebuilt from each snapshot, so players who have left disappear from it.
    playersInLobby.clear();
    const CloudValue* players = CloudValue::Find(snapshot.fields, "players");
    const CloudMap* members = players ? players->AsMap() : nullptr;
    if (!members) {
        if (players) Log::Warning("Firebase: refused the lobby's players: not a map");
        lobbyExistsFlag = false;
        return;
    }
    bool creator = false;
    size_t taken = 0;
    for (const auto& [uid, value] : *members) {
        // Only accepted entries count towards the limit; unreadable ones are skipped without using
        // up a place.
        if (taken == maxPlayerEntries) break;
        std::string error;
        std::optional<FirebaseManager::PlayerInfo> info =
            FirebaseManager::IsUsableId(uid) ? FirebaseManager::PlayerInfo::Read(value, error) : std::nullopt;
        if (!info) continue;
        // Must come before the next line, which moves the record and its status away.
        creator = creator || info->status == "creator";
        playersInLobby.insert_or_assign(uid, std::move(*info));
        ++taken;
    }
    // A lobby exists only while an entry with the status "creator" is in it. When the creator's
    // entry is deleted, the flag falls and JoinAndWaitInLobby stops waiting.
    lobbyExistsFlag = creator && !playersInLobby.empty();
    const CloudValue* start = CloudValue::Find(snapshot.fields, "lobbyData");
    if (!start) return;
    std::string error;
    std::optional<FirebaseManager::LobbyData> record = FirebaseManager::LobbyData::Read(*start, error);
    if (!record) {
        Log::Warning("Firebase: refused the lobby's start record: " + error);
        return;
    }
    // A start record of another key was not written for this lobby.
    if (record->gameKey != lobbyName || !VerifyFireStoreData(*record)) return;
    lobbyData = std::move(*record);
}

bool MultiplayerManager::CreateLobby(const std::string& lobbyName, const std::string& playerName) {
    if (!AcceptLobbyKey(lobbyName)) return false;
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) return false;
    // The same key can be entered twice when a lobby is created again; DeleteAllLobbies removes
    // the repeats.
    lobbiesCreatedBySelf.push_back(lobbyName);
    FirebaseManager::PlayerInfo entry;
    entry.name = TravellingName(playerName);
    entry.status = "creator";
    entry.InitServerTimestamp();
    // The nested map merges a single entry under "players", so people already in the lobby are
    // kept.
    firebase->Write("_lobbies", lobbyName, CloudMap{{"players", CloudMap{{playerId(), entry.ToFields()}}}});
    return true;
}

bool MultiplayerManager::JoinLobby(const std::string& lobbyName, const std::string& playerName) {
    if (!AcceptLobbyKey(lobbyName)) return false;
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) return false;
    FirebaseManager::PlayerInfo entry;
    entry.name = TravellingName(playerName);
    // No status is set, so joining a key that nobody created does not make MirrorLobby report a
    // lobby.
    entry.InitServerTimestamp();
    firebase->Write("_lobbies", lobbyName, CloudMap{{"players", CloudMap{{playerId(), entry.ToFields()}}}});
    return true;
}

// Has no time limit of its own and relies on StartWaitingForLobbyData having started the listener
// that sets the flag.
Routine MultiplayerManager::WaitForLobbyCreation() {
    Handle<MultiplayerManager> self(this);
    while (self && !self->lobbyExistsFlag) co_await NextFrame();
}

Routine MultiplayerManager::WaitForLobbyData() {
    Handle<MultiplayerManager> self(this);
    while (self && !self->lobbyData) co_await NextFrame();
    if (self)
        if (FirebaseManager* firebase = self->firebaseManager.Get()) firebase->UnSubscribe("lobbyChecker");
}

// The lobby must already be known to exist, otherwise the wait ends at once. It ends either on the
// start record or on the lobby's disappearance, and lobbyData tells the caller which. The strings
// are taken by value because a reference could dangle once the coroutine suspends.
Routine MultiplayerManager::JoinAndWaitInLobby(std::string lobbyName, std::string playerName) {
    Handle<MultiplayerManager> self(this);
    if (!JoinLobby(lobbyName, playerName)) co_return;
    while (self && !self->lobbyData && self->lobbyExistsFlag) co_await NextFrame();
    if (self)
        if (FirebaseManager* firebase = self->firebaseManager.Get()) firebase->UnSubscribe("lobbyChecker");
}

bool MultiplayerManager::WriteStartCloudGame(const std::string& lobbyName, int nPlayers) {
    if (!AcceptLobbyKey(lobbyName)) return false;
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) return false;
    if (nPlayers < 1 || nPlayers > FirebaseManager::maxPlayers) {
        Log::Warning("MultiplayerManager: a lobby of " + std::to_string(nPlayers) + " players cannot start");
        return false;
    }
    FirebaseManager::LobbyData start;
    start.serverId = playerId();
    start.nPlayers = nPlayers;
    // MirrorLobby compares this with the key it follows and ignores a start record that names
    // another lobby.
    start.gameKey = lobbyName;
    start.InitServerTimestamp();
    firebase->Write("_lobbies", lobbyName, CloudMap{{"lobbyData", start.ToFields()}});
    return true;
}

void MultiplayerManager::ExitLobby(const std::string& lobbyName) {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) return;
    // The delete marker removes only this player's entry from the merged map. The listener is
    // stopped even when the key is refused.
    if (AcceptLobbyKey(lobbyName))
        firebase->Write("_lobbies", lobbyName,
                        CloudMap{{"players", CloudMap{{playerId(), CloudValue::DeleteField()}}}});
    firebase->UnSubscribe("lobbyChecker");
}

void MultiplayerManager::DeleteAllLobbies() {
    std::vector<std::string> keys = lobbiesCreatedBySelf;
    lobbiesCreatedBySelf.clear();
    // std::unique drops only neighbouring repeats, so the keys are sorted first: {b, a, b} becomes
    // {a, b, b} and then {a, b}, giving one delete per lobby.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase) return;
    for (const std::string& key : keys) firebase->Delete("_lobbies", key);
}

}  // namespace gs
