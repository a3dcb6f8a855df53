#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ClassicDeck.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"
#include "ui/RoundTexts.h"

namespace gs {
namespace {

// A play manager that notes its saves instead of writing them.
class NotingManager : public PlayManager {
public:
    void SaveGameData(bool playerTimerIsRunning, bool erase) override {
        saves.emplace_back(playerTimerIsRunning, erase);
    }
    std::vector<std::pair<bool, bool>> saves;
};

// A screen on which the person lays `laid` in the registers and presses
// Execute once `executeAt` real seconds have passed since the test began.
class ProgrammingDisplay : public HeadlessScreens {
public:
    bool CanChoose() const override { return canChoose; }
    std::vector<Instruction*> GetCardsInRegister() const override { return laid; }
    bool ExecutePressed() const override { return Clock::Current().RealTime() >= executeAt; }
    void OpenClock(const std::string& symbol) override { clockSymbols.push_back(symbol); }
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override { shown = instructions; }
    void LockCardsAndSlots() override { ++locks; }
    void ShowMessage(const RoundEvent& event) override { messages.push_back(RoundTexts::Of(event)); }

    bool canChoose = true;
    std::vector<Instruction*> laid;
    double executeAt = 1e9;
    std::vector<std::string> clockSymbols;
    std::vector<Instruction*> shown;
    int locks = 0;
    std::vector<std::string> messages;
};

// Person A's robot on a small board, with its own deck, on a manual clock of 1/16 s frames.
struct ProgrammingScene {
    explicit ProgrammingScene(bool online) {
        settings.startLife = 9;
        settings.maxHandSize = 9;
        settings.cloudBased = online;
        GameSettings::Use(&settings);
        game.usePlayerTimer = true;
        game.playerInstructionTime = 3;
        GameManager::SetCommonGameData(&game);
        test::BoardPicture picture({"+----+----+----+", " .    . A> .    ", "+----+----+----+"});
        manager = &runtime.CreateObject("PlayManager").AddComponent<NotingManager>();
        manager->SetScreens(display.Screens());
        manager->mainBoard = std::make_unique<Board>(picture.board.Copy());
        auto owned = std::make_unique<Player>("A", "A", 0, 0, 0xFFFFFFFFu, std::make_unique<ClassicDeck>(),
                                              Player::Type::MAIN);
        person = owned.get();
        manager->mainPlayers.push_back(person);
        manager->playingPlayers.push_back(person);
        manager->players.insert_or_assign("A", std::move(owned));
        runtime.Step();
    }
    ~ProgrammingScene() {
        manager->SetScreens({});
        GameManager::SetCommonGameData(nullptr);
        GameSettings::Use(nullptr);
    }

    Settings settings;
    CommonGameData game;
    ProgrammingDisplay display;
    ManualClock clock{1.0 / 16.0};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    NotingManager* manager = nullptr;
    Player* person = nullptr;
};

// The person's step after Start: the hand is dealt and the game saved with the
// timer flag; the person executes in time, or the free registers are filled at
// random from its hand one second after the clock showed 0, keeping the cards
// it laid. Offline it still presses Execute; online, and on a screen nobody
// programs on, the step ends with the fill.
TEST(ProgrammingStep, TheClockRunsOutIntoARandomFillOfTheFreeRegisters) {
    struct Case {
        const char* what;
        bool online;
        bool canChoose;
        size_t laid;
        double executeAt;
        bool filled;
        int seconds;
    };
    const Case cases[] = {
        {"executed in time", false, true, 5, 2.0, false, 2},
        {"time runs out, then Execute", false, true, 3, 6.0, true, 6},
        {"online the expiry executes", true, true, 3, 1e9, true, 4},
        {"nobody can program on the screen", false, false, 0, 1e9, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgrammingScene scene(c.online);
        Player& person = *scene.person;
        scene.display.canChoose = c.canChoose;
        scene.display.executeAt = Clock::Current().RealTime() + c.executeAt;
        int seconds = -1;
        auto step = [&]() -> Routine {
            seconds = co_await scene.manager->screenChooser.ChooseProgram(person);
        };
        RoutineHandle running = scene.manager->StartRoutine(step());
        ASSERT_EQ(person.cards.size(), 9u) << "dealt for the robot's life";
        EXPECT_EQ(scene.manager->saves, (std::vector<std::pair<bool, bool>>{{true, false}}));
        // The person lays its cards once it holds its hand.
        scene.display.laid.assign(person.cards.begin(),
                                  person.cards.begin() + static_cast<std::ptrdiff_t>(c.laid));
        for (int frame = 0; frame < 200 && running.IsRunning(); ++frame) scene.runtime.Step();
        ASSERT_FALSE(running.IsRunning());
        EXPECT_EQ(seconds, c.seconds);

        const std::vector<Instruction*> registers = scene.manager->screenChooser.CardsInRegisterSlots();
        ASSERT_EQ(registers.size(), 5u);
        EXPECT_TRUE(std::equal(scene.display.laid.begin(), scene.display.laid.end(), registers.begin()))
            << "the laid cards keep their registers";
        EXPECT_EQ(std::set<Instruction*>(registers.begin(), registers.end()).size(), 5u);
        for (Instruction* card : registers)
            EXPECT_NE(std::find(person.cards.begin(), person.cards.end(), card), person.cards.end());
        EXPECT_EQ(scene.display.shown, c.filled ? registers : std::vector<Instruction*>{});
        EXPECT_EQ(scene.display.locks, c.filled ? 1 : 0);
        const bool timed = c.canChoose;
        EXPECT_EQ(scene.display.clockSymbols,
                  timed ? std::vector<std::string>{"Instruction"} : std::vector<std::string>{});
        EXPECT_EQ(
            scene.display.messages,
            c.filled && timed
                ? std::vector<std::string>{"Timer expiration. The remaining registers are randomly set."}
                : std::vector<std::string>{});
    }
}

// A resumed step of a game saved while the clock ran fills the free registers
// at once behind the ones the save holds, and says so.
TEST(ProgrammingStep, AResumedStepFillsBehindTheSavedRegisters) {
    ProgrammingScene scene(false);
    Player& person = *scene.person;
    person.DrawCards(*scene.manager->mainBoard->GetPlayingPawn("A"));
    person.cardsInRegister = {person.cards[4], person.cards[7]};
    RoutineHandle running =
        scene.manager->StartRoutine(scene.manager->screenChooser.ContinueProgram(person, true, true));
    EXPECT_FALSE(running.IsRunning()) << "no wait for Execute";
    const std::vector<Instruction*> registers = scene.manager->screenChooser.CardsInRegisterSlots();
    ASSERT_EQ(registers.size(), 5u);
    EXPECT_EQ(registers[0], person.cards[4]);
    EXPECT_EQ(registers[1], person.cards[7]);
    EXPECT_EQ(std::set<Instruction*>(registers.begin(), registers.end()).size(), 5u);
    EXPECT_EQ(scene.display.messages,
              std::vector<std::string>{"The registers are randomly set because you resumed a game which was "
                                       "aborted when the timer was running."});
    EXPECT_TRUE(scene.manager->saves.empty());
}

}  // namespace
}  // namespace gs
