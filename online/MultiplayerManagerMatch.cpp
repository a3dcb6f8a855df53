// The online facade's matchmaking and match setup: the registrations of a
// match, the election of its server and the server's settings.
#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/GameManager.h"
#include "model/Utility.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

FirebaseManager::PlaneVector Plane(Vector v) {
    return {v.x, v.z};
}

}  // namespace

// Builds the collection name from the prefix set by StartMatchMaking and the id of the found
// match, so it is final only after both: prefix "open" and id "42" give "open_42". In a
// development release or with CloudWithAi the name is fixed instead.
std::string MultiplayerManager::MatchCollection() const {
    if (GameManager::IsDevelopmentRelease() || GameManager::CloudWithAi()) return "_match1";
    const PlayFabManager* playFab = playFabManager.Get();
    return matchPrefix + "_" + (playFab ? playFab->matchMakingId() : std::string());
}

// A start that fails shows only in the log and in matchSetupErrorFlag, which is cleared first so
// that an earlier failure does not stick. Both modes set the prefix before they can return,
// because MatchCollection needs it later.
void MultiplayerManager::StartMatchMaking(bool standardMode) {
    matchSetupErrorFlag = false;
    PlayFabManager* playFab = playFabManager.Get();
    if (!standardMode) {
        matchPrefix = "friends";
        const bool started =
            lobbyData && playFab &&
            playFab->StartMatchMaking(matchMakingWaitTime, lobbyData->gameKey, lobbyData->nPlayers);
        if (!started) {
            Log::Warning("MultiplayerManager: the lobby's matchmaking could not start");
            matchSetupErrorFlag = true;
        }
        DeleteAllLobbies();
        return;
    }
    matchPrefix = "open";
    // With CloudWithAi no matchmaking is asked for; MatchMakingReady then goes by
    // hasMatchStartTime.
    if (GameManager::CloudWithAi()) return;
    if (!playFab || !playFab->StartMatchMaking(matchMakingWaitTime, std::nullopt, 2)) {
        Log::Warning("MultiplayerManager: matchmaking could not start");
        matchSetupErrorFlag = true;
    }
}

bool MultiplayerManager::MatchMakingReady() const {
    if (GameManager::CloudWithAi()) return hasMatchStartTime;
    const PlayFabManager* playFab = playFabManager.Get();
    return playFab && playFab->matchMakingReady();
}

void MultiplayerManager::CancelMatchMaking() {
    matchSetupErrorFlag = false;
    if (PlayFabManager* playFab = playFabManager.Get()) playFab->CancelMatchMaking();
}

