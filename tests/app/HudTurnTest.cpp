#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ai/MoveAi.h"
#include "model/Devices.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/PlayerPlanners.h"
#include "tests/app/HudFixture.h"
#include "tests/support/Gate.h"
#include "tests/support/LogCapture.h"
#include "ui/hud/AutoPlayWorker.h"

namespace gs {
namespace {

using test::HudGameFixture;

bool AllRepair(const std::vector<Instruction*>& cards) {
    return cards.size() == 5 && std::all_of(cards.begin(), cards.end(), [](const Instruction* card) {
               return dynamic_cast<const Instruction_Repair*>(card) != nullptr;
           });
}

bool Holds(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// Runs the frames of the round until the person's program is in: the round
// takes it in the frame its wait for Execute ends.
std::vector<Instruction*> ProgramTaken(HudGameFixture& f, Player& person) {
    f.RunUntil([&] { return person.cardsInRegister.size() == 5; });
    return person.cardsInRegister;
}

// A person's whole turn with the mouse: Start, the hand dealt, cards dragged
// into the registers. Execute is offered exactly while the registers are
// filled in sequence from the first, and the round takes the cards shown.
TEST(HudTurn, AWholeTurnGivesTheRoundTheRegistersShown) {
    HudGameFixture f({});
    ASSERT_NE(f.hud, nullptr);
    Player& person = f.Person();
    ASSERT_TRUE(f.StartAndDeal(person)) << "Start and the deal";
    const std::vector<CardUi*> hand = f.HandCards();
    ASSERT_EQ(hand.size(), 9u);

    // Registers 1, 2, 3 and 5: no Execute.
    for (const auto& [card, slot] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 4}})
        f.Lay(*hand[size_t(card)], slot);
    f.RunUntil([] { return false; }, 20);
    EXPECT_EQ(f.Button("Execute"), nullptr) << "register 4 is empty";
    f.Lay(*hand[4], 3);
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Execute") != nullptr; }, 60)) << "five in sequence";
    // A card taken out of the full row takes Execute away again.
    f.Drag(f.At(f.RegisterSlot(3)), f.At(f.HandSlot(0)));
    f.RunUntil([] { return false; }, 20);
    EXPECT_EQ(f.Button("Execute"), nullptr);
    f.Lay(*hand[5], 3);

