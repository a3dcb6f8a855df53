// The classic race's persistence and replay: the saved game written at every
// save point and read back into a running game, the poses of the scenery the
// robots knock about, and the replay of the last round on a copy of the board
// it started on.
#include <algorithm>
#include <cmath>
#include <set>

#include "ai/EqualizerAi.h"
#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "model/WeightedDeck.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/ClassicPlayManager.h"
#include "rounds/RecordPlayer.h"
#include "view/Controller.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/SceneBoardBinding.h"

namespace gs {

namespace {

// Both ranges are half open: on a layout 12 tiles wide, x from 0 up to but not including 12
// passes, and 12 itself fails. The height is not looked at.
bool InsideLayout(const BoardConfig& layout, Vector position) {
    return position.x >= 0 && position.z >= 0 && position.x < layout.GetTileSizeX() &&
           position.z < layout.GetTileSizeZ();
}

// The result is false in every case, so a check in RecordFits can log its reason and fail in a
// single return statement.
bool Refuse(const std::string& reason) {
    Log::Warning("PlayManager: the saved game does not fit: " + reason);
    return false;
}

// A stored robot as a robot of this game: no view objects, a trail of its own.
std::unique_ptr<Pawn> LoadedPawn(const Pawn& stored) {
    // The copy drops the view pointers and gets a new trail vector, because positionTrail is a
    // shared pointer: sharing it would let the running robot's steps grow the trail kept in the
    // record. A robot stored without a trail starts with an empty one.
    auto pawn = std::make_unique<Pawn>(stored.Copy());
    pawn->graphics = nullptr;
    pawn->info = nullptr;
    pawn->positionTrail = std::make_shared<std::vector<Vector>>(stored.positionTrail ? *stored.positionTrail
                                                                                     : std::vector<Vector>());
    return pawn;
}

}  // namespace

// The save works on the live record in place: it refills every part from the running game and then
// either writes or erases it. Online games leave before the record is touched, and a missing
// record or board leaves it unchanged as well.
void ClassicPlayManager::SaveGameData(bool playerTimerIsRunning, bool erase) {
    const Settings& settings = GameManager::settings();
    if (settings.cloudBased) return;
    ClassicGameData* record = GameManager::classicGameData();
    if (!record || !mainBoard) {
        Log::Warning("PlayManager: no classic game to save");
        return;
    }

    // The previous entries are copied because a player's look, type, colour and placing history
    // are carried over from them; the running Player supplies the look, type and colour just for a
    // uid with no earlier entry.
    const OrderedMap<std::string, ClassicGameData::PlayerData> old =
        record->playerDataDict ? *record->playerDataDict
                               : OrderedMap<std::string, ClassicGameData::PlayerData>();
    // Starts an empty robot map, so no robot of an earlier save survives. Its mere presence is
    // also what BuildGame later reads as a race in progress.
    record->pawns.emplace();
    record->round = round;
    record->phase = phase;
    record->playerIndex = MainPlayerIndex(mainPlayer);
    record->playerTimerIsRunning = playerTimerIsRunning;

    const OrderedMap<Pawn*, int> placement = mainBoard->PawnPlacement();
    OrderedMap<std::string, ClassicGameData::PlayerData> entries;
    for (const auto& [uid, owned] : players) {
        const Player& player = *owned;
        const ClassicGameData::PlayerData* before = old.get(uid);
        ClassicGameData::PlayerData entry(
            player.name, player.uid, before ? before->pawnResourceIndex : player.pawnResourceIndex,
            before ? before->pawnSelfieIndex : player.pawnSelfieIndex, before ? before->type : player.type,
            before ? before->Color() : player.color);
        // The equipment is copied item by item, so what happens to the live holster after this
        // save does not reach the record.
        for (int i = 0; i < player.holster.Count(); ++i)
            entry.equipment.push_back(std::shared_ptr<Equipment>(player.holster[i].Copy()));
        // Cards are stored as ids, pile by pile. BuildPlayersAndRobots turns them back into cards
        // with a new deck of the same player.
        entry.lockedCardIds = Instruction::GetIds(player.cardsInLockedRegister);
        entry.cardsInCacheIds = Instruction::GetIds(player.cardsInCache);
        entry.cardsInHandIds = Instruction::GetIds(player.cards);
        entry.cardsInRegister = Instruction::GetIds(player.cardsInRegister);
        Pawn* pawn = mainBoard->GetPawn(std::string_view(uid));
        const int* place = pawn ? placement.get(pawn) : nullptr;
        // A placement of -1 marks a player who is still racing or has no robot on the board;
        // loading puts such a player back among the playing ones.
        entry.placement = place ? *place : -1;
        if (before) entry.placementHistory = before->placementHistory;
        Log::Info("PlayManager: Saved data for player " + player.name + ": " + entry.ToString());
        entries.try_emplace(uid, std::move(entry));
    }
    record->playerDataDict = std::move(entries);
    // The robots in the board's order, which breaks ties of priority and placing.
    for (const Pawn* pawn : mainBoard->allPawns()) {
        // Robots without a player are left out, since RecordFits demands as many robots as
        // players. A uid that is met again keeps its first position in the order.
        if (!players.contains(pawn->uid) || record->pawns->contains(pawn->uid)) continue;
        Pawn copy = pawn->Copy();
        copy.graphics = nullptr;
        copy.info = nullptr;
        copy.positionTrail = std::make_shared<std::vector<Vector>>(
            pawn->positionTrail ? *pawn->positionTrail : std::vector<Vector>());
        record->pawns->try_emplace(pawn->uid, std::move(copy));
    }

    // The game is over once nobody is left at -1: placements 2, 1, 3 end it, while 2, 1, -1 do
    // not.
    const bool gameOver = std::all_of(record->playerDataDict->begin(), record->playerDataDict->end(),
                                      [](const auto& item) { return item.second.placement != -1; });
    // A finished game adds this race's place to each player's history and drops the robots.
    // Without the robot map the record no longer counts as a race to resume. Every save made while
    // all players are placed appends to the history again.
    if (gameOver) {
        for (auto& [uid, entry] : *record->playerDataDict) {
            entry.placementHistory.push_back(entry.placement);
            entry.cardsInHandIds.clear();
            entry.cardsInCacheIds.clear();
            entry.lockedCardIds.clear();
        }
        record->pawns.reset();
    }

    record->debrisData = GetDebrisData();
    ClassicGameData::BoardData boardData;
    // The checkpoints keep the board's order. RecordFits later accepts each position once and just
    // where the layout offers a checkpoint.
    for (const CheckpointTile* checkpoint : mainBoard->checkPoints())
        boardData.checkpointPositions.push_back(checkpoint->position);
    if (const AntennaTile* antenna = mainBoard->antennaTile()) boardData.antennaPosition = antenna->position;
    for (const std::shared_ptr<const BoostAddOn>& boost : mainBoard->boostAddOns())
        if (boost) boardData.boosters.push_back(*boost);
    record->boardData = std::move(boardData);
    // The counterpart is RestoreConsumables in BuildGame, which puts this state back on the board
    // of a resumed race.
    record->CaptureConsumables(*mainBoard);

    // The record in memory has been refilled by now in both cases; the flag decides only what
    // happens to the stored game.
    if (erase) {
        Log::Info("PlayManager: Erasing old gameData");
        record->Erase();
    } else {
        Log::Info("PlayManager: Saving new gameData");
        record->Save();
    }
}

// The checks run from the general to the particular and stop at the first failure, so later ones
// can rely on earlier ones: the player map exists before it is walked, and the checkpoints are
// counted before the robots are measured against them.
bool ClassicPlayManager::RecordFits(const ClassicGameData& gameData, const BoardConfig& layout) const {
    const int slots = GameManager::settings().maxSlotSize;
    if (const std::string fault = gameData.OutOfBounds(layout, GameManager::settings()); !fault.empty())
        return Refuse(fault);
    if (!gameData.playerDataDict || gameData.playerDataDict->empty()) return Refuse("it has no players");
    const auto& entries = *gameData.playerDataDict;
    const int count = static_cast<int>(entries.size());
    if (count > static_cast<int>(BoardConstruction::GetStartPositions(layout).size()))
        return Refuse("more players than start tiles");

    std::set<std::string> uids;
    std::set<int> places;
    int mains = 0;
    for (const auto& [key, entry] : entries) {
        // The map key and the uid inside the entry must agree, because BuildPlayersAndRobots files
        // players under the key but looks up entries and robots by the player's own uid.
        if (entry.uid.empty() || key != entry.uid || !uids.insert(entry.uid).second)
            return Refuse("a player's uid is missing or repeated");
        // The range test takes OTHER as the highest player type, so an enumerator added after it
        // would be refused here until this line changes.
        const int type = static_cast<int>(entry.type);
        if (type < 0 || type > static_cast<int>(Player::Type::OTHER)) return Refuse("unknown player type");
        if (entry.type == Player::Type::MAIN) ++mains;
        // A place is -1 or a number from 1 to the player count that nobody else holds. With four
        // players, 1, 3, -1, -1 passes, while 0, 5 or a second 3 is refused. The place is noted
        // only after its range has passed.
        if (entry.placement != -1 &&
            (entry.placement < 1 || entry.placement > count || !places.insert(entry.placement).second))
            return Refuse("placement of " + entry.uid);
    }
    if (gameData.round < 1) return Refuse("round");
    // Both ends are allowed: with five slots the register index may run from -1 to 5.
    if (gameData.phase < -1 || gameData.phase > slots) return Refuse("register index");
    // With two main players -1, 0 and 1 pass. The maximum with 1 lets index 0 through even when
    // the record has no main player.
    if (gameData.playerIndex < -1 || gameData.playerIndex >= std::max(mains, 1))
        return Refuse("player index");

    std::size_t checkpointCount = 0;
    if (gameData.boardData) {
        const ClassicGameData::BoardData& data = *gameData.boardData;
        const std::vector<Vector> antennas = BoardConstruction::GetPossibleAntennaPositions(layout);
        // An antenna is required just where the layout offers places for one, and it must stand
        // exactly on one of them. The test for a missing position comes first, so the search never
        // dereferences an empty optional.
        if (!antennas.empty() &&
            (!data.antennaPosition ||
             std::find(antennas.begin(), antennas.end(), *data.antennaPosition) == antennas.end()))
            return Refuse("antenna");
        std::vector<Vector> candidates;
        for (const CheckpointTile::Data& candidate :
             BoardConstruction::GetPossibleCheckpointPositions(layout))
            candidates.push_back(candidate.position);
        std::vector<Vector> chosen;
        // A checkpoint must match a candidate position of the layout and may appear once. On a
        // layout without candidates an empty list therefore passes and any position is refused.
        for (Vector position : data.checkpointPositions) {
            if (std::find(candidates.begin(), candidates.end(), position) == candidates.end() ||
                std::find(chosen.begin(), chosen.end(), position) != chosen.end())
                return Refuse("checkpoint " + position.ToString());
            chosen.push_back(position);
        }
        if (!candidates.empty() && chosen.empty()) return Refuse("no checkpoints");
        checkpointCount = chosen.size();
        for (const BoostAddOn& boost : data.boosters)
            if (!InsideLayout(layout, boost.position)) return Refuse("boost off the board");
    }

    if (gameData.pawns) {
        if (!gameData.boardData) return Refuse("robots without their board");
        // Equal counts together with the lookup of every player's key below prove a one-to-one
        // match, so the loading code can dereference its robot and player lookups without testing
        // them.
        if (static_cast<int>(gameData.pawns->size()) != count) return Refuse("robots and players differ");
        std::vector<Vector> standing;
        for (const auto& [key, entry] : entries) {
            const Pawn* pawn = gameData.pawns->get(key);
            if (!pawn || pawn->uid != key) return Refuse("no robot for " + key);
            if (pawn->visitedCheckpoints.size() > checkpointCount) return Refuse("checkpoints of " + key);
            // A finished robot never returns to a tile, so its home and position are not checked;
            // its uid and visited checkpoints already were.
            if (entry.placement != -1) continue;
            if (!pawn->inGame) return Refuse("robot of " + key + " is out of the game");
            if (!InsideLayout(layout, pawn->homePosition)) return Refuse("home of " + key);
            // A robot that is not alive needs a valid home but occupies no tile, so its position
            // may lie anywhere, even on that of another robot.
            if (!pawn->IsAlive()) continue;
            if (!InsideLayout(layout, pawn->position)) return Refuse("robot of " + key + " off the board");
            if (std::find(standing.begin(), standing.end(), pawn->position) != standing.end())
                return Refuse("two robots on " + pawn->position.ToString());
            standing.push_back(pawn->position);
        }
    }
    return true;
}

// Names, looks, types, colours and placing histories stay. Apart from what OutOfBounds tests, the
// checks in RecordFits that can still fail afterwards concern the players themselves: none, too
// many, a bad uid or an unknown type.
void ClassicPlayManager::ResetToNewGame(ClassicGameData& gameData) {
    if (gameData.playerDataDict)
        for (auto& [uid, entry] : *gameData.playerDataDict) {
            entry.equipment.clear();
            entry.lockedCardIds.clear();
            entry.cardsInRegister.clear();
            entry.cardsInCacheIds.clear();
            entry.cardsInHandIds.clear();
            entry.placement = -1;
        }
    gameData.pawns.reset();
    gameData.boardConsumables.reset();
    gameData.boardConsumablePositions.reset();
    gameData.round = 1;
    gameData.phase = -1;
    gameData.playerTimerIsRunning = false;
    gameData.playerIndex = -1;
    gameData.debrisData.reset();
    gameData.boardData.reset();
}

// The record is fetched again for StartGame because BuildGame may have reset it to a new game in
// the meantime.
void ClassicPlayManager::LoadGame() {
    if (BuildGame()) StartGame(*GameManager::classicGameData());
}

bool ClassicPlayManager::BuildGame() {
    Settings& settings = GameManager::settings();
    // These values go into the shared settings before RecordFits runs, because the settings are
    // handed to OutOfBounds there. They stay in force after this method returns.
    settings.maxHandSize = 9;
    settings.startLife = 9;
    ClassicGameData* gameData = GameManager::classicGameData();
    if (!gameData) {
        Log::Error("PlayManager: there is no classic game to load");
        return false;
    }
    const CommonGameData* common = GameManager::commonGameData();
    // The common game data names the course when it exists; the copy inside the classic record is
    // the fallback.
    const std::string layoutName =
        common ? common->boardConfigName : gameData->commonGameData.boardConfigName;
    boardConfig = CreateLayout(layoutName);
    if (!boardConfig) {
        Log::Error("PlayManager: there is no course called " + layoutName);
        return false;
    }
    // An unfit record gets a second chance as a new game. If it fails again, the fault lies in the
    // players or the course, and the layout is dropped so that no half-built game is left behind.
    if (!RecordFits(*gameData, *boardConfig)) {
        Log::Warning("PlayManager: the saved game is set up as a new game");
        ResetToNewGame(*gameData);
        if (!RecordFits(*gameData, *boardConfig)) {
            Log::Error("PlayManager: the game's players do not fit the course " + layoutName);
            boardConfig.reset();
            return false;
        }
    }
    // Round and phase are read after the possible reset, so a record set up anew starts at round 1
    // and phase -1.
    round = gameData->round;
    phase = gameData->phase;

    // The construction receives a plain pointer to the binding, so this member has to stay alive
    // for as long as the construction is used.
    sceneBinding = std::make_unique<SceneBoardBinding>(&Runtime());
    boardConstruction = std::make_unique<BoardConstruction>(sceneBinding.get());
    const ClassicGameData::BoardData* boardData = gameData->boardData ? &*gameData->boardData : nullptr;
    mainBoard = boardConstruction->ConfigureBoard(*boardConfig, boardData);
    if (!mainBoard) {
        Log::Error("PlayManager: the board of " + layoutName + " cannot be built");
        return false;
    }
    sharedBeltRubber1 = sceneBinding->sharedBeltRubber1;
    sharedBeltRubber2 = sceneBinding->sharedBeltRubber2;
    mainBoard->recordPawnTrail = true;
    showMainPlayerName = true;
    Log::Info("StartGame: ---- Loading board " + boardConfig->className);

    // The scenery has to be collected before poses can be applied, and the search needs
    // boardConfig for the group's name.
    FindDebrisObjects();
    SetDebrisData(gameData->debrisData);

    const bool resumed = gameData->pawns.has_value();
    BuildPlayersAndRobots(*gameData);
    if (resumed) {
        // A resumed race keeps the boosts it was saved with, used ones included.
        gameData->RestoreConsumables(*mainBoard);
    } else {
        // The start boosts are placed according to the robots' distances, so this has to follow
        // BuildPlayersAndRobots, which puts the robots on the board.
        std::vector<const Pawn*> racing(mainBoard->playingPawns().begin(), mainBoard->playingPawns().end());
        const std::vector<BoardConstruction::LeaderDistance> distances =
            EqualizerAi::PawnPositionStatusStart(*mainBoard, racing);
        boardConstruction->ConfigureBoostAddOnsStart(*mainBoard, distances);
    }

    std::vector<Pawn*> shown;
    // A robot may stand in more than one of the three lists; remembering those already shown sets
    // up its badge once.
    for (const std::vector<Pawn*>* list :
         {&mainBoard->playingPawns(), &mainBoard->finishedPawns(), &mainBoard->frozenPawns()})
        for (Pawn* pawn : *list) {
            if (std::find(shown.begin(), shown.end(), pawn) != shown.end()) continue;
            shown.push_back(pawn);
            const std::unique_ptr<Player>* owner = players.get(pawn->uid);
            screens.badges->SetupPlayerInfo(*pawn, owner ? (*owner)->pawnSelfieIndex : 0);
        }
    ActivatePlayerMarkers(*mainBoard);
    Controller::SetupCameraLimits(*boardConfig, -1);
    screens.notices->InGameMenuActive(true);
    if (GameManager::IsInAutoplayTestMode())
        for (Player* player : mainPlayers) player->autoPlay = true;
    return true;
}

// The work runs in three passes: players with their cards, then the player lists, then the robots.
// It relies on RecordFits having accepted the record, since it dereferences the player map and its
// lookups unchecked.
void ClassicPlayManager::BuildPlayersAndRobots(const ClassicGameData& gameData) {
    const Settings& settings = GameManager::settings();
    // The players map owns the Player objects and the other lists hold plain pointers to them, so
    // they are all rebuilt together.
    players.clear();
    playingPlayers.clear();
    finishedPlayers.clear();
    mainPlayers.clear();
    mainPlayerAiPath.clear();
    std::vector<std::pair<int, Player*>> placed;

    for (const auto& [uid, entry] : *gameData.playerDataDict) {
        auto owned =
            std::make_unique<Player>(entry.name, entry.uid, entry.pawnResourceIndex, entry.pawnSelfieIndex,
                                     entry.Color(), std::make_unique<WeightedDeck>(), entry.type);
        Player& player = *owned;
        for (const std::shared_ptr<Equipment>& item : entry.equipment)
            if (item) player.holster.Add(std::shared_ptr<Equipment>(item->Copy()));
        InstructionDeck& deck = *player.deck;
        // All four piles are looked up in the full deck before their ids are taken out of it
        // below. Cards made for saved empty moves belong to madeCards, which must outlive the
        // piles that point to them.
        player.cardsInLockedRegister =
            ClassicGameData::PlayerData::CardsFromIds(deck, entry.lockedCardIds, madeCards);
        player.cardsInCache =
            ClassicGameData::PlayerData::CardsFromIds(deck, entry.cardsInCacheIds, madeCards);
        player.cardsInRegister =
            ClassicGameData::PlayerData::CardsFromIds(deck, entry.cardsInRegister, madeCards);
        player.cards = ClassicGameData::PlayerData::CardsFromIds(deck, entry.cardsInHandIds, madeCards);
        // The cards in use are not dealt again.
        for (const std::vector<int64_t>* ids :
             {&entry.lockedCardIds, &entry.cardsInCacheIds, &entry.cardsInRegister, &entry.cardsInHandIds})
            deck.GetItems_RemoveFromIds(*ids);
        players.try_emplace(uid, std::move(owned));
        if (entry.placement < 0)
            playingPlayers.push_back(&player);
        else
            placed.emplace_back(entry.placement, &player);
        Log::Info("StartGame: " + entry.ToString());
    }
    // Players are read in map order, so the finished ones are sorted by place: places 3 and 1
    // enter finishedPlayers as 1, 3.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, player] : placed) finishedPlayers.push_back(player);

    // The saved playerIndex is a position in this list. It stays valid because saving and loading
    // both follow the order of the players map.
    for (const auto& [uid, player] : players)
        if (player->type == Player::Type::MAIN) mainPlayers.push_back(player.get());
    for (Player* player : mainPlayers)
        mainPlayerAiPath.try_emplace(
            player->uid, mainPlayers.size() == 1 ? std::make_unique<Device_CheapNavigator>()
                                                 : std::make_unique<Device_CheapNavigator>(player->color));

    // A new game gives the start tiles in a random player order; a resumed one
    // puts the robots back in the board order they were saved in.
    std::vector<Player*> order;
    if (gameData.pawns) {
        for (const auto& [uid, pawn] : *gameData.pawns) order.push_back(players.get(uid)->get());
    } else {
        for (const auto& [uid, player] : players) order.push_back(player.get());
        // An online game keeps the order of the players map; the local shuffle is skipped.
        if (!settings.cloudBased) Utility::RandomizeList(order);
    }

    std::vector<std::pair<int, std::unique_ptr<Pawn>>> finishedRobots;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Player& player = *order[i];
        const ClassicGameData::PlayerData& entry = *gameData.playerDataDict->get(player.uid);
        std::optional<Vector> startLocation;
        // Start positions are matched by place in the order, not by uid. With two stored positions
        // and three players, the third has no given start. Only newly made robots use the value.
        if (gameData.boardData && i < gameData.boardData->startPositions.size())
            startLocation = gameData.boardData->startPositions[i];

        Pawn* pawn = nullptr;
        bool inGame = true;
        if (gameData.pawns) {
            std::unique_ptr<Pawn> stored = LoadedPawn(*gameData.pawns->get(player.uid));
            if (entry.placement < 0) {
                pawn = boardConstruction->SpawnPawn(*mainBoard, std::move(stored), player.pawnResourceIndex,
                                                    player.color);
                // A robot saved while not alive is still placed on the board and stays in the
                // race, but its badge and figure are switched off.
                if (pawn && !pawn->IsAlive()) {
                    screens.badges->DeactivatePawnInfo(*pawn);
                    if (pawn->graphics) pawn->graphics->DeActivate();
                }
            } else {
                inGame = false;
                finishedRobots.emplace_back(entry.placement, std::move(stored));
            }
        } else {
            pawn = boardConstruction->SpawnPawn(*mainBoard, player.name, player.uid, player.pawnResourceIndex,
                                                player.color, startLocation, std::nullopt);
            // A new robot carries the player's equipment; a loaded one keeps its own holster.
            if (pawn) EquipPawnsWithWeapons(player);
        }
        // Finished robots skip the rest quietly, as they are handled after the loop. A robot that
        // should race but could not be spawned is logged, and loading goes on without it.
        if (!inGame || !pawn) {
            if (inGame) Log::Error("PlayManager: the robot of " + player.name + " cannot be placed");
            continue;
        }
        UpdateInfo(*mainBoard, *pawn, false);
        if (pawn->IsAlive() && pawn->graphics)
            if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn))
                StartRoutine(respawn->AnimateGraphics());
    }

    // Finished robots go straight into the finished list in the order of their
    // places, never onto a tile or into the robot map.
    std::stable_sort(finishedRobots.begin(), finishedRobots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Ownership passes to the board with the move, so the stored pointer is empty afterwards and
    // FinishPawn has to work on the returned one.
    for (auto& [place, stored] : finishedRobots) {
        stored->RemoveFromGame();
        if (Pawn* finished = BoardConstruction::SpawnPawnWithoutGraphics(*mainBoard, std::move(stored)))
            mainBoard->FinishPawn(*finished);
    }
}

