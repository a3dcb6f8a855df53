#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ai/Ai.h"
#include "ai/AiThread.h"
#include "ai/MoveAi.h"
#include "model/ClassicDeck.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "tests/ai/CourseFixture.h"
#include "tests/support/Gate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::Gate;
using test::LogCapture;

// A stand-in move planner: its program depends on everything it reads of the board
// (the robots' poses), so a worker reading a changed board shows in the result.
// It may wait at a gate first, or then run until its worker is asked to stop.
class ProbePlanner : public MovePlanner {
public:
    void Start(const Board& board, const std::vector<Instruction*>& cards,
               const std::vector<Instruction*>& lockedCards) override {
        if (fail) throw std::runtime_error("no cards to play");
        int sum = 0;
        for (const Pawn* pawn : board.playingPawns())
            sum +=
                pawn->position.x * 7 + pawn->position.z * 3 + pawn->orientation.x + 2 * pawn->orientation.z;
        if (gate) gate->Arrive();
        while (runUntilStopped) {
            AiThread::CheckAbort();
            std::this_thread::yield();
        }
        std::vector<Instruction*> chosen(cards);
        if (!chosen.empty())
            std::rotate(
                chosen.begin(),
                chosen.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(sum) % chosen.size()),
                chosen.end());
        chosen.insert(chosen.end(), lockedCards.begin(), lockedCards.end());
        program = chosen;
    }
    std::optional<std::vector<Instruction*>> GetCardsInRegister() const override { return program; }
    std::optional<std::vector<Instruction*>> GetCardsInCache() const override {
        return std::vector<Instruction*>();
    }
    std::optional<std::vector<Score>> GetScores() const override { return std::nullopt; }

    Gate* gate = nullptr;
    bool runUntilStopped = false;
    bool fail = false;
    std::optional<std::vector<Instruction*>> program;
};

// Gives players the move planners a test chooses, for as long as it lives.
class Planners : public PlannerFactory {
public:
    using Make = std::function<std::unique_ptr<MovePlanner>(const std::string& name, const std::string& uid)>;
    explicit Planners(Make make) : make(std::move(make)), previous(Installed()) { Install(this); }
    ~Planners() override { Install(previous); }

    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string& name, const std::string& uid) override {
        return make(name, uid);
    }
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }

private:
    Make make;
    PlannerFactory* previous;
};

// Cards the test owns, by name.
class Cards {
public:
    std::vector<Instruction*> Hand(const std::vector<std::string>& names) {
        std::vector<Instruction*> hand;
        for (const std::string& name : names) {
            owned.push_back(Instruction::FromName(name));
            hand.push_back(owned.back().get());
        }
        return hand;
    }

private:
    std::vector<std::unique_ptr<Instruction>> owned;
};

// The computer players of a board's robots, each dealt one of `hands` in turn.
std::vector<std::unique_ptr<Player>> MakePlayers(const Board& board,
                                                 const std::vector<std::vector<Instruction*>>& hands) {
    std::vector<std::unique_ptr<Player>> players;
    for (const Pawn* pawn : board.playingPawns()) {
        players.push_back(std::make_unique<Player>(pawn->name, pawn->uid, 0, 0, 0xFFFFFFFFu,
                                                   std::make_unique<ClassicDeck>(), Player::Type::AI));
        players.back()->DrawCards(hands[(players.size() - 1) % hands.size()]);
    }
    return players;
}

std::vector<Player*> Pointers(const std::vector<std::unique_ptr<Player>>& players) {
    std::vector<Player*> list;
    for (const auto& player : players) list.push_back(player.get());
    return list;
}

// Waits until every worker has ended on its own.
void WaitForAll(const std::vector<std::unique_ptr<AiThread>>& workers) {
    for (const auto& worker : workers)
        while (worker->isAlive()) std::this_thread::yield();
}

// Each player's program, spelled by card names.
std::vector<std::string> Programs(const std::vector<std::unique_ptr<Player>>& players) {
    std::vector<std::string> programs;
    for (const auto& player : players) {
        auto program = player->moveAi->GetCardsInRegister();
        programs.push_back(program ? Ai::RegisterToString(*program) : "none");
    }
    return programs;
}

std::vector<std::string> Names(const std::vector<std::unique_ptr<AiThread>>& workers) {
    std::vector<std::string> names;
    for (const auto& worker : workers) names.push_back(worker->Name());
    return names;
}