    const std::vector<Instruction*> shown = f.hud->GetRegisterSlotCards();
    ASSERT_EQ(shown.size(), 5u);
    for (Instruction* card : shown) EXPECT_TRUE(Holds(person.cards, card));
    ASSERT_TRUE(f.TapButton("Execute"));
    EXPECT_EQ(ProgramTaken(f, person), shown);
    EXPECT_EQ(f.hud->GetRegisterSlotCards(), shown) << "nothing moved after Execute";
}

// The clock runs out with registers 1 and 3 filled and a card carried: the
// free registers are filled from the hand around the laid cards, the carried
// card goes back to where it lay, nothing can be moved any more, and Execute
// gives the round exactly the registers shown.
TEST(HudTurn, TheTimerRunsOutWithTwoRegistersFilled) {
    HudGameFixture::Setup setup;
    setup.timer = true;
    setup.instructionSeconds = 3;
    HudGameFixture f(setup);
    test::LogCapture log;
    Player& person = f.Person();
    ASSERT_TRUE(f.StartAndDeal(person));
    const std::vector<CardUi*> hand = f.HandCards();
    f.Lay(*hand[0], 0);
    f.Lay(*hand[1], 2);
    // A third card is picked up and still carried when the time runs out.
    const glm::vec2 from = f.At(*hand[2]);
    f.Frame({HudGameFixture::Move(from)});
    f.Press(from);
    f.Frame({HudGameFixture::Move(from + glm::vec2(0, 60))});
    f.Frame({HudGameFixture::Move(f.At(f.RegisterSlot(1)))});
    ASSERT_TRUE(f.RunUntil([&] { return log.Contains("HUD: Timer expired"); }, 200));
    f.Frame();
    // The carried card lands on register 2: too late, it stays where the fill left it.
    f.Lift(f.At(f.RegisterSlot(1)));
    f.RunUntil([] { return false; }, 10);

    const std::vector<Instruction*> shown = f.hud->GetRegisterSlotCards();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], hand[0]->Card());
    EXPECT_EQ(shown[2], hand[1]->Card());
    EXPECT_EQ(std::set<Instruction*>(shown.begin(), shown.end()).size(), 5u) << "no card twice";
    for (Instruction* card : shown) EXPECT_TRUE(Holds(person.cards, card)) << "a card of the hand";
    // Every card is shown once: the hand holds the rest.
    std::vector<Instruction*> seen = shown;
    for (CardUi* card : f.HandCards()) seen.push_back(card->Card());
    EXPECT_EQ(std::set<Instruction*>(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_EQ(seen.size(), person.cards.size());
    // Offline the person still presses Execute.
    ASSERT_TRUE(f.TapButton("Execute"));
    EXPECT_EQ(ProgramTaken(f, person), shown);
}

// Power down fills the registers with Repair cards and offers Execute and
// Abort; Abort takes the person back to the start step, and Execute pressed
// twice powers the robot down once.
TEST(HudTurn, PowerDownAndItsAbort) {
    HudGameFixture f({});
    Player& person = f.Person();
    ASSERT_TRUE(f.TapButton("Shutdown"));
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Abort") != nullptr; }));
    EXPECT_TRUE(AllRepair(f.hud->GetRegisterSlotCards()));
    EXPECT_NE(f.Button("Execute"), nullptr);
    ASSERT_TRUE(f.TapButton("Abort"));
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Start") != nullptr; }));
    EXPECT_TRUE(f.hud->GetCardsInRegister().empty());
    EXPECT_TRUE(person.cards.empty()) << "no cards dealt";

    ASSERT_TRUE(f.TapButton("Shutdown"));
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Execute") != nullptr; }));
    const glm::vec2 execute = f.At(*f.Button("Execute"));
    f.Tap(execute);
    f.Tap(execute);
    f.hud->ExecuteButton_Callback();
    EXPECT_TRUE(AllRepair(ProgramTaken(f, person)));
    EXPECT_TRUE(person.cards.empty());
}

// Two people at one device: no press gets through a hand-over notice, and an
// Execute pressed twice by the first person does not start the second
// person's turn; each gets the program it laid.
TEST(HudTurn, NoPressCrossesTheHandOverNoticeBetweenTwoPeople) {
    HudGameFixture::Setup setup;
    setup.humans = 2;
    HudGameFixture f(setup);
    ASSERT_TRUE(f.RunUntil([&] { return f.hud->playerNotifierScreen->isActive(); }));
    // Under the notice, Power down and Execute do nothing.
    f.hud->ShutdownButton_Callback();
    f.hud->ExecuteButton_Callback();
    f.hud->StartButton_Callback();
    EXPECT_TRUE(f.hud->GetCardsInRegister().empty());
    EXPECT_FALSE(f.hud->startPressed);
    f.Tap({640, 360});
    Player& first = f.Person(0);
    ASSERT_TRUE(f.StartAndDeal(first));
    std::vector<CardUi*> hand = f.HandCards();
    for (int i = 0; i < 5; ++i) f.Lay(*hand[size_t(i)], i);
    const std::vector<Instruction*> firstShown = f.hud->GetRegisterSlotCards();
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Execute") != nullptr; }));
    f.hud->ExecuteButton_Callback();
    f.hud->ExecuteButton_Callback();
    EXPECT_EQ(ProgramTaken(f, first), firstShown);

    // The second person's notice; Power down pressed under it changes nothing.
    ASSERT_TRUE(f.RunUntil([&] { return f.hud->playerNotifierScreen->isActive(); }));
    f.hud->ShutdownButton_Callback();
    EXPECT_FALSE(AllRepair(f.hud->GetRegisterSlotCards()));
    f.Tap({640, 360});
    Player& second = f.Person(1);
    ASSERT_TRUE(f.RunUntil([&] { return f.Button("Start") != nullptr; })) << "the second person starts";
    EXPECT_TRUE(second.cards.empty()) << "nothing dealt before Start";
    ASSERT_TRUE(f.StartAndDeal(second));
    hand = f.HandCards();
    for (int i = 0; i < 5; ++i) f.Lay(*hand[size_t(i)], i);
    const std::vector<Instruction*> secondShown = f.hud->GetRegisterSlotCards();
    ASSERT_TRUE(f.TapButton("Execute"));
    EXPECT_EQ(ProgramTaken(f, second), secondShown);
    for (Instruction* card : secondShown) EXPECT_TRUE(Holds(second.cards, card));
}

// With a cache memory the first hand slot keeps a card for the next round:
// the dealt cards begin behind it, a card left there at Execute is kept, and
// the next hand shows it there at once.
TEST(HudTurn, TheCacheKeepsACardForTheNextRound) {
    HudGameFixture::Setup setup;
    setup.equipment = {"Device_CacheMemory"};
    HudGameFixture f(setup);
    Player& person = f.Person();
    ASSERT_TRUE(f.StartAndDeal(person));
    EXPECT_EQ(f.HandSlot(0).Occupant(), nullptr) << "the cache slot stays free";
    const std::vector<CardUi*> hand = f.HandCards();
    for (int i = 0; i < 5; ++i) f.Lay(*hand[size_t(i)], i);
    Instruction* kept = hand[5]->Card();
    f.Drag(f.At(*hand[5]), f.At(f.HandSlot(0)));
    f.Frame();
    ASSERT_EQ(f.HandSlot(0).Occupant(), hand[5]);
    EXPECT_EQ(f.hud->GetCardsInCache(), std::vector<Instruction*>{kept});
    ASSERT_TRUE(f.TapButton("Execute"));
    ProgramTaken(f, person);
    EXPECT_EQ(person.cardsInCache, std::vector<Instruction*>{kept});

    ASSERT_TRUE(f.StartAndDeal(person)) << "the next round";
    ASSERT_NE(f.HandSlot(0).Occupant(), nullptr);
    EXPECT_EQ(f.HandSlot(0).Occupant()->Card(), kept);
}

// Auto-play switched on while the person lays cards changes nothing of this
// turn: the program is the cards the screen shows, not a planner's. In the
// next round the HUD's own planner lays the program and presses Execute.
TEST(HudTurn, AutoPlayToggledMidTurn) {
    HudGameFixture f({});
    test::LogCapture log;
    Player& person = f.Person();
    ASSERT_TRUE(f.StartAndDeal(person));
    std::vector<CardUi*> hand = f.HandCards();
    for (int i = 0; i < 3; ++i) f.Lay(*hand[size_t(i)], i);
    f.manager->ToggleAutoPlay();
    ASSERT_TRUE(person.autoPlay);
    for (int i = 3; i < 5; ++i) f.Lay(*hand[size_t(i)], i);
    const std::vector<Instruction*> shown = f.hud->GetRegisterSlotCards();
    ASSERT_TRUE(f.TapButton("Execute"));
    EXPECT_EQ(ProgramTaken(f, person), shown);

    // The next round plays itself on the HUD's planner.
    ASSERT_TRUE(f.RunUntil([&] { return f.hud->AutoPlaySearching() || log.Contains("Player Ai ready"); }));
    ASSERT_TRUE(f.RunUntil([&] { return log.Contains("Player Ai ready"); }));
    const std::vector<Instruction*> laid = f.hud->GetRegisterSlotCards();
    EXPECT_EQ(ProgramTaken(f, person), laid);
    for (Instruction* card : laid) EXPECT_TRUE(Holds(person.cards, card) || AllRepair(laid));
}

// A move planner whose search waits at a gate before it runs the real search,
// for the person's auto-play; the computer players get the real planner.
class GatedPlanners : public PlannerFactory {
public:
    struct Planner : MovePlanner {
        GatedPlanners& owner;
        MoveAi search;
        explicit Planner(GatedPlanners& owner, const std::string& name, const std::string& uid)
            : owner(owner), search(name, uid) {}
        void Start(const Board& board, const std::vector<Instruction*>& cards,
                   const std::vector<Instruction*>& locked) override {
            owner.gate.Arrive();
            search.Start(board, cards, locked);
            owner.slots = GameSettings::Get().maxSlotSize;
            owner.finished = search.GetCardsInRegister().has_value();
        }
        std::optional<std::vector<Instruction*>> GetCardsInRegister() const override {
            return search.GetCardsInRegister();
        }
        std::optional<std::vector<Instruction*>> GetCardsInCache() const override {
            return search.GetCardsInCache();
        }
        std::optional<std::vector<Score>> GetScores() const override { return search.GetScores(); }
    };

    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string& name, const std::string& uid) override {
        // Only the planner the HUD makes after the players exist is gated.
        if (uid == "h0" && playersMade) return std::make_unique<Planner>(*this, name, uid);
        return real.CreateMovePlanner(name, uid);
    }
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string& name,
                                                       const std::string& uid) override {
        return real.CreateWeaponPlanner(name, uid);
    }
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string& name,
                                                     const std::string& uid) override {
        return real.CreateSpawnPlanner(name, uid);
    }

    AiPlanners real;
    bool playersMade = false;
    test::Gate gate;
    std::atomic<bool> finished{false};
    std::atomic<int> slots{0};
};

