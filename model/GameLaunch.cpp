/*
 * Turns one launch description into the record that a classic game, a puzzle or the tutorial
 * starts from. Each of the three builders takes its shared part from CommonRecord, which branches
 * on mode, so mode must already name the game being built. The classic builder walks the whole
 * seat list, while the other two use a single seat chosen by SoloSeat. The launch itself is left
 * unchanged, and equipment is created anew on each call.
 */
#include "model/GameLaunch.h"

#include <memory>

#include "model/Equipment.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// The seat a one-player mode plays with.
GameLaunch::Seat SoloSeat(const std::vector<GameLaunch::Seat>& players) {
    if (!players.empty()) return players.front();
    // The fallback keeps the other Seat defaults, including model 0 and one "Weapon_Laser", so a
    // solo record can be built from an empty player list.
    GameLaunch::Seat seat;
    seat.name = "Player";
    return seat;
}

// New items of the classes named, in order; an unknown name is logged and skipped.
std::vector<std::shared_ptr<Equipment>> MakeEquipment(const std::vector<std::string>& classNames) {
    std::vector<std::shared_ptr<Equipment>> items;
    for (const std::string& className : classNames)
        if (std::unique_ptr<Equipment> item = Equipment::FromClassName(className))
            items.push_back(std::move(item));
    return items;
}

}  // namespace

CommonGameData GameLaunch::CommonRecord() const {
    CommonGameData common;
    common.playManagerName = mode;
    common.boardConfigName = course;
    if (mode == PUZZLE || mode == TUTORIAL) {
        // A puzzle or the tutorial has one player and no player clock; the
        // tutorial's action time keeps its default.
        common.numOfPlayers = 1;
        common.usePlayerTimer = false;
        common.playerInstructionTime = -1;
        if (mode == PUZZLE) common.playerActionTime = -1;
        return common;
    }
    // Counts seats, repeated uids included; NewClassicRecord replaces the number once it knows
    // which seats were kept.
    common.numOfPlayers = static_cast<int>(players.size());
    common.usePlayerTimer = playerTimer;
    common.playerInstructionTime = instructionSeconds;
    common.playerActionTime = actionSeconds;
    return common;
}

ClassicGameData GameLaunch::NewClassicRecord() const {
    ClassicGameData record;
    OrderedMap<std::string, ClassicGameData::PlayerData> table;
    for (size_t i = 0; i < players.size(); ++i) {
        const Seat& seat = players[i];
        // Two seats without a uid collide when they share a name. The reference binds to a string
        // inside the seat, so it stays valid for the whole pass.
        const std::string& uid = seat.uid.empty() ? seat.name : seat.uid;
        if (table.contains(uid)) {
            Log::Error("GameLaunch: two players have the uid " + uid + "; the second is left out");
            continue;
        }
        // The default portrait follows the position in the seat list, not in the table: if seat 1
        // is left out as a duplicate, seat 2 still gets portrait 2.
        ClassicGameData::PlayerData entry(seat.name, uid, seat.model,
                                          seat.portrait.value_or(static_cast<int>(i)), seat.type, seat.color);
        entry.equipment = MakeEquipment(seat.equipment);
        table.insert_or_assign(uid, std::move(entry));
    }
    record.commonGameData = CommonRecord();
    // Overrides the seat count with the entries really kept: four seats with one repeated uid give
    // 3. This has to come before the table is moved from on the next line.
    record.commonGameData.numOfPlayers = static_cast<int>(table.size());
    record.playerDataDict = std::move(table);
    record.aiLevel = aiLevel;
    return record;
}

// Of the seat, just the model, name and colour are used; its portrait and equipment have no effect
// on a puzzle.
PuzzleGameData GameLaunch::PuzzleRecord() const {
    const Seat seat = SoloSeat(players);
    PuzzleGameData record;
    record.commonGameData = CommonRecord();
    record.boardConfigNames = collectionLevels;
    record.pawnResourceIndex = seat.model;
    record.pawnSelfieIndex = 0;
    record.playerName = seat.name;
    record.playerColor = seat.color;
    record.collection = collection;
    record.collectionName = collectionName;
    return record;
}

TutorialGameData GameLaunch::TutorialRecord() const {
    const Seat seat = SoloSeat(players);
    TutorialGameData record;
    record.commonGameData = CommonRecord();
    // Unlike a puzzle, the tutorial takes the seat's equipment, so an empty list there means
    // starting with none.
    record.equipment = MakeEquipment(seat.equipment);
    record.pawnResourceIndex = seat.model;
    record.pawnSelfieIndex = 0;
    record.tutorialChapterIndex = tutorialChapter;
    record.playerName = seat.name;
    record.playerColor = seat.color;
    return record;
}

}  // namespace gs
