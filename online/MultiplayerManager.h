#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/Vector.h"
#include "online/FirebaseManager.h"
#include "online/PlayFabManager.h"
#include "platform/cloud/CloudTimestamp.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class BoardConfig;

// The single online facade of the game. While the main menu is shown it keeps
// the game-backend login and the cloud database sign-in alive, and registers
// the device: the store's time of that registration separates this device's
// records from everything written before (earlier matches, old lobbies). It
// runs private lobbies under keys that the menu chooses or the player types
// (every key is checked before it names a document), starts matchmaking,
// elects the server of a match, lets the server write the match settings and
// waits for them, and mirrors every player's status during the match.
//
// During a match every device runs the whole game itself; only the players'
// decisions travel: the consumables used at the start of a round, the
// register program, the weapon fired and the workshop item taken in a
// register, and the pose of a respawn. Each decision goes with merge into one
// cloud document per round, under the decision's name and the player's id
// (and the register for weapons and items). The waits listen to that document
// and collect one record per player into a table that the caller owns, until
// every expected player has answered or a time limit in real seconds has
// passed. A device that gave up on a player marks it "timed out" in the same
// document; since the store orders every commit, a player's record counts on
// every device exactly when it was committed before the first such mark, so
// all devices drop the same players in the same step, whatever reached whom
// first. Only records the store committed after this device registered count,
// and only records of the right shape.
//
// The component publishes itself in `instance` when it wakes and moves its
// object to the persistent objects, so it survives scene changes; a later one
// takes over `instance`. Main thread only.
class MultiplayerManager : public Component {
public:
    using ConditionCallback = std::function<bool()>;
    using ActionTable = OrderedMap<std::string, FirebaseManager::ActionData>;
    using InstructionTable = OrderedMap<std::string, FirebaseManager::InstructionData>;
    using ShootingTable = OrderedMap<std::string, FirebaseManager::ShootingData>;
    using ShoppingTable = OrderedMap<std::string, FirebaseManager::ShoppingData>;
    using RespawnTable = OrderedMap<std::string, FirebaseManager::FireStoreRespawnData>;
    using RegistrationTable = OrderedMap<std::string, FirebaseManager::RegistrationData>;
    using MatchDataContainer = std::map<std::string, FirebaseManager::StartMatchData>;

    // Why a lobby key cannot name a lobby.
    enum class LobbyKeyProblem { NONE, EMPTY, TOO_LONG, BAD_CHARACTER };
    // Longest lobby key; a key holds letters, digits, '-' and '_' only.
    static constexpr size_t maxLobbyKeyLength = 64;
    // Give-up time in seconds of every matchmaking ticket.
    static constexpr int matchMakingWaitTime = 120;
    // Real seconds the match setup waits for the registrations, and for the settings.
    static constexpr int matchSetupWaitTime = 30;
    // The id under which the test mode with computer players registers its computer player.
    static constexpr const char* dummyAiId = "123456789";

    // What the latest wait of the round exchange came to.
    struct Verdict {
        // Every expected player's record, or a mark that it timed out, was seen:
        // this device knows what every other device decides.
        bool settled = true;
        // Players whose record came only after a mark that they timed out: their
        // record was taken out of the table, as every device does.
        std::vector<std::string> late;
    };

    // The live facade.
    static Handle<MultiplayerManager> instance;

    // The game-backend client and the cloud database component, set in the scene.
    Handle<PlayFabManager> playFabManager;
    Handle<FirebaseManager> firebaseManager;
    // The backend id of the test account of the test mode with computer players
    // (only counted and logged).
    std::string testAccountId = "GearsprintTestAccount";
    // Real seconds a wait of the round exchange waits for its own time-out marks
    // to come back from the store before it counts itself cut off.
    double verdictWaitTime = 10;

    // The collection of the current match; set by the match set-up.
    std::string matchId;
    // "open" or "friends" for the current match; empty at first.
    std::string matchPrefix;
    // Keys of the lobbies this device created (a key may repeat).
    std::vector<std::string> lobbiesCreatedBySelf;
    // The latest fresh status of each player of the match ("playing", "dropped",
    // ...); a player without an entry counts as "playing".
    OrderedMap<std::string, std::string> playerStatus;
    // The member entries of the lobby being watched.
    OrderedMap<std::string, FirebaseManager::PlayerInfo> playersInLobby;
    // The fresh start record of the lobby being watched.
    std::optional<FirebaseManager::LobbyData> lobbyData;
    // The store's time of this device's latest registration: records committed
    // at or before it belong to earlier matches and are ignored.
    bool hasMatchStartTime = false;
    CloudTimestamp matchStartTime;
    // Why the latest lobby key handed in was refused (NONE when it was not), for the menu to word.
    LobbyKeyProblem lobbyKeyProblem = LobbyKeyProblem::NONE;
    // What the latest settling wait of the round exchange came to; none before the first.
    std::optional<Verdict> lastVerdict;

