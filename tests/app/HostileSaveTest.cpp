#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/Weapons.h"
#include "tests/app/ClassicFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using test::ClassicEnvironment;
using test::ClassicScene;

// Saved games that are well formed but hold values no game produces, each
// written with the game's own writer and loaded as the resume button loads
// it: the file read through the record, then the classic load path. A file
// the reader refuses gives no record; a record outside the bounds is refused
// with a line naming its field and set up as a new game of the same players.
// Either way, and for the saves that do fit, the game then plays two rounds:
// no hang, no overflow, no crash (the sanitizer build runs these too).
class HostileSaves : public ::testing::Test {
protected:
    // What a hostile save does to a real one.
    struct Row {
        const char* what;
        std::function<void(ClassicGameData&)> spoil;
        // The refusal expected in the log; empty for a save that loads as it stands.
        std::string refusal;
        // True when the file itself is refused, before any record exists.
        bool fileRefused = false;
        // True when the players themselves do not fit, so that no new game of
        // them can be set up either: nothing is built.
        bool buildsNothing = false;
    };

    void SetUp() override {
        environment.NewGame("Chess", 1, 7);
        Utility::SeedSharedGenerators(41, 42);
        test::LogCapture quiet;
        ClassicScene scene("Chess");
        scene.manager->onSave = [&](bool, bool erase) {
            if (erase) return;
            const int phase = GameManager::classicGameData()->phase;
            if (scene.manager->round != 2 || (phase != 2 && phase != 5)) return;
            if (std::optional<ClassicGameData> loaded = ClassicGameData().Load())
                (phase == 2 ? midRound : afterLastRegister) = std::move(*loaded);
        };
        scene.manager->LoadGame();
        ASSERT_TRUE(
            scene.RunUntil([&] { return scene.manager->round > 2 || scene.manager->gameIsFinished; }));
        ASSERT_TRUE(midRound && afterLastRegister);
        ASSERT_TRUE(midRound->pawns);
    }

    static ClassicGameData::PlayerData& Entry(ClassicGameData& record, const char* uid) {
        return *record.playerDataDict->get(uid);
    }
    static Pawn& Robot(ClassicGameData& record, const char* uid) { return *record.pawns->get(uid); }

    // Saves the spoiled record, loads it as the game does and plays two rounds.
    void Check(const Row& row, const ClassicGameData& base) {
        SCOPED_TRACE(row.what);
        test::LogCapture log;
        ClassicGameData record = base;
        // A spoil of the file itself comes after the save.
        if (!row.fileRefused) row.spoil(record);
        record.Save();
        if (row.fileRefused) row.spoil(record);
        std::optional<ClassicGameData> loaded = ClassicGameData().Load();
        if (row.fileRefused) {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(log.Contains(row.refusal)) << row.refusal;
            environment.NewGame("Chess", 1, 7);
        } else {
            ASSERT_TRUE(loaded);
            environment.game = std::move(*loaded);
        }
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        if (row.buildsNothing) {
            EXPECT_FALSE(manager.BuildGame());
            EXPECT_TRUE(log.Contains("PlayManager: the saved game does not fit: " + row.refusal))
                << row.refusal;
            EXPECT_TRUE(log.Contains("PlayManager: the game's players do not fit the course Chess"));
            EXPECT_FALSE(manager.mainBoard);
            return;
        }
        ASSERT_TRUE(manager.BuildGame());
        if (!row.fileRefused && !row.refusal.empty()) {
            const std::string refused = "PlayManager: the saved game does not fit: ";
            bool named = false;
            for (const Log::Line& line : log.lines)
                named = named ||
                        (line.text.starts_with(refused) && line.text.find(row.refusal) != std::string::npos);
            EXPECT_TRUE(named) << row.refusal;
            EXPECT_EQ(manager.round, 1);
            EXPECT_EQ(manager.phase, -1);
        } else {
            EXPECT_FALSE(log.Contains("does not fit"));
        }
        EXPECT_EQ(manager.players.size(), 8u);
        EXPECT_EQ(test::DeckFaults(manager), "");
        const int start = manager.round;
        manager.StartGame(environment.game);
        EXPECT_TRUE(scene.RunUntil([&] { return manager.round >= start + 2 || manager.gameIsFinished; }));
        EXPECT_EQ(test::DeckFaults(manager), "");
    }

    ClassicEnvironment environment;
    std::optional<ClassicGameData> midRound, afterLastRegister;
};