TEST(AiThreads, AnErrorIsLoggedUnderTheThreadNameAndAnAbortIsSilent) {
    struct Case {
        std::string name;
        bool fail;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"P7", true, {"AiThread_P7:\nthe hand is gone"}},
        {"", true, {"AiThread:\nthe hand is gone"}},
        {"P7", false, {}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::atomic<bool> started{false};
        AiThread worker(
            [&] {
                started = true;
                if (c.fail) throw std::runtime_error("the hand is gone");
                while (true) AiThread::CheckAbort();
            },
            c.name);
        EXPECT_EQ(worker.Name(), c.name.empty() ? "AiThread" : "AiThread_" + c.name);
        while (!started) std::this_thread::yield();
        while (c.fail && worker.isAlive()) std::this_thread::yield();
        worker.Abort();
        EXPECT_FALSE(worker.isAlive());
        Log::DeliverPending();
        std::vector<std::string> lines;
        for (const Log::Line& line : log.lines) {
            lines.push_back(line.text);
            EXPECT_EQ(line.level, Log::Level::ERROR);
        }
        EXPECT_EQ(lines, c.expected) << c.name;
    }
    // The stop check is a no-op off the workers: a calculation on the main thread runs on.
    EXPECT_FALSE(AiThread::IsAbortRequested());
    EXPECT_NO_THROW(AiThread::CheckAbort());
}

TEST(AiThreads, WorkerCountFollowsTheProcessorCount) {
    Planners planners(
        [](const std::string&, const std::string&) { return std::make_unique<ProbePlanner>(); });
    BoardPicture picture({
        "+    +    +    +",
        " . A^ . B> . C< ",
        "+    +    +    +",
    });
    Cards cards;
    auto hand = cards.Hand({"Forward", "Back", "LTurn", "RTurn", "UTurn", "Forward2"});
    struct Case {
        int processors;
        bool useThreads;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {8, false, {}},
        {4, true, {"AiThread_A", "AiThread_B", "AiThread_C"}},
        {3, true, {"AiThread"}},
        {1, true, {"AiThread"}},
    };
    std::vector<std::string> serial;
    for (const Case& c : cases) {
        auto players = MakePlayers(picture.board, {hand});
        auto workers =
            AiThread::StartCalculations(picture.board, Pointers(players), c.processors, c.useThreads);
        EXPECT_EQ(Names(workers), c.names) << c.processors;
        WaitForAll(workers);
        if (serial.empty()) serial = Programs(players);
        EXPECT_EQ(Programs(players), serial) << c.processors;
    }
    EXPECT_EQ(serial.size(), 3u);
}

TEST(AiThreads, AFailingCalculationCostsNoOtherPlayerItsProgram) {
    Planners planners([](const std::string&, const std::string& uid) {
        auto planner = std::make_unique<ProbePlanner>();
        planner->fail = uid == "B";
        return planner;
    });
    BoardPicture picture({
        "+    +    +    +",
        " . A^ . B> . C< ",
        "+    +    +    +",
    });
    Cards cards;
    auto hand = cards.Hand({"Forward", "Back", "LTurn", "RTurn", "UTurn"});
    for (const auto& [processors, line] : {std::pair<int, std::string>{8, "AiThread_B:\nno cards to play"},
                                           std::pair<int, std::string>{3, "AiThread:\nno cards to play"}}) {
        LogCapture log;
        auto players = MakePlayers(picture.board, {hand});
        auto workers = AiThread::StartCalculations(picture.board, Pointers(players), processors, true);
        WaitForAll(workers);
        Log::DeliverPending();
        EXPECT_TRUE(players[0]->moveAi->GetCardsInRegister()) << processors;
        EXPECT_FALSE(players[1]->moveAi->GetCardsInRegister()) << processors;
        EXPECT_TRUE(players[2]->moveAi->GetCardsInRegister()) << processors;
        ASSERT_EQ(log.lines.size(), 1u) << processors;
        EXPECT_EQ(log.lines[0].text, line);
        EXPECT_EQ(log.lines[0].level, Log::Level::ERROR);
    }
}

