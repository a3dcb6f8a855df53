#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guided/PuzzleLevel.h"
#include "model/GameManager.h"
#include "model/Player.h"
#include "model/PuzzleGameData.h"
#include "tests/guided/PuzzleModeFixture.h"
#include "tests/guided/PuzzleSolutions.h"
#include "tests/support/LogCapture.h"
#include "view/Controller.h"

namespace gs::test {
namespace {

int CollectionOf(const std::string& level) {
    return level[1] - '0';
}

std::vector<std::string> Sorted(std::vector<std::string> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The card kinds a level deals, as the hand shows them.
std::vector<std::string> Kinds(const std::vector<std::string>& names) {
    std::vector<std::string> kinds;
    for (const std::string& name : names) kinds.push_back(GuidePlayManager::CardKind(name));
    return Sorted(kinds);
}

// Every kept solution, laid by a person through the puzzle mode, wins in
// its first attempt with the stars its figures give, and the win is saved
// once in "data04".
TEST(PuzzleMode, EverySolutionWinsThroughTheMode) {
    for (const PuzzleSolution& solution : PuzzleSolutions()) {
        SCOPED_TRACE(solution.level);
        PuzzleModeFixture game(CollectionOf(solution.level), solution.level);
        for (const auto& round : solution.Program()) game.person.rounds.push_back(round);
        game.Start();
        ASSERT_TRUE(game.RunUntilWins(1));
        EXPECT_EQ(game.person.endMenus[0].stars, solution.stars);
        EXPECT_EQ(game.manager->round, solution.round);
        EXPECT_EQ(game.manager->phase, solution.phase);
        EXPECT_EQ(game.person.programmingSteps, static_cast<int>(solution.Program().size()));
        std::unique_ptr<PuzzleLevel> level = MakeLevel(solution.level);
        EXPECT_EQ(game.person.screenPresses, static_cast<int>(level->introSteps.size()));
        EXPECT_EQ(Sorted(game.person.hands.front()), Kinds(level->cardNames));

        ASSERT_EQ(game.stats.levelEntries.size(), 1u);
        const PuzzleStats2::LevelEntry& entry = game.stats.levelEntries[0];
        EXPECT_EQ(entry.levelName, level->name);
        EXPECT_EQ(entry.collection, level->collection);
        EXPECT_EQ(entry.levelIndex, level->levelIndex);
        EXPECT_EQ(entry.levelVersion, level->levelVersion);
        EXPECT_EQ(entry.stars, solution.stars);
        EXPECT_EQ(entry.guid, level->guid());
        const std::optional<PuzzleStats2> saved = PuzzleStats2().Load();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->levelEntries, game.stats.levelEntries);

        // The robot of the win is gone with its model and player entry.
        game.runtime.Step();
        EXPECT_EQ(game.RobotsOnBoard(), 0);
        EXPECT_EQ(game.RobotModels(), 0);
        EXPECT_TRUE(game.person.playerInfo.empty());
        EXPECT_EQ(game.Annotations(), 0);
    }
}

// Played with animation, a solution with belts, gears, a pusher and a laser
// hit wins the same way, and the damage counter shows the hit.
TEST(PuzzleMode, ASolutionWinsTheSameWithAnimation) {
    const PuzzleSolution& solution = PuzzleSolutions()[17];
    ASSERT_STREQ(solution.level, "C0_Level18");
    PuzzleModeFixture game(0, solution.level, Settings::AnimationSpeed::NORMAL);
    for (const auto& round : solution.Program()) game.person.rounds.push_back(round);
    game.Start();
    ASSERT_TRUE(game.RunUntilWins(1, 40000));
    EXPECT_EQ(game.person.endMenus[0].stars, solution.stars);
    EXPECT_EQ(game.manager->phase, solution.phase);
    EXPECT_EQ(*std::max_element(game.person.damageShown.begin(), game.person.damageShown.end()),
              solution.damage);
    EXPECT_EQ(game.person.damageShown.back(), 0);
}

// A round that misses the checkpoint fails the attempt: the robot goes and a
// new attempt starts on the start tile, without the intro, with the full hand.
TEST(PuzzleMode, AFailedAttemptIsFollowedByAFreshOneWithoutTheIntro) {
    LogCapture log;
    PuzzleModeFixture game(0, "C0_Level1");
    game.person.rounds = {{"forward"}, {"forward", "forward", "forward", "forward2"}};
    game.Start();
    ASSERT_TRUE(game.RunUntilWins(1));
    EXPECT_TRUE(log.Contains("Player has played max rounds"));
    EXPECT_EQ(game.person.programmingSteps, 2);
    EXPECT_EQ(game.person.screenPresses, 3);
    EXPECT_EQ(Sorted(game.person.hands[1]), Sorted(game.person.hands[0]));
    EXPECT_EQ(game.person.endMenus[0].stars, 3);
    EXPECT_EQ(game.stats.levelEntries.size(), 1u);
}

// A robot that falls into the void fails at once: the later registers of the round do not run.
TEST(PuzzleMode, AFallFailsTheAttemptAtOnce) {
    LogCapture log;
    PuzzleModeFixture game(0, "C0_Level2");
    game.person.rounds = {{"rturn", "forward", "lturn", "forward2"},
                          {"forward", "forward", "rturn", "forward2"}};
    game.Start();
    ASSERT_TRUE(game.RunUntilWins(1));
    EXPECT_TRUE(log.Contains("Pawn has been destroyed"));
    EXPECT_EQ(game.person.programmingSteps, 2);
    EXPECT_EQ(game.person.endMenus[0].stars, 3);
}

// In the second collection the second round deals what the first left in the hand.
TEST(PuzzleMode, TheSecondRoundKeepsTheCardsNotLaid) {
    PuzzleModeFixture game(1, "C1_Level2");
    game.person.rounds = {{"forward", "forward", "forward2", "back", "forward"},
                          {"back", "forward2", "back"}};
    game.Start();
    ASSERT_TRUE(game.RunUntilWins(1));
    ASSERT_EQ(game.person.hands.size(), 2u);
    std::vector<std::string> left = game.person.hands[0];
    for (const char* laid : {"Forward", "Forward", "Forward2", "Back", "Forward"})
        left.erase(std::find(left.begin(), left.end(), laid));
    EXPECT_EQ(Sorted(game.person.hands[1]), Sorted(left));
    EXPECT_EQ(game.person.labels.back().maxRounds, 2);
    EXPECT_FALSE(game.person.labels.back().hideRounds);
}

// Restarting in the middle of the intro, and going to another level in the
// middle of programming, leave no annotation, highlight, robot, model or
// player entry of the old attempt; the camera moves again, and the attempt
// that follows starts clean and wins.
TEST(PuzzleMode, LeavingMidAttemptLeavesNothingBehind) {
    PuzzleModeFixture game(0, "C0_Level2");
    game.person.hold = true;
    game.person.holdPress = true;
    game.Start();
    // The intro's annotation stands with its tile highlighted, the camera locked, the robot placed.
    ASSERT_TRUE(game.RunUntil([&] { return game.Annotations() == 1 && game.HighlightedTiles() == 1; }));
    EXPECT_FALSE(Controller::IsCameraMovementAllowed());
    EXPECT_EQ(game.RobotsOnBoard(), 1);
    ASSERT_FALSE(game.person.controllers.empty());
    game.person.controllers.back().restart();
    game.person.holdPress = false;
    game.runtime.Step();
    EXPECT_EQ(game.person.aborts, 1);
    // The restarted level shows its intro again; only the new attempt's robot is there.
    ASSERT_TRUE(game.RunUntil([&] { return game.person.programmingSteps == 1; }));
    EXPECT_EQ(game.RobotsOnBoard(), 1);
    EXPECT_EQ(game.RobotModels(), 1);
    EXPECT_EQ(game.person.playerInfo.size(), 1u);
    EXPECT_EQ(game.Annotations(), 0);
    EXPECT_EQ(game.HighlightedTiles(), 0);

    // In the middle of programming: to the previous level, the collection's first.
    game.person.controllers.back().previous();
    game.runtime.Step();
    EXPECT_EQ(GameManager::commonGameData()->boardConfigName, "C0_Level1");
    EXPECT_EQ(GameManager::puzzleGameData()->commonGameData.boardConfigName, "C0_Level1");
    EXPECT_EQ(game.person.labels.back().levelName, "Level 1");
    ASSERT_TRUE(game.RunUntil([&] { return game.person.programmingSteps == 2; }));
    EXPECT_EQ(game.RobotsOnBoard(), 1);
    EXPECT_EQ(game.RobotModels(), 1);
    EXPECT_EQ(game.person.playerInfo.size(), 1u);
    EXPECT_EQ(game.Annotations(), 0);
    EXPECT_EQ(game.HighlightedTiles(), 0);
    EXPECT_TRUE(Controller::IsCameraMovementAllowed());
    EXPECT_EQ(Sorted(game.person.hands.back()), Kinds(MakeLevel("C0_Level1")->cardNames));
    EXPECT_EQ(game.person.damageShown.back(), 0);

    game.person.rounds = {{"forward", "forward", "forward", "forward2"}};
    game.person.hold = false;
    ASSERT_TRUE(game.RunUntilWins(1));
    EXPECT_EQ(game.person.endMenus[0].stars, 3);
    EXPECT_EQ(game.stats.levelEntries.size(), 1u);
    EXPECT_EQ(game.stats.levelEntries[0].levelIndex, 1);
}

// The end screen's restart plays the level again on the same board, with its
// intro; each win appends its own entry. Its next action goes to the next
// level.
TEST(PuzzleMode, TheEndScreenRestartsOrGoesToTheNextLevel) {
    PuzzleModeFixture game(0, "C0_Level1");
    const std::vector<std::string> win = {"forward", "forward", "forward", "forward2"};
    game.person.rounds = {win, {"forward", "forward", "forward", "forward", "forward"}};
    game.Start();
    ASSERT_TRUE(game.RunUntilWins(1));
    ASSERT_TRUE(game.person.endMenus[0].next);
    game.person.endMenus[0].restart();
    ASSERT_TRUE(game.RunUntilWins(2));
    EXPECT_EQ(game.person.screenPresses, 6);
    EXPECT_EQ(game.person.endMenus[1].stars, 2);
    ASSERT_EQ(game.stats.levelEntries.size(), 2u);
    EXPECT_EQ(game.stats.levelEntries[1].stars, 2);
    EXPECT_EQ(PuzzleStats2().Load()->levelEntries.size(), 2u);

    game.person.endMenus[1].next();
    game.runtime.Step();
    EXPECT_EQ(game.person.labels.back().levelName, "Level 2");
    EXPECT_EQ(game.manager->level()->className, "C0_Level2");
}

TEST(PuzzleMode, TheLastLevelOffersNoNextLevel) {
    PuzzleModeFixture last(1, "C1_Level7");
    for (const auto& round : PuzzleSolutions().back().Program()) last.person.rounds.push_back(round);
    last.Start();
    ASSERT_TRUE(last.RunUntilWins(1));
    EXPECT_FALSE(last.person.endMenus[0].next);
    EXPECT_TRUE(last.person.endMenus[0].restart);
}

// The level buttons follow the saved results of the collection: previous is
// off on the first level, next is off on the level after the highest solved.
TEST(PuzzleMode, LevelButtonsFollowTheSavedResults) {
    struct Case {
        const char* level;
        int solved;
        bool previous, next;
    };
    const Case cases[] = {
        {"C0_Level1", 0, false, false}, {"C0_Level1", 3, false, true}, {"C0_Level3", 3, true, true},
        {"C0_Level4", 3, true, false},  {"C0_Level18", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " after " + std::to_string(c.solved));
        PuzzleModeFixture game(0, c.level);
        for (int index = 1; index <= c.solved; ++index)
            game.stats.levelEntries.push_back({PuzzleLevel::ConstructName(index), 0, index, 0, 3, ""});
        // Results of another collection open nothing here.
        game.stats.levelEntries.push_back({"Level 6", 1, 6, 0, 3, ""});
        game.Start();
        ASSERT_FALSE(game.person.controllers.empty());
        EXPECT_EQ(static_cast<bool>(game.person.controllers.back().previous), c.previous);
        EXPECT_EQ(static_cast<bool>(game.person.controllers.back().next), c.next);
        EXPECT_TRUE(game.person.controllers.back().restart);
    }
}

// Saved results naming levels that do not exist, other collections,
// negative stars or the same level twice count only for the levels there are.
TEST(PuzzleMode, TheHighestSolvedLevelIgnoresResultsOfLevelsThatDoNotExist) {
    PuzzleStats2 stats;
    stats.levelEntries = {
        {"Level 2", 0, 2, 0, 3, ""}, {"Level 2", 0, 2, 0, -4, ""},  {"Level 99", 0, 99, 0, 3, ""},
        {"Level 0", 0, 0, 0, 3, ""}, {"Level -3", 0, -3, 0, 3, ""}, {"Level 5", 7, 5, 0, 3, ""},
    };
    EXPECT_EQ(PuzzlePlayManager::HighestSolvedLevel(stats, 0, 18), 2);
    EXPECT_EQ(PuzzlePlayManager::HighestSolvedLevel(stats, 1, 7), 0);
    EXPECT_EQ(PuzzlePlayManager::HighestSolvedLevel(PuzzleStats2(), 0, 18), 0);
}

// A launch record naming no level of the puzzles loads nothing and says so.
TEST(PuzzleMode, AnUnknownLevelIsRefused) {
    LogCapture log;
    PuzzleModeFixture game(0, "C0_Level40");
    game.Start();
    game.runtime.Run(10);
    EXPECT_TRUE(log.Contains("there is no puzzle level called C0_Level40"));
    EXPECT_FALSE(game.manager->mainBoard);
}

}  // namespace
}  // namespace gs::test
