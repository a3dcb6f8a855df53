/*
 * Checks that saved games and statistics survive being written and read, and that files which are
 * old, damaged or of another class are handled without a crash. The fixture points DataFolder at a
 * private folder, so Save, Load and Erase work on real files there, and tests can read or replace
 * the same bytes directly. SampleGame supplies one richly filled game, and ExpectSameGame compares
 * two games down to their items. Tests that need an altered file decode the bytes to a graph, edit
 * the nodes and encode it again. The last tests work in memory on colours, card ids, scenery and
 * statistics queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/Board.h"
#include "model/ClassicDeck.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/Instructions.h"
#include "model/PuzzleStats.h"
#include "model/PuzzleStats2.h"
#include "platform/device/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using Bytes = std::vector<uint8_t>;

// A private data folder for one test, removed afterwards.
class SavedRecords : public ::testing::Test {
protected:
    // The process id and the test name keep test runs in parallel processes apart. The removal
    // clears what a crashed run with the same process id may have left, so a test starts without
    // any saved record.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-records-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
    }
    // The path is reset before the folder goes, so code that runs after this test no longer points
    // at a deleted place.
    void TearDown() override {
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }
    // A missing file gives an empty vector rather than an error, which is why callers check for
    // emptiness where it matters.
    Bytes FileBytes(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole file, creating the folder when no save has done so yet. The temporary
    // stream closes at the end of its statement, so the bytes can be read back as soon as this
    // returns.
    void WriteFile(const std::string& name, const Bytes& bytes) const {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
};

// An item with fixed texts, so that the pinned bytes do not follow the kinds' descriptions.
template <class K>
std::shared_ptr<K> Item(int64_t id) {
    auto item = std::make_shared<K>();
    item->id = id;
    // The last two digits of the id make the name: 638712345678901235 gives "Item 35", 7 gives
    // "Item 7", and -5000000000 gives "Item 0". Changing these texts changes the golden bytes.
    item->name = "Item " + std::to_string(id % 100);
    item->information = "About item " + std::to_string(id % 100);
    return item;
}

// Two players with their robots mid-game: equipment (one worn shield),
// checkpoints reached, card ids of every list, a boost, board data, scenery
// and a mine lying on the board.
ClassicGameData SampleGame() {
    // The contents are tied to the golden file and to numbers expected in several tests, so a
    // change here means writing the golden file again and checking those tests. Where a field can
    // be absent, one robot often has it and the other lacks it, as with the trail and the previous
    // position.
    ClassicGameData game;
    game.commonGameData = {"Classic", "C0_Chess", 2, true, 30, 10};
    game.aiLevel = 1;
    game.round = 4;
    game.phase = 2;
    game.playerTimerIsRunning = true;
    game.playerIndex = 0;

    // These ids do not fit in 32 bits, neither the positive ones nor the negative one, so
    // narrowing them anywhere on the way to the file and back would show.
    auto twin = Item<Weapon_TwinLaser>(638712345678901234);
    auto shield = Item<Device_Shield>(638712345678901235);
    shield->shieldPoints = 1;
    auto laser = Item<Weapon_Laser>(-5000000000LL);
    auto mine = Item<Consumable_Mine>(7);

    // The colour is split into four numbers with the lowest byte first, so 0x80C0FF10 is stored as
    // 0x10, 0xFF, 0xC0, 0x80.
    ClassicGameData::PlayerData ada("Ada", "uid-a", 2, 5, Player::Type::MAIN, 0x80C0FF10u);
    // These are the same shared items that go into Ada's holster below, not equal copies. The
    // round trip test relies on that when it compares pointers.
    ada.equipment = {twin, shield};
    ada.lockedCardIds = {87};
    // Negative ids stand for cards outside the numbered deck: -2 is Instruction::dummyId and -1 is
    // Instruction::repairId. Card 87 is in the last register and also in the locked list.
    ada.cardsInRegister = {12, -2, 40, -1, 87};
    ada.cardsInHandIds = {5, 6, 7};
    ada.placementHistory = {2, 1};
    ClassicGameData::PlayerData bot("Bot", "uid-b", 1, 0, Player::Type::AI, 0xFF0000FFu);
    bot.equipment = {laser, mine};
    bot.cardsInCacheIds = {33};
    bot.placement = 1;
    // The dictionary is absent in a new game, so it has to be created before players can be added.
    game.playerDataDict.emplace();
    // Not in alphabetical order: the file keeps the player order.
    game.playerDataDict->try_emplace("uid-b", bot);
    game.playerDataDict->try_emplace("uid-a", ada);

    // The pawn is copied into the game further down, so its fields must be set before that. The
    // holster copy still shares its items with the player entry.
    Pawn a("Ada", "uid-a", Vector(1, 0), Vector::forward());
    a.holster.Add(twin);
    a.holster.Add(shield);
    a.positionTrail = std::make_shared<std::vector<Vector>>(std::vector<Vector>{{1, 0}, {1, 1}, {2, 1}});
    a.position = Vector(2, 1);
    a.orientation = Vector::right();
    a.previousPosition = Vector(1, 1);
    a.life = 7;
    a.destroyedIndex = 3;
    a.homePosition = Vector(4, 4);
    a.homeOrientation = Vector::left();
    a.visitedCheckpoints = {0};
    a.visitedShops = {2};
    a.damageTaken = 4;
    a.damageGiven = 1;
    a.traversedTiles = 9;
    a.deaths = 1;
    a.timeUsed = 41;
    Pawn b("Bot", "uid-b", Vector(3, 0), Vector::forward());
    b.holster.Add(laser);
    // Bot covers the absent forms: no trail at all, which differs from an empty one, and no
    // previous position.
    b.positionTrail = nullptr;
    b.previousPosition.reset();
    b.life = 9;
    b.isPoweredDown = true;
    b.inShoopingQueue = 1;
    b.frozen = true;
    b.frozenIndex = 0;
    b.inGame = false;
    b.visitedCheckpoints = {1, 0};
    b.kills = 2;
    game.pawns.emplace();
    game.pawns->try_emplace("uid-b", b);
    game.pawns->try_emplace("uid-a", a);

    // The two lists are paired by index. Code 0 is a mine, so this puts one mine on (3, 3).
    game.boardConsumables = std::vector<int>{0};
    game.boardConsumablePositions = std::vector<Vector>{{3, 3}};

    game.debrisData.emplace();
    ClassicGameData::DebrisData crate;
    crate.name = "Crate";
    crate.isActive = true;
    crate.pos_x = 1.5f;
    crate.pos_y = -0.25f;
    crate.pos_z = 8;
    // Equal y and w parts make a quarter turn about the vertical axis. The comparison after
    // loading is exact, which works because the floats are stored in binary.
    crate.rot_y = 0.70710677f;
    crate.rot_w = 0.70710677f;
    game.debrisData->try_emplace("Crate", crate);

    ClassicGameData::BoardData board;
    board.antennaPosition = Vector(2, 5);
    board.checkpointPositions = {{4, 4}, {0, 6}};
    board.boosters.emplace_back("Bot", "uid-b", Vector(3, 1), Vector::forward(), 2);
    board.boosters.back().active = false;
    game.boardData = board;
    return game;
}

// Everything a stored item holds, as text, so that items compare field by field.
std::string Describe(const Equipment& e) {
    std::string s = Equipment::ClassNameOf(e) + "|" + e.name + "|" + std::to_string(e.id) + "|" +
                    std::to_string(e.cost) + "|" + std::to_string(e.quantity) + "|" + e.information;
    // Each cast adds the fields of one branch of the class tree. A new kind with fields of its own
    // needs a line here, or a loss of those fields in the file would go unnoticed.
    if (auto* w = dynamic_cast<const Weapon*>(&e))
        s += "|" + std::to_string(static_cast<int>(w->direction)) + "|" + std::to_string(w->damage) + "|" +
             std::to_string(w->range);
    if (auto* c = dynamic_cast<const Consumable*>(&e)) s += "|" + std::to_string(c->damage);
    if (auto* d = dynamic_cast<const Device_Shield*>(&e)) s += "|" + std::to_string(d->shieldPoints);
    if (auto* d = dynamic_cast<const Device_Anchor*>(&e)) s += "|" + std::to_string(d->shieldPoints);
    return s;
}
std::vector<std::string> Describe(const std::vector<std::shared_ptr<Equipment>>& items) {
    std::vector<std::string> out;
    // An empty entry becomes the text "null", so it shows up as a difference in a comparison
    // instead of being dereferenced.
    for (const auto& item : items) out.push_back(item ? Describe(*item) : "null");
    return out;
}
std::vector<std::string> Describe(const PlayerHolster& holster) {
    std::vector<std::string> out;
    for (int i = 0; i < holster.Count(); ++i) out.push_back(Describe(holster[i]));
    return out;
}

void ExpectSamePawn(const Pawn& a, const Pawn& b) {
    SCOPED_TRACE(a.uid);
    // The trail is held by pointer, and two loaded games never share it. Presence is compared
    // first, then the positions themselves, so a trail that turned from absent to empty still
    // fails.
    EXPECT_EQ(!!a.positionTrail, !!b.positionTrail);
    if (a.positionTrail && b.positionTrail) {
        EXPECT_EQ(*a.positionTrail, *b.positionTrail);
    }
    EXPECT_EQ(Describe(a.holster), Describe(b.holster));
    EXPECT_EQ(a.life, b.life);
    EXPECT_EQ(a.inGame, b.inGame);
    EXPECT_EQ(a.frozen, b.frozen);
    EXPECT_EQ(a.frozenIndex, b.frozenIndex);
    EXPECT_EQ(a.destroyedIndex, b.destroyedIndex);
    EXPECT_EQ(a.previousPosition, b.previousPosition);
    EXPECT_EQ(a.startPosition, b.startPosition);
    EXPECT_EQ(a.startOrientation, b.startOrientation);
    EXPECT_EQ(a.homePosition, b.homePosition);
    EXPECT_EQ(a.homeOrientation, b.homeOrientation);
    EXPECT_EQ(a.isPoweredDown, b.isPoweredDown);
    EXPECT_EQ(a.inShoopingQueue, b.inShoopingQueue);
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.damageTaken, b.damageTaken);
    EXPECT_EQ(a.damageGiven, b.damageGiven);
    EXPECT_EQ(a.traversedTiles, b.traversedTiles);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_EQ(a.deaths, b.deaths);
    EXPECT_EQ(a.timeUsed, b.timeUsed);
    EXPECT_EQ(a.visitedCheckpoints, b.visitedCheckpoints);
    EXPECT_EQ(a.visitedShops, b.visitedShops);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.orientation, b.orientation);
}

template <class V>
std::vector<std::string> Keys(const OrderedMap<std::string, V>& map) {
    // The keys come out in the map's own order, so comparing two such lists also checks that the
    // order of players or robots was kept.
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Plain fields use EXPECT, so one run reports as many differences as it can. Presence and keys use
// ASSERT, because the lookups after them dereference the other game's entry. A failed ASSERT
// leaves this function only, and the calling test goes on.
void ExpectSameGame(const ClassicGameData& a, const ClassicGameData& b) {
    EXPECT_EQ(a.commonGameData, b.commonGameData);
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(a.aiLevel, b.aiLevel);
    EXPECT_EQ(a.round, b.round);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.playerTimerIsRunning, b.playerTimerIsRunning);
    EXPECT_EQ(a.playerIndex, b.playerIndex);
    EXPECT_EQ(a.boardConsumables, b.boardConsumables);
    EXPECT_EQ(a.boardConsumablePositions, b.boardConsumablePositions);

    ASSERT_EQ(!!a.playerDataDict, !!b.playerDataDict);
    if (a.playerDataDict) {
        // Equal key lists guarantee that get(uid) finds an entry in the other game for each uid
        // visited below.
        ASSERT_EQ(Keys(*a.playerDataDict), Keys(*b.playerDataDict));
        for (const auto& [uid, p] : *a.playerDataDict) {
            SCOPED_TRACE(uid);
            const auto& q = *b.playerDataDict->get(uid);
            EXPECT_EQ(p.name, q.name);
            EXPECT_EQ(p.uid, q.uid);
            EXPECT_EQ(p.pawnResourceIndex, q.pawnResourceIndex);
            EXPECT_EQ(p.type, q.type);
            EXPECT_EQ(p.color, q.color);
            EXPECT_EQ(Describe(p.equipment), Describe(q.equipment));
            EXPECT_EQ(p.lockedCardIds, q.lockedCardIds);
            EXPECT_EQ(p.cardsInRegister, q.cardsInRegister);
            EXPECT_EQ(p.cardsInCacheIds, q.cardsInCacheIds);
            EXPECT_EQ(p.cardsInHandIds, q.cardsInHandIds);
            EXPECT_EQ(p.placementHistory, q.placementHistory);
            EXPECT_EQ(p.placement, q.placement);
            EXPECT_EQ(p.pawnSelfieIndex, q.pawnSelfieIndex);
        }
    }
    ASSERT_EQ(!!a.pawns, !!b.pawns);
    if (a.pawns) {
        ASSERT_EQ(Keys(*a.pawns), Keys(*b.pawns));
        for (const auto& [uid, pawn] : *a.pawns) ExpectSamePawn(pawn, *b.pawns->get(uid));
    }
    ASSERT_EQ(!!a.debrisData, !!b.debrisData);
    if (a.debrisData) {
        ASSERT_EQ(Keys(*a.debrisData), Keys(*b.debrisData));
        for (const auto& [key, d] : *a.debrisData) {
            const auto& e = *b.debrisData->get(key);
            EXPECT_EQ(d.name, e.name);
            EXPECT_EQ(d.isActive, e.isActive);
            EXPECT_EQ(d.GetPosition(), e.GetPosition());
            EXPECT_EQ(d.GetRotation(), e.GetRotation());
        }
    }
    ASSERT_EQ(!!a.boardData, !!b.boardData);
    if (a.boardData) {
        EXPECT_EQ(a.boardData->antennaPosition, b.boardData->antennaPosition);
        EXPECT_EQ(a.boardData->startPositions, b.boardData->startPositions);
        EXPECT_EQ(a.boardData->checkpointPositions, b.boardData->checkpointPositions);
        // The sizes must agree before the loop, since it indexes both lists with the count of the
        // first.
        ASSERT_EQ(a.boardData->boosters.size(), b.boardData->boosters.size());
        for (size_t i = 0; i < a.boardData->boosters.size(); ++i) {
            const BoostAddOn &x = a.boardData->boosters[i], &y = b.boardData->boosters[i];
            EXPECT_EQ(x.position, y.position);
            EXPECT_EQ(x.direction, y.direction);
            EXPECT_EQ(x.speed, y.speed);
            EXPECT_EQ(x.ownerUid, y.ownerUid);
            EXPECT_EQ(x.ownerName, y.ownerName);
            EXPECT_EQ(x.active, y.active);
        }
    }
}

std::filesystem::path GoldenPath() {
    return std::filesystem::path(GS_MODEL_TEST_DATA) / "classic-game.data00";
}

Bytes ReadGolden() {
    std::ifstream in(GoldenPath(), std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    // A function that returns a value cannot use ASSERT, so a missing golden file is recorded as a
    // failure and the caller gets no bytes.
    if (bytes.empty()) ADD_FAILURE() << "no golden file at " << GoldenPath();
    return bytes;
}

// Member names of every class the file describes, by class name.
std::map<std::string, std::vector<std::string>> ClassMembers(const serial::Graph& graph) {
    // Strings and arrays are left out because they are not class nodes. Objects of the same class
    // write to the same entry, so each name appears once however many objects there are.
    std::map<std::string, std::vector<std::string>> classes;
    for (const auto& [id, node] : graph.objects)
        if (node.kind == serial::Node::Kind::Class && node.meta)
            classes[node.meta->name] = node.meta->memberNames;
    return classes;
}

// Follows a member that refers to another object and returns that object. The node must have class
// data. An unknown name records a failure and falls back to the first value, and a reference
// without a target gives an empty node, since a reference has to be returned in either case.
const serial::Node& Member(const serial::Graph& graph, const serial::Node& node, const std::string& name) {
    int index = node.meta->Find(name);
    EXPECT_GE(index, 0) << name;
    const serial::Value& value = node.values.at(static_cast<size_t>(index < 0 ? 0 : index));
    const serial::Node* target = graph.Find(value.id);
    EXPECT_TRUE(target) << name;
    static const serial::Node none;
    return target ? *target : none;
}

TEST_F(SavedRecords, ClassicGameMatchesTheGoldenBytesAndTheRecordLayout) {
    // The classic game lives in "data00" and the statistics in "data01". The tests read and
    // replace the files under these names.
    SampleGame().Save();
    const Bytes bytes = FileBytes("data00");
    ASSERT_FALSE(bytes.empty());

    // The structure, as a generic decoder sees it.
    serial::NrbfDecoder decoder;
    auto graph = decoder.Decode(bytes);
    ASSERT_TRUE(graph) << decoder.Error();
    const auto classes = ClassMembers(*graph);
    // In this format a private field of a base class carries the class name and a plus sign in
    // front, and an automatic property is stored under its backing field. The three names recur in
    // every equipment kind, after the fields of the class itself.
    const std::string eq[] = {"Equipment+<cost>k__BackingField", "Equipment+<quantity>k__BackingField",
                              "Equipment+<information>k__BackingField"};
    // The lists are compared in order, because values in the file follow the order of the member
    // names. Moving a field in a record therefore fails here, even when its name and type stay the
    // same.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"ClassicGameData",
         {"commonGameData", "difficulty", "aiLevel", "playerDataDict", "pawns", "boardConsumables",
          "boardConsumablePositions", "round", "phase", "playerTimerIsRunning", "playerIndex", "debrisData",
          "boardData", "BinaryFile`1+fileVersion", "BinaryFile`1+DEBUG_PRINT"}},
        {"CommonGameData",
         {"playManagerName", "boardConfigName", "numOfPlayers", "usePlayerTimer", "playerInstructionTime",
          "playerActionTime"}},
        {"ClassicGameData+PlayerData",
         {"name", "uid", "pawnResourceIndex", "type", "color", "equipment", "lockedCardIds",
          "cardsInRegister", "cardsInCacheIds", "cardsInHandIds", "placementHistory", "placement",
          "pawnSelfieIndex"}},
        {"ClassicGameData+DebrisData",
         {"name", "isActive", "pos_x", "pos_y", "pos_z", "rot_x", "rot_y", "rot_z", "rot_w"}},
        {"ClassicGameData+BoardData",
         {"antennaPosition", "startPositions", "checkpointPositions", "boosters"}},
        {"Vector", {"x", "z"}},
        {"BoostAddOn",
         {"position", "direction", "speed", "ownerUid", "ownerName", "<active>k__BackingField"}},
        {"PlayerHolster", {"equipment"}},
        {"Pawn",
         {"positionTrail",
          "holster",
          "<life>k__BackingField",
          "<inGame>k__BackingField",
          "<frozen>k__BackingField",
          "<frozenIndex>k__BackingField",
          "<destroyedIndex>k__BackingField",
          "<previousPosition>k__BackingField",
          "startPosition",
          "startOrientation",
          "<homePosition>k__BackingField",
          "<homeOrientation>k__BackingField",
          "<isPoweredDown>k__BackingField",
          "<inShoopingQueue>k__BackingField",
          "<uid>k__BackingField",
          "<name>k__BackingField",
          "<damageTaken>k__BackingField",
          "<damageGiven>k__BackingField",
          "<traversedTiles>k__BackingField",
          "<kills>k__BackingField",
          "<deaths>k__BackingField",
          "<timeUsed>k__BackingField",
          "visitedCheckpoints",
          "visitedShops",
          "Shooter+<position>k__BackingField",
          "Shooter+<orientation>k__BackingField"}},
        {"Weapon_TwinLaser",
         {"name", "id", "Weapon+<direction>k__BackingField", "Weapon+<damage>k__BackingField",
          "Weapon+<range>k__BackingField", eq[0], eq[1], eq[2]}},
        {"Weapon_Laser",
         {"name", "id", "Weapon+<direction>k__BackingField", "Weapon+<damage>k__BackingField",
          "Weapon+<range>k__BackingField", eq[0], eq[1], eq[2]}},
        {"Device_Shield", {"shieldPoints", "name", "id", eq[0], eq[1], eq[2]}},
        {"Consumable_Mine", {"name", "id", "Consumable+<damage>k__BackingField", eq[0], eq[1], eq[2]}},
        {"Player+Type", {"value__"}},
        {"Weapon+Direction", {"value__"}},
    };
    // The check runs both ways: this loop finds classes that are missing or laid out differently,
    // and the next one finds classes that nobody listed.
    for (const auto& [name, members] : expected) {
        ASSERT_TRUE(classes.contains(name)) << name;
        EXPECT_EQ(classes.at(name), members) << name;
    }
    // Besides the game classes, only the collections.
    for (const auto& [name, members] : classes)
        if (!expected.contains(name)) {
            EXPECT_TRUE(name.starts_with("System.Collections.Generic.")) << name;
        }

    // A few values along the paths the profile fixes.
    const serial::Node& root = *graph->Find(graph->rootId);
    EXPECT_EQ(root.meta->name, "ClassicGameData");
    EXPECT_EQ(root.values[static_cast<size_t>(root.meta->Find("BinaryFile`1+fileVersion"))].AsInt32(), 1);
    EXPECT_EQ(root.values[static_cast<size_t>(root.meta->Find("boardData"))].kind,
              serial::Value::Kind::Reference);
    const serial::Node& players = Member(*graph, root, "playerDataDict");
    EXPECT_TRUE(
        players.meta->name.starts_with("System.Collections.Generic.Dictionary`2[[System.String, mscorlib"));
    EXPECT_NE(players.meta->name.find("[ClassicGameData+PlayerData, GameRecords"), std::string::npos);
    const serial::Node& pairs = Member(*graph, players, "KeyValuePairs");
    // The pairs stand in the order in which SampleGame added the players, so "uid-b" comes first
    // although "uid-a" sorts before it.
    ASSERT_EQ(pairs.values.size(), 2u);
    const serial::Node& firstPair = *graph->Find(pairs.values[0].id);
    EXPECT_EQ(Member(*graph, firstPair, "key").text, "uid-b");
    const serial::Node& bot = Member(*graph, firstPair, "value");
    const auto& typeInfo = bot.meta->memberTypes[static_cast<size_t>(bot.meta->Find("color"))];
    EXPECT_EQ(typeInfo.binaryType, serial::BinaryType::PrimitiveArray);
    const serial::Node& color = Member(*graph, bot, "color");
    ASSERT_EQ(color.values.size(), 4u);
    // Bot's colour 0xFF0000FF gives 0xFF, 0, 0, 0xFF, so the first and the last number are both
    // 0xFF.
    EXPECT_EQ(color.values[0].AsInt32(), 0xFF);
    EXPECT_EQ(color.values[3].AsInt32(), 0xFF);
    const serial::Node& lockedList = Member(*graph, bot, "cardsInCacheIds");
    EXPECT_TRUE(lockedList.meta->name.starts_with("System.Collections.Generic.List`1[[System.Int64"));
    // A list keeps its elements in an inner array named _items. The element type has to be 64 bits
    // wide here, matching the type of the card ids.
    EXPECT_EQ(Member(*graph, lockedList, "_items").elementType.primitive, serial::PrimitiveType::Int64);
    // The boost's BoardData and the robots' empty trail.
    const serial::Node& boardData = Member(*graph, root, "boardData");
    EXPECT_EQ(boardData.meta->name, "ClassicGameData+BoardData");

    // One string comparer for the whole file, which every dictionary references
    // (a reader that rebuilds a dictionary through its comparer needs one): a
    // system class record without members and without a library.
    const std::string comparerName =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    std::vector<int32_t> comparers;
    for (const auto& [id, node] : graph->objects)
        if (node.meta && node.meta->name == comparerName) comparers.push_back(id);
    // The checks below use the first id found, so the test stops here unless there is exactly one.
    ASSERT_EQ(comparers.size(), 1u);
    int dictionaries = 0;
    for (const auto& [id, node] : graph->objects) {
        if (!node.meta || !node.meta->name.starts_with("System.Collections.Generic.Dictionary`2[[")) continue;
        ++dictionaries;
        const serial::Value& comparer = node.values.at(static_cast<size_t>(node.meta->Find("Comparer")));
        EXPECT_EQ(comparer.kind, serial::Value::Kind::Reference);
        EXPECT_EQ(comparer.id, comparers.front());
    }
    EXPECT_EQ(dictionaries, 3) << "players, robots and scenery";
    // Builds by hand the record that the comparer must have in the file: a byte for the record
    // type, the object id with its lowest byte first, the class name with its length in front, and
    // a member count of zero.
    Bytes record = {4};
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(static_cast<uint8_t>(static_cast<uint32_t>(comparers.front()) >> shift));
    // The length is written seven bits at a time, and the high bit says that another byte follows.
    // The name has 146 characters, so the two bytes are 0x92 (18 plus the marker 0x80) and 0x01.
    // This two-byte form holds for lengths from 128 to 16383.
    record.push_back(static_cast<uint8_t>(comparerName.size() | 0x80));
    record.push_back(static_cast<uint8_t>(comparerName.size() >> 7));
    record.insert(record.end(), comparerName.begin(), comparerName.end());
    record.insert(record.end(), {0, 0, 0, 0});  // no members, and a system class names no library
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), record.begin(), record.end()), bytes.end());

    // The bytes, pinned. Set GS_UPDATE_GOLDEN=1 to write the file again after
    // a deliberate format change (which also needs a new record version).
    if (std::getenv("GS_UPDATE_GOLDEN")) {
        std::ofstream(GoldenPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(bytes, ReadGolden()) << "the stored form of the classic game changed";
}

TEST_F(SavedRecords, ClassicGameRoundTripsFieldByField) {
    const ClassicGameData game = SampleGame();
    game.Save();
    test::LogCapture log;
    // The reader is kept in a variable because HasValidFile reports on the load made through that
    // same object.
    ClassicGameData reader;
    auto loaded = reader.Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(reader.HasValidFile());
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
    ExpectSameGame(game, *loaded);

    // An item held by a player and its robot is one object in the file, and
    // reads back as one item, shared as holster copies share it.
    const Pawn& ada = *loaded->pawns->get("uid-a");
    // Index 1 is the shield in both lists. Comparing the pointers shows that it was read as one
    // item, so wear on the shield is seen from the player and from the robot alike.
    EXPECT_EQ(ada.holster.Share(1).get(), loaded->playerDataDict->get("uid-a")->equipment[1].get());

    // A fresh game (no players, robots or board data yet) reads back as fresh.
    ClassicGameData fresh;
    fresh.Save();
    auto again = ClassicGameData().Load();
    ASSERT_TRUE(again);
    ExpectSameGame(fresh, *again);
    // Absent parts must stay absent, not come back as empty dictionaries or default board data.
    EXPECT_FALSE(again->pawns);
    EXPECT_FALSE(again->boardData);
}

TEST_F(SavedRecords, TheGoldenFileLoadsAsTheSampleGame) {
    // This file does not come from the encoder of the current build, so the test catches a change
    // made to writer and reader together, which a plain round trip would miss.
    WriteFile("data00", ReadGolden());
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    ExpectSameGame(SampleGame(), *loaded);
}

// Runs a shell command with its output in `log`; true when it exits with 0.
bool RunCommand(const std::string& command, const std::filesystem::path& log) {
    // The paths are put in single quotes for the shell. Each call starts the log anew, so after a
    // failure it holds the output of the latest command.
    return std::system((command + " >'" + log.string() + "' 2>&1").c_str()) == 0;
}

// How often each object of the file is referenced.
std::map<int32_t, int> ReferenceCounts(const serial::Graph& graph) {
    // Counts each use of an object by a member or an array slot. An object used once has the count
    // 1, and one that nothing refers to, such as the root, has no entry.
    std::map<int32_t, int> counts;
    for (const auto& [id, node] : graph.objects)
        for (const serial::Value& value : node.values)
            if (value.kind == serial::Value::Kind::Reference) ++counts[value.id];
    return counts;
}

// The saved game crosses a real .NET runtime both ways. Mono's own
// BinaryFormatter reads the file the game writes, and writes it back as a .NET
// program makes it (tests/model/dotnet/GameRecords.cs declares the classes):
// one empty array shared by the empty lists of a type, one Vector for a
// robot's start and home, one list for a player's equipment and its robot's
// holster, the runtime's comparer in every dictionary. That file loads here
// with every value of the game that was saved. Mono comes from scripts/setup.
TEST_F(SavedRecords, SavedGamesCrossADotNetRuntimeBothWays) {
    const std::filesystem::path source =
        std::filesystem::path(GS_MODEL_TEST_DATA).parent_path() / "dotnet" / "GameRecords.cs";
    const std::filesystem::path log = folder / "dotnet.log";
    // Reads the log when called. The test macros evaluate their message only on failure, so this
    // gives the output of the command that just failed.
    auto output = [&] {
        const Bytes bytes = FileBytes("dotnet.log");
        return std::string(bytes.begin(), bytes.end());
    };
    // The folder has to exist before the first command, because the shell opens the log in it. A
    // missing mcs or mono makes the test fail; it is not skipped.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(RunCommand("command -v mcs && command -v mono", log))
        << "mcs and mono are missing: scripts/setup installs them";
    const std::filesystem::path program = folder / "GameRecords.exe";
    ASSERT_TRUE(RunCommand("mcs -nologo -out:'" + program.string() + "' '" + source.string() + "'", log))
        << output();

    const ClassicGameData game = SampleGame();
    game.Save();
    ASSERT_TRUE(RunCommand("mono '" + program.string() + "' copy '" + (folder / "data00").string() + "' '" +
                               (folder / "dotnet.data00").string() + "'",
                           log))
        << output();
    const Bytes written = FileBytes("dotnet.data00");
    serial::NrbfDecoder decoder;
    auto graph = decoder.Decode(written);
    ASSERT_TRUE(graph) << decoder.Error();

    // The file shows the sharing it is meant to try.
    const std::map<int32_t, int> references = ReferenceCounts(*graph);
    int sharedEmptyArrays = 0, sharedVectors = 0, sharedLists = 0, comparers = 0;
    for (const auto& [id, count] : references) {
        const serial::Node& node = *graph->Find(id);
        // Objects with a single use say nothing about sharing and are passed over.
        if (count < 2) continue;
        if (node.kind == serial::Node::Kind::PrimitiveArray && node.values.empty()) ++sharedEmptyArrays;
        if (node.meta && node.meta->name == "Vector") ++sharedVectors;
        if (node.meta && node.meta->name.starts_with("System.Collections.Generic.List`1[[Equipment"))
            ++sharedLists;
        if (node.meta && node.meta->name.starts_with("System.Collections.Generic.GenericEqualityComparer`1"))
            comparers += count;
    }
    EXPECT_GE(sharedEmptyArrays, 2) << "the empty Int32 and Int64 arrays";
    EXPECT_GE(sharedVectors, 1);
    // Ada's equipment and her robot's holster hold the same two items. Bot has a laser and a mine
    // but only the laser in his holster, so his two lists differ and cannot be one.
    EXPECT_EQ(sharedLists, 1);
    EXPECT_EQ(comparers, 3) << "one comparer for the three dictionaries";

    // Load reads from a fixed file name, so the bytes from the other runtime have to take the
    // place of the game saved earlier.
    WriteFile("data00", written);
    test::LogCapture quiet;
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    ExpectSameGame(game, *loaded);
}

TEST_F(SavedRecords, EveryStorableEquipmentKindRoundTrips) {
    PlayerHolster holster;
    int64_t id = 9000000000000000000;
    // The kinds come from the registry, so a newly registered one takes part without a change to
    // this loop.
    for (const std::string& name : ClassRegistry<Equipment>::Global().Names()) {
        // The navigator cannot be stored, as a later test shows, and it would make the whole save
        // fail.
        if (name == "Device_CheapNavigator") continue;
        std::shared_ptr<Equipment> item = Equipment::FromClassName(name);
        ASSERT_TRUE(item) << name;
        // Each item gets its own id and changed fields, so an item rebuilt from its class name
        // alone would not match. The ids start at 9 * 10^18, close to the largest 64-bit number
        // but with ample room to count up.
        item->id = id++;
        item->cost = 3;
        item->quantity = 2;
        item->information = "changed " + name;
        if (auto* w = dynamic_cast<Weapon*>(item.get())) {
            w->direction = Weapon::Direction::BACK;
            w->damage = 7;
            w->range = 3;
        }
        if (auto* c = dynamic_cast<Consumable*>(item.get())) c->damage = 9;
        if (auto* d = dynamic_cast<Device_Shield*>(item.get())) d->shieldPoints = 2;
        if (auto* d = dynamic_cast<Device_Anchor*>(item.get())) d->shieldPoints = 5;
        holster.Add(item);
    }
    // Fixes the number of storable kinds. Registering or removing a kind changes it, and an item
    // that did not reach the holster would show here too.
    ASSERT_EQ(holster.Count(), 14);
    ClassicGameData game;
    game.pawns.emplace();
    Pawn pawn("Ada", "uid-a", Vector(0, 0), Vector::forward());
    pawn.holster = holster;
    game.pawns->try_emplace("uid-a", pawn);
    game.Save();
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Describe(loaded->pawns->get("uid-a")->holster), Describe(holster));
}

TEST_F(SavedRecords, OtherStatsRoundTrip) {
    ClassicStats stats;
    ClassicStats::CourseEntry entry{"C0_Chess",        3, 12, 1, 4, 7, 60, 2, 1, 2, 95, 6, 1, 30,
                                    std::string("Ada")};
    // A run without a player name must come back without one, not with an empty text.
    ClassicStats::CourseEntry nameless{"C3_Vault", 0, 20, 4, 9, 0, 31, 0, 3, 0, 120, 4, 0, 0, std::nullopt};
    stats.courses = {entry, nameless};
    stats.Save();
    auto loadedStats = ClassicStats().Load();
    ASSERT_TRUE(loadedStats);
    EXPECT_EQ(loadedStats->courses, stats.courses);
    EXPECT_TRUE(loadedStats->cups.empty());

    PuzzleStats2 puzzles;
    puzzles.levelEntries = {{"Level1", 0, 1, 2, 3, "6c1f0b8e"}, {"Level2", 1, 0, 0, 1, ""}};
    puzzles.Save();
    auto loadedPuzzles = PuzzleStats2().Load();
    ASSERT_TRUE(loadedPuzzles);
    EXPECT_EQ(loadedPuzzles->levelEntries, puzzles.levelEntries);

    PuzzleStats older;
    older.levelEntries = {{"Level9", 2, 8, 1, 2}};
    older.Save();
    auto loadedOlder = PuzzleStats().Load();
    ASSERT_TRUE(loadedOlder);
    EXPECT_EQ(loadedOlder->levelEntries, older.levelEntries);
}

// Both classes use the same file, so the second save replaces the first. The class name stored at
// the root decides which of them can load it, and the other one gets nothing.
TEST_F(SavedRecords, PuzzleFileLoadsOnlyAsTheClassItHolds) {
    test::LogCapture log;
    PuzzleStats older;
    older.levelEntries = {{"Level9", 2, 8, 1, 2}};
    older.Save();
    EXPECT_TRUE(PuzzleStats().Load());
    EXPECT_FALSE(PuzzleStats2().Load());

    PuzzleStats2 newer;
    newer.levelEntries = {{"Level1", 0, 1, 2, 3, "g"}};
    newer.Save();
    EXPECT_TRUE(PuzzleStats2().Load());
    EXPECT_FALSE(PuzzleStats().Load());
    EXPECT_TRUE(log.Contains("expected class PuzzleStats, found PuzzleStats2"));
}

TEST_F(SavedRecords, ClassicGameOfAnotherVersionGivesNone) {
    ClassicGameData game = SampleGame();
    game.Save();
    // The same record written by a build whose classic game had version 0.
    Bytes bytes = FileBytes("data00");
    serial::NrbfDecoder decoder;
    auto graph = decoder.Decode(bytes);
    ASSERT_TRUE(graph);
    serial::Node& root = graph->objects.at(graph->rootId);
    // The version is changed in the decoded graph and encoded again, so the file differs from a
    // good one in this value alone and stays well formed.
    root.values[static_cast<size_t>(root.meta->Find("BinaryFile`1+fileVersion"))] = serial::Value::Int32(0);
    auto older = serial::NrbfEncoder().Encode(*graph);
    ASSERT_TRUE(older);
    WriteFile("data00", *older);

    test::LogCapture log;
    ClassicGameData reader;
    EXPECT_FALSE(reader.Load());
    EXPECT_FALSE(reader.HasValidFile());
    // Another version is an expected case, so the record counts as absent and no warning is
    // logged.
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
}

// Writes `graph` with every member `member` of the classes named `className` left out.
Bytes WithoutMember(serial::Graph graph, const std::string& className, const std::string& member) {
    for (auto& [id, node] : graph.objects) {
        if (node.kind != serial::Node::Kind::Class || !node.meta || node.meta->name != className) continue;
        int index = node.meta->Find(member);
        if (index < 0) continue;
        // Objects of one class may share their class data, so it is copied before the change.
        // Editing it in place would hide the member from the next object, whose value would then
        // stay behind and no longer match the names. Names, types and values run in parallel and
        // must lose the same index.
        auto meta = std::make_shared<serial::ClassMeta>(*node.meta);
        meta->memberNames.erase(meta->memberNames.begin() + index);
        meta->memberTypes.erase(meta->memberTypes.begin() + index);
        node.meta = meta;
        node.values.erase(node.values.begin() + index);
    }
    return serial::NrbfEncoder().Encode(graph).value_or(Bytes{});
}

// A default depends on the difficulty of the entry. Without their own values, difficulties 0 and 1
// give 4 players and 2 and 3 give 6; the AI level is 0 for difficulty 0 and otherwise 1; the time
// setting is 0, 30, 30 and 15 in turn.
TEST_F(SavedRecords, MissingOptionalMembersTakeTheirAfterReadDefaults) {
    ClassicStats stats;
    // Difficulty 3 written by an earlier version, and a later entry keeping its values.
    stats.courses = {{"C0_Chess", 1, 10, 2, 0, 0, 0, 0, 0, 3, 0, 99, 99, 99, std::string("gone")},
                     {"C0_Chess", 1, 10, 2, 0, 0, 0, 0, 0, 0, 0, 99, 99, 99, std::string("gone")}};
    std::string error;
    auto bytes = serial::Serialize(stats, ClassicStats::libraryName, error);
    ASSERT_TRUE(bytes) << error;
    auto graph = serial::NrbfDecoder().Decode(*bytes);
    ASSERT_TRUE(graph);
    Bytes old = *bytes;
    // Each pass starts from the result of the one before, so all four members are gone at the end.
    for (const char* member : {"nPlayers", "aiLevel", "timeSetting", "playerName"}) {
        old = WithoutMember(*serial::NrbfDecoder().Decode(old), "ClassicStats+CourseEntry", member);
        ASSERT_FALSE(old.empty());
    }
    struct Case {
        int difficulty, nPlayers, aiLevel, timeSetting;
    };
    for (const Case c : {Case{0, 4, 0, 0}, Case{1, 4, 1, 30}, Case{2, 6, 1, 30}, Case{3, 6, 1, 15}}) {
        // Each case decodes the stripped file afresh and sets its difficulty on both entries. The
        // first entry is then checked.
        auto g = *serial::NrbfDecoder().Decode(old);
        for (auto& [id, node] : g.objects)
            if (node.meta && node.meta->name == "ClassicStats+CourseEntry")
                node.values[static_cast<size_t>(node.meta->Find("difficulty"))] =
                    serial::Value::Int32(c.difficulty);
        WriteFile("data01", *serial::NrbfEncoder().Encode(g));
        auto loaded = ClassicStats().Load();
        ASSERT_TRUE(loaded) << c.difficulty;
        const auto& e = loaded->courses[0];
        EXPECT_EQ(e.nPlayers, c.nPlayers) << c.difficulty;
        EXPECT_EQ(e.aiLevel, c.aiLevel) << c.difficulty;
        EXPECT_EQ(e.timeSetting, c.timeSetting) << c.difficulty;
        EXPECT_FALSE(e.playerName) << c.difficulty;
    }
    // Present values stay, whatever the difficulty.
    stats.Save();
    auto kept = ClassicStats().Load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->courses[0].nPlayers, 99);
    EXPECT_EQ(kept->courses[0].timeSetting, 99);
    // The second entry has difficulty 0, whose default AI level would be 0, so 99 shows that
    // defaults fill in missing members and do not replace stored ones.
    EXPECT_EQ(kept->courses[1].aiLevel, 99);

    // A player entry of an earlier version without its portrait index.
    SampleGame().Save();
    auto game = serial::NrbfDecoder().Decode(FileBytes("data00"));
    ASSERT_TRUE(game);
    WriteFile("data00", WithoutMember(*game, "ClassicGameData+PlayerData", "pawnSelfieIndex"));
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->playerDataDict->get("uid-a")->pawnSelfieIndex, 0);
    // The member after the gap must not slide into it: the hand is checked to show that other
    // members still get their own values.
    EXPECT_EQ(loaded->playerDataDict->get("uid-a")->cardsInHandIds, (std::vector<int64_t>{5, 6, 7}));
    // A member that is not optional may not be missing.
    WriteFile("data00", WithoutMember(*game, "ClassicGameData+PlayerData", "placement"));
    EXPECT_FALSE(ClassicGameData().Load());
}

// The second save must leave nothing of the longer file behind it. Erase on a file that does not
// exist is a normal case and logs nothing, whether the file was erased before or never saved.
TEST_F(SavedRecords, ShorterSaveOverALongerOneAndEraseOfAMissingFile) {
    SampleGame().Save();
    const auto longer = FileBytes("data00").size();
    ClassicGameData shorter;
    shorter.round = 2;
    shorter.Save();
    EXPECT_LT(FileBytes("data00").size(), longer);
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->round, 2);
    EXPECT_FALSE(loaded->playerDataDict);

    test::LogCapture log;
    shorter.Erase();
    EXPECT_FALSE(std::filesystem::exists(folder / "data00"));
    shorter.Erase();
    ClassicStats().Erase();
    EXPECT_TRUE(log.lines.empty());
    // Erase removes the file but leaves the record in memory as it was.
    EXPECT_EQ(shorter.round, 2);
}

TEST_F(SavedRecords, UnstorableOrUnknownEquipmentFailsCleanly) {
    test::LogCapture log;
    // The navigator points at a board tile: the save fails and the old file stays.
    ClassicGameData game = SampleGame();
    game.Save();
    const Bytes before = FileBytes("data00");
    // One item that cannot be stored is enough to stop the whole save.
    game.playerDataDict->get("uid-a")->equipment.push_back(Equipment::FromClassName("Device_CheapNavigator"));
    game.Save();
    EXPECT_TRUE(log.Contains("File: could not save data00"));
    EXPECT_EQ(FileBytes("data00"), before);

    // A class name outside the list of equipment kinds, though of the same length.
    Bytes foreign = before;
    // Both names have 15 characters, so the length stored in front of the name still fits and the
    // file stays readable up to the point where the kind is looked up.
    const std::string name = "Consumable_Mine", other = "Consumable_Bomb";
    auto at = std::search(foreign.begin(), foreign.end(), name.begin(), name.end());
    ASSERT_NE(at, foreign.end());
    std::copy(other.begin(), other.end(), at);
    WriteFile("data00", foreign);
    EXPECT_FALSE(ClassicGameData().Load());
    EXPECT_TRUE(log.Contains("unknown kind Consumable_Bomb of Equipment"));
}

TEST_F(SavedRecords, EmptyEquipmentEntriesAreDroppedOnLoad) {
    SampleGame().Save();
    auto graph = serial::NrbfDecoder().Decode(FileBytes("data00"));
    ASSERT_TRUE(graph);
    // Null out the first item of every equipment list, in the holsters and in the player entries.
    int lists = 0;
    for (auto& [id, node] : graph->objects) {
        if (!node.meta ||
            (node.meta->name != "PlayerHolster" && node.meta->name != "ClassicGameData+PlayerData"))
            continue;
        const serial::Node& list = Member(*graph, node, "equipment");
        // Member returns a constant node, so the array is looked up again in the graph to be
        // changed. The count stored in the list is left alone, which makes the empty slot a real
        // entry of the list and not spare room.
        serial::Node& items =
            graph->objects.at(list.values[static_cast<size_t>(list.meta->Find("_items"))].id);
        items.values[0] = serial::Value::Null();
        ++lists;
    }
    // Two holsters and two player entries make four lists. Each loses one item, which also
    // explains the four warnings below.
    ASSERT_EQ(lists, 4);
    WriteFile("data00", *serial::NrbfEncoder().Encode(*graph));
    test::LogCapture log;
    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Count(Log::Level::WARNING), 4);
    const PlayerHolster& holster = loaded->pawns->get("uid-a")->holster;
    // Ada's holster held the twin laser and the shield. The laser was in slot 0, so the shield is
    // left, now at index 0 and still with its single point.
    ASSERT_EQ(holster.Count(), 1);
    EXPECT_EQ(holster[0].name, "Item 35");
    EXPECT_EQ(holster.TakeShieldPoints(), 1);
    EXPECT_EQ(Describe(loaded->playerDataDict->get("uid-b")->equipment),
              Describe({SampleGame().playerDataDict->get("uid-b")->equipment[1]}));
}

// Damaged files must read as none or as a record, never crash (run under the
// address sanitizer); whatever reads must also write again.
TEST_F(SavedRecords, TruncatedAndFlippedClassicGamesNeverCrash) {
    test::LogCapture log;
    const Bytes golden = ReadGolden();
    ASSERT_FALSE(golden.empty());
    auto tryRead = [](const Bytes& bytes) {
        std::string error;
        auto record = serial::Deserialize<ClassicGameData>(bytes, error);
        if (record) {
            // A damaged file may still give a record with odd values, and such a record has to be
            // storable as well.
            EXPECT_TRUE(serial::Serialize(*record, ClassicGameData::libraryName, error)) << error;
        }
        return record.has_value();
    };
    int readable = 0;
    // Tries each length from 0 to one byte short of the full file. None of them may give a record.
    for (size_t n = 0; n < golden.size(); ++n)
        readable += tryRead(Bytes(golden.begin(), golden.begin() + static_cast<long>(n)));
    EXPECT_EQ(readable, 0) << "a record without its end";

    // The fixed seed makes the same damage come back in each run, so a failure can be repeated.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<size_t> at(0, golden.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        Bytes flipped = golden;
        // Overwrites one to four places, depending on the round: round 6 leaves a remainder of 2
        // and so writes three. Places can repeat and a byte can get its old value, so fewer bytes
        // may really change.
        for (int k = round % 4; k >= 0; --k) flipped[at(random)] = static_cast<uint8_t>(byte(random));
        // The result is ignored, because a changed byte inside a number or a text can leave a
        // readable record.
        tryRead(flipped);
    }
}

TEST_F(SavedRecords, ConsumablesOnTheBoardSurviveSaveAndLoad) {
    Board board("Small", 4, 3);
    auto mine = Consumable::FromName("Mine");
    auto cogs = Consumable::FromName("Cogs");
    ASSERT_TRUE(board.SetConsumable({1, 2}, std::shared_ptr<const Consumable>(std::move(mine))));
    ASSERT_TRUE(board.SetConsumable({0, 1}, std::shared_ptr<const Consumable>(std::move(cogs))));
    ClassicGameData game;
    game.CaptureConsumables(board);
    // Cogs have code 1 and mines code 0. The mine was laid first but comes second here: the lists
    // follow the positions on the board, with (0, 1) before (1, 2), and not the order of laying.
    EXPECT_EQ(game.boardConsumables, (std::vector<int>{1, 0}));
    EXPECT_EQ(game.boardConsumablePositions, (std::vector<Vector>{{0, 1}, {1, 2}}));
    game.Save();

    auto loaded = ClassicGameData().Load();
    ASSERT_TRUE(loaded);
    Board resumed("Small", 4, 3);
    EXPECT_EQ(loaded->RestoreConsumables(resumed), 2);
    ASSERT_TRUE(resumed.GetConsumable({1, 2}));
    EXPECT_TRUE(dynamic_cast<const Consumable_Mine*>(resumed.GetConsumable({1, 2})));
    EXPECT_TRUE(dynamic_cast<const Consumable_Cogs*>(resumed.GetConsumable({0, 1})));

    // A tampered list: unknown codes, tiles off the board and unmatched entries are skipped.
    test::LogCapture log;
    ClassicGameData bad;
    // Taken in pairs, code 7 is unknown, the mine at (9, 9) is off the 4 by 3 board, and the cogs
    // at (2, 2) are laid, which gives 1. The fourth code has no position.
    bad.boardConsumables = std::vector<int>{7, 0, 1, 0};
    bad.boardConsumablePositions = std::vector<Vector>{{0, 0}, {9, 9}, {2, 2}};
    Board other("Small", 4, 3);
    EXPECT_EQ(bad.RestoreConsumables(other), 1);
    EXPECT_TRUE(other.GetConsumable({2, 2}));
    EXPECT_FALSE(other.GetConsumable({0, 0}));
    EXPECT_TRUE(log.Contains("unknown consumable code 7"));
    EXPECT_TRUE(log.Contains("the unmatched ones are dropped"));
    // Nothing stored: nothing laid.
    EXPECT_EQ(ClassicGameData().RestoreConsumables(other), 0);
}

TEST(SavedPlayerData, ColourPacksAndSavedProgramsKeepTheEmptyMove) {
    ClassicGameData::PlayerData player("Ada", "uid-a", 1, 2, Player::Type::CLOUD, 0x80C0FF10u);
    EXPECT_EQ(player.color, (std::array<int32_t, 4>{0x10, 0xFF, 0xC0, 0x80}));
    EXPECT_EQ(player.Color(), 0x80C0FF10u);
    // Channels out of range keep their low 8 bits.
    player.color = {0x1FF, -1, 0, 0x100};
    // 0x1FF and -1 both keep 0xFF, and 0 and 0x100 both keep 0, so the packed value is 0x0000FFFF.
    EXPECT_EQ(player.Color(), 0x0000FFFFu);
    EXPECT_EQ(player.ToString(), "[PlayerData]Ada, place=-1, hand=0, reg=0, lock=0, cache=0");

    test::LogCapture log;
    ClassicDeck deck;
    // Owns the cards that are made on the spot, while the returned list holds plain pointers. It
    // has to live as long as that list is used.
    std::vector<std::unique_ptr<Instruction>> made;
    auto cards = ClassicGameData::PlayerData::CardsFromIds(deck, {12, -2, 40, -1, -2}, made);
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[0], deck.CardWithId(12));
    EXPECT_EQ(cards[1]->id, Instruction::dummyId);
    EXPECT_TRUE(dynamic_cast<Instruction_Dummy*>(cards[1]));
    EXPECT_EQ(cards[3]->id, Instruction::repairId);
    // Each -2 gets a card of its own. Those two are all that was made, so the repair card is not
    // among the newly made ones.
    EXPECT_NE(cards[1], cards[4]);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
    // Other negative ids are still refused by the deck.
    EXPECT_TRUE(ClassicGameData::PlayerData::CardsFromIds(deck, {-7}, made).empty());
}

TEST(SavedDebris, TakesTheWorldPoseOfASceneObject) {
    SceneRuntime runtime;
    SceneObject& parent = runtime.CreateObject("Pile");
    parent.SetPosition({10, 0, 0});
    SceneObject& crate = runtime.CreateObject("Crate", &parent);
    crate.SetLocalPosition({1, 2, 3});
    crate.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    crate.SetActive(false);
    ClassicGameData::DebrisData debris(crate);
    EXPECT_EQ(debris.name, "Crate");
    EXPECT_FALSE(debris.isActive);
    // The parent stands at (10, 0, 0) and is not turned, so the local (1, 2, 3) becomes (11, 2,
    // 3). Storing the local position would lose the parent's share.
    EXPECT_EQ(debris.GetPosition(), glm::vec3(11, 2, 3));
    // The dot product of two unit rotations is 1 when they are the same. The small tolerance
    // allows for rounding.
    EXPECT_NEAR(glm::dot(debris.GetRotation(), crate.Rotation()), 1.0f, 1e-6f);
}

TEST(SavedStatsQueries, BestEntryOfACourseAndDifficulty) {
    ClassicStats stats;
    // The second value is the number of stars and the tenth the difficulty. For course A at
    // difficulty 1 the entries have 1 and 2 stars, so 2 wins; the 3 stars belong to another
    // difficulty or another course.
    stats.courses = {{"A", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, {}},
                     {"A", 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, {}},
                     {"A", 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, {}},
                     {"B", 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, {}}};
    auto best = stats.CourseEntryWithMaxStars("A", 1);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->stars, 2);
    EXPECT_FALSE(stats.CourseEntryWithMaxStars("A", 3));
    EXPECT_FALSE(stats.CourseEntryWithMaxStars("C", 1));
    stats.cups = {{"Cup", 2, 10, 0}, {"Cup", 4, 5, 0}, {"Cup", 1, 30, 1}};
    ASSERT_TRUE(stats.CupEntryWithMaxPlacement("Cup", 0));
    // The larger placement number wins, 4 over 2, among the entries whose last value matches the
    // one asked for. The entry with 1 has another last value and is left out.
    EXPECT_EQ(stats.CupEntryWithMaxPlacement("Cup", 0)->placement, 4);
    EXPECT_FALSE(stats.CupEntryWithMaxPlacement("Cup", 2));
}

}  // namespace
}  // namespace gs
