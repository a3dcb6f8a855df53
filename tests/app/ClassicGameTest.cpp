#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/CameraComponent.h"
#include "tests/app/ClassicFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/RoundTexts.h"
#include "view/Controller.h"
#include "view/TileGraphics.h"

namespace gs {
namespace {

using test::ClassicEnvironment;
using test::ClassicScene;

// A whole seeded race played by the computer for every seat: it ends with a
// full placing, keeps the statistics only when exactly one human played, and
// leaves no saved game behind. Every save point finds every dealt card held.
TEST(ClassicGame, SeededRacePlaysToItsEndWithAFullPlacing) {
    struct Case {
        int humans;
        size_t statistics;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.humans) + " humans");
        test::LogCapture log;
        ClassicEnvironment environment;
        environment.NewGame("Chess", c.humans, 4 - c.humans);
        Utility::SeedSharedGenerators(11, 13);
        ClassicScene scene("Chess");
        int saves = 0;
        std::string deckFaults;
        scene.manager->onSave = [&](bool, bool erase) {
            ++saves;
            if (!erase) deckFaults += test::DeckFaults(*scene.manager);
        };
        scene.manager->LoadGame();
        ASSERT_TRUE(scene.manager->mainBoard);
        ASSERT_TRUE(scene.RunUntil([&] { return scene.manager->gameIsFinished; }));
        // The loop rests under the end screen: no further round starts.
        const int round = scene.manager->round;
        for (int i = 0; i < 100; ++i) scene.runtime.Step();
        EXPECT_EQ(scene.manager->round, round);

        EXPECT_EQ(deckFaults, "");
        EXPECT_GT(saves, 8);
        EXPECT_TRUE(scene.manager->playingPlayers.empty());
        ASSERT_EQ(scene.manager->finishedPlayers.size(), 4u);
        std::vector<int> places;
        for (const auto& [pawn, place] : scene.manager->mainBoard->PawnPlacement()) places.push_back(place);
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
        // The finished list is in placing order.
        const auto placement = scene.manager->mainBoard->PawnPlacement();
        for (size_t i = 0; i < scene.manager->finishedPlayers.size(); ++i) {
            Pawn* pawn =
                scene.manager->mainBoard->GetPawn(std::string_view(scene.manager->finishedPlayers[i]->uid));
            EXPECT_EQ(*placement.get(pawn), static_cast<int>(i) + 1);
        }

        ASSERT_EQ(environment.stats.courses.size(), c.statistics);
        EXPECT_EQ(environment.Count(AnalyticsEvent::Kind::LEVEL_COMPLETE), static_cast<int>(c.statistics));
        if (c.statistics == 1) {
            const ClassicStats::CourseEntry& entry = environment.stats.courses.front();
            EXPECT_EQ(entry.name, "Chess");
            EXPECT_EQ(entry.playerName, "Human 0");
            EXPECT_EQ(entry.rounds, scene.manager->round);
            EXPECT_TRUE(environment.FileExists("data01"));
        }
        EXPECT_FALSE(environment.FileExists("data00"));
        EXPECT_TRUE(log.Contains("PlayManager: Erasing old gameData"));
        // The record in memory keeps the final placing in each history.
        for (const auto& [uid, entry] : *environment.game.playerDataDict) {
            ASSERT_EQ(entry.placementHistory.size(), 1u);
            EXPECT_EQ(entry.placementHistory.front(), entry.placement);
        }
        EXPECT_FALSE(environment.game.pawns.has_value());
    }
}

