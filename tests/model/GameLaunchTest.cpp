#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/GameScope.h"
#include "model/GameSettings.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

GameLaunch::Seat MakeSeat(const std::string& name, Player::Type type, int model, uint32_t color) {
    GameLaunch::Seat seat;
    seat.name = name;
    seat.type = type;
    seat.model = model;
    seat.color = color;
    return seat;
}

std::vector<std::string> EquipmentNames(const std::vector<std::shared_ptr<Equipment>>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(Equipment::ClassNameOf(*item));
    return names;
}

// A classic launch gives the record the main menu makes for a new game: one
// entry per seat in seat order under its uid (the name unless given), with
// its portrait (its place unless given), model, kind, colour and equipment;
// a seat whose uid is taken and an unknown item are logged and left out.
TEST(GameLaunch, ClassicRecordHasOneEntryPerSeatAsTheMenuFillsIt) {
    GameLaunch launch;
    launch.course = "Chess";
    launch.players = {MakeSeat("Ada", Player::Type::MAIN, 3, 0xFF2040E0u),
                      MakeSeat("Ai1", Player::Type::AI, 1, 0xFFE06020u),
                      MakeSeat("Ai2", Player::Type::AI, 1, 0xFFE06020u),
                      MakeSeat("Ada", Player::Type::MAIN, 0, 0xFF000000u)};
    launch.players[1].uid = "bot-1";
    launch.players[1].portrait = 7;
    launch.players[2].equipment = {"Weapon_TwinLaser", "Weapon_Nothing", "Device_Shield"};
    launch.playerTimer = true;
    launch.instructionSeconds = 45;
    launch.actionSeconds = 15;
    launch.aiLevel = 2;

    test::LogCapture log;
    const ClassicGameData record = launch.NewClassicRecord();
    EXPECT_TRUE(log.Contains("GameLaunch: two players have the uid Ada; the second is left out"));
    EXPECT_TRUE(log.Contains("Weapon_Nothing does not exist"));

    EXPECT_EQ(record.commonGameData, (CommonGameData{"Classic", "Chess", 3, true, 45, 15}));
    EXPECT_EQ(record.aiLevel, 2);
    EXPECT_EQ(record.difficulty, 1);
    EXPECT_EQ(record.round, 1);
    EXPECT_EQ(record.phase, -1);
    EXPECT_EQ(record.playerIndex, -1);
    EXPECT_FALSE(record.pawns);
    ASSERT_TRUE(record.playerDataDict);
    ASSERT_EQ(record.playerDataDict->size(), 3u);

    struct Expected {
        std::string uid, name;
        Player::Type type;
        int model, portrait;
        uint32_t color;
        std::vector<std::string> equipment;
    };
    const Expected expected[] = {
        {"Ada", "Ada", Player::Type::MAIN, 3, 0, 0xFF2040E0u, {"Weapon_Laser"}},
        {"bot-1", "Ai1", Player::Type::AI, 1, 7, 0xFFE06020u, {"Weapon_Laser"}},
        {"Ai2", "Ai2", Player::Type::AI, 1, 2, 0xFFE06020u, {"Weapon_TwinLaser", "Device_Shield"}},
    };
    size_t index = 0;
    for (const auto& [uid, entry] : *record.playerDataDict) {
        const Expected& e = expected[index++];
        SCOPED_TRACE(e.uid);
        EXPECT_EQ(uid, e.uid);
        EXPECT_EQ(entry.uid, e.uid);
        EXPECT_EQ(entry.name, e.name);
        EXPECT_EQ(entry.type, e.type);
        EXPECT_EQ(entry.pawnResourceIndex, e.model);
        EXPECT_EQ(entry.pawnSelfieIndex, e.portrait);
        EXPECT_EQ(entry.Color(), e.color);
        EXPECT_EQ(EquipmentNames(entry.equipment), e.equipment);
        EXPECT_EQ(entry.placement, -1);
        EXPECT_TRUE(entry.cardsInHandIds.empty());
    }
}