// The list is emptied first, so a repeated call does not collect objects twice. A group absent
// from the scene is skipped, and just the direct children of a group are taken.
void ClassicPlayManager::FindDebrisObjects() {
    debris.clear();
    const std::string boxes = (boardConfig ? boardConfig->className : std::string()) + "_Boxes_Manually";
    for (const std::string& groupName : {boxes, std::string("Windows")}) {
        SceneObject* group = Runtime().FindObject(groupName);
        if (!group) continue;
        for (int i = 0; i < group->ChildCount(); ++i) debris.emplace_back(&group->Child(i));
    }
}

// Poses are filed by object name. When two objects share a name the first pose is kept, and
// SetDebrisData then gives it to both. Objects that no longer exist are left out.
ClassicPlayManager::DebrisMap ClassicPlayManager::GetDebrisData() const {
    DebrisMap data;
    for (const Handle<SceneObject>& object : debris)
        if (SceneObject* item = object.Get())
            data.try_emplace(item->Name(), ClassicGameData::DebrisData(*item));
    return data;
}

void ClassicPlayManager::SetDebrisData(const std::optional<DebrisMap>& debrisData) {
    if (!debrisData) {
        Log::Info("PlayManager: no debris information (new game)");
        return;
    }
    for (const Handle<SceneObject>& object : debris) {
        SceneObject* item = object.Get();
        if (!item) continue;
        const ClassicGameData::DebrisData* pose = debrisData->get(item->Name());
        // With stored poses at hand, an object missing from them is hidden rather than left where
        // the scene put it.
        if (!pose) {
            Log::Error("This check should not be needed: cannot find " + item->Name());
            item->SetActive(false);
            continue;
        }
        const glm::vec3 position = pose->GetPosition();
        const glm::quat rotation = pose->GetRotation();
        // A rotation is normalized before use, which needs a length clearly above zero: the
        // identity (0, 0, 0, 1) has length 1 and passes, while four zeros have length 0 and fail,
        // as does any infinite or undefined number.
        const bool finite = std::isfinite(position.x) && std::isfinite(position.y) &&
                            std::isfinite(position.z) && std::isfinite(rotation.x) &&
                            std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                            std::isfinite(rotation.w) && glm::length(rotation) > 0.5f;
        // The object is switched on while its pose is set; the stored flag then decides its final
        // state, even when the pose itself was refused.
        item->SetActive(true);
        if (finite) {
            item->SetPosition(position);
            item->SetRotation(glm::normalize(rotation));
        } else {
            Log::Warning("PlayManager: the stored pose of " + item->Name() + " is no pose");
        }
        item->SetActive(pose->isActive);
    }
}