// How a loaded game begins: the record's round state picks the path, its
// log line, whether the computer players are dealt, and which analytics event goes out.
TEST(ClassicGame, StartChoosesThePathFromTheSavedRoundState) {
    struct Case {
        int round, phase, playerIndex;
        bool timerFlag, usePlayerTimer;
        const char* line;
        bool computersDealt;
        bool newGame;
    };
    const Case cases[] = {
        {2, 2, -1, false, false, "PlayManager: Continuing playing phase", false, false},
        {2, -1, 1, true, true, "PlayManager: Timer was running -> continue", false, false},
        {2, -1, 1, true, false, "PlayManager: Drawn cards no timer -> continue", false, false},
        {1, -1, -1, false, false, "PlayManager: Starting completely new game", true, true},
        {3, -1, 0, false, false, "PlayManager: No cards, no timer -> start new round", true, false},
        {2, -1, 1, false, false, "PlayManager: No cards drawn for last player", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::LogCapture log;
        ClassicEnvironment environment;
        environment.NewGame("Chess", 2, 2);
        environment.common.usePlayerTimer = c.usePlayerTimer;
        environment.game.round = c.round;
        environment.game.phase = c.phase;
        environment.game.playerIndex = c.playerIndex;
        environment.game.playerTimerIsRunning = c.timerFlag;
        Utility::SeedSharedGenerators(5, 7);
        ClassicScene scene("Chess");
        ASSERT_TRUE(scene.manager->BuildGame());
        scene.manager->StartGame(environment.game);

        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(
            log.Contains("########################## PlayManager: Starting game ##########################"));
        const Player* computer = scene.manager->players.get("a2")->get();
        EXPECT_EQ(!computer->cards.empty(), c.computersDealt);
        EXPECT_EQ(environment.Count(AnalyticsEvent::Kind::CUSTOM, "GameResumed"), c.newGame ? 0 : 1);
        EXPECT_EQ(environment.Count(AnalyticsEvent::Kind::LEVEL_START), c.newGame ? 1 : 0);
        if (c.newGame) {
            const AnalyticsEvent& start = environment.events.front();
            EXPECT_EQ(start.name, scene.manager->boardConfig->name);
            std::vector<std::string> keys;
            for (const auto& [key, value] : start.parameters) keys.push_back(key);
            EXPECT_EQ(keys, (std::vector<std::string>{"animationSpeed", "lowGraphics", "nPlayers", "aiLevel",
                                                      "time", "player1name", "pawn1Name"}));
            EXPECT_EQ(*start.parameters.Get("animationSpeed"), AnalyticsValue("OFF"));
            EXPECT_EQ(*start.parameters.Get("player1name"), AnalyticsValue("Human 0"));
            EXPECT_EQ(*start.parameters.Get("nPlayers"), AnalyticsValue(4));
        }
    }
}

// With a camera rig in the play scene, a new game takes the rig's limits from
// the course and opens over the first human's robot at a close zoom, holds
// there a second, flies to the board centre at the widest zoom, and only then
// begins its first round.
TEST(ClassicGame, ANewGameOpensWithTheCameraFlightFromTheFirstHumansRobot) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 1);
    Utility::SeedSharedGenerators(5, 7);
    ClassicScene scene("Chess");
    Controller& rig = Controller::BuildRig(scene.runtime);
    scene.runtime.Step();
    scene.manager->LoadGame();
    EXPECT_EQ(rig.BoardSizeXMax(), 11.5f);
    EXPECT_EQ(rig.BoardSizeZMax(), 15.5f);
    const Pawn* robot = scene.manager->mainBoard->GetPlayingPawn("h0");
    ASSERT_TRUE(robot);
    EXPECT_EQ(rig.Rig()->Position(), glm::vec3(float(robot->position.x), 0, float(robot->position.z)));
    EXPECT_EQ(rig.mainCamera->camera.fieldOfView, 30.0f);
    EXPECT_TRUE(log.Contains("Start camera animation"));
    EXPECT_FALSE(log.Contains("Stop camera animation"));
    const double start = scene.clock.Time();
    ASSERT_TRUE(scene.RunUntil([&] { return log.Contains("Stop camera animation"); }, 100));
    EXPECT_GE(scene.clock.Time() - start, 2.0) << "a second's hold and a second's flight";
    EXPECT_EQ(rig.Rig()->Position(), glm::vec3(5.5f, 0, 5));
    EXPECT_EQ(rig.mainCamera->camera.fieldOfView, 80.0f);
    // The first round begins after the flight.
    auto first = [&](const std::string& text) {
        for (size_t i = 0; i < log.lines.size(); ++i)
            if (log.lines[i].text.find(text) != std::string::npos) return i;
        return log.lines.size();
    };
    EXPECT_LT(first("Stop camera animation"), first("Start waiting for player instructions"));
    EXPECT_LT(first("Start waiting for player instructions"), log.lines.size());
}