// A card id that player `uid` holds in none of its lists.
int64_t FreeCard(const ClassicGameData::PlayerData& entry) {
    for (int64_t id = 0;; ++id) {
        bool held = false;
        for (const std::vector<int64_t>* list :
             {&entry.lockedCardIds, &entry.cardsInCacheIds, &entry.cardsInHandIds, &entry.cardsInRegister})
            held = held || std::find(list->begin(), list->end(), id) != list->end();
        if (!held) return id;
    }
}

// Hands far beyond what the rules deal (they made the computer players'
// search run for minutes or for ever) and cards held in two places.
TEST_F(HostileSaves, HandsAndCards) {
    auto deck = [] {
        std::vector<int64_t> ids;
        for (int64_t id = 0; id < InstructionDeck::size; ++id) ids.push_back(id);
        return ids;
    };
    auto hand = [&](ClassicGameData& r, const char* uid, std::vector<int64_t> ids) {
        ClassicGameData::PlayerData& entry = Entry(r, uid);
        entry.lockedCardIds.clear();
        entry.cardsInCacheIds.clear();
        entry.cardsInRegister.clear();
        entry.cardsInHandIds = std::move(ids);
    };
    const std::string tooMany = "playerDataDict[a1].cardsInHandIds holds ";
    const Row rows[] = {
        {"a computer player holds every card of the deck", [&](ClassicGameData& r) { hand(r, "a1", deck()); },
         tooMany + "90, more than 17"},
        {"the deck and 200 repair cards",
         [&](ClassicGameData& r) {
             std::vector<int64_t> ids = deck();
             ids.insert(ids.end(), 200, Instruction::repairId);
             hand(r, "a1", ids);
         },
         tooMany + "290"},
        {"1000 repair cards",
         [&](ClassicGameData& r) { hand(r, "a1", std::vector<int64_t>(1000, Instruction::repairId)); },
         tooMany + "1000"},
        {"seven computer players with the whole deck each",
         [&](ClassicGameData& r) {
             for (const char* uid : {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}) hand(r, uid, deck());
         },
         tooMany + "90"},
        {"a card in the cache and the hand",
         [](ClassicGameData& r) {
             ClassicGameData::PlayerData& entry = Entry(r, "a1");
             ASSERT_FALSE(entry.cardsInHandIds.empty());
             entry.cardsInCacheIds.push_back(entry.cardsInHandIds.front());
         },
         "playerDataDict[a1].cardsInCacheIds and cardsInHandIds both hold card"},
        {"a card in the cache and a locked register",
         [](ClassicGameData& r) {
             ClassicGameData::PlayerData& entry = Entry(r, "a2");
             const int64_t card = FreeCard(entry);
             entry.lockedCardIds.push_back(card);
             entry.cardsInCacheIds.push_back(card);
         },
         "playerDataDict[a2].lockedCardIds and cardsInCacheIds both hold card"},
        {"six registers", [](ClassicGameData& r) { Entry(r, "a3").cardsInRegister.resize(6, -2); },
         "playerDataDict[a3].cardsInRegister holds 6, more than 5"},
    };
    for (const Row& row : rows) Check(row, *midRound);
}