    // This player's id online: the backend entity id of the logged-in player.
    std::string playerId() const;
    // True when the cloud database is signed in and connected and the backend
    // is logged in with its title data loaded.
    bool connection() const;
    // The least application version allowed online, from the title data.
    std::optional<double> cloudVersionRequirement() const;
    // The backend's matchmaking reported an error.
    bool matchMakingError() const;
    // The watched lobby has a creator entry.
    bool lobbyExists() const { return lobbyExistsFlag; }
    // Matchmaking failed to start, or the match setup failed.
    bool matchSetupError() const { return matchSetupErrorFlag; }
    // Whether a record read back counts: committed strictly after this device's registration.
    bool VerifyFireStoreData(const FirebaseManager::BaseData& record) const;

    // Why `key` cannot be a lobby key (NONE when it can).
    static LobbyKeyProblem CheckLobbyKey(std::string_view key);
    // "round" and the round number with at least three digits (round007, round1234).
    static std::string RoundDocumentName(int round);
    // "phase" and the register index with at least three digits (phase000).
    static std::string PhaseKey(int phase);

    // --- Life cycle ---
    // Restarts the online layer: forgets the registration, the lobby record,
    // every listener and status, and starts the keep-alive and the registration.
    void Init();
    // Stops the keep-alive and the registration (a game starts); listeners stay.
    void StopInit();
    // Registers this device: waits for the connection, writes a registration
    // record to "_register" and takes its commit time as `matchStartTime`.
    Routine WaitForStartMatchTime();

    // --- Private lobbies (each refuses a key that does not fit, with lobbyKeyProblem set) ---
    // Clears the lobby state and follows the lobby document of the key.
    bool StartWaitingForLobbyData(const std::string& lobbyName);
    // Writes this player's member entry as the lobby's creator.
    bool CreateLobby(const std::string& lobbyName, const std::string& playerName);
    // Writes this player's member entry.
    bool JoinLobby(const std::string& lobbyName, const std::string& playerName);
    // Waits until the lobby exists; no time limit.
    Routine WaitForLobbyCreation();
    // Waits until the lobby's start record has come, then stops following the lobby.
    Routine WaitForLobbyData();
    // Joins, then waits until the start record has come or the lobby is gone.
    Routine JoinAndWaitInLobby(std::string lobbyName, std::string playerName);
    // Writes the lobby's start record: this device serves a match of `nPlayers`.
    bool WriteStartCloudGame(const std::string& lobbyName, int nPlayers);
    // Removes this player's member entry and stops following the lobby.
    void ExitLobby(const std::string& lobbyName);
    // Deletes every lobby this device created, each once.
    void DeleteAllLobbies();

    // --- Matchmaking and match setup ---
    // Starts open matchmaking (`standardMode`) or that of the watched lobby.
    void StartMatchMaking(bool standardMode);
    // A match was found (in the test mode with computer players: this device is registered).
    bool MatchMakingReady() const;
    // Cancels this player's matchmaking tickets.
    void CancelMatchMaking();
    // Registers for the match found, elects its server, lets the server write
    // the settings and waits for them: on success `matchDataContainer` holds
    // them under "matchData" and the status mirror runs; on failure
    // matchSetupError is set. The server picks one of `boardConfigs` that has
    // start tiles for every player.
    Routine WaitForMatchSetup(bool standardMode, std::string playerName, int pawnIndex,
                              std::vector<const BoardConfig*> boardConfigs,
                              MatchDataContainer& matchDataContainer);
    // Collects fresh registrations of the match until `nPlayers` or `maxWaitTime` real seconds.
    Routine WaitForPlayerData(int nPlayers, int maxWaitTime, RegistrationTable& playerData);
    // Waits for fresh settings of the match from `serverId` (any server when
    // empty) and keeps them under `dataKey`, or gives up after `maxWaitTime` real seconds.
    Routine WaitForStartMatchData(std::string dataKey, MatchDataContainer& matchData, int maxWaitTime,
                                  std::string serverId = {});
    // Writes a registration; no `entityId` means this player.
    void WritePlayerData(const std::string& playerName, int pawnIndex,
                         const std::optional<std::string>& entityId = std::nullopt);
    // The server's match settings: the first start cells shuffled, the colours
    // shuffled, one player per registration in table order.
    void WriteStartMatchData(const BoardConfig& boardConfig, std::vector<Vector> startPositions,
                             const std::vector<Vector>& checkpointPositions, Vector antennaPosition,
                             const RegistrationTable& playerRegistrationData);
    // Keeps `playerStatus` up to date from the match's "_playerInfo" document.
    void SubscribeToPlayerInfo();