// The end of a local race with one human: the finishers in the order they
// finished, then the robots still racing by checkpoints reached, then by
// distance to their next checkpoint; the winner's stars follow from the
// checkpoints it reached first.
TEST(ClassicGame, EndOfGamePlacesByFinishThenCheckpointsThenDistance) {
    struct Case {
        const char* name;
        int bot2Checkpoints, bot3Checkpoints;
        int bot2Distance, bot3Distance;
        std::vector<std::string> placing;
        int winnerFirstArrivals, winnerStars;
    };
    const Case cases[] = {
        {"more checkpoints first", 1, 0, 6, 1, {"a1", "h0", "a2", "a3"}, 2, 3},
        {"nearer first", 1, 1, 6, 2, {"a1", "h0", "a3", "a2"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        ClassicEnvironment environment;
        environment.NewGame("Chess", 1, 3);
        Utility::SeedSharedGenerators(5, 7);
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        ASSERT_TRUE(manager.BuildGame());
        Board& board = *manager.mainBoard;
        ASSERT_EQ(board.checkPoints().size(), 2u);
        auto pawn = [&](const char* uid) { return board.GetPlayingPawn(uid); };

        // Bot 1 wins, arriving first at the last checkpoint; the human follows.
        Pawn* winner = pawn("a1");
        winner->SetCptVisited(c.winnerFirstArrivals == 2 ? 0 : 1);
        winner->SetCptVisited(0);
        pawn("h0")->SetCptVisited(c.winnerFirstArrivals == 2 ? 1 : 0);
        pawn("h0")->SetCptVisited(1);
        board.FinishPawn(*winner);
        board.FinishPawn(*pawn("h0"));
        // The two still racing stand at the given distances from their next checkpoint.
        const std::pair<const char*, std::pair<int, int>> racing[] = {
            {"a2", {c.bot2Checkpoints, c.bot2Distance}}, {"a3", {c.bot3Checkpoints, c.bot3Distance}}};
        for (const auto& [uid, progress] : racing) {
            Pawn* robot = pawn(uid);
            for (int i = 0; i < progress.first; ++i) robot->SetCptVisited(1);
            const Vector target = board.GetCheckPointTileWithIndex(progress.first)->position;
            bool placed = false;
            for (int x = 0; x < board.GetTileSizeX() && !placed; ++x)
                for (int z = 0; z < board.GetTileSizeZ() && !placed; ++z) {
                    const Vector cell(x, z);
                    if ((cell - target).ManhattanDistance() != progress.second || board.HasPawn(cell) ||
                        !board.Item(cell) || board.Item(cell)->Is<PitTile>())
                        continue;
                    board.PawnMove_Custom(*robot, cell, std::nullopt);
                    placed = robot->position == cell;
                }
            ASSERT_TRUE(placed) << uid;
        }

        RoutineHandle check = manager.StartRoutine(manager.EndGameCheck());
        scene.runtime.Step();
        EXPECT_TRUE(manager.gameIsFinished);
        EXPECT_TRUE(check.IsRunning());  // it rests under the end screen
        std::vector<std::string> order;
        for (const Player* player : manager.finishedPlayers) order.push_back(player->uid);
        EXPECT_EQ(order, c.placing);
        const auto placement = board.PawnPlacement();
        for (size_t i = 0; i < c.placing.size(); ++i)
            EXPECT_EQ(*placement.get(board.GetPawn(std::string_view(c.placing[i]))), static_cast<int>(i) + 1);

        const std::vector<Player*> everyone = manager.finishedPlayers;
        const std::vector<ClassicStats::CourseEntry> entries = manager.GetEndGameStats(everyone);
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].stars, c.winnerStars);
        for (size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i].stars, 0);
        // Only the human's entry is kept, and the saved game is gone.
        ASSERT_EQ(environment.stats.courses.size(), 1u);
        EXPECT_EQ(environment.stats.courses.front().placement, 2);
        EXPECT_EQ(environment.stats.courses.front().playerName, "Human 0");
        EXPECT_FALSE(environment.FileExists("data00"));
    }
}

// A headless screen that notes the hand-over notices and end screens, and
// on which chosen humans press Power down in the first round.
class NotingDisplay : public test::SlotDisplay {
public:
    Routine WaitForPlayerNotifier(const RoundEvent& event) override {
        notices.push_back(RoundTexts::Of(event));
        co_return;
    }
    Routine WaitForStartOrExecute() override {
        const PlayManager* game = PlayManager::instance();
        if (game && game->round == 1 && game->mainPlayer && powerDown.count(game->mainPlayer->uid))
            PowerDown();
        co_return;
    }
    void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                   const std::vector<ClassicStats::CourseEntry>&, bool observe) override {
        endMenus.emplace_back(players.size(), observe);
    }
    void DisplayDroppedFromCloud(const RoundEvent& event) override {
        if (event.kind == RoundEvent::Kind::DISCONNECTED) dropped.push_back(RoundTexts::Of(event));
    }
    std::vector<std::string> notices;
    std::set<std::string> powerDown;
    std::vector<std::pair<size_t, bool>> endMenus;
    std::vector<std::string> dropped;
};