// The order matters: recordPlayer is dereferenced without a test, but only after a program and a
// board of an executed round are known to exist.
bool ClassicPlayManager::HasReplay() {
    return replayPhases && replayBoard && recordPlayer->HasCompleteRecord();
}

void ClassicPlayManager::ReplayMoves() {
    if (executingMoveSequence) {
        Log::Error("PlayManager: Move sequence allready executing");
        return;
    }
    if (!HasReplay()) {
        Log::Error("PlayManager: Replay variables not set");
        return;
    }
    // The flags are set before the routine starts, so a second call during the replay stops at the
    // first check. ReplayMovesWithAi clears both at its end.
    isReplay = true;
    executingMoveSequence = true;
    phase = 0;
    StartRoutine(ReplayMovesWithAi());
}

Routine ClassicPlayManager::ReplayMovesWithAi() {
    if (mainPlayers.size() == 1) {
        const std::string& uid = mainPlayers.front()->uid;
        std::vector<Instruction*> cards;
        // The lone main player's cards are gathered register by register, so they are displayed in
        // the order they were played.
        for (const std::vector<PawnMove>& moves : *replayPhases)
            for (const PawnMove& move : moves)
                if (move.pawnName == uid) cards.push_back(move.card);
        screens.programming->DisplayInstructions(cards);
    }

    SetDebrisData(replayDebrisData);
    // The replay moves robots on a copy, and the program is copied too, so the stored round stays
    // unchanged and can be replayed again. Both copies live in the routine and last across its
    // waits.
    Board board = replayBoard->Copy();
    recordPlayer->StartPlaying();
    co_await ResetGraphicsTo(board);
    Program program = *replayPhases;
    RecordPlayer* record = recordPlayer.get();
    co_await WaitForMove(program, board, -1, true, false, false, record, true);

    isReplay = false;
    // The main board took no part in the replay, so the view is simply set back to it. The scenery
    // has no such second state and returns to the poses of the latest save; without any it stays
    // as the replay left it.
    co_await ResetGraphicsTo(*mainBoard);
    const ClassicGameData* gameData = GameManager::classicGameData();
    SetDebrisData(gameData ? gameData->debrisData : std::nullopt);
    // The sequence is released only after robots and scenery are back in place, so no new replay
    // can start from a half-restored view.
    executingMoveSequence = false;
    phase = -1;
    if (mainPlayers.size() == 1) screens.programming->DisplayLockedCards(*mainPlayers.front());
    const CommonGameData* common = GameManager::commonGameData();
    screens.programming->StartNewRound(common && common->usePlayerTimer, {});
}

}  // namespace gs
