#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Vector.h"
#include "online/FirebaseManager.h"
#include "platform/cloud/CloudTimestamp.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

// The online facade that the play managers call during a match. Every device
// runs the whole game itself; only the players' decisions travel: the
// consumables used at the start of a round, the register program, the weapon
// fired and the workshop item taken in a register, and the pose of a respawn.
// Each decision goes with merge into one cloud document per round of the match
// collection, under the decision's name and the player's id (and the register
// for weapons and items). The waits listen to that document and collect one
// record per player into a table that the caller owns, until every expected
// player has answered or a time limit in real seconds has passed; a player who
// did not answer is for the caller to drop. Only records the store committed
// after this device registered count, and only records of the right shape.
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

    // The live facade.
    static Handle<MultiplayerManager> instance;

    // The cloud database component, set in the scene.
    Handle<FirebaseManager> firebaseManager;
    // The collection of the current match; set by the match set-up.
    std::string matchId;
    // The latest fresh status of each player of the match ("playing", "dropped",
    // ...); a player without an entry counts as "playing".
    OrderedMap<std::string, std::string> playerStatus;
    // The store's time of this device's latest registration: records committed
    // at or before it belong to earlier matches and are ignored.
    bool hasMatchStartTime = false;
    CloudTimestamp matchStartTime;

    // This player's id online (empty without a cloud database component).
    std::string playerId() const;
    // True while the cloud database is signed in and reachable.
    bool connection() const;
    // Whether a record read back counts: committed strictly after this device's registration.
    bool VerifyFireStoreData(const FirebaseManager::BaseData& record) const;

    // "round" and the round number with at least three digits (round007, round1234).
    static std::string RoundDocumentName(int round);
    // "phase" and the register index with at least three digits (phase000).
    static std::string PhaseKey(int phase);

    // Registers this device: waits for the connection, writes a registration
    // record to "_register" and takes its commit time as `matchStartTime`.
    Routine WaitForStartMatchTime();
    // Keeps `playerStatus` up to date from the match's "_playerInfo" document.
    void SubscribeToPlayerInfo();
    // Ends as soon as `callback` holds (asked first, also on the first frame) or
    // `maxWaitTime` real seconds after it started.
    static Routine WaitForExitCondition(ConditionCallback callback, double maxWaitTime);

    // Writes. Each marks its record with the server time and merges it into the round document.

    void WriteActionData(const std::string& playerUid, int round,
                         const std::vector<std::string>& consumables);
    void WriteInstructionsData(const std::string& playerUid, int round,
                               const std::vector<std::string>& instructions);
    void WriteShootingData(const std::string& playerName, int round, int phase, const std::string& weapon);
    void WriteShoppingData(const std::string& playerUid, int round, int phase,
                           const std::optional<std::string>& item);
    void WriteRespawnData(const std::string& playerUid, int round, Vector position, Vector orientation);
    // Merges {playerUid: status} into the match's "_playerInfo" document.
    void WritePlayerInfo(const std::string& playerUid, const std::string& status);

    // Waits. Each fills the caller's table (which must outlive the wait) with the
    // fresh records of the round as they arrive, never replacing an entry, and
    // ends when the table holds the expected records or after `maxWaitTime` real
    // seconds. A missing record is not an error: the caller reads the table.

    Routine WaitForActionData(int round, int nPlayers, int maxWaitTime, ActionTable& roundData);
    Routine WaitForInstructionsData(int round, int nPlayers, int maxWaitTime, InstructionTable& roundData);
    Routine WaitForShootingData(int round, int phase, int nPlayers, int maxWaitTime,
                                ShootingTable& roundData);
    Routine WaitForShoppingData(int round, int phase, int nPlayers, int maxWaitTime,
                                ShoppingTable& roundData);
    // Ends once the table holds `playerUid`'s respawn record of the round.
    Routine WaitForRespawnData(const std::string& playerUid, int round, int maxWaitTime,
                               RespawnTable& roundData);

protected:
    void Awake() override;

private:
    // Merges {action: {playerId: record}}, or {action: {phase key: {playerId: record}}}
    // when `phase` is not -1, into the round document.
    void WriteRoundData(const std::string& action, const std::string& playerUid, int round, CloudMap record,
                        int phase);
    // The common body of the waits, over the record kind T.
    template <class T>
    Routine WaitForPhaseData(std::string action, int round, OrderedMap<std::string, T>& table,
                             ConditionCallback exitCondition, int maxWaitTime, int phase);
};

}  // namespace gs