TEST(AiThreads, WorkersReadSnapshotsTakenBeforeTheyStart) {
    Cards cards;
    auto hand = cards.Hand({"Forward", "Back", "LTurn", "RTurn", "UTurn", "Forward2", "Forward3"});
    auto locked = cards.Hand({"Back"});
    for (int processors : {8, 2}) {
        Gate gate;
        Planners planners([&](const std::string&, const std::string&) {
            auto planner = std::make_unique<ProbePlanner>();
            planner->gate = &gate;
            return planner;
        });
        auto board = std::make_unique<BoardPicture>(std::vector<std::string_view>{
            "+    +    +    +",
            " . A^ . B> . C< ",
            "+    +    +    +",
            " .    .    .    ",
            "+    +    +    +",
        });
        auto players = MakePlayers(board->board, {hand});
        players[1]->cardsInLockedRegister = locked;
        std::vector<std::string> expected;
        {
            // What the players choose on the board as it stands now.
            Gate open;
            open.Open();
            Planners direct([&](const std::string&, const std::string&) {
                auto planner = std::make_unique<ProbePlanner>();
                planner->gate = &open;
                return planner;
            });
            auto reference = MakePlayers(board->board, {hand});
            reference[1]->cardsInLockedRegister = locked;
            for (auto& player : reference) player->StartAiCalculation(board->board);
            expected = Programs(reference);
        }

        auto workers = AiThread::StartCalculations(board->board, Pointers(players), processors, true);
        // Once started, the main board, the hands and the locks are the main thread's again.
        board->board.PawnMove_FORWARD(board->Robot('A'));
        board->board.PawnMove_RTURN(board->Robot('C'));
        board.reset();
        for (auto& player : players) {
            player->DrawCards(std::vector<Instruction*>{});
            player->cardsInLockedRegister.clear();
        }
        gate.Open();
        WaitForAll(workers);
        EXPECT_EQ(Programs(players), expected) << processors;
    }
}

TEST(AiThreads, TheWaitRemindsEveryThreeSecondsOfRealTime) {
    Gate gate;
    Planners planners([&](const std::string&, const std::string&) {
        auto planner = std::make_unique<ProbePlanner>();
        planner->gate = &gate;
        return planner;
    });
    BoardPicture picture({
        "+    +    +",
        " . A^ . B^ ",
        "+    +    +",
    });
    Cards cards;
    auto players = MakePlayers(picture.board, {cards.Hand({"Forward", "Back"})});
    auto workers = AiThread::StartCalculations(picture.board, Pointers(players), 8, true);
    gate.WaitForArrivals(2);

    ManualClock clock(0.5);
    ScopedClock scoped(clock);
    LogCapture log;
    AiThread::Wait wait;
    for (int frame = 0; frame < 14; ++frame) {
        clock.BeginFrame();
        ASSERT_TRUE(wait.Poll(workers, Clock::Current()));
    }
    int reminders = 0;
    for (const Log::Line& line : log.lines)
        reminders += line.text == "PlayManager: Waiting for AIs (3s reminder)";
    EXPECT_EQ(reminders, 2);
    EXPECT_DOUBLE_EQ(wait.secondsWaited, 7.0);

    gate.Open();
    WaitForAll(workers);
    clock.BeginFrame();
    EXPECT_FALSE(wait.Poll(workers, Clock::Current()));
    EXPECT_DOUBLE_EQ(wait.secondsWaited, 7.0);
}

TEST(AiThreads, QuittingEndsEveryWorkerBeforeTheNextPoll) {
    Cards cards;
    // Twelve different cards: thousands of programs, far more than run before the abort.
    auto bigHand = cards.Hand({"Forward", "Forward2", "Forward3", "Back", "LTurn", "RTurn", "UTurn",
                               "Forward", "Forward2", "LTurn", "RTurn", "Back"});
    for (bool realPlanner : {false, true}) {
        for (int processors : {8, 2}) {
            std::vector<ProbePlanner*> probes;
            Planners planners(
                [&](const std::string& name, const std::string& uid) -> std::unique_ptr<MovePlanner> {
                    if (realPlanner) return std::make_unique<MoveAi>(name, uid);
                    auto planner = std::make_unique<ProbePlanner>();
                    planner->runUntilStopped = true;
                    probes.push_back(planner.get());
                    return planner;
                });
            auto board = test::CourseBoard("Chess", 3);
            ASSERT_TRUE(board);
            auto players = MakePlayers(*board, {bigHand});
            LogCapture log;
            auto workers = AiThread::StartCalculations(*board, Pointers(players), processors, true);
            ASSERT_FALSE(workers.empty());
            if (realPlanner) {
                // Let the first search get going, so the stop lands inside it.
                while (!log.Contains("Start calculating move")) {
                    Log::DeliverPending();
                    std::this_thread::yield();
                }
            }

            // Leaving the game: every worker is asked to stop, and has ended once Abort returns.
            for (auto& worker : workers) worker->Abort();
            AiThread::Wait wait;
            ManualClock clock;
            EXPECT_FALSE(wait.Poll(workers, clock));
            Log::DeliverPending();
            for (const Log::Line& line : log.lines) EXPECT_NE(line.level, Log::Level::ERROR) << line.text;
            if (realPlanner) {
                // A stopped calculation still leaves a program, or none when it never ran.
                for (const auto& player : players) {
                    auto program = player->moveAi->GetCardsInRegister();
                    if (program) {
                        EXPECT_EQ(program->size(), 5u);
                    }
                }
            }
            // Nothing a worker read may outlive it: the board and the players go now.
            workers.clear();
            board.reset();
            players.clear();
        }
    }
}

