/*
 * Feeds RemoteChooser the choices of a player as plain names and poses, and checks which it
 * accepts. A choice that fits comes back as game objects or a pose; one that does not comes back
 * empty and leaves a line in the log. The checks only read the robot, and spending an item is a
 * separate step through RemoveByClassName.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Equipment.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Weapons.h"
#include "rounds/RemoteChooser.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// A program needs exactly as many known cards as there are registers, here five. One unknown name
// refuses all of it, not just its own register.
TEST(RemoteChooser, ProgramsThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> cards;
        bool accepted;
    };
    const Case cases[] = {
        {"a full program", {"Forward", "RTurn", "Forward", "Back", "UTurn"}, true},
        {"an unknown card", {"Forward", "RTurn", "Teleport", "Back", "UTurn"}, false},
        {"one card short", {"Forward", "RTurn", "Forward", "Back"}, false},
        {"one card too many", {"Forward", "RTurn", "Forward", "Back", "UTurn", "UTurn"}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        const auto program = RemoteChooser::CheckProgram("Rival", c.cards, 5);
        ASSERT_EQ(program.has_value(), c.accepted);
        if (program) {
            ASSERT_EQ(program->size(), 5u);
            // The cards must come back in the order they were sent, since the position is the
            // register.
            for (size_t i = 0; i < program->size(); ++i)
                EXPECT_EQ((*program)[i]->name, Instruction::FromName(c.cards[i])->name);
        }
        // The log line must appear on refusal and stay away otherwise.
        EXPECT_EQ(log.Contains("program of Rival refused"), !c.accepted);
    }
}

TEST(RemoteChooser, ConsumablesMustBeHeldAndLeaveTheHolsterByClassName) {
    BoardPicture picture({"+----+----+", " . A> .    ", "+----+----+"});
    Pawn& robot = picture.Robot('A');
    robot.holster.AddByName("Consumable_Toolkit");
    // Held on purpose: "TwinLaser" is then refused below for not being a consumable, not for being
    // absent.
    robot.holster.Add(std::make_shared<Weapon_TwinLaser>());
    {
        test::LogCapture log;
        // The short name "Toolkit" finds the class Consumable_Toolkit. The check does not take the
        // item out, which is why the robot's holster can still give it up at the end of the test.
        const auto used = RemoteChooser::CheckConsumables(robot, {"Toolkit"});
        ASSERT_TRUE(used && used->size() == 1u);
        EXPECT_EQ(Equipment::ClassNameOf(*(*used)[0]), "Consumable_Toolkit");
        // An empty list gives a result that is present but empty, unlike a refusal, which gives
        // none.
        const auto none = RemoteChooser::CheckConsumables(robot, {});
        EXPECT_TRUE(none && none->empty()) << "no consumable is an answer";
    }
    // A second toolkit, a weapon's name or an unknown name refuse the whole record.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"Toolkit", "Toolkit"}, {"TwinLaser"}, {"Nothing"}}) {
        test::LogCapture log;
        // In {"Toolkit", "Toolkit"} the first name matches the one toolkit held and nothing is
        // left for the second, so neither is accepted.
        EXPECT_FALSE(RemoteChooser::CheckConsumables(robot, names));
        EXPECT_TRUE(log.Contains("consumables of"));
    }
    // A copy of the player's item with another id still goes by its class.
    PlayerHolster playerHolster;
    playerHolster.AddByName("Consumable_Toolkit");
    EXPECT_TRUE(RemoteChooser::RemoveByClassName(playerHolster, "Consumable_Toolkit"));
    EXPECT_EQ(playerHolster.Count(), 0);
    // The only toolkit went with the call before, so a second removal finds nothing and says so.
    EXPECT_FALSE(RemoteChooser::RemoveByClassName(playerHolster, "Consumable_Toolkit"));
    EXPECT_TRUE(RemoteChooser::RemoveByClassName(robot.holster, "Consumable_Toolkit"));
    // The twin laser is left.
    EXPECT_EQ(robot.holster.Count(), 1);
}

TEST(RemoteChooser, ShotsOnlyWithAHeldWeapon) {
    BoardPicture picture({"+----+----+", " . A> .    ", "+----+----+"});
    Pawn& robot = picture.Robot('A');
    // Leaves the twin laser added below as the only weapon, so the rear laser is certainly not
    // held.
    robot.holster.Clear();
    // Serves only to supply the name; the robot holds a separate object.
    const Weapon_TwinLaser twin;
    robot.holster.Add(std::make_shared<Weapon_TwinLaser>());
    test::LogCapture log;
    const Weapon* weapon = RemoteChooser::CheckWeapon(robot, twin.name);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->name, twin.name);
    EXPECT_FALSE(RemoteChooser::CheckWeapon(robot, Weapon_RearLaser().name));
    EXPECT_TRUE(log.Contains("shot of"));
}

TEST(RemoteChooser, RespawnPoseMustBeACandidateWithAStraightHeading) {
    BoardPicture picture({"+----+----+", " . A> .    ", "+----+----+"});
    const Pawn& robot = picture.Robot('A');
    // Both tiles lie above the one-row board, whose row is y = 0, so acceptance depends on this
    // list and not on the board.
    const std::vector<Vector> candidates = {{1, 1}, {2, 1}};
    struct Case {
        Vector position;
        Vector heading;
        bool accepted;
    };
    // A heading must be one step along one axis. (1, 1) is diagonal, (0, 2) too long and (0, 0) no
    // direction at all, while (3, 1) fails because it is not a candidate.
    const Case cases[] = {{{2, 1}, Vector::left(), true},  {{1, 1}, Vector::forward(), true},
                          {{3, 1}, Vector::left(), false}, {{1, 1}, {1, 1}, false},
                          {{1, 1}, {0, 2}, false},         {{1, 1}, {0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString() + " " + c.heading.ToString());
        test::LogCapture log;
        const auto pose = RemoteChooser::CheckRespawn(robot, candidates, c.position, c.heading);
        ASSERT_EQ(pose.has_value(), c.accepted);
        EXPECT_EQ(log.Contains("respawn of"), !c.accepted);
        if (pose) {
            EXPECT_EQ(pose->position, c.position);
            EXPECT_EQ(pose->orientation, c.heading);
        }
    }
}

}  // namespace
}  // namespace gs