// The programming steps of humans at the device: with two or more unfinished
// humans each turn opens with the hand-over notice (not for one on auto-play);
// a human's free registers are filled from its own hand; one who presses
// Power down is dealt nothing and its robot powers down for the round.
TEST(ClassicGame, HumansProgramInTurnWithHandOverNotices) {
    struct Case {
        const char* name;
        int humans;
        bool autoPlay;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"one human", 1, false, {}},
        {"two humans",
         2,
         false,
         {"Player \"Human 0\"\nprogramming", "Player \"Human 1\"\nprogramming",
          "Player \"Human 0\"\nprogramming", "Player \"Human 1\"\nprogramming"}},
        {"two humans on auto-play", 2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        ClassicEnvironment environment;
        GameManager::Switches switches = GameManager::switches();
        switches.autoplayTestMode = c.autoPlay;
        GameManager::SetSwitches(switches);
        environment.NewGame("Chess", c.humans, 4 - c.humans);
        Utility::SeedSharedGenerators(3, 4);
        NotingDisplay display;
        // A human on auto-play never stops at the start step, so never powers down there.
        if (!c.autoPlay) display.powerDown.insert("h0");
        {
            ClassicScene scene("Chess");
            ClassicPlayManager& manager = *scene.manager;
            manager.SetScreens(display.Screens());
            std::string faults;
            scene.manager->onSave = [&](bool, bool) {
                if (manager.phase != 0 || !manager.executingMoveSequence) return;
                for (Player* human : manager.mainPlayers) {
                    const Pawn* pawn = manager.mainBoard->GetPlayingPawn(human->uid);
                    if (!pawn) continue;
                    const bool down = manager.round == 1 && display.powerDown.count(human->uid);
                    if (pawn->isPoweredDown != down) faults += human->uid + " power-down state\n";
                    if (down && !human->cards.empty()) faults += human->uid + " was dealt\n";
                    if (human->cardsInRegister.size() != 5u) faults += human->uid + " register count\n";
                    for (const Instruction* card : human->cardsInRegister)
                        if (!down &&
                            std::find(human->cards.begin(), human->cards.end(), card) == human->cards.end())
                            faults += human->uid + " plays a card it was not dealt\n";
                }
            };
            manager.LoadGame();
            ASSERT_TRUE(scene.RunUntil([&] { return manager.round == 3 || manager.gameIsFinished; }));
            EXPECT_EQ(faults, "");
            EXPECT_EQ(log.Contains("PlayManager: Human 0 Has selected repair"), !c.autoPlay);
            // The turns of two rounds; the third round's first turn may have begun.
            if (display.notices.size() > c.notices.size() && !c.notices.empty())
                display.notices.resize(c.notices.size());
            EXPECT_EQ(display.notices, c.notices);
        }
    }
}