// A puzzle and the tutorial have one player and no clock whatever the launch
// says; their records take the first seat's looks (a seat called "Player"
// when there is none), the tutorial its equipment too.
TEST(GameLaunch, PuzzleAndTutorialRecordsTakeTheFirstSeatAndNoClock) {
    GameLaunch launch;
    launch.course = "PuzzleLevel3";
    launch.playerTimer = true;
    launch.instructionSeconds = 30;
    launch.actionSeconds = 30;
    launch.collection = 1;
    launch.collectionName = "Advanced";
    launch.collectionLevels = {"PuzzleLevel3", "PuzzleLevel4"};
    launch.tutorialChapter = 2;
    launch.players = {MakeSeat("Ada", Player::Type::MAIN, 4, 0xFF20C040u),
                      MakeSeat("Ai1", Player::Type::AI, 1, 0xFFE06020u)};
    launch.players[0].portrait = 5;

    launch.mode = GameLaunch::PUZZLE;
    const PuzzleGameData puzzle = launch.PuzzleRecord();
    EXPECT_EQ(puzzle.commonGameData, (CommonGameData{"Puzzle", "PuzzleLevel3", 1, false, -1, -1}));
    EXPECT_EQ(puzzle.boardConfigNames, launch.collectionLevels);
    EXPECT_EQ(puzzle.collection, 1);
    EXPECT_EQ(puzzle.collectionName, "Advanced");
    EXPECT_EQ(puzzle.playerName, "Ada");
    EXPECT_EQ(puzzle.pawnResourceIndex, 4);
    EXPECT_EQ(puzzle.pawnSelfieIndex, 0);
    EXPECT_EQ(puzzle.playerColor, 0xFF20C040u);

    launch.mode = GameLaunch::TUTORIAL;
    const TutorialGameData tutorial = launch.TutorialRecord();
    // The tutorial's action time keeps the record's default.
    EXPECT_EQ(tutorial.commonGameData, (CommonGameData{"Tutorial", "PuzzleLevel3", 1, false, -1, 0}));
    EXPECT_EQ(tutorial.tutorialChapterIndex, 2);
    EXPECT_EQ(tutorial.playerName, "Ada");
    EXPECT_EQ(tutorial.pawnResourceIndex, 4);
    EXPECT_EQ(tutorial.pawnSelfieIndex, 0);
    EXPECT_EQ(EquipmentNames(tutorial.equipment), std::vector<std::string>{"Weapon_Laser"});

    launch.players.clear();
    EXPECT_EQ(launch.TutorialRecord().playerName, "Player");
    EXPECT_EQ(launch.PuzzleRecord().playerName, "Player");
}

// Restores the game manager's switches and records after a test.
class GameScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        switches = GameManager::switches();
        GameManager::Switches before = switches;
        before.autoplayTestMode = false;
        before.checkpointTouch = GameManager::CheckpointTouch::TURN;
        before.releaseType = GameManager::ReleaseType::DEVELOPMENT;
        GameManager::SetSwitches(before);
        GameManager::SetCommonGameData(&appCommon);
        GameManager::SetClassicGameData(&appClassic);
        GameManager::SetClassicStats(&appStats);
    }
    void TearDown() override {
        GameManager::SetSwitches(switches);
        GameManager::SetCommonGameData(nullptr);
        GameManager::SetClassicGameData(nullptr);
        GameManager::SetClassicStats(nullptr);
    }

    GameManager::Switches switches;
    CommonGameData appCommon;
    ClassicGameData appClassic;
    ClassicStats appStats;
};

