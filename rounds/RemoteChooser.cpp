/*
 * Exchanges the choices of an online round between devices and applies the remote ones to the
 * game. The Choose methods merely mark a choice as pending; a later Wait method writes or expects
 * the records, waits for them under a waiting display, checks them, and hands the uids with a good
 * answer to the manager's ValidatePlayers, which drops the silent players. What is left is then
 * stored in the choice, the holster or the registers. A refused record is treated like a missing
 * one. Offline the waits return at once and the Send methods write nothing.
 */
#include "rounds/RemoteChooser.h"

#include <algorithm>
#include <functional>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerHolster.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"

namespace gs {

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool Refers(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

std::vector<std::unique_ptr<Instruction>> DummyProgram(int registers) {
    std::vector<std::unique_ptr<Instruction>> program;
    for (int i = 0; i < registers; ++i) program.push_back(Instruction::FromName("Dummy"));
    return program;
}

// One of the cloud waits for the records of a choice.
using CloudWait = std::function<Routine(MultiplayerManager&)>;

// Runs a cloud wait under the waiting display, which is left out when only a
// local person's choice is awaited and stays up for at least 2 s.
Routine WaitForCloudChoices(NoticeScreen& notices, std::vector<Player*> expected, RoundEvent waiting,
                            CloudWait wait) {
    // The size is tested before front(), so an empty list is allowed and gets the display.
    const bool onlyLocalPerson = expected.size() == 1 && expected.front()->type == Player::Type::MAIN;
    if (!onlyLocalPerson) notices.StartWaitingDisplay(waiting);
    if (MultiplayerManager* online = MultiplayerManager::instance.Get())
        co_await wait(*online);
    else
        Log::Warning("PlayManager: no online connection to wait for the players' choices");
    // Reached without a connection as well: the display is still ended, and the caller goes on
    // with an empty table, as if nobody had answered.
    co_await notices.WaitForStopWaitingDisplay();
}

}  // namespace

RemoteChooser::RemoteChooser(PlayManager& manager) : manager(manager) {}

Routine RemoteChooser::ChooseWeapon(WeaponChoice& choice) {
    // Nothing is fetched yet. The flag tells WaitForWeapons to take this weapon from the shooter's
    // record, so that one exchange serves all the shooters of a phase. Offline it is false.
    choice.pending = Online();
    co_return;
}

Routine RemoteChooser::ChooseSpawn(SpawnChoice& choice) {
    // The pose follows in WaitForSpawn, which replaces it only for a pending choice.
    choice.pending = Online();
    co_return;
}

Routine RemoteChooser::ChooseItem(ItemChoice& choice) {
    // The item follows in WaitForItems, which adds it to the holster only for a pending choice.
    choice.pending = Online();
    co_return;
}

bool RemoteChooser::Online() const {
    return manager.IsOnline();
}

MultiplayerManager* RemoteChooser::Facade() {
    return MultiplayerManager::instance.Get();
}

// Null stands for both an offline game and an absent online layer, so the senders below need a
// single test.
MultiplayerManager* RemoteChooser::OnlineFacade() const {
    return Online() ? Facade() : nullptr;
}

namespace {

// The uids of the players, in their order.
std::vector<std::string> UidsOf(const std::vector<Player*>& players) {
    std::vector<std::string> uids;
    for (const Player* player : players) uids.push_back(player->uid);
    return uids;
}

// The players that answered and whose answer passed the checks: the table's
// keys without the refused ones.
template <class Table>
std::vector<std::string> Accepted(const Table& table, const std::vector<std::string>& refused) {
    // ValidatePlayers takes an expected player whose uid is missing here for a silent one. Leaving
    // out a refused uid is therefore what gets its player dropped, if its robot is still racing.
    std::vector<std::string> accepted;
    for (const std::string& uid : table.keys())
        if (std::find(refused.begin(), refused.end(), uid) == refused.end()) accepted.push_back(uid);
    return accepted;
}

}  // namespace

// Reads the programs of the round, drops the players without a usable one and fills the registers
// of the others. WaitForAllPlayers has started the waiting display before it calls this, and this
// method has to end it.
Routine RemoteChooser::WaitForPrograms(int secondsLeft) {
    if (!Online()) co_return;
    const Settings& settings = GameManager::settings();
    MultiplayerManager::InstructionTable roundData;
    if (MultiplayerManager* multiplayer = Facade()) {
        const int currentRound = manager.round;
        // The cloud allowance comes on top of the programming time that is left: 20 s left and a
        // cloudWaitTime of 10 give 30 s.
        const int maxWaitTime = secondsLeft + settings.cloudWaitTime;
        const std::vector<std::string> awaitedUids = UidsOf(manager.playingPlayers);
        co_await multiplayer->WaitForInstructionsData(currentRound, awaitedUids, maxWaitTime, roundData);
    } else {
        Log::Error("PlayManager: There is no online connection to read the programs from");
    }
    // Stands outside the branch above so that the display also ends when there was no connection,
    // and before the validation, which may show notices of dropped players.
    co_await manager.Screens().notices->WaitForStopWaitingDisplay();

    // Every program but the persons' of this device is played as the store has
    // it (so every device plays the same ones); a refused one is no answer.
    OrderedMap<std::string, std::vector<std::unique_ptr<Instruction>>> programs;
    std::vector<std::string> refused;
    for (const auto& [uid, record] : roundData) {
        const std::unique_ptr<Player>* owner = manager.players.get(uid);
        // A person of this device keeps the cards already in the registers. The uid still counts
        // as accepted, because Accepted goes by the keys of roundData and not by programs.
        if (!owner || (*owner)->type == Player::Type::MAIN) continue;
        // Every register needs a card: with a maxSlotSize of 5, a record of 4 names is refused and
        // its player counted as silent.
        auto program = CheckProgram((*owner)->name, record.instructions, settings.maxSlotSize);
        if (program)
            programs.try_emplace(uid, std::move(*program));
        else
            refused.push_back(uid);
    }
    std::vector<Player*> expected = manager.playingPlayers;
    const std::vector<std::string> accepted = Accepted(roundData, refused);
    if (manager.mainBoard) co_await manager.ValidatePlayers(*manager.mainBoard, expected, accepted, nullptr);

    // Read again after the validation, which may have dropped players, and copied so that the loop
    // runs over a list of its own.
    const std::vector<Player*> validated = manager.playingPlayers;
    for (Player* player : validated) {
        if (player->type == Player::Type::MAIN) continue;
        std::vector<std::unique_ptr<Instruction>> program;
        if (auto* read = programs.get(player->uid)) {
            Log::Info("Reading instructions for player " + player->name);
            program = std::move(*read);
        } else {
            // (Not dropped only when its robot had left the race.) Its registers are
            // filled all the same, so that nothing takes this device's screen cards
            // for a remote program.
            program = DummyProgram(settings.maxSlotSize);
        }
        // The register list holds plain pointers, while manager.remoteCards owns the cards. The
        // old pointers have to go before the clean-up below, which keeps any card still listed.
        player->cardsInRegister.clear();
        for (std::unique_ptr<Instruction>& card : program) {
            // The pointer is taken before the move. Moving a unique_ptr passes on ownership but
            // leaves the card at its address, so the pointer stays valid.
            player->cardsInRegister.push_back(card.get());
            manager.remoteCards.push_back(std::move(card));
        }
    }
    // Forget the remote cards of earlier rounds that no player's list holds any more.
    std::erase_if(manager.remoteCards, [this](const std::unique_ptr<Instruction>& card) {
        // Looks through all of manager.players, not just those still playing, and through four
        // lists of each. A card in a locked register can outlast its round, and freeing it would
        // leave that list with a dangling pointer.
        for (const auto& [uid, player] : manager.players)
            if (Refers(player->cardsInRegister, card.get()) ||
                Refers(player->cardsInLockedRegister, card.get()) || Refers(player->cards, card.get()) ||
                Refers(player->cardsInCache, card.get()))
                return false;
        return true;
    });
}

// Shares the equipment used this round, then plays the consumables of the remote players here. A
// null person is allowed: then only the records of this device's computer players are written.
Routine RemoteChooser::WaitForActions(Player* person, int secondsLeft) {
    if (!Online()) co_return;
    MultiplayerManager* multiplayer = Facade();
    if (!multiplayer) {
        Log::Error("PlayManager: an online game without the online layer");
        co_return;
    }
    NoticeScreen& notices = *manager.Screens().notices;
    MultiplayerManager::ActionTable records;
    // This device answers for its person and for its computer players, as every device does for its own.
    if (person) multiplayer->WriteActionData(person->uid, manager.round, person->usedEquipment);
    // The person was written above and is skipped here. The records go out before the wait because
    // the awaited uids include the players of this device.
    for (const Player* player : manager.playingPlayers)
        if (player != person && player->type != Player::Type::MAIN && MadeHere(*player))
            multiplayer->WriteActionData(player->uid, manager.round, player->usedEquipment);
    const int awaited = static_cast<int>(manager.playingPlayers.size());
    notices.StartWaitingDisplay({RoundEvent::Kind::WAITING_FOR_ACTIONS, {}, {}, awaited});
    const int currentRound = manager.round;
    const int waitTime = secondsLeft + GameManager::settings().cloudWaitTime;
    const std::vector<std::string> awaitedUids = UidsOf(manager.playingPlayers);
    co_await multiplayer->WaitForActionData(currentRound, awaitedUids, waitTime, records);
    co_await notices.WaitForStopWaitingDisplay();

    // Only consumables the robot holds are used; a record naming any other is refused.
    OrderedMap<std::string, std::vector<const Consumable*>> used;
    std::vector<std::string> refused;
    for (const auto& [uid, record] : records) {
        const std::unique_ptr<Player>* owner = manager.players.get(uid);
        // What players of this device used is not played again from their own records; their uids
        // still count as answers.
        if (!owner || MadeHere(**owner)) continue;
        const Pawn* pawn = manager.mainBoard ? manager.mainBoard->GetPlayingPawn(uid) : nullptr;
        // A robot out of the race uses nothing, but its record is not refused either.
        if (!pawn) continue;
        // An empty list of names gives an empty list of items, which is a valid answer; only a
        // missing result marks a refusal.
        auto items = CheckConsumables(*pawn, record.consumables);
        if (items)
            used.try_emplace(uid, std::move(*items));
        else
            refused.push_back(uid);
    }
    std::vector<Player*> expected = manager.playingPlayers;
    const std::vector<std::string> accepted = Accepted(records, refused);
    if (manager.mainBoard) co_await manager.ValidatePlayers(*manager.mainBoard, expected, accepted, nullptr);
    const std::vector<Player*> others = manager.playingPlayers;
    for (Player* other : others) {
        const std::vector<const Consumable*>* items = used.get(other->uid);
        // The robot is looked up once more for each player, since the validation or a card played
        // just before may have taken it out of the race.
        if (!items || !manager.mainBoard || !manager.mainBoard->GetPlayingPawn(other->uid)) continue;
        for (const Consumable* held : *items) {
            // The copy belongs to this coroutine while PlayUseCard is awaited, so the played
            // object lives on even if the held item leaves the holster meanwhile.
            std::shared_ptr<Equipment> item = held->Copy();
            co_await manager.PlayUseCard(item, *other);
        }
    }
}

// Settles the weapons of one phase: choices made here are written, pending ones are filled from
// the records, and the robots of silent players are appended to dropped. A pending choice whose
// record is refused ends with a null weapon.
Routine RemoteChooser::WaitForWeapons(std::vector<WeaponChoice>& choices, std::vector<Pawn*>& dropped) {
    if (!Online() || choices.empty()) co_return;
    if (MultiplayerManager* online = Facade())
        for (WeaponChoice& choice : choices) {
            // A pending choice belongs to another device, which writes that record itself.
            if (choice.pending) continue;
            // Every shooter answers: a choice made here that fires nothing fires the first weapon.
            if (!choice.weapon) choice.weapon = choice.targets.begin()->second.front();
            // The fallback above reads the first weapon of the first target, so a choice without a
            // weapon must come with at least one target that lists a weapon.
            online->WriteShootingData(choice.pawn.uid, manager.round, manager.phase, choice.weapon->name);
        }
    std::vector<Player*> expected;
    for (WeaponChoice& choice : choices) expected.push_back(&choice.player);
    const RoundEvent waiting{RoundEvent::Kind::WAITING_FOR_WEAPONS, choices.front().player.name,
                             choices.front().pawn.uid, static_cast<int>(choices.size())};
    MultiplayerManager::ShootingTable shootingData;
    const int currentRound = manager.round;
    const int currentPhase = manager.phase;
    const std::vector<std::string> expectedUids = UidsOf(expected);
    // One limit serves the whole exchange and is taken from the first choice; front() is valid
    // because an empty list returned at the top.
    const int maxWaitTime = choices.front().secondsLeft + GameManager::settings().cloudWaitTime;
    // The captured locals live in this coroutine's frame, which stays alive while the wait is
    // awaited below. Starting the wait without awaiting it would break that.
    CloudWait wait = [&](MultiplayerManager& online) {
        return online.WaitForShootingData(currentRound, currentPhase, expectedUids, maxWaitTime,
                                          shootingData);
    };
    co_await WaitForCloudChoices(*manager.Screens().notices, expected, waiting, wait);

    std::vector<std::string> refused;
    for (WeaponChoice& choice : choices) {
        const FirebaseManager::ShootingData* record = shootingData.get(choice.pawn.uid);
        // A weapon chosen on this device stays as it is, even though its own record comes back in
        // the table.
        if (!choice.pending || !record) continue;
        choice.weapon = CheckWeapon(choice.pawn, record->weapon);
        if (choice.weapon) continue;
        // A refused record counts as one that never came.
        Log::Error("PlayManager: Selected weapon " + record->weapon + " by " + choice.pawn.name +
                   " does not exist");
        refused.push_back(choice.pawn.uid);
    }
    const std::vector<std::string> accepted = Accepted(shootingData, refused);
    // Runs even when nothing was refused, because it also finds the expected players that have no
    // record at all.
    co_await manager.ValidatePlayers(choices.front().board, expected, accepted, &dropped);
}

// Fetches the purchases of one phase and puts the remote ones into the holsters. It writes no
// record itself; SendPurchase does that for a purchase made here.
Routine RemoteChooser::WaitForItems(Board& board, const std::vector<Pawn*>& visitors,
                                    std::vector<ItemChoice>& choices, int secondsLeft,
                                    std::vector<Pawn*>& dropped) {
    if (!Online() || visitors.empty()) co_return;
    std::vector<Player*> expected;
    for (ItemChoice& choice : choices) expected.push_back(&choice.player);
    // Visitors may be present without any choice to await. The notice then names the first
    // visitor, since expected.front() would not exist.
    const RoundEvent waiting{RoundEvent::Kind::WAITING_FOR_ITEMS,
                             expected.empty() ? visitors.front()->name : expected.front()->name,
                             visitors.front()->uid, static_cast<int>(visitors.size())};
    MultiplayerManager::ShoppingTable shoppingData;
    const int currentRound = manager.round;
    const int currentPhase = manager.phase;
    const std::vector<std::string> expectedUids = UidsOf(expected);
    const int maxWaitTime = secondsLeft + GameManager::settings().cloudWaitTime;
    CloudWait wait = [&](MultiplayerManager& online) {
        return online.WaitForShoppingData(currentRound, currentPhase, expectedUids, maxWaitTime,
                                          shoppingData);
    };
    co_await WaitForCloudChoices(*manager.Screens().notices, expected, waiting, wait);

    // A purchase no workshop may sell counts as no answer; taking nothing is one.
    std::vector<std::string> refused;
    for (ItemChoice& choice : choices) {
        // A missing record and a record without an item differ: the first means silence, the
        // second that the player took nothing, which is accepted.
        const FirebaseManager::ShoppingData* record = shoppingData.get(choice.pawn.uid);
        if (choice.pending && record && record->item &&
            !CheckPurchase(choice.player, choice.pawn, *record->item))
            refused.push_back(choice.pawn.uid);
    }
    const std::vector<std::string> accepted = Accepted(shoppingData, refused);
    co_await manager.ValidatePlayers(board, expected, accepted, &dropped);
    for (ItemChoice& choice : choices) {
        // Purchases are applied after the validation, so a robot listed as dropped gets no item.
        if (!choice.pending || Contains(dropped, &choice.pawn)) continue;
        const FirebaseManager::ShoppingData* record = shoppingData.get(choice.pawn.uid);
        if (!record || !record->item) continue;
        // The count is taken before the item is added: a holster with 2 items gives 2, although it
        // may hold 3 after the next line.
        choice.ownedBefore = choice.player.holster.Count();
        choice.player.holster.AddByName(*record->item);
    }
}

// Settles the pose of one destroyed robot. A pose chosen here is written for the other devices; a
// pending one is read from the record and checked against the candidates. When dropped comes back
// true, the pose is not to be used.
Routine RemoteChooser::WaitForSpawn(SpawnChoice& choice, bool& dropped) {
    dropped = false;
    if (!Online()) co_return;
    const Pawn& pawn = choice.pawn;
    // The pose is tested as well as the connection, because a pending choice may have none to
    // write.
    if (MultiplayerManager* online = Facade(); choice.pose && online)
        online->WriteRespawnData(pawn.uid, manager.round, choice.pose->position, choice.pose->orientation);
    const std::vector<Player*> expected{&choice.player};
    const RoundEvent waiting{RoundEvent::Kind::WAITING_FOR_SPAWN, choice.player.name, pawn.uid, 1};
    MultiplayerManager::RespawnTable respawnData;
    const std::string uid = pawn.uid;
    const int currentRound = manager.round;
    const int maxWaitTime = choice.secondsLeft + GameManager::settings().cloudWaitTime;
    CloudWait wait = [&](MultiplayerManager& online) {
        return online.WaitForRespawnData(uid, currentRound, maxWaitTime, respawnData);
    };
    co_await WaitForCloudChoices(*manager.Screens().notices, expected, waiting, wait);

    std::optional<SpawnPlanner::SpawnPose> sent;
    std::vector<std::string> refused;
    if (const FirebaseManager::FireStoreRespawnData* record = respawnData.get(uid);
        record && choice.pending) {
        Log::Info("Reading respawn data from player = " + pawn.name);
        // The board position and heading are built from the x and z of the record.
        sent = CheckRespawn(pawn, choice.candidates, Vector(record->position.x, record->position.z),
                            Vector(record->direction.x, record->direction.z));
        if (!sent) refused.push_back(uid);
    }
    std::vector<Pawn*> invalid;
    const std::vector<std::string> accepted = Accepted(respawnData, refused);
    co_await manager.ValidatePlayers(choice.board, expected, accepted, &invalid);
    // A dropped player's robot is not respawned.
    if (Contains(invalid, &choice.pawn) || !choice.board.GetPlayingPawn(uid)) {
        // Both tests are needed. ValidatePlayers drops the local player in a separate first step
        // that does not add to invalid, so that case shows only in the robot missing from the
        // race.
        dropped = true;
        co_return;
    }
    // A pose chosen on this device is kept; only a pending choice takes the sent one.
    if (choice.pending) choice.pose = sent;
}

std::string RemoteChooser::PlayerStatus(const std::string& uid) const {
    if (MultiplayerManager* multiplayer = Facade())
        if (const std::string* known = multiplayer->playerStatus.get(uid)) return *known;
    // ValidatePlayers drops the local player for any status but this one, so an unknown status
    // must not look like a reason to drop.
    return "playing";
}

bool RemoteChooser::Connected() const {
    const MultiplayerManager* multiplayer = Facade();
    // Without the online layer the device counts as cut off, and ValidatePlayers then drops its
    // own player if still racing.
    if (!multiplayer) return false;
    // A device that settled its latest exchange knows what every other device
    // decided, even when its connection blinked since; one that could not is
    // cut off, whatever its connection says now.
    if (multiplayer->lastVerdict) return multiplayer->lastVerdict->settled;
    // Decides only while no exchange has left a verdict yet.
    return multiplayer->connection();
}

bool RemoteChooser::MadeHere(const Player& player) const {
    // The manager assigns each player a chooser. Comparing addresses tells whether it is this
    // object, which stands for the players of other devices.
    return &manager.ChooserOf(player) != this;
}

void RemoteChooser::WriteDropped(const std::string& uid) const {
    // Tests for the online layer but not for an online game; ValidatePlayers calls it unless this
    // device is observing.
    if (MultiplayerManager* multiplayer = Facade()) multiplayer->WritePlayerInfo(uid, "dropped");
}

void RemoteChooser::SendProgram(const std::string& playerUid, int round,
                                const std::vector<std::string>& cards) const {
    // Offline the call does nothing, so callers need not ask first.
    if (MultiplayerManager* online = OnlineFacade()) online->WriteInstructionsData(playerUid, round, cards);
}

void RemoteChooser::SendPurchase(const std::string& playerUid, int round, int phase,
                                 const std::optional<std::string>& itemClassName) const {
    // An empty itemClassName is written too: it tells the others that the player took nothing, and
    // they need not wait for more.
    if (MultiplayerManager* online = OnlineFacade())
        online->WriteShoppingData(playerUid, round, phase, itemClassName);
}

// Returns no program at all on a refusal, so that WaitForPrograms can tell it from a real one and
// treat the player as silent.
std::optional<std::vector<std::unique_ptr<Instruction>>> RemoteChooser::CheckProgram(
    std::string_view playerName, const std::vector<std::string>& cardNames, int registers) {
    // Clamped before the comparison, so a negative count behaves like 0 and accepts just an empty
    // list.
    registers = std::max(registers, 0);
    if (static_cast<int>(cardNames.size()) != registers) {
        Log::Warning("RemoteChooser: program of " + std::string(playerName) +
                     " refused: " + std::to_string(cardNames.size()) + " cards for " +
                     std::to_string(registers) + " registers");
        return std::nullopt;
    }
    std::vector<std::unique_ptr<Instruction>> program;
    for (const std::string& name : cardNames) {
        std::unique_ptr<Instruction> card = Instruction::FromName(name);
        if (!card) {
            Log::Warning("RemoteChooser: program of " + std::string(playerName) + " refused: unknown card " +
                         name);
            // The cards built so far are freed with the local list; no part of a refused program
            // gets out.
            return std::nullopt;
        }
        program.push_back(std::move(card));
    }
    return program;
}

std::optional<std::vector<const Consumable*>> RemoteChooser::CheckConsumables(
    const Pawn& pawn, const std::vector<std::string>& names) {
    std::vector<const Consumable*> chosen;
    for (const std::string& name : names) {
        const std::string className = "Consumable_" + name;
        const Consumable* found = nullptr;
        for (const Consumable* item : pawn.holster.GetAll<Consumable>())
            if (Equipment::ClassNameOf(*item) == className &&
                std::find(chosen.begin(), chosen.end(), item) == chosen.end()) {
                // Skipping the items already chosen means that two equal names need two held
                // items. With one Toolkit held, a record naming it twice is refused.
                found = item;
                break;
            }
        if (!found) {
            Log::Warning("RemoteChooser: consumables of " + pawn.name + " refused: " + name + " is not held");
            return std::nullopt;
        }
        chosen.push_back(found);
    }
    return chosen;
}

const Weapon* RemoteChooser::CheckWeapon(const Pawn& pawn, std::string_view weaponName) {
    // Names are compared, not classes, and the first weapon with that name is taken. The pointer
    // refers to the held weapon, not to a copy.
    for (const Weapon* weapon : pawn.holster.GetAll<Weapon>())
        if (weapon->name == weaponName) return weapon;
    Log::Warning("RemoteChooser: shot of " + pawn.name + " refused: " + std::string(weaponName) +
                 " is not held");
    return nullptr;
}

std::optional<SpawnPlanner::SpawnPose> RemoteChooser::CheckRespawn(const Pawn& pawn,
                                                                   const std::vector<Vector>& candidates,
                                                                   Vector position, Vector heading) {
    // The position must be among the candidates worked out on this device, so a sent tile that is
    // not offered here is refused.
    if (std::find(candidates.begin(), candidates.end(), position) == candidates.end()) {
        Log::Warning("RemoteChooser: respawn of " + pawn.name + " refused: " + position.ToString() +
                     " is not a free tile near home");
        return std::nullopt;
    }
    // A heading between two of these directions, such as a diagonal, is refused rather than
    // rounded.
    const Vector headings[] = {Vector::forward(), Vector::right(), Vector::back(), Vector::left()};
    if (std::find(std::begin(headings), std::end(headings), heading) == std::end(headings)) {
        Log::Warning("RemoteChooser: respawn of " + pawn.name + " refused: heading " + heading.ToString() +
                     " is not a direction");
        return std::nullopt;
    }
    SpawnPlanner::SpawnPose pose;
    pose.position = position;
    pose.orientation = heading;
    return pose;
}

// Judges the holster as it is before WaitForItems adds the item. With a maxEquipmentInInventory of
// 6, a holster of 5 items passes and one of 6 is refused.
bool RemoteChooser::CheckPurchase(const Player& player, const Pawn& pawn, const std::string& className) {
    // Only a catalogue class the player does not own, with room in its holster.
    if (!PlayManager::IsShopItem(className) || player.holster.IndexOfClass(className) >= 0 ||
        player.holster.Count() >= GameManager::settings().maxEquipmentInInventory) {
        Log::Warning("PlayShop: purchase of " + className + " by " + pawn.name + " refused");
        return false;
    }
    return true;
}

bool RemoteChooser::RemoveByClassName(PlayerHolster& holster, std::string_view className) {
    const int index = holster.IndexOfClass(className);
    // The index test has to come first: a negative index means the class is not held, and indexing
    // with it would be invalid.
    return index >= 0 && holster.Remove(&holster[index]);
}

}  // namespace gs