// Runs from the found match to the agreed settings. On success matchDataContainer holds an entry
// "matchData" that seats this player; on failure matchSetupErrorFlag is set. The strings and the
// list are taken by value because the routine outlives the call that starts it, while the
// container is a reference and must outlive the routine, as must the layouts pointed to.
Routine MultiplayerManager::WaitForMatchSetup(bool standardMode, std::string playerName, int pawnIndex,
                                              std::vector<const BoardConfig*> boardConfigs,
                                              MatchDataContainer& matchDataContainer) {
    // The manager can go away while the routine is suspended, so the handle is tested after each
    // co_await before a member is touched.
    Handle<MultiplayerManager> self(this);
    matchSetupErrorFlag = false;
    // 1. A lobby's server is the player who pressed start; an open match elects one below.
    std::string serverId;
    if (!standardMode) {
        if (!lobbyData) {
            Log::Warning("MultiplayerManager: a lobby match without the lobby's start record");
            matchSetupErrorFlag = true;
            co_return;
        }
        serverId = lobbyData->serverId;
    }
    // 2. The match.
    while (self && !self->MatchMakingReady()) co_await NextFrame();
    // The search has no time limit of its own; matchSetupWaitTime first applies to the
    // registrations.
    if (!self) co_return;
    // 3. Its players.
    std::vector<std::string> ids;
    if (GameManager::CloudWithAi()) {
        ids = {testAccountId, dummyAiId};
    } else if (const PlayFabManager* playFab = playFabManager.Get()) {
        ids = playFab->matchMakingPlayersIds();
    }
    // Must be set before the registrations: WritePlayerData and both waits do nothing with the
    // store while matchId is empty.
    matchId = MatchCollection();
    // 4.
    Log::Info("Match found, waiting for all player data");
    for (const std::string& id : ids) Log::Info(id + " joined the game");
    // 5. The registrations.
    WritePlayerData(playerName, pawnIndex);
    if (GameManager::CloudWithAi()) {
        Log::Info("Writing Dummy AI data");
        WritePlayerData("Ai1", Utility::Random(0, 3), std::string(dummyAiId));
    }
    // 6.
    RegistrationTable registrations;
    // Returns when all matched players have registered or the time is up, without telling which.
    // The match goes on with those present: of 4 matched players, 3 registrations are enough and 1
    // is not.
    co_await WaitForPlayerData(static_cast<int>(ids.size()), matchSetupWaitTime, registrations);
    if (!self) co_return;
    // 7.
    for (const auto& [id, registration] : registrations) Log::Info(id + " has written data");
    if (registrations.size() < 2) {
        Log::Warning("Not enough players has written data, player count = " +
                     std::to_string(registrations.size()));
        matchSetupErrorFlag = true;
        co_return;
    }
    // 8. The earliest registration serves an open match; the first seen wins a tie.
    if (standardMode) {
        // Each device makes this choice from its own table, so they agree on the server as far as
        // their tables agree. The strict comparison keeps the first of equals: times 7, 4, 4 elect
        // the second entry.
        const FirebaseManager::RegistrationData* earliest = nullptr;
        for (const auto& [id, registration] : registrations)
            if (!earliest || registration.serverTimestamp() < earliest->serverTimestamp()) {
                earliest = &registration;
                serverId = id;
            }
    }
    // 9. The server chooses the course and writes the settings.
    if (serverId == playerId()) {
        // Only the server's device gets here. It then waits like the others and takes its own
        // settings back from the store through the same checks.
        Log::Info("Is server, writing match data");
        const int players = std::min(static_cast<int>(registrations.size()), FirebaseManager::maxPlayers);
        std::vector<const BoardConfig*> fitting;
        for (const BoardConfig* layout : boardConfigs)
            if (layout && layout->MaxPlayers() >= players) fitting.push_back(layout);
        // There is no early return when nothing can be written: this device goes on to the wait
        // below and fails there like the others.
        if (fitting.empty()) {
            Log::Warning("MultiplayerManager: no course has start tiles for " + std::to_string(players) +
                         " players");
        } else {
            // The index relies on Random leaving out its upper bound: 3 fitting layouts need 0, 1
            // or 2.
            const BoardConfig& layout =
                *fitting[static_cast<size_t>(Utility::Random(0, static_cast<int>(fitting.size())))];
            std::vector<CheckpointTile::Data> candidates =
                BoardConstruction::GetPossibleCheckpointPositions(layout);
            const std::optional<std::vector<Vector>> checkpoints =
                BoardConstruction::GetCheckpointPositions(candidates);
            const std::optional<Vector> antenna =
                BoardConstruction::GetAntennaPosition(BoardConstruction::GetPossibleAntennaPositions(layout));
            // Checkpoints are required, while a missing antenna position falls back to a default
            // Vector and does not stop the match.
            if (checkpoints)
                WriteStartMatchData(layout, BoardConstruction::GetStartPositions(layout), *checkpoints,
                                    antenna.value_or(Vector()), registrations);
            else
                Log::Warning("MultiplayerManager: the checkpoints of " + layout.className +
                             " cannot be chosen");
        }
    }
    // 10.
    Log::Info("Wait for server " + serverId + " to write settings");
    const std::string dataKey = "matchData";
    co_await WaitForStartMatchData(dataKey, matchDataContainer, matchSetupWaitTime, serverId);
    if (!self) co_return;
    // 11.
    auto found = matchDataContainer.find("matchData");
    if (found != matchDataContainer.end() && !found->second.serverId.empty()) {
        const FirebaseManager::StartMatchData& settings = found->second;
        Log::Info(settings.serverId + " started " + settings.boardConfig + " with time " +
                  settings.serverTimestamp().ToString());
        // The settings hold only registrations the server had seen, at most maxPlayers of them, so
        // a player who registered late can be left out.
        const bool seated = std::any_of(settings.players.begin(), settings.players.end(),
                                        [&](const auto& p) { return p.playerSelection.id == playerId(); });
        if (seated) {
            SubscribeToPlayerInfo();
            co_return;
        }
        Log::Warning("MultiplayerManager: the match settings have no seat for this player");
        // Keeps the caller from finding settings of a match it has no seat in. The reference
        // settings points into this entry and must not be used afterwards.
        matchDataContainer.erase(found);
    } else {
        Log::Warning("Server error");
    }
    // Both failures end here. The stable sort keeps equal times in table order, so in an open
    // match the first line logged is the player elected above.
    std::vector<std::pair<CloudTimestamp, std::string>> byTime;
    for (const auto& [id, registration] : registrations)
        byTime.emplace_back(registration.serverTimestamp(), id);
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [time, id] : byTime) Log::Info("Time: " + time.ToString() + ", ID: " + id);
    matchSetupErrorFlag = true;
}

