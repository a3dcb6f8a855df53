#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ApplicationManager.h"
#include "app/PlaySceneBuilder.h"
#include "guided/PuzzleCollections.h"
#include "guided/PuzzlePlayManager.h"
#include "guided/PuzzleScene.h"
#include "model/CommonGameData.h"
#include "model/GameLaunch.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats.h"
#include "model/PuzzleStats2.h"
#include "platform/scene/Scene.h"
#include "tests/app/ShellFixture.h"
#include "tests/guided/PuzzleModeFixture.h"

namespace gs {
namespace {

class PuzzleLaunch : public test::ShellFixture {
protected:
    // Boots the shell with play scenes that show the game to the scripted person.
    ApplicationManager& BootWithPerson() {
        ApplicationManager& manager = Boot();
        PlaySceneBuilder::Options play;
        play.screens = person.Screens();
        PlaySceneBuilder::Register(*runtime, play);
        runtime->Run(4);
        return manager;
    }
    // Fills the puzzle record as the menu does for level `level` of collection 0.
    static void FillPuzzle(int level) {
        GameLaunch launch;
        launch.players = {GameLaunch::Seat{}};
        launch.players[0].name = "Player";
        ASSERT_TRUE(PuzzleCollections::FillLaunch(launch, 0, level));
        *GameManager::puzzleGameData() = launch.PuzzleRecord();
    }
    bool RunUntilWin() {
        for (int frame = 0; frame < 20000 && person.endMenus.empty(); ++frame) runtime->Step();
        return !person.endMenus.empty();
    }

    test::ScriptedPerson person;
};

// The game manager loads the puzzle scenes and hands the level to the puzzle
// mode; the old puzzle results, converted in memory at start-up, are written
// in the new format with the first win, which adds one entry.
TEST_F(PuzzleLaunch, TheFirstWinSavesTheConvertedOldResultsWithIt) {
    PuzzleStats old;
    old.levelEntries = {{"old", 0, 13, 0, 3}, {"old", 0, 7, 0, 1}, {"old", 0, 99, 0, 2}};
    old.Save();
    ApplicationManager& manager = BootWithPerson();
    ASSERT_EQ(GameManager::puzzleStats2()->levelEntries.size(), 2u);
    EXPECT_FALSE(PuzzleStats2().Load()) << "converted, not yet saved";

    FillPuzzle(1);
    person.rounds = {{"forward", "forward", "forward", "forward2"}};
    GameManager::LoadPuzzle();
    ASSERT_TRUE(RunUntilWin());
    EXPECT_TRUE(manager.gameIsRunning);
    EXPECT_EQ(runtime->ActiveScene()->Name(), PuzzleScene::NAME);
    ASSERT_NE(dynamic_cast<PuzzlePlayManager*>(PlayManager::instance()), nullptr);
    EXPECT_EQ(person.endMenus[0].stars, 3);

    const std::optional<PuzzleStats2> saved = PuzzleStats2().Load();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->levelEntries.size(), 3u);
    EXPECT_EQ(saved->levelEntries[0].collection, 1);
    EXPECT_EQ(saved->levelEntries[0].levelIndex, 1);
    EXPECT_EQ(saved->levelEntries[1].levelIndex, 7);
    EXPECT_EQ(saved->levelEntries[2].levelIndex, 1);
    EXPECT_EQ(saved->levelEntries[2].collection, 0);
    EXPECT_EQ(saved->levelEntries[2].stars, 3);
    EXPECT_EQ(saved->levelEntries[2].guid, "adb490ee-060c-4fd7-868a-3f3b17cdaeec");
    EXPECT_FALSE(PuzzleStats().Load()) << "the file holds the new record now";

    // The next start reads the new record as it is.
    runtime.reset();
    BootWithPerson();
    EXPECT_EQ(GameManager::puzzleStats(), nullptr);
    EXPECT_EQ(GameManager::puzzleStats2()->levelEntries, saved->levelEntries);
}

// Saved results naming levels that do not exist, negative stars and the same
// level many times load without harm; the level's best counts, and a
// puzzle of the collection plays on them.
TEST_F(PuzzleLaunch, OddSavedResultsLoadAndTheBestCounts) {
    PuzzleStats2 odd;
    odd.levelEntries = {{"Level 99", 0, 99, 0, 3, ""},   {"Level 2", 0, 2, 0, -7, ""},
                        {"Level 2", 0, 2, 0, 2, ""},     {"Level 2", 0, 2, 0, 1, ""},
                        {"Level 1", 0, 1, 0, 3, ""},     {"Level 4", 9, 4, 0, 3, ""},
                        {"", -1, -1, -1, 2147483647, ""}};
    odd.Save();
    BootWithPerson();
    ASSERT_EQ(GameManager::puzzleStats2()->levelEntries.size(), odd.levelEntries.size());
    const std::vector<PuzzleCollections::Level> levels =
        PuzzleCollections::Levels(0, *GameManager::puzzleStats2(), false);
    EXPECT_EQ(levels[0].stars, 3);
    EXPECT_EQ(levels[1].stars, 2);
    EXPECT_TRUE(levels[2].open);
    EXPECT_FALSE(levels[3].open);

    FillPuzzle(2);
    person.rounds = {{"forward", "forward", "rturn", "forward2"}};
    GameManager::LoadPuzzle();
    ASSERT_TRUE(RunUntilWin());
    EXPECT_EQ(PuzzleStats2().Load()->levelEntries.size(), odd.levelEntries.size() + 1);
    EXPECT_EQ(PuzzleCollections::Levels(0, *GameManager::puzzleStats2(), false)[1].stars, 3);
}

}  // namespace
}  // namespace gs