// While a scope lives, a copy of the settings with the launch's switches is
// in use (online play off), the set switches replace the application's and
// the unset ones keep them; whatever the game changes in its settings ends
// with it, and the settings, switches and records come back.
TEST_F(GameScopeTest, SwitchesHoldForTheGameAndTheApplicationsStateComesBack) {
    Settings& application = GameSettings::Get();
    const Settings::AnimationSpeed speed = application.animationSpeed;
    const int startLife = application.startLife;
    application.cloudBased = true;
    application.useAiThreads = true;

    GameLaunch launch;
    launch.course = "Chess";
    launch.players = {MakeSeat("Ada", Player::Type::MAIN, 0, 0xFF2040E0u)};
    launch.switches.animationSpeed = Settings::AnimationSpeed::OFF;
    launch.switches.aiThreads = false;
    launch.switches.autoplay = true;
    launch.switches.onePlayerGame = true;
    {
        GameScope scope(launch);
        EXPECT_EQ(&GameSettings::Get(), &scope.settings());
        EXPECT_EQ(GameManager::settings().animationSpeed, Settings::AnimationSpeed::OFF);
        EXPECT_FALSE(GameManager::settings().useAiThreads);
        EXPECT_FALSE(GameManager::settings().cloudBased);
        EXPECT_TRUE(GameManager::IsInAutoplayTestMode());
        EXPECT_TRUE(GameManager::OnePlayerGameInDevRelease());
        EXPECT_TRUE(GameManager::IsCheckpointTouchDoneAfterTurn()) << "an unset rule switch keeps its value";
        EXPECT_TRUE(GameManager::IsDevelopmentRelease());

        // The classic record is the scope's, the common record the one inside it.
        ASSERT_NE(scope.classicRecord(), nullptr);
        EXPECT_EQ(GameManager::classicGameData(), scope.classicRecord());
        EXPECT_EQ(GameManager::commonGameData(), &scope.classicRecord()->commonGameData);
        EXPECT_EQ(GameManager::classicStats(), scope.classicStats());
        EXPECT_EQ(GameManager::commonGameData()->boardConfigName, "Chess");

        GameManager::settings().startLife = 42;
    }
    EXPECT_EQ(&GameSettings::Get(), &application);
    EXPECT_EQ(application.animationSpeed, speed);
    EXPECT_EQ(application.startLife, startLife);
    EXPECT_TRUE(application.cloudBased);
    EXPECT_TRUE(application.useAiThreads);
    application.cloudBased = false;
    application.useAiThreads = false;
    EXPECT_FALSE(GameManager::IsInAutoplayTestMode());
    EXPECT_FALSE(GameManager::OnePlayerGameInDevRelease());
    EXPECT_TRUE(GameManager::IsCheckpointTouchDoneAfterTurn());
    EXPECT_EQ(GameManager::commonGameData(), &appCommon);
    EXPECT_EQ(GameManager::classicGameData(), &appClassic);
    EXPECT_EQ(GameManager::classicStats(), &appStats);
}

// A puzzle or tutorial scope hands over its mode's common record and leaves
// the classic records alone; a scope over the caller's records hands over
// only those given.
TEST_F(GameScopeTest, RecordsHandedOverAreTheModesOrTheCallers) {
    for (const char* mode : {GameLaunch::PUZZLE, GameLaunch::TUTORIAL}) {
        SCOPED_TRACE(mode);
        GameLaunch launch;
        launch.mode = mode;
        launch.course = "PuzzleLevel1";
        GameScope scope(launch);
        EXPECT_EQ(scope.classicRecord(), nullptr);
        const CommonGameData* common = mode == std::string(GameLaunch::PUZZLE)
                                           ? &scope.puzzleRecord()->commonGameData
                                           : &scope.tutorialRecord()->commonGameData;
        EXPECT_EQ(GameManager::commonGameData(), common);
        EXPECT_EQ(common->playManagerName, mode);
        EXPECT_EQ(GameManager::classicGameData(), &appClassic);
        EXPECT_EQ(GameManager::classicStats(), &appStats);
    }

    ClassicGameData resumed;
    {
        GameScope scope(GameLaunch::Switches{},
                        GameScope::Records{&resumed.commonGameData, &resumed, nullptr});
        EXPECT_EQ(scope.classicRecord(), nullptr);
        EXPECT_EQ(GameManager::classicGameData(), &resumed);
        EXPECT_EQ(GameManager::commonGameData(), &resumed.commonGameData);
        EXPECT_EQ(GameManager::classicStats(), &appStats);
    }
    EXPECT_EQ(GameManager::classicGameData(), &appClassic);
    EXPECT_EQ(GameManager::commonGameData(), &appCommon);
}

}  // namespace
}  // namespace gs
