#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guided/GuidePlayManager.h"
#include "model/Device_Shield.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "tests/guided/PuzzleModeFixture.h"
#include "tests/support/LogCapture.h"

namespace gs::test {
namespace {

// The puzzle mode on the belt corridor (start, four belts carrying forward,
// the checkpoint), its level loop stopped at the first hand, so that the
// guided operations act alone on a board with the person's robot at (0, 0).
struct GuideFixture {
    PuzzleModeFixture game;
    GuidePlayManager& manager;

    explicit GuideFixture(const char* level = "C0_Level6") : game(0, level), manager(*game.manager) {
        game.person.hold = true;
        game.Start();
        game.RunUntil([&] { return game.person.programmingSteps == 1; });
        game.manager->gameLoop.Stop();
        game.person.hold = false;
    }
    Pawn& Robot() const { return *manager.mainBoard->GetPlayingPawn("Player"); }
    void Run(Routine routine) {
        RoutineHandle running = manager.StartRoutine(std::move(routine));
        game.RunUntil([&] { return !running.IsRunning(); });
    }
};

// Names are compared exactly; each call makes a new card.
TEST(GuidePlayManager, TheMoveStoreMakesAFreshCardPerName) {
    GuideFixture f;
    const std::pair<const char*, const char*> names[] = {
        {"forward", "Forward"}, {"forward2", "Forward2"}, {"forward3", "Forward3"},
        {"back", "Back"},       {"lturn", "LTurn"},       {"rturn", "RTurn"},
        {"uturn", "UTurn"},     {"Forward", "Dummy"},     {"", "Dummy"},
    };
    for (const auto& [name, kind] : names) {
        Instruction* card = f.manager.MoveStore(name);
        EXPECT_EQ(card->name, kind) << name;
        EXPECT_EQ(card->deck, nullptr);
    }
    EXPECT_NE(f.manager.MoveStore("back"), f.manager.MoveStore("back"));
}

// A register with a robot's card moves it and the board after it; one
// without a name lets only the board act; the set handed over is emptied.
TEST(GuidePlayManager, MovePawnPlaysOneRegister) {
    GuideFixture f;
    f.Run(f.manager.MovePawn(std::string("Player"), f.manager.MoveStore("forward"), false));
    EXPECT_EQ(f.Robot().position, Vector(0, 2));
    f.Run(f.manager.MovePawn(std::nullopt, nullptr, false));
    EXPECT_EQ(f.Robot().position, Vector(0, 3));

    GuidePlayManager::InstructionSet set;
    set["Player"] = {f.manager.MoveStore("lturn"), f.manager.MoveStore("rturn")};
    f.Run(f.manager.MovePawn(set, 2, false));
    EXPECT_TRUE(set.empty());
    // The belts carried the robot onto the checkpoint: it has finished, but the
    // end-of-game check is not made and the game goes on.
    const Pawn* finished = Board::FindPawn(f.manager.mainBoard->finishedPawns(), "Player");
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->position, Vector(0, 5));
    EXPECT_EQ(finished->orientation, Vector::forward());
    EXPECT_FALSE(f.manager.gameIsFinished);
}

// A robot whose whole program is Repair cards powers down and is repaired
// before the first register; with one register left to play it is not.
TEST(GuidePlayManager, AProgramOfRepairCardsPowersDown) {
    GuideFixture f;
    std::vector<std::unique_ptr<Instruction>> cards;
    auto program = [&](int repairs) {
        std::vector<Instruction*> list;
        for (int i = 0; i < 5; ++i) {
            cards.push_back(Instruction::FromName(i < repairs ? "Repair" : "Dummy"));
            list.push_back(cards.back().get());
        }
        return list;
    };
    const int full = f.Robot().life;
    f.manager.GivePawnDamage("Player", 3);
    GuidePlayManager::InstructionSet four;
    four["Player"] = program(4);
    f.Run(f.manager.WaitForMovePawn(four, 5, false, false, false));
    EXPECT_EQ(f.Robot().life, full - 3);
    GuidePlayManager::InstructionSet five;
    five["Player"] = program(5);
    f.Run(f.manager.WaitForMovePawn(five, 5, false, false, false));
    EXPECT_EQ(f.Robot().life, full);
}

// Repairs, damage and equipment act on the playing robot and show on its
// badge; a name that is no robot changes nothing.
TEST(GuidePlayManager, RepairsDamageAndEquipment) {
    GuideFixture f;
    const int full = f.Robot().life;
    f.manager.GivePawnDamage("Player", 2);
    EXPECT_EQ(f.Robot().life, full - 2);
    EXPECT_EQ(f.Robot().damageTaken, 2);
    EXPECT_EQ(f.game.person.damageShown.back(), 2);
    f.manager.ResetPawnEquipment("Player", {std::make_shared<Device_Shield>()});
    f.manager.GivePawnDamage("Player", 2);
    EXPECT_EQ(f.Robot().life, full - 2) << "the shield takes the damage";
    f.manager.HealPawn("Player");
    EXPECT_EQ(f.Robot().life, full);

    LogCapture log;
    f.manager.GivePawnDamage("Nobody", 2);
    f.manager.HealPawn("Nobody");
    f.manager.ResetPawnEquipment("Nobody", {});
    f.manager.DeletePawnCompletely("Nobody");
    EXPECT_TRUE(log.Contains("Pawn Nobody does not exist in set"));
    EXPECT_EQ(f.Robot().life, full);
}

// Deleting a robot removes it from the board, the scene and the player information.
TEST(GuidePlayManager, DeletingARobotTakesItEverywhere) {
    GuideFixture f;
    ASSERT_EQ(f.game.RobotModels(), 1);
    f.manager.DeletePawnCompletely("Player");
    f.game.RunUntil([&] { return f.game.RobotsOnBoard() == 0; });
    f.game.runtime.Step();
    EXPECT_EQ(f.game.RobotModels(), 0);
    EXPECT_TRUE(f.game.person.playerInfo.empty());
}

// A hand without names comes from the deck for the robot's life; with names
// it is exactly those cards. Keeping deals again what the registers did not take.
TEST(GuidePlayManager, DealtAndKeptHands) {
    GuideFixture f;
    Player& player = *f.manager.mainPlayer;
    f.Run(f.manager.WaitForPlayerCardSelection(false, {}));
    EXPECT_EQ(static_cast<int>(player.cards.size()), f.Robot().life);
    EXPECT_TRUE(std::all_of(player.cards.begin(), player.cards.end(),
                            [](const Instruction* card) { return card->deck != nullptr; }));

    f.game.person.rounds = {{"back", "uturn", "forward"}};
    f.Run(f.manager.WaitForPlayerCardSelection(true,
                                               {"forward", "back", "uturn", "lturn", "rturn", "forward2"}));
    ASSERT_EQ(player.cards.size(), 6u);
    ASSERT_EQ(f.game.person.slots.size(), 3u);
    player.cardsInRegister = f.game.person.slots;
    f.Run(f.manager.WaitForPlayerCardSelection_Keep());
    std::vector<std::string> kept;
    for (const Instruction* card : player.cards) kept.push_back(card->name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Forward2", "LTurn", "RTurn"}));
}

// The person's program runs one register per card laid: two cards, two
// registers, however many registers the round has. On the belt corridor a
// full round of registers would carry the robot onto the checkpoint.
TEST(GuidePlayManager, ThePersonsProgramRunsOneRegisterPerCard) {
    LogCapture log;
    PuzzleModeFixture game(0, "C0_Level6");
    game.person.rounds = {{"forward", "rturn"}};
    game.Start();
    ASSERT_TRUE(game.RunUntil([&] { return log.Contains("Player has played max rounds"); }));
    EXPECT_TRUE(log.Contains("Player plays 2 cards"));
    EXPECT_TRUE(game.person.endMenus.empty());
}

// A card the screen shows in the registers that is not in the hand, or a card twice, is not played.
TEST(GuidePlayManager, OnlyHandCardsInTheRegistersArePlayed) {
    LogCapture log;
    GuideFixture f("C0_Level1");
    Player& player = *f.manager.mainPlayer;
    Instruction* held = player.cards.front();
    std::unique_ptr<Instruction> stranger = Instruction::FromName("Forward3");
    f.game.person.slots = {held, stranger.get(), held};
    f.Run(f.manager.WaitForPlayerMove());
    EXPECT_EQ(player.cardsInRegister, std::vector<Instruction*>{held});
    EXPECT_TRUE(log.Contains("Player plays 1 cards"));
}

// A scripted answer is used once for its robot; without one the choice is the player kind's.
TEST(GuidePlayManager, TheScriptedChooserAnswersOnceThenFallsBack) {
    GuideFixture f;
    Pawn& pawn = f.Robot();
    Player& player = *f.manager.mainPlayer;
    Weapon_Laser laser;
    int seconds = 0;
    WeaponPlanner::Targets targets;
    targets[&pawn].push_back(&laser);
    Chooser& chooser = f.manager.ChooserOf(player);
    EXPECT_EQ(&chooser, &f.manager.scriptedChooser);

    f.manager.scriptedChooser.SetWeapon("Player", std::nullopt);
    Chooser::WeaponChoice held{pawn, player, *f.manager.mainBoard, targets, seconds};
    held.weapon = &laser;
    f.Run(chooser.ChooseWeapon(held));
    EXPECT_EQ(held.weapon, nullptr);

    f.manager.scriptedChooser.SetWeapon("Player", std::string("Weapon_Laser"));
    Chooser::WeaponChoice fired{pawn, player, *f.manager.mainBoard, targets, seconds};
    f.Run(chooser.ChooseWeapon(fired));
    EXPECT_EQ(fired.weapon, &laser);

    // No answer left: the screen's person chooses, and nobody can choose on this screen.
    Chooser::WeaponChoice unanswered{pawn, player, *f.manager.mainBoard, targets, seconds};
    f.Run(chooser.ChooseWeapon(unanswered));
    EXPECT_EQ(unanswered.weapon, &laser) << "the default: the first weapon that has a target";

    f.manager.scriptedChooser.SetSpawn("Player", {Vector::left(), Vector(7, 7), 0});
    Chooser::SpawnChoice refused{pawn, player, *f.manager.mainBoard, {Vector(0, 1)}, seconds};
    f.Run(chooser.ChooseSpawn(refused));
    EXPECT_FALSE(refused.pose);
    f.manager.scriptedChooser.SetSpawn("Player", {Vector::left(), Vector(0, 1), 0});
    Chooser::SpawnChoice taken{pawn, player, *f.manager.mainBoard, {Vector(0, 1)}, seconds};
    f.Run(chooser.ChooseSpawn(taken));
    ASSERT_TRUE(taken.pose);
    EXPECT_EQ(taken.pose->orientation, Vector::left());
}

}  // namespace
}  // namespace gs::test