// Collects registrations into playerData until there are nPlayers or maxWaitTime has passed; the
// caller tells the two apart by the size of the table. The listener writes into it by reference,
// so it has to outlive the routine.
Routine MultiplayerManager::WaitForPlayerData(int nPlayers, int maxWaitTime, RegistrationTable& playerData) {
    Handle<MultiplayerManager> self(this);
    Handle<FirebaseManager> firebase = firebaseManager;
    CloudDatabase::ListenerId listener = 0;
    if (firebase && !matchId.empty()) {
        listener = firebase->Subscribe(
            "playerChecker", matchId, "_players", [self, &playerData](const DocumentSnapshot& snapshot) {
                const MultiplayerManager* manager = self.Get();
                if (!manager) return;
                for (const auto& [id, value] : snapshot.fields) {
                    // The first accepted registration of a player stands, because later snapshots
                    // bring the same fields again.
                    if (playerData.contains(id) || playerData.size() >= FirebaseManager::maxPlayers) continue;
                    std::string error;
                    std::optional<FirebaseManager::RegistrationData> record =
                        FirebaseManager::RegistrationData::Read(value, error);
                    // A registration names its own player.
                    if (!record || record->playerSelection.id != id) continue;
                    if (!manager->VerifyFireStoreData(*record)) continue;
                    Log::Info("PlayerRegistrationData: Adding data for " + id);
                    playerData.try_emplace(id, std::move(*record));
                }
            });
    }
    // Being a local, the guard is destroyed when the routine ends, also when it is dropped while
    // suspended. The id is still 0 if nothing was subscribed.
    ListenerGuard guard(firebase, "playerChecker", listener);
    // (A named callback: no lambda temporary lives across the suspension.)
    ConditionCallback enough = [&playerData, nPlayers] {
        return static_cast<int>(playerData.size()) >= nPlayers;
    };
    co_await WaitForExitCondition(std::move(enough), maxWaitTime);
}

