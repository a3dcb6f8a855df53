#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/AiPlanners.h"
#include "model/Equipment.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "model/WeightedDeck.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/TestingPlayManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"

namespace gs {
namespace {

// The debug commands' play manager with its saves counted instead of written.
class CountingManager : public TestingPlayManager {
public:
    // The base class is not called, so nothing reaches the disk; each entry holds the two
    // arguments in call order.
    void SaveGameData(bool playerTimerIsRunning, bool erase) override {
        saves.emplace_back(playerTimerIsRunning, erase);
    }
    std::vector<std::pair<bool, bool>> saves;
};

// A screen that counts start steps and holds a workshop window open until told.
class CommandDisplay : public HeadlessScreens {
public:
    // The callback is dropped, so the round does not go on from here by itself and the count shows
    // only how often the step was begun.
    void StartNewRound(bool, std::function<void(int)>) override { ++startSteps; }
    // The window stays open across frames until `ExitShopping`, which lets a test look at the
    // manager while it waits.
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player&,
                       int shopIndex) override {
        offered = items;
        offeredShopIndex = shopIndex;
        shopOpen = true;
    }
    bool ShoppingInProgress() const override { return shopOpen; }
    void ExitShopping() override { shopOpen = false; }
    bool CanChoose() const override { return canChoose; }
    void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) override {
        targetsShown.push_back({&shooter, targets, color});
    }
    // Null means that no weapon has been picked yet.
    const Weapon* SelectedWeapon(const Pawn&) const override { return chosen; }
    void ClearTargets(const Pawn&) override { ++targetsCleared; }

    int startSteps = 0;
    std::vector<std::shared_ptr<Equipment>> offered;
    int offeredShopIndex = 0;
    bool shopOpen = false;
    struct Shown {
        const Pawn* shooter;
        WeaponPlanner::Targets targets;
        uint32_t color;
    };
    std::vector<Shown> targetsShown;
    bool canChoose = false;
    const Weapon* chosen = nullptr;
    int targetsCleared = 0;
};

// A play scene on a manual clock with the debug commands' manager, a small
// board with three checkpoints and two players: the human "H" and the computer player "C".
struct CommandScene {
    // Threads are switched off before the manager exists, so a computer player's search runs on
    // the main thread and its result does not depend on timing. The screens are attached before
    // the first step.
    CommandScene() {
        InstallAiPlanners();
        settings.useAiThreads = false;
        if (settings.startLife <= 0) settings.startLife = 9;
        manager = &runtime.CreateObject("PlayManager").AddComponent<CountingManager>();
        manager->SetScreens(display.Screens());
        runtime.Step();
        test::BoardPicture picture({
            "+----+----+----+----+",
            "|c3   .    .    c2  |",
            "+    +    +    +    +",
            "|.    . H^ . C^ .   |",
            "+    +    +    +    +",
            "|s1   s2   .    c1  |",
            "+----+----+----+----+",
        });
        // The board is moved out of the local picture, so from here on robots are looked up
        // through the manager.
        manager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        human = AddPlayer("H", Player::Type::MAIN);
        computer = AddPlayer("C", Player::Type::AI);
    }

    ~CommandScene() { settings.useAiThreads = savedThreads; }

    // The manager owns the player, and the returned pointer stays valid because the player itself
    // does not move when its unique_ptr does. Adding the same uid again would destroy the first
    // player and leave its pointers in the lists dangling.
    Player* AddPlayer(const std::string& uid, Player::Type type) {
        auto player =
            std::make_unique<Player>(uid, uid, 0, 0, 0xFF0000FFu, std::make_unique<WeightedDeck>(), type);
        Player* raw = player.get();
        manager->players.insert_or_assign(uid, std::move(player));
        manager->playingPlayers.push_back(raw);
        if (type == Player::Type::MAIN) manager->mainPlayers.push_back(raw);
        return raw;
    }

    // The lookup goes by uid, not by tile, so it also finds a destroyed robot that has left the
    // map. The uid must exist, since the result is dereferenced at once.
    Pawn& Robot(const std::string& uid) { return *manager->mainBoard->GetPawn(std::string_view(uid)); }