// Values at the ends of the int range: the game's sums and distances on them
// overflowed. Each is refused by the field that holds it.
TEST_F(HostileSaves, ValuesThatWouldOverflow) {
    std::vector<Row> rows = {
        {"life -2^31", [](ClassicGameData& r) { Robot(r, "a1").life = INT_MIN; },
         "pawns[a1].life -2147483648 is outside 0 to 9"},
        {"life 2^31-1", [](ClassicGameData& r) { Robot(r, "a1").life = INT_MAX; },
         "pawns[a1].life 2147483647"},
        {"round 2^31-1", [](ClassicGameData& r) { r.round = INT_MAX; }, "round 2147483647"},
        {"a laser of 2^30 points beside a power amplifier",
         [](ClassicGameData& r) {
             auto laser = std::make_shared<Weapon_Laser>();
             laser->damage = 1 << 30;
             auto amplifier = std::make_shared<Device_PowerAmp>();
             Entry(r, "a1").equipment = {laser, amplifier};
             PlayerHolster& holster = Robot(r, "a1").holster;
             holster.Clear();
             holster.Add(laser);
             holster.Add(amplifier);
         },
         "playerDataDict[a1].equipment[0].damage 1073741824 is outside 0 to 1"},
        {"two shields of 2^31-1 points",
         [](ClassicGameData& r) {
             for (int i = 0; i < 2; ++i) {
                 auto shield = std::make_shared<Device_Shield>();
                 shield->shieldPoints = INT_MAX;
                 Robot(r, "a1").holster.Add(shield);
             }
         },
         ".shieldPoints 2147483647 is outside 0 to 3"},
        {"a checkpoint reached as the 2^31-1st robot",
         [](ClassicGameData& r) { Robot(r, "a1").visitedCheckpoints = {INT_MAX}; },
         "pawns[a1].visitedCheckpoints 2147483647 is outside 0 to 7"},
        {"a destroyed robot at 2^31-1, 2^31-1",
         [](ClassicGameData& r) {
             Pawn& pawn = Robot(r, "a1");
             pawn.life = 0;
             pawn.position = Vector(INT_MAX, INT_MAX);
         },
         "pawns[a1].position 2147483647, 2147483647 is far from the board"},
        {"a heading of 2^31-1", [](ClassicGameData& r) { Robot(r, "a2").orientation = Vector(INT_MAX, 0); },
         "pawns[a2].orientation 2147483647, 0 is no heading"},
        {"a destruction stamp of 2^31-1", [](ClassicGameData& r) { Robot(r, "a2").destroyedIndex = INT_MAX; },
         "pawns[a2].destroyedIndex 2147483647"},
    };
    const std::pair<const char*, int Pawn::*> counters[] = {
        {"damageTaken", &Pawn::damageTaken},
        {"damageGiven", &Pawn::damageGiven},
        {"traversedTiles", &Pawn::traversedTiles},
        {"kills", &Pawn::kills},
        {"deaths", &Pawn::deaths},
        {"timeUsed", &Pawn::timeUsed},
    };
    for (const auto& [name, counter] : counters)
        rows.push_back({name, [counter](ClassicGameData& r) { Robot(r, "h0").*counter = INT_MAX; },
                        std::string("pawns[h0].") + name + " 2147483647 is outside 0 to 100000000"});
    for (const Row& row : rows) Check(row, *midRound);
}

// Long lists and texts, and files that are no saved game at all.
TEST_F(HostileSaves, TrailsTextsAndFiles) {
    const std::filesystem::path file = environment.folder / "data00";
    const Row rows[] = {
        {"a trail of 200,000 cells",
         [](ClassicGameData& r) {
             Robot(r, "a1").positionTrail = std::make_shared<std::vector<Vector>>(200000, Vector(1, 1));
         },
         "pawns[a1].positionTrail holds 200000, more than 2048"},
        {"a trail cell off the board",
         [](ClassicGameData& r) {
             std::vector<Vector> trail = *Robot(r, "a1").positionTrail;
             trail.push_back(Vector(-1, 3));
             Robot(r, "a1").positionTrail = std::make_shared<std::vector<Vector>>(trail);
         },
         "pawns[a1].positionTrail -1, 3 is off the board"},
        {"a name of 1,000,003 bytes with a NUL",
         [](ClassicGameData& r) { Entry(r, "h0").name = std::string(1'000'000, 'x') + '\0' + "en"; },
         "playerDataDict[h0].name is 1000003 bytes long", false, true},
        {"a name of 65 characters", [](ClassicGameData& r) { Entry(r, "a4").name = std::string(65, 'e'); },
         "playerDataDict[a4].name is 65 characters long", false, true},
        {"a robot's name with a line break", [](ClassicGameData& r) { Robot(r, "a3").name = "Bot\n3"; },
         "pawns[a3].name holds a control character"},
        {"a named pipe as the record file",
         [&](ClassicGameData&) {
             std::filesystem::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "is not a regular file", true},
        {"a record file over the size cap",
         [&](ClassicGameData&) { std::filesystem::resize_file(file, 64u << 20); }, "is larger than", true},
    };
    for (const Row& row : rows) Check(row, *midRound);
}

// The save after the last register holds register 5, one past the last: the
// game goes on with the end of that round. One beyond is refused.
TEST_F(HostileSaves, RegisterAfterTheLastIsTheRoundsEnd) {
    ASSERT_EQ(afterLastRegister->phase, GameManager::settings().maxSlotSize);
    Check({"the save after the last register", [](ClassicGameData&) {}, ""}, *afterLastRegister);
    Check({"the save in the middle of a round", [](ClassicGameData&) {}, ""}, *midRound);
    Check({"register 6", [](ClassicGameData& r) { r.phase = 6; }, "register index"}, *afterLastRegister);
}

}  // namespace
}  // namespace gs