// A Forward card whose first play in a search waits at a gate, so a test can
// ask for the stop while the search runs.
class GatedForward : public Instruction_Forward {
public:
    GatedForward(Gate& gate, std::atomic<bool>& played) : gate(gate), played(played) {}
    bool Play(Board& board, Pawn& pawn) override {
        if (!played.exchange(true)) gate.Arrive();
        return Instruction_Forward::Play(board, pawn);
    }

private:
    Gate& gate;
    std::atomic<bool>& played;
};

// A hand of ninety equal cards makes one program and billions of orderings
// that repeat it (the limit on hands is raised for the test). A stop request
// that comes after that program still ends the search at once, with the
// hand's first cards.
TEST(AiThreads, QuittingASearchOfRepeatedCardsReturnsAtOnce) {
    BoardPicture picture({"+----+----+----+----+", "|.    .    .    c1  |", "+    +    +    +    +",
                          "|. A^ .    .    .   |", "+----+----+----+----+"});
    Settings& settings = GameSettings::Get();
    const int startLife = settings.startLife;
    settings.startLife = 90;
    Gate gate;
    std::atomic<bool> played{false};
    std::vector<std::unique_ptr<Instruction>> owned;
    Ai::Program hand;
    for (int i = 0; i < 90; ++i) {
        owned.push_back(std::make_unique<GatedForward>(gate, played));
        hand.push_back(owned.back().get());
    }
    MoveAi planner("Robo", "A", std::make_shared<AiManager::Constants>());
    Ai::Program program;
    std::thread search([&] { program = planner.CalculatePath(picture.board, hand, {}); });
    gate.WaitForArrivals(1);
    planner.RequestStop();
    gate.Open();
    search.join();
    settings.startLife = startLife;
    ASSERT_EQ(program.size(), 5u);
    for (size_t i = 0; i < program.size(); ++i) EXPECT_EQ(program[i], hand[i]) << i;
    EXPECT_EQ(planner.SimulatedPrograms(), 1);
}

// Three lanes walled apart below the top row, where the checkpoint lies: every
// tile has one cheapest way and a robot destroyed in its lane comes back on its
// own start tile, so no random draw can change a choice.
BoardPicture LanesWithRobots() {
    return BoardPicture({
        "+    +    +    +",
        " .    c1   .    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " .   |.   |.    ",
        "+    +    +    +",
        " . A^|. B>|. C^ ",
        "+    +    +    +",
    });
}

TEST(AiThreads, ThreadedRunsChooseTheProgramsOfTheSingleThreadedRun) {
    Planners planners(
        [](const std::string& name, const std::string& uid) { return std::make_unique<MoveAi>(name, uid); });
    Cards cards;
    const std::vector<std::vector<Instruction*>> hands = {
        cards.Hand(
            {"Forward", "Forward2", "Back", "LTurn", "RTurn", "UTurn", "Forward3", "Forward", "RTurn"}),
        cards.Hand({"LTurn", "Forward3", "Back", "Back", "UTurn", "Forward", "RTurn"}),
        cards.Hand({"Forward2", "Forward2", "LTurn", "UTurn", "Back", "Forward", "RTurn", "LTurn"}),
    };

    // On the lanes every worker layout must agree with the main thread's run.
    {
        BoardPicture lanes = LanesWithRobots();
        auto serial = MakePlayers(lanes.board, hands);
        AiThread::StartCalculations(lanes.board, Pointers(serial), 8, false);
        const std::vector<std::string> expected = Programs(serial);
        for (int processors : {8, 3}) {
            auto players = MakePlayers(lanes.board, hands);
            auto workers = AiThread::StartCalculations(lanes.board, Pointers(players), processors, true);
            WaitForAll(workers);
            EXPECT_EQ(Programs(players), expected) << processors;
        }
    }

    // On a course the shared generator decides between equally cheap ways; one worker
    // for all draws in the same order as the main thread does.
    for (const std::string& layout : {std::string("Island"), std::string("Exchange")}) {
        auto board = test::CourseBoard(layout, 4);
        ASSERT_TRUE(board) << layout;
        Utility::SeedSharedGenerators(11, 12);
        auto serial = MakePlayers(*board, hands);
        AiThread::StartCalculations(*board, Pointers(serial), 8, false);
        Utility::SeedSharedGenerators(11, 12);
        auto players = MakePlayers(*board, hands);
        auto workers = AiThread::StartCalculations(*board, Pointers(players), 4, true);
        ASSERT_EQ(workers.size(), 1u);
        WaitForAll(workers);
        EXPECT_EQ(Programs(players), Programs(serial)) << layout;
    }
}

}  // namespace
}  // namespace gs