// Leaving the game while the person's auto-play searches: the game and its
// settings go at once, nothing stops the search, which runs to its end on
// what it owns, and the worker is let go of afterwards.
TEST(HudAutoPlayThreads, LeavingWhileTheSearchRunsStopsNothingAndFreesNothingItReads) {
    GatedPlanners planners;
    HudGameFixture::Setup setup;
    setup.aiThreads = true;
    auto game = std::make_unique<HudGameFixture>(setup);
    PlannerFactory::Install(&planners);
    planners.playersMade = true;
    Player& person = game->Person();
    ASSERT_TRUE(game->RunUntil([&] { return game->Button("Start") != nullptr; }));
    game->manager->ToggleAutoPlay();
    ASSERT_TRUE(person.autoPlay);
    ASSERT_TRUE(game->RunUntil([&] { return game->hud->AutoPlaySearching(); }));
    planners.gate.WaitForArrivals(1);

    // The person leaves: the play scenes, the game's settings and records go.
    const int slots = GameSettings::Get().maxSlotSize;
    game.reset();
    planners.gate.Open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (AutoPlayWorker::KeptWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(AutoPlayWorker::KeptWorkers(), 0);
    EXPECT_TRUE(planners.finished) << "the search ran to its end";
    EXPECT_EQ(planners.slots, slots) << "it read the game's settings after the game had gone";
    InstallAiPlanners();
}

}  // namespace
}  // namespace gs