    Settings& settings = GameSettings::Get();
    // Member initialisers run before the constructor body, so this keeps the flag as it was before
    // the scene switched threads off.
    bool savedThreads = GameSettings::Get().useAiThreads;
    ManualClock clock{1.0f / 16.0f};
    ScopedClock scopedClock{clock};
    // The display is declared before the runtime and therefore outlives the manager that uses its
    // screens.
    CommandDisplay display;
    SceneRuntime runtime;
    CountingManager* manager = nullptr;
    Player* human = nullptr;
    Player* computer = nullptr;
};

// Inheriting the scene gives each TEST_F a new one with its members in direct reach. The table
// test below uses plain TEST because it needs a new scene for each case, not one for the whole
// test.
class DebugCommandsTest : public ::testing::Test, public CommandScene {};

TEST(DebugCommands, AutoPlayToggleTakesUpOnlyAHumansStartStepAndNeverDealsTheComputerPlayersAgain) {
    struct Case {
        const char* name;
        bool executing;
        bool humansTurn;
        bool dealt;
        bool searchRunning;
        bool newStartStep;
    };
    // Only the last two rows begin a new start step. The first shows that executing registers rule
    // it out even with a human's turn set; the last shows that a search already running does not
    // stop the step but is not started a second time.
    const Case cases[] = {
        {"registers executing", true, true, false, false, false},
        {"between turns", false, false, false, false, false},
        {"hand already dealt", false, true, true, false, false},
        {"start step", false, true, false, false, true},
        {"start step, computer search still running", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandScene scene;
        CountingManager& manager = *scene.manager;
        // The computer player dealt and searched, as at the start of a round.
        manager.StartNextRound_Phase1_StartAi(true);
        scene.runtime.Step();
        ASSERT_FALSE(manager.isWaitingForAi);
        Player& computer = *scene.computer;
        // This is a copy, so a second deal to the computer player would show up as a difference.
        const std::vector<Instruction*> computerHand = computer.cards;
        ASSERT_FALSE(computerHand.empty());
        // The first search has already filled the registers; emptying them means that any cards
        // found later come from a search the toggle started.
        computer.cardsInRegister.clear();
        manager.executingMoveSequence = c.executing;
        manager.mainPlayer = c.humansTurn ? scene.human : nullptr;
        if (c.dealt) manager.PlayerDrawCards(*scene.human);
        manager.isWaitingForAi = c.searchRunning;
        test::LogCapture log;

        manager.ToggleAutoPlay();

        // The flag flips in every case, even where no start step follows.
        EXPECT_TRUE(scene.human->autoPlay);
        EXPECT_TRUE(log.Contains("Toggle autoplay = True"));
        EXPECT_EQ(scene.display.startSteps, c.newStartStep ? 1 : 0);
        EXPECT_EQ(computer.cards, computerHand) << "the computer player keeps the hand it was dealt";
        // The search runs on the main thread here, so a started one has delivered its program.
        const bool searched = c.newStartStep && !c.searchRunning;
        EXPECT_EQ(computer.cardsInRegister.size(), searched ? 5u : 0u);

        // With no search pending, a wrongly started step would be free to run, so the unchanged
        // count below proves that switching off begins nothing.
        manager.isWaitingForAi = false;
        manager.ToggleAutoPlay();
        EXPECT_FALSE(scene.human->autoPlay);
        EXPECT_TRUE(log.Contains("Toggle autoplay = False"));
        EXPECT_EQ(scene.display.startSteps, c.newStartStep ? 1 : 0) << "switched off, only the flag changes";
    }
}

TEST_F(DebugCommandsTest, WinRecordsEveryCheckpointLeftAsReachedFirstWithoutFinishing) {
    Pawn& robot = Robot("H");
    robot.SetCptVisited(2);
    test::LogCapture log;

    manager->Win();

    // Entry 0 keeps the 2 set above and the command fills the other two with 0. Only those zeros
    // count as reached first, hence the count of 2 at the end.
    EXPECT_EQ(robot.visitedCheckpoints, (std::vector<int>{2, 0, 0}));
    EXPECT_FALSE(log.Contains("checkpoint 0"));
    EXPECT_TRUE(log.Contains("PlayManager: pawn wins on checkpoint 1"));
    EXPECT_TRUE(log.Contains("PlayManager: pawn wins on checkpoint 2"));
    // The robot is still among the playing pawns, so the command did not take it through the
    // finish.
    EXPECT_EQ(manager->mainBoard->GetPlayingPawn("H"), &robot);
    EXPECT_EQ(robot.FirstToCptCount(), 2);
}

TEST_F(DebugCommandsTest, DamageLendsTheEquipmentSavesOnRequestAndTakesADestroyedRobotOffItsTile) {
    human->holster.AddByName("Device_Shield");
    const int shieldPoints = human->holster.TakeShieldPoints();
    // With no shield points the first hit would reach the robot and the checks below would test
    // nothing.
    ASSERT_GT(shieldPoints, 0);
    manager->mainPlayer = human;
    Pawn& robot = Robot("H");
    const int life = robot.life;

    // The shield takes the first points, and the player keeps the worn shield.
    manager->GivePlayerDamage(1, true);
    EXPECT_EQ(robot.life, life);
    EXPECT_EQ(human->holster.TakeShieldPoints(), shieldPoints - 1);
    EXPECT_EQ(manager->saves, (std::vector<std::pair<bool, bool>>{{false, false}}));
    manager->GivePlayerDamage(1, false);
    // The second argument asks for the save: true added one entry above, false leaves the count at
    // 1.
    EXPECT_EQ(manager->saves.size(), 1u);

    // Set damage heals first; damage beyond the life destroys the robot, which leaves the robot map.
    manager->SetPawnDamage("C", 3);
    EXPECT_EQ(Robot("C").life, settings.startLife - 3);
    // Damage is set, not added up: with a start life of 9, setting 3 leaves 6 and then setting 2
    // leaves 7, not 4.
    manager->SetPawnDamage("C", 2);
    EXPECT_EQ(Robot("C").life, settings.startLife - 2);
    // The tile is copied while the robot still stands on it, to ask the map about it afterwards.
    const Vector tile = Robot("C").position;
    manager->GivePawnDamage("C", 50);
    EXPECT_FALSE(Robot("C").IsAlive());
    EXPECT_EQ(manager->mainBoard->GetPawn(tile), nullptr);

    // A destroyed robot is not healed back onto the board.
    test::LogCapture log;
    manager->SetPawnDamage("C", 1);
    EXPECT_FALSE(Robot("C").IsAlive());
    EXPECT_EQ(manager->mainBoard->GetPawn(tile), nullptr);
    EXPECT_TRUE(log.Contains("no living robot C"));
}

TEST_F(DebugCommandsTest, RiggedWorkshopOffersThreeItemsThenBeginsTheStartStepAgainUnlessTheHolsterIsFull) {
    manager->mainPlayer = human;
    manager->StartRiggedShop();
    ASSERT_TRUE(display.shopOpen);
    EXPECT_EQ(display.offered.size(), 3u);
    EXPECT_EQ(display.offeredShopIndex, -1);
    for (int frame = 0; frame < 5; ++frame) runtime.Step();
    EXPECT_TRUE(manager->saves.empty()) << "nothing happens while the window is open";
    EXPECT_EQ(display.startSteps, 0);

    // The purchase goes into the player's holster, as a real window would leave it; the manager
    // passes it on to the robot once the window has closed.
    human->holster.Add(display.offered.front());
    display.ExitShopping();
    runtime.Step();
    EXPECT_EQ(manager->saves, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(display.startSteps, 1);
    EXPECT_EQ(Robot("H").holster.Count(), 1) << "the robot carries the purchase";

    // The earlier offer is cleared so that a new one could not go unnoticed.
    display.offered.clear();
    // The robot already carries the purchase, so adding the maximum on top leaves no room whatever
    // the limit is.
    for (int i = 0; i < settings.maxEquipmentInInventory; ++i) Robot("H").holster.AddByName("Device_Shield");
    manager->StartRiggedShop();
    runtime.Step();
    EXPECT_FALSE(display.shopOpen);
    EXPECT_TRUE(display.offered.empty());
    EXPECT_EQ(manager->saves.size(), 1u);
    EXPECT_EQ(display.startSteps, 1);
}

TEST_F(DebugCommandsTest, TargetDisplayShowsTheHumansWeaponsOverItsRobotUntilOneIsChosen) {
    display.canChoose = true;
    manager->mainPlayer = human;
    manager->ShowPawnTarget();
    runtime.Step();
    EXPECT_TRUE(display.targetsShown.empty()) << "no weapon, nothing to choose";

    human->holster.AddByName("Weapon_Laser");
    manager->ShowPawnTarget();
    ASSERT_EQ(display.targetsShown.size(), 1u);
    // This reference points into the display's list and would dangle if another target display
    // were recorded, so the command is not given again below.
    const CommandDisplay::Shown& shown = display.targetsShown.front();
    EXPECT_EQ(shown.shooter, &Robot("H"));
    EXPECT_EQ(shown.color, human->color);
    ASSERT_EQ(shown.targets.size(), 1u);
    EXPECT_EQ(shown.targets.begin()->first, &Robot("H"));
    ASSERT_EQ(shown.targets.begin()->second.size(), 1u);
    for (int frame = 0; frame < 5; ++frame) runtime.Step();
    EXPECT_EQ(display.targetsCleared, 0);

    // The choice is one of the weapons offered, and the manager picks it up on the next frame.
    display.chosen = shown.targets.begin()->second.front();
    runtime.Step();
    EXPECT_EQ(display.targetsCleared, 1);
    // A further frame shows that the wait has ended and the targets are not cleared twice.
    runtime.Step();
    EXPECT_EQ(display.targetsCleared, 1);
}

TEST_F(DebugCommandsTest, RespawnCommandDestroysTheRobotAndBringsItBackAsInARound) {
    manager->mainPlayer = human;
    Pawn& robot = Robot("H");
    const Vector home = robot.homePosition;
    // The robot leaves its home tile first; otherwise a command that did nothing would also leave
    // it at home.
    manager->mainBoard->PawnMove_FORWARD(robot);
    ASSERT_NE(robot.position, home);
    const int deaths = robot.deaths;
    manager->RespawnPawn();
    for (int frame = 0; frame < 10; ++frame) runtime.Step();

    EXPECT_EQ(robot.deaths, deaths + 1);
    EXPECT_TRUE(robot.IsAlive());
    EXPECT_EQ(robot.position, home);
    EXPECT_EQ(manager->mainBoard->GetPawn(home), &robot);
    // The tile it had moved to must be empty, so the robot stands on the map once and not twice.
    EXPECT_EQ(manager->mainBoard->GetPawn(home + Vector::forward()), nullptr);
}

TEST_F(DebugCommandsTest, CommandsThatNeedTheCurrentHumanDoNothingBetweenTurns) {
    // The drawing and the life are taken before the commands, while `mainPlayer` is still null.
    const std::string before = test::BoardPicture::Draw(*manager->mainBoard);
    const int life = Robot("H").life;
    test::LogCapture log;
    manager->GivePlayerDamage(3, true);
    manager->StartRiggedShop();
    manager->RespawnPawn();
    manager->KillMainPlayerPawn();
    manager->ShowPawnTarget();
    // Stepping on gives a command that had started a routine the chance to show an effect.
    for (int frame = 0; frame < 5; ++frame) runtime.Step();

    EXPECT_EQ(test::BoardPicture::Draw(*manager->mainBoard), before);
    EXPECT_EQ(Robot("H").life, life);
    EXPECT_TRUE(manager->saves.empty());
    EXPECT_FALSE(display.shopOpen);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

}  // namespace
}  // namespace gs
