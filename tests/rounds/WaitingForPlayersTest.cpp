/*
 * Exercises the part of a round in which computer players compute their programs on workers or on
 * the main thread while persons program on the screen. Each test builds a scene that wires a play
 * manager to a hand-driven clock, a recording screen and simple planners, then calls the manager's
 * phase methods directly and steps frames. Results are read from the manager's flags and lists,
 * the screen's call list, the log and the planners' own notes. Settings, planner factory,
 * processor count, game data and menu loader are shared by the whole process, so scoped objects or
 * closing statements reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai/AiThread.h"
#include "model/ClassicDeck.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "model/PlayerServices.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "tests/support/Gate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"
#include "ui/RoundTexts.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::Gate;
using test::LogCapture;

// A move planner that plays the first cards of its hand, then its locked cards,
// and notes the robots' headings on the board it was given. It may wait at a
// gate first, or run until its worker is stopped.
class HandPlanner : public MovePlanner {
public:
    // With a gate set, the headings are read only after the gate opens. A test can therefore
    // change the main board in between and tell from the headings whether the planner got a board
    // of its own.
    void Start(const Board& board, const std::vector<Instruction*>& cards,
               const std::vector<Instruction*>& lockedCards) override {
        ++running;
        // The destructor lowers the count on every way out of Start, including an exception
        // passing through, so a count of zero means that no calculation is still inside.
        struct Leave {
            std::atomic<int>& count;
            ~Leave() { --count; }
        } leave{running};
        if (gate) gate->Arrive();
        for (const Pawn* pawn : board.playingPawns()) headings += pawn->orientation.ToString() + " ";
        // The loop has no exit of its own: once the flag is set, only CheckAbort can end the
        // calculation. A planner with this flag must run on a worker that the test later stops.
        while (runUntilStopped) {
            AiThread::CheckAbort();
            std::this_thread::yield();
        }
        // Five registers less the locked ones are filled from the hand. With 9 cards and 2 locked,
        // cards 0 to 2 come first and the 2 locked cards follow. The min keeps the unsigned
        // subtraction from wrapping when more than 5 are locked.
        const size_t free = 5 - std::min<size_t>(lockedCards.size(), 5);
        std::vector<Instruction*> chosen(cards.begin(), cards.begin() + std::min(free, cards.size()));
        chosen.insert(chosen.end(), lockedCards.begin(), lockedCards.end());
        // Assigned as the last step, so a calculation that is cut short leaves a new planner
        // without a program.
        program = chosen;
    }
    std::optional<std::vector<Instruction*>> GetCardsInRegister() const override { return program; }
    std::optional<std::vector<Instruction*>> GetCardsInCache() const override { return std::nullopt; }
    std::optional<std::vector<Score>> GetScores() const override { return std::nullopt; }

    // Not owned, and null means no waiting. Set it before the calculation starts, as Start reads
    // it without a lock, and keep the gate alive until the calculation has passed it.
    Gate* gate = nullptr;
    bool runUntilStopped = false;
    // Calculations of every planner in progress.
    static std::atomic<int> running;
    std::optional<std::vector<Instruction*>> program;
    // Each Start appends one heading and a space per playing pawn, the same format the tests build
    // from the main board, so the two strings compare directly.
    std::string headings;
};

std::atomic<int> HandPlanner::running{0};

// Gives players hand planners for as long as it lives.
class HandPlanners : public PlannerFactory {
public:
    // The former factory is remembered before this one is installed, which lets the destructor put
    // it back. Nested objects must end in reverse order.
    HandPlanners() : previous(Installed()) { Install(this); }
    ~HandPlanners() override { Install(previous); }
    // PlannerOf casts to HandPlanner, so every move planner made here has to be of that type,
    // whatever the arguments.
    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string&, const std::string&) override {
        return std::make_unique<HandPlanner>();
    }
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }

private:
    PlannerFactory* previous;
};

// A screen that notes what the round asks of it.
class NotingDisplay : public HeadlessScreens {
public:
    void StartWaitingDisplay(const RoundEvent& event) override {
        calls.push_back("waiting: " + RoundTexts::Of(event));
        waiting = true;
    }
    // An end is noted only if a waiting display was started before it, so the call list shows when
    // the round asks for an end without having shown anything. The body never suspends, so it adds
    // no frames of its own.
    Routine WaitForStopWaitingDisplay() override {
        if (waiting) calls.push_back("waiting ends");
        waiting = false;
        co_return;
    }
    void DisplayWaitForNextActionPanel(bool noButtons) override {
        calls.push_back(noButtons ? "execution panel without buttons" : "execution panel");
    }
    void DisplayLockedCards(const Player&) override { calls.push_back("locked cards"); }
    // The callback is kept so that a test can play the round timer by calling it with a number of
    // seconds.
    void StartNewRound(bool usePlayerTimer, std::function<void(int)> tick) override {
        calls.push_back(usePlayerTimer ? "programming with timer" : "programming");
        roundTick = std::move(tick);
    }
    std::vector<Instruction*> GetCardsInRegister() const override { return registerCards; }

    std::vector<std::string> calls;
    std::function<void(int)> roundTick;
    // Stands for the cards a person has placed on the screen; tests fill it directly.
    std::vector<Instruction*> registerCards;

private:
    bool waiting = false;
};

// A record of settings in use while it lives.
struct ScopedSettings {
    // The address of the member is registered, so the object must stay in place. The destructor
    // sets null, not an earlier record, so two of these cannot be nested.
    ScopedSettings() {
        settings.startLife = 9;
        settings.maxHandSize = 9;
        GameSettings::Use(&settings);
    }
    ~ScopedSettings() { GameSettings::Use(nullptr); }
    Settings settings;
};

// A play scene on a manual clock of 1/16 s frames: a board with one robot per
// letter of `kinds` ('M' a person on this device, 'A' a computer player), a
// player for each, all playing, and a noting screen.
struct WaitingScene {
    // A power of two, so sums of frames are exact in floating point and logged durations can be
    // compared as text.
    static constexpr double FRAME = 1.0 / 16.0;

    // Each robot takes five characters of the row: "MA" gives " s1A^ s2B^" between two borders of
    // 10 dashes. The single digit limits a scene to nine robots.
    explicit WaitingScene(std::string_view kinds) {
        std::string row;
        for (size_t i = 0; i < kinds.size(); ++i)
            row += std::string(" s") + char('1' + i) + char('A' + i) + "^";
        BoardPicture picture({std::string(5 * kinds.size(), '-'), row, std::string(5 * kinds.size(), '-')});
        manager = &runtime.CreateObject("PlayManager").AddComponent<PlayManager>();
        manager->SetScreens(display.Screens());
        // The picture is local to the constructor, so the manager gets a copy that outlives it.
        manager->mainBoard = std::make_unique<Board>(picture.board.Copy());
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The player's uid is also the robot's letter, which is how tests find both under the
            // same name.
            const std::string uid(1, char('A' + i));
            const Player::Type type = kinds[i] == 'M' ? Player::Type::MAIN : Player::Type::AI;
            auto player = std::make_unique<Player>("Player " + uid, uid, 0, 0, 0xFFFFFFFFu,
                                                   std::make_unique<ClassicDeck>(), type);
            // The lists hold plain pointers while the map owns the players. They must be taken
            // before the move below, which empties the local pointer but leaves the player at its
            // address.
            if (type == Player::Type::MAIN) manager->mainPlayers.push_back(player.get());
            manager->playingPlayers.push_back(player.get());
            manager->players.insert_or_assign(uid, std::move(player));
        }
        // Screens, board and players are in place before this first frame, so the manager never
        // runs a frame on a half-built scene.
        runtime.Step();
    }

    Player& PlayerOf(char letter) { return **manager->players.get(std::string(1, letter)); }
    // Works for players whose planner came from the installed factory; another planner type makes
    // the cast throw.
    HandPlanner& PlannerOf(char letter) { return dynamic_cast<HandPlanner&>(*PlayerOf(letter).moveAi); }
    std::vector<Player*> Computers() {
        std::vector<Player*> list;
        for (Player* player : manager->playingPlayers)
            if (player->type == Player::Type::AI) list.push_back(player);
        return list;
    }
    std::vector<std::string> WorkerNames() const {
        std::vector<std::string> names;
        for (const auto& worker : manager->aiThreads) names.push_back(worker->Name());
        return names;
    }
    // Lets the workers end, then runs frames until the computer players' programs
    // are taken; the frames run, or -1 after `limit`.
    int RunUntilComputed(int limit = 10) {
        // This wait has no limit, so gates must be open before the call. Waiting for the workers
        // here makes the number of frames counted below independent of how fast the threads run.
        for (const auto& worker : manager->aiThreads)
            while (worker->isAlive()) std::this_thread::yield();
        for (int frames = 0; frames < limit; ++frames) {
            if (!manager->isWaitingForAi) return frames;
            runtime.Step();
        }
        return -1;
    }
    int LinesWith(std::string_view text) const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const Log::Line& line) {
            return line.text.find(text) != std::string::npos;
        }));
    }

    // Members are destroyed in reverse order: the runtime goes first, while the clock, screen,
    // planners, log and settings it may use still exist. The settings reference also needs
    // scopedSettings to be declared before it.
    ScopedSettings scopedSettings;
    Settings& settings = scopedSettings.settings;
    LogCapture log;
    HandPlanners planners;
    NotingDisplay display;
    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    // Owned by the runtime; it must not be used once its object has been destroyed.
    PlayManager* manager = nullptr;
};

// The player must hold at least `count` cards, which is not checked. The result holds the same
// card pointers, so comparisons test for the very same cards, not for equal ones.
std::vector<Instruction*> FirstCards(const Player& player, size_t count) {
    return {player.cards.begin(), player.cards.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(WaitingForPlayers, WithoutComputerPlayersNoWorkerStartsAndTheWaitTakesNoTime) {
    WaitingScene scene("M");
    scene.settings.useAiThreads = true;
    // No frame is run after this call, so the checks below see the state at the moment it returns.
    scene.manager->StartNextRound_Phase1_StartAi(true);
    EXPECT_TRUE(scene.manager->aiThreads.empty());
    EXPECT_FALSE(scene.manager->isWaitingForAi) << "ended in the frame it started";
    EXPECT_TRUE(scene.manager->isWaitingForPlayers) << "until every program is in";
    EXPECT_EQ(scene.LinesWith("PlayManager: Ai calculations took 0"), 1);
    EXPECT_TRUE(scene.PlayerOf('A').cards.empty()) << "a person's hand is dealt by the screen";
}

TEST(WaitingThreads, WorkersFollowTheProcessorCountAndTheProgramsAreTakenAfterAllEnded) {
    struct Case {
        const char* name;
        const char* kinds;
        int cores;
        bool threads;
        std::vector<std::string> workers;
    };
    // The boundary is strict: 4 cores for 4 computer players share one worker, while 5 cores for
    // the same 4 give one each, because the person is not counted.
    const Case cases[] = {
        {"more cores than computer players: one each",
         "AAAA",
         8,
         true,
         {"AiThread_A", "AiThread_B", "AiThread_C", "AiThread_D"}},
        {"as many cores as computer players: one for all", "AAAA", 4, true, {"AiThread"}},
        {"persons take no worker",
         "MAAAA",
         5,
         true,
         {"AiThread_B", "AiThread_C", "AiThread_D", "AiThread_E"}},
        {"threads off: on the main thread", "AAAA", 8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingScene scene(c.kinds);
        scene.settings.useAiThreads = c.threads;
        GameManager::SetCpuCores(c.cores);
        Gate gate;
        // Only workers get the gate. On the main thread a planner would wait for a gate that the
        // same thread has yet to open.
        for (Player* computer : scene.Computers())
            if (c.threads) scene.PlannerOf(computer->uid[0]).gate = &gate;

        Board& board = *scene.manager->mainBoard;
        std::string headingsAtStart;
        for (const Pawn* pawn : board.playingPawns()) headingsAtStart += pawn->orientation.ToString() + " ";

        scene.manager->StartNextRound_Phase1_StartAi(true);
        EXPECT_EQ(scene.WorkerNames(), c.workers);
        // The main board may change as soon as the calculations have started.
        for (Pawn* pawn : board.playingPawns()) board.PawnMove_RTURN(*pawn);
        // With the gate shut no calculation can finish, so these frames show that the manager
        // neither gives up nor takes programs early.
        if (c.threads) {
            scene.runtime.Run(3);
            EXPECT_TRUE(scene.manager->isWaitingForAi) << "no time-out";
            for (Player* computer : scene.Computers()) EXPECT_TRUE(computer->cardsInRegister.empty());
        }
        // Has to come before RunUntilComputed, which would otherwise spin forever on blocked
        // workers.
        gate.Open();
        EXPECT_GE(scene.RunUntilComputed(), 0);
        EXPECT_TRUE(scene.manager->aiThreads.empty());
        EXPECT_TRUE(scene.manager->isWaitingForPlayers);
        for (Player* computer : scene.Computers()) {
            // Ends the test on a short hand, since FirstCards below reads five cards without
            // checking. No cards are locked, so the planner's program is the first five of the
            // nine.
            ASSERT_EQ(computer->cards.size(), 9u) << "dealt for its robot's life";
            EXPECT_EQ(computer->cardsInRegister, FirstCards(*computer, 5)) << computer->uid;
            EXPECT_EQ(scene.PlannerOf(computer->uid[0]).headings, headingsAtStart)
                << "computed on a snapshot";
        }
        EXPECT_EQ(scene.LinesWith("Ai calculations took"), 1);
        EXPECT_EQ(scene.log.Count(Log::Level::ERROR), 0);
    }
    GameManager::SetCpuCores(0);
}

TEST(WaitingThreads, AReminderEveryThreeSecondsOfRealTimeAndTheTotalAtTheEnd) {
    WaitingScene scene("A");
    scene.settings.useAiThreads = true;
    GameManager::SetCpuCores(4);
    Gate gate;
    scene.PlannerOf('A').gate = &gate;
    scene.manager->StartNextRound_Phase1_StartAi(true);
    ASSERT_EQ(scene.manager->aiThreads.size(), 1u);
    // Polled once in the starting frame and once in each of 112 frames of 1/16 s.
    scene.runtime.Run(112);
    EXPECT_EQ(scene.LinesWith("PlayManager: Waiting for AIs (3s reminder)"), 2);
    gate.Open();
    // The program is taken in the next frame, so the total is 113 frames of 1/16 s, or 7.0625 s.
    EXPECT_EQ(scene.RunUntilComputed(), 1);
    EXPECT_EQ(scene.LinesWith("PlayManager: Ai calculations took 7.0625"), 1);
    GameManager::SetCpuCores(0);
}

TEST(WaitingForPlayers, OfflineTheWaitingDisplayShowsOnlyWhileComputerPlayersCompute) {
    for (const bool computing : {false, true}) {
        SCOPED_TRACE(computing ? "still computing" : "computed");
        WaitingScene scene("MA");
        // Both flags are set by hand and no calculation is started, so the test alone decides when
        // the computer players count as done.
        scene.manager->isWaitingForPlayers = true;
        scene.manager->isWaitingForAi = computing;
        // In the computed case no frame follows, so the routine has to reach its end within this
        // call.
        RoutineHandle wait = scene.manager->StartRoutine(scene.manager->WaitForAllPlayers(30));
        if (computing) {
            scene.runtime.Run(5);
            EXPECT_TRUE(wait.IsRunning());
            EXPECT_TRUE(scene.manager->isWaitingForPlayers);
            scene.manager->isWaitingForAi = false;
            scene.runtime.Step();
        }
        EXPECT_FALSE(wait.IsRunning()) << "ended in the frame the computer players were done";
        EXPECT_FALSE(scene.manager->isWaitingForPlayers);
        const std::vector<std::string> expected =
            computing ? std::vector<std::string>{"waiting: Waiting for Ai players", "waiting ends",
                                                 "execution panel"}
                      : std::vector<std::string>{"execution panel"};
        EXPECT_EQ(scene.display.calls, expected);
        EXPECT_EQ(scene.LinesWith("PlayManager: Start waiting for all players"), 1);
    }
}

TEST(WaitingForPlayers, ARoundStartsWithRobotsPoweredUpAndThePersonsProgrammingStep) {
    // One object serves all cases because the game manager holds its address; each case changes
    // the timer flag in place.
    CommonGameData gameData;
    GameManager::SetCommonGameData(&gameData);
    struct Case {
        const char* kinds;
        bool timer;
        std::vector<std::string> calls;
    };
    // Locked cards are expected with a single person and not with two.
    const Case cases[] = {
        {"MA", true, {"locked cards", "programming with timer"}},
        {"MMA", false, {"programming"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        WaitingScene scene(c.kinds);
        gameData.usePlayerTimer = c.timer;
        Pawn& robot = *scene.manager->mainBoard->GetPlayingPawn("A");
        // The robot is powered down and the person given a hand and a program, so that the reset
        // has something to undo and the checks after it cannot pass by default.
        robot.PowerDown();
        Player& person = scene.PlayerOf('A');
        person.DrawCards(robot);
        person.cardsInRegister = FirstCards(person, 5);

        scene.manager->StartNextRound_Phase0_Reset();
        EXPECT_FALSE(robot.isPoweredDown);
        EXPECT_TRUE(person.cards.empty());
        EXPECT_TRUE(person.cardsInRegister.empty());

        int ticked = 0;
        scene.manager->StartNextRound_Phase2_StartPlayer([&ticked](int seconds) { ticked = seconds; });
        // The list covers everything since the scene was built, so the reset before this step must
        // not have called the noted screen methods either.
        EXPECT_EQ(scene.display.calls, c.calls);
        // Calling an empty function would throw, so the test stops here if no timer callback
        // arrived.
        ASSERT_TRUE(scene.display.roundTick);
        scene.display.roundTick(12);
        EXPECT_EQ(ticked, 12) << "the screen's round timer reaches the caller";
    }
    // The data is a local variable, so the pointer is cleared before it goes out of scope.
    GameManager::SetCommonGameData(nullptr);
}

TEST(WaitingForPlayers, APersonsProgramIsReadFromTheScreenThroughThePlayManager) {
    WaitingScene scene("M");
    ASSERT_NE(PlayerServices::Installed(), nullptr);
    Player& person = scene.PlayerOf('A');
    person.DrawCards(*scene.manager->mainBoard->GetPlayingPawn("A"));
    // The test puts the program only in the screen's list, so the person's registers can match it
    // only by being read from there.
    scene.display.registerCards = FirstCards(person, 5);
    // Round and phase get different numbers, so an exchange of the two would show.
    scene.manager->round = 4;
    scene.manager->phase = 2;
    EXPECT_EQ(person.GetCardsInRegister(5), FirstCards(person, 5));
    EXPECT_EQ(PlayerServices::Installed()->Round(), 4);
    EXPECT_EQ(PlayerServices::Installed()->Phase(), 2);

    scene.runtime.Destroy(scene.manager->Object());
    scene.runtime.Step();
    EXPECT_EQ(PlayerServices::Installed(), nullptr) << "removed with its play manager";
}

TEST(WaitingThreads, LeavingTheGameStopsTheWorkersBeforeAnythingTheyReadGoes) {
    struct Case {
        const char* name;
        bool quit;
        bool heldBackMenu;
    };
    const Case cases[] = {
        {"quit with the menu scene held back", true, true},
        {"quit through the game manager", true, false},
        {"play manager destroyed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingScene scene("AAM");
        scene.settings.useAiThreads = true;
        GameManager::SetCpuCores(8);
        int menuLoads = 0;
        int activations = 0;
        GameManager::SetMainMenuLoader([&menuLoads] { ++menuLoads; });
        // These planners end only when their workers are stopped, so a count of zero later proves
        // a stop and not a calculation that happened to finish.
        scene.PlannerOf('A').runUntilStopped = true;
        scene.PlannerOf('B').runUntilStopped = true;
        scene.manager->StartNextRound_Phase1_StartAi(true);
        scene.runtime.Run(2);
        ASSERT_EQ(scene.manager->aiThreads.size(), 2u);

        if (c.quit) {
            if (c.heldBackMenu)
                scene.manager->Quit([&activations] { ++activations; });
            else
                scene.manager->Quit();
            // Checked before another frame runs, so Quit itself has to wait for the workers to
            // end.
            EXPECT_EQ(HandPlanner::running, 0) << "stopped and ended when Quit returns";
            EXPECT_EQ(scene.manager->aiThreads.size(), 2u) << "the list keeps them";
            // A given callback is run in place of the menu loader: one activation and no load with
            // it, no activation and one load without.
            EXPECT_EQ(activations, c.heldBackMenu ? 1 : 0);
            EXPECT_EQ(menuLoads, c.heldBackMenu ? 0 : 1);
            scene.runtime.Step();
            EXPECT_FALSE(scene.manager->isWaitingForAi);
            EXPECT_TRUE(scene.PlayerOf('A').cardsInRegister.empty())
                << "a stopped calculation gives no program";
        } else {
            // The manager pointer is dead after this, so the checks that follow use only the
            // planners' count and the log.
            scene.runtime.Destroy(scene.manager->Object());
            scene.runtime.Step();
            EXPECT_EQ(HandPlanner::running, 0);
        }
        EXPECT_EQ(scene.log.Count(Log::Level::ERROR), 0);
        // The loader refers to a counter local to this pass of the loop, so it is removed before
        // the counter goes.
        GameManager::SetMainMenuLoader({});
    }
    GameManager::SetCpuCores(0);
}

}  // namespace
}  // namespace gs
