#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Routine.h"
#include "rounds/Chooser.h"

namespace gs {

class Consumable;
class Instruction;
class MultiplayerManager;
class NoticeScreen;
class PlayerHolster;
class PlayManager;

// The choices of a remote player, made on its own device, and this device's
// side of the online exchange. A remote player chooses nothing here: in an
// online game its choice is marked pending and arrives with the step's
// exchange, in which this device also sends the choices made here (by its
// people and its computer players), waits under the waiting display for the
// other devices' records, settles with them on who answered in time, drops the
// players that did not and takes each remote record after checking it. A
// remote record is untrusted: one that does not fit the robot or the board is
// refused with a log line, and its player is dropped as one whose answer never
// came. Every device runs the same checks on the same records, so all of them
// drop the same players in the same step and keep the same board. Offline
// every exchange ends at once and no remote choice comes.
//
// The online layer is reached only here: the exchanges, the players' status
// and the per-round writes of this device's players.
class RemoteChooser : public Chooser {
public:
    explicit RemoteChooser(PlayManager& manager);

    // The choice is marked pending in an online game.
    Routine ChooseWeapon(WeaponChoice& choice) override;
    Routine ChooseSpawn(SpawnChoice& choice) override;
    Routine ChooseItem(ItemChoice& choice) override;

    // True in an online game.
    bool Online() const;

    // --- The exchanges of the steps (each ends at once offline) ---
    // The round's programs: every player that is not a person at this device
    // plays the program its device sent (so every device plays the same ones).
    Routine WaitForPrograms(int secondsLeft);
    // The consumables used at the start step: those of the person (none on a
    // device that only watches) and of this device's computer players are
    // sent, the remote players' are used once their robots hold them.
    Routine WaitForActions(Player* person, int secondsLeft);
    // The weapons of the register's shooters; the robots of the players
    // dropped go into `dropped`.
    Routine WaitForWeapons(std::vector<WeaponChoice>& choices, std::vector<Pawn*>& dropped);
    // The workshop purchases of the register's visitors on `board` (the
    // robots in antenna order, `choices` for those with a player).
    Routine WaitForItems(Board& board, const std::vector<Pawn*>& visitors, std::vector<ItemChoice>& choices,
                         int secondsLeft, std::vector<Pawn*>& dropped);
    // The respawn pose of one destroyed robot; `dropped` when its player was
    // dropped or its robot left the race meanwhile.
    Routine WaitForSpawn(SpawnChoice& choice, bool& dropped);

    // --- What the round needs of the online layer besides the exchanges ---
    // The player's status in the match ("playing" when none is known).
    std::string PlayerStatus(const std::string& uid) const;
    // True while this device is with the match: its latest exchange settled
    // with the store (before the first one: the online layer's connection).
    bool Connected() const;
    // True for a player whose choices are made on this device (a person or a computer player).
    bool MadeHere(const Player& player) const;
    // Notes the player as dropped from the match.
    void WriteDropped(const std::string& uid) const;
    // Sends the program (card names) of one of this device's players for the round.
    void SendProgram(const std::string& playerUid, int round, const std::vector<std::string>& cards) const;
    // Sends the workshop purchase (a class name, or none) of one of this device's players.
    void SendPurchase(const std::string& playerUid, int round, int phase,
                      const std::optional<std::string>& itemClassName) const;

    // --- The checks of remote records ---
    // The cards of a program sent as card names ("Forward2"), one per
    // register; none (logged) for a program with an unknown name, or with fewer
    // or more cards than `registers`.
    static std::optional<std::vector<std::unique_ptr<Instruction>>> CheckProgram(
        std::string_view playerName, const std::vector<std::string>& cardNames, int registers);
    // The robot's consumables that a record names ("Toolkit" for the class
    // "Consumable_Toolkit"), in record order, each held item at most once.
    // None (logged) when any name is not a consumable the robot holds.
    static std::optional<std::vector<const Consumable*>> CheckConsumables(
        const Pawn& pawn, const std::vector<std::string>& names);
    // The robot's weapon of that name, or null (logged) when the robot holds no such weapon.
    static const Weapon* CheckWeapon(const Pawn& pawn, std::string_view weaponName);
    // The pose sent for a destroyed robot when its tile is one of the
    // candidates and its heading one of the four directions; none (logged) otherwise.
    static std::optional<SpawnPlanner::SpawnPose> CheckRespawn(const Pawn& pawn,
                                                               const std::vector<Vector>& candidates,
                                                               Vector position, Vector heading);
    // True when a workshop offers the class, the player owns none and has room (logged otherwise).
    static bool CheckPurchase(const Player& player, const Pawn& pawn, const std::string& className);
    // Removes the first item of the class from the holster; false when it holds none.
    static bool RemoveByClassName(PlayerHolster& holster, std::string_view className);

private:
    // The online facade, or null.
    static MultiplayerManager* Facade();
    // The facade when the game is online, else null.
    MultiplayerManager* OnlineFacade() const;

    PlayManager& manager;
};

}  // namespace gs