// An online game shows this device's end screen as soon as its own player
// has finished and goes on for watching while robots still race; a device
// dropped from the match ends with the disconnection notice. Nothing is
// recorded or saved.
TEST(ClassicGame, OnlineEndScreenComesWithThisDevicesFinish) {
    struct Case {
        const char* name;
        std::vector<std::string> finish;
        bool dropped;
        bool finished;
        std::vector<std::pair<size_t, bool>> endMenus;
    };
    const Case cases[] = {
        {"watching on", {"h0"}, false, false, {{1, true}}},
        {"last racer placed", {"a1", "h0", "a2"}, false, true, {{4, false}}},
        {"someone else finished", {"a1"}, false, false, {}},
        {"dropped", {}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        ClassicEnvironment environment;
        environment.NewGame("Chess", 1, 3);
        Utility::SeedSharedGenerators(5, 7);
        NotingDisplay display;
        {
            ClassicScene scene("Chess");
            ClassicPlayManager& manager = *scene.manager;
            manager.SetScreens(display.Screens());
            ASSERT_TRUE(manager.BuildGame());
            GameManager::settings().cloudBased = true;
            Board& board = *manager.mainBoard;
            int order = 0;
            for (const std::string& uid : c.finish) {
                Pawn* pawn = board.GetPlayingPawn(uid);
                pawn->SetCptVisited(order);
                pawn->SetCptVisited(order++);
                board.FinishPawn(*pawn);
            }
            if (c.dropped) {
                Pawn* me = board.GetPlayingPawn("h0");
                board.FinishPawn(*me);
                board.FreezePawn(*me);
            }
            manager.StartRoutine(manager.EndGameCheck());
            scene.runtime.Step();
            EXPECT_EQ(manager.gameIsFinished, c.finished);
            EXPECT_EQ(display.endMenus, c.endMenus);
            EXPECT_EQ(display.dropped, c.dropped
                                           ? std::vector<std::string>{"disconnected from the game server"}
                                           : std::vector<std::string>{});
            EXPECT_TRUE(environment.stats.courses.empty());
            EXPECT_FALSE(log.Contains("PlayManager: Erasing old gameData"));
        }
    }
}

// The trail of a human's robot: its last ten distinct tiles, newest
// brightest, each tile once at its most recent place, the robot's own tile
// left out; hidden when switched off and during a replay.
TEST(ClassicGame, BreadcrumbsShowTheTenMostRecentDistinctTiles) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(5, 7);
    ClassicScene scene("Chess");
    ClassicPlayManager& manager = *scene.manager;
    ASSERT_TRUE(manager.BuildGame());
    Board& board = *manager.mainBoard;
    Pawn& robot = *board.GetPlayingPawn("h0");
    const int width = board.GetTileSizeX();
    auto cell = [&](int i) { return Vector(i % width, 2 + i / width); };
    auto alpha = [&](Vector position) {
        const TileGraphics* graphics = board.Item(position)->graphics.Get();
        return graphics->PawnTrailMarkerState()->shown ? graphics->PawnTrailAlpha() : 0.0f;
    };

    struct Case {
        const char* name;
        std::vector<int> trail;  // cell numbers, oldest first; the last is the robot's tile
        std::vector<std::pair<int, float>> shown;
    };
    const Case cases[] = {
        {"fourteen earlier tiles",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {{13, 1.0f},
          {12, 0.9f},
          {11, 0.8f},
          {10, 0.7f},
          {9, 0.6f},
          {8, 0.5f},
          {7, 0.4f},
          {6, 0.3f},
          {5, 0.2f},
          {4, 0.1f},
          {3, 0.0f},
          {2, 0.0f},
          {1, 0.0f},
          {0, 0.0f},
          {14, 0.0f}}},
        {"back and forth", {0, 1, 0, 1, 2}, {{1, 1.0f}, {0, 0.5f}, {2, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto trail = std::make_shared<std::vector<Vector>>();
        for (int i : c.trail) trail->push_back(cell(i));
        robot.positionTrail = trail;
        manager.showMainPlayerBreadCrumbs = true;
        manager.UpdateInfo(board, robot, false);
        for (const auto& [i, expected] : c.shown) EXPECT_NEAR(alpha(cell(i)), expected, 1e-5f) << i;

        manager.isReplay = true;
        manager.UpdateInfo(board, robot, false);
        for (int i : c.trail) EXPECT_EQ(alpha(cell(i)), 0.0f) << i;
        manager.isReplay = false;
    }

    // The suggested path lights the route to the next checkpoint in the
    // default light (one human), and switches it off again.
    std::vector<std::pair<size_t, bool>> lights;
    const Device_CheapNavigator::RouteLights savedLights = Device_CheapNavigator::routeLights;
    Device_CheapNavigator::routeLights = [&](const std::vector<const Tile*>& tiles, bool on,
                                             std::optional<uint32_t> color) {
        lights.emplace_back(tiles.size(), on);
        EXPECT_FALSE(color.has_value());
    };
    manager.showMainPlayerAiPath = true;
    manager.UpdateInfo(board, robot, false);
    manager.showMainPlayerAiPath = false;
    manager.UpdateInfo(board, robot, false);
    Device_CheapNavigator::routeLights = savedLights;
    ASSERT_GE(lights.size(), 2u);
    EXPECT_GT(lights.front().first, 0u);
    EXPECT_TRUE(lights.front().second);
    EXPECT_FALSE(lights.back().second);
}

}  // namespace
}  // namespace gs