// Waits for one settings record under dataKey. An entry already present satisfies the wait, so the
// container must not hold an old one. With an empty serverId a record from any writer is accepted.
Routine MultiplayerManager::WaitForStartMatchData(std::string dataKey, MatchDataContainer& matchData,
                                                  int maxWaitTime, std::string serverId) {
    Handle<MultiplayerManager> self(this);
    Handle<FirebaseManager> firebase = firebaseManager;
    CloudDatabase::ListenerId listener = 0;
    if (firebase && !matchId.empty()) {
        listener = firebase->Subscribe(
            "matchChecker", matchId, "_settings",
            [self, &matchData, dataKey, serverId](const DocumentSnapshot& snapshot) {
                const MultiplayerManager* manager = self.Get();
                if (!manager || matchData.count(dataKey)) return;
                std::string error;
                // The whole document is one record here, unlike that of the registrations, where
                // each field is a player.
                std::optional<FirebaseManager::StartMatchData> record =
                    FirebaseManager::StartMatchData::Read(CloudValue(snapshot.fields), error);
                if (!record) {
                    Log::Warning("Firebase: refused the match settings: " + error);
                    return;
                }
                if (!manager->VerifyFireStoreData(*record)) return;
                // Only the server of the match writes its settings.
                if (!serverId.empty() && record->serverId != serverId) {
                    Log::Warning("Firebase: refused match settings written by " + record->serverId +
                                 ", not the server " + serverId);
                    return;
                }
                Log::Info("StartMatchData: Read from database");
                matchData.emplace(dataKey, std::move(*record));
            });
    }
    ListenerGuard guard(firebase, "matchChecker", listener);
    ConditionCallback arrived = [&matchData, dataKey] { return matchData.count(dataKey) > 0; };
    co_await WaitForExitCondition(std::move(arrived), maxWaitTime);
}

// Registers this device's player, or the one named by entityId. A refused write is only logged,
// and the other devices then find one registration fewer.
void MultiplayerManager::WritePlayerData(const std::string& playerName, int pawnIndex,
                                         const std::optional<std::string>& entityId) {
    FirebaseManager* firebase = firebaseManager.Get();
    const std::string id = entityId.value_or(playerId());
    if (!firebase || matchId.empty() || !FirebaseManager::IsUsableId(id)) {
        Log::Warning("Firebase: no match or no usable player id; the registration is not written");
        return;
    }
    FirebaseManager::RegistrationData registration;
    registration.playerSelection.name = TravellingName(playerName);
    registration.playerSelection.id = id;
    registration.playerSelection.pawnIndex = std::clamp(pawnIndex, 0, FirebaseManager::maxPawnIndex);
    registration.InitServerTimestamp();
    // Writes only this player's field. The players share the document, so Write has to merge
    // fields, not replace the document.
    firebase->Write(matchId, "_players", CloudMap{{id, registration.ToFields()}});
}

void MultiplayerManager::WriteStartMatchData(const BoardConfig& boardConfig,
                                             std::vector<Vector> startPositions,
                                             const std::vector<Vector>& checkpointPositions,
                                             Vector antennaPosition,
                                             const RegistrationTable& playerRegistrationData) {
    FirebaseManager* firebase = firebaseManager.Get();
    if (!firebase || matchId.empty()) {
        Log::Warning("Firebase: no match; the settings are not written");
        return;
    }
    const size_t players =
        std::min(playerRegistrationData.size(), static_cast<size_t>(FirebaseManager::maxPlayers));
    // Must come before the resize, which would pad 3 tiles to 4 with a default Vector instead of
    // failing.
    if (startPositions.size() < players) {
        Log::Warning("MultiplayerManager: " + boardConfig.className + " has too few start tiles");
        return;
    }
    // 1. The first start tiles, one per player, in a random order.
    startPositions.resize(players);
    Utility::RandomizeList(startPositions);
    // 2. The colours.
    std::vector<int> colors(FirebaseManager::maxPlayers);
    std::iota(colors.begin(), colors.end(), 0);
    Utility::RandomizeList(colors);
    // 3. The players in the order of the registrations.
    FirebaseManager::StartMatchData settings;
    size_t i = 0;
    for (const auto& [id, registration] : playerRegistrationData) {
        // Registrations past the cap get no seat, and their devices fail in WaitForMatchSetup.
        if (i == players) break;
        FirebaseManager::PlayerData player;
        player.colorIndex = colors[i++];
        player.playerSelection = registration.playerSelection;
        settings.players.push_back(std::move(player));
    }
    // 4.
    settings.serverId = playerId();
    for (Vector v : startPositions) settings.startPositions.push_back(Plane(v));
    for (Vector v : checkpointPositions) settings.checkpointPositions.push_back(Plane(v));
    settings.antennaPosition = Plane(antennaPosition);
    settings.boardConfig = boardConfig.className;
    settings.InitServerTimestamp();
    firebase->Write(matchId, "_settings", settings.ToFields());
}

}  // namespace gs