    // Ends as soon as `callback` holds (asked first, also on the first frame) or
    // `maxWaitTime` real seconds after it started.
    static Routine WaitForExitCondition(ConditionCallback callback, double maxWaitTime);

    // --- The round exchange ---
    // Writes. Each marks its record with the server time and merges it into the round document.
    void WriteActionData(const std::string& playerUid, int round,
                         const std::vector<std::string>& consumables);
    void WriteInstructionsData(const std::string& playerUid, int round,
                               const std::vector<std::string>& instructions);
    void WriteShootingData(const std::string& playerUid, int round, int phase, const std::string& weapon);
    void WriteShoppingData(const std::string& playerUid, int round, int phase,
                           const std::optional<std::string>& item);
    void WriteRespawnData(const std::string& playerUid, int round, Vector position, Vector orientation);
    // Merges {playerUid: status} into the match's "_playerInfo" document.
    void WritePlayerInfo(const std::string& playerUid, const std::string& status);

    // Waits. Each fills the caller's table (which must outlive the wait) with the
    // fresh records of the round as they arrive, never replacing an entry, and
    // ends when the table holds the expected records or after `maxWaitTime` real
    // seconds. A missing record is not an error: the caller reads the table.
    // These count the records only.
    Routine WaitForActionData(int round, int nPlayers, int maxWaitTime, ActionTable& roundData);
    Routine WaitForInstructionsData(int round, int nPlayers, int maxWaitTime, InstructionTable& roundData);
    Routine WaitForShootingData(int round, int phase, int nPlayers, int maxWaitTime,
                                ShootingTable& roundData);
    Routine WaitForShoppingData(int round, int phase, int nPlayers, int maxWaitTime,
                                ShoppingTable& roundData);
    // These wait for the players of `expected` and settle with the other
    // devices: once the limit has passed, the silent ones are marked as timed
    // out, and the table keeps only the records committed before any such mark
    // (see lastVerdict). A player's mark ends the wait for it at once.
    Routine WaitForActionData(int round, std::vector<std::string> expected, int maxWaitTime,
                              ActionTable& roundData);
    Routine WaitForInstructionsData(int round, std::vector<std::string> expected, int maxWaitTime,
                                    InstructionTable& roundData);
    Routine WaitForShootingData(int round, int phase, std::vector<std::string> expected, int maxWaitTime,
                                ShootingTable& roundData);
    Routine WaitForShoppingData(int round, int phase, std::vector<std::string> expected, int maxWaitTime,
                                ShoppingTable& roundData);
    // Ends once `playerUid`'s respawn record of the round is settled.
    Routine WaitForRespawnData(const std::string& playerUid, int round, int maxWaitTime,
                               RespawnTable& roundData);

protected:
    void Awake() override;

private:
    // Stops a named listener when the routine that started it ends or is
    // stopped, unless a newer listener has taken over the name meanwhile.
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

    // The keep-alive: logs in to the backend and signs in to the database
    // whenever they are not connected nor trying, every 10 game seconds.
    Routine ContinuousInit();
    // Checks a lobby key handed in; logs and notes a refusal.
    bool AcceptLobbyKey(const std::string& lobbyName);
    // The lobby mirror: the callback of "lobbyChecker".
    void MirrorLobby(const std::string& lobbyName, const DocumentSnapshot& snapshot);
    // The name as it may travel: bounded, without control characters, "Player" when empty.
    static std::string TravellingName(const std::string& playerName);
    // The match collection: "_match1" in development releases (and in the test
    // mode with computer players, which has no backend match), else the prefix
    // and the backend's match id.
    std::string MatchCollection() const;
    // Merges {action: {playerId: record}}, or {action: {phase key: {playerId: record}}}
    // when `phase` is not -1, into the round document.
    void WriteRoundData(const std::string& action, const std::string& playerUid, int round, CloudMap record,
                        int phase);
    // Marks `playerUid` as timed out at the field path of the round document
    // ("instructions", "shooting.phase002") on behalf of this device.
    void WriteTimeout(const std::string& path, const std::string& playerUid, int round);
    // The common body of the waits, over the record kind T; with `expected`
    // the wait settles as the expected-list waits say.
    template <class T>
    Routine WaitForPhaseData(std::string action, int round, OrderedMap<std::string, T>& table,
                             ConditionCallback exitCondition, int maxWaitTime, int phase,
                             std::vector<std::string> expected);

    bool lobbyExistsFlag = false;
    bool matchSetupErrorFlag = false;
};

}  // namespace gs
