#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ai/WeaponAi.h"
#include "model/Weapons.h"
#include "tests/ai/CourseFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::LogCapture;

// A faces B, C stands behind A; a pit lies beyond B.
BoardPicture Line() {
    return BoardPicture({
        "+----+----+----+",
        " .    o    .    ",
        "+    +    +    +",
        " .    . B^ .    ",
        "+    +    +    +",
        " .    . A^ .    ",
        "+    +    +    +",
        " .    . C^ .    ",
        "+    +    +    +",
    });
}

struct Choice {
    const char* name;
    int lifeB;
    int lifeC;
    bool rearListedFirst;
    const char* expected;
};

class WeaponChoice : public testing::TestWithParam<Choice> {};

TEST_P(WeaponChoice, PicksTheBestScoreFirstAmongEquals) {
    const Choice& choice = GetParam();
    BoardPicture picture = Line();
    picture.Robot('B').life = choice.lifeB;
    picture.Robot('C').life = choice.lifeC;
    Weapon_Laser laser;
    Weapon_RearLaser rear;
    WeaponPlanner::Targets targets;
    if (choice.rearListedFirst) targets[&picture.Robot('C')].push_back(&rear);
    targets[&picture.Robot('B')].push_back(&laser);
    if (!choice.rearListedFirst) targets[&picture.Robot('C')].push_back(&rear);

    LogCapture log;
    WeaponAi ai("Anna", "A");
    const Weapon* chosen = ai.SelectWeapon(picture.Robot('A'), targets, picture.board);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->name, choice.expected);
    // The trial shots happen on copies.
    EXPECT_EQ(picture.Robot('B').life, choice.lifeB);
    EXPECT_EQ(picture.Robot('C').life, choice.lifeC);
    EXPECT_TRUE(picture.Robot('B').IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponChoice,
                         testing::Values(
                             // Destroying B (100 instead of 24) beats hurting C, whatever the order.
                             Choice{"KillBeatsDamage", 1, 9, true, "Laser"},
                             Choice{"KillBeatsDamageListedLater", 1, 9, false, "Laser"},
                             // Both shots take one point off a robot at full life: the first listed wins.
                             Choice{"TieRearFirst", 9, 9, true, "Rear Laser"},
                             Choice{"TieLaserFirst", 9, 9, false, "Laser"},
                             // Hurting the weaker robot counts more: life 5 to 4 is 4 -> 9.
                             Choice{"WeakerVictim", 9, 5, false, "Rear Laser"}),
                         [](const testing::TestParamInfo<Choice>& info) {
                             return std::string(info.param.name);
                         });

TEST(WeaponAi, ScoresShotsByWhatTheyDoToEveryRobot) {
    BoardPicture picture = Line();
    picture.Robot('B').life = 1;
    Weapon_Laser laser;
    Weapon_PressorBeam pressor;
    WeaponAi ai("Anna", "A");
    // Laser destroys B: 100 for B, 0 for C at full life, minus 0 for A.
    EXPECT_FLOAT_EQ(ai.CalculateWeaponScore(picture.Robot('A'), picture.Robot('B'), laser, picture.board),
                    100.0f);

    picture.Robot('B').life = 9;
    // The beam pushes B into the pit; the laser only takes a point.
    EXPECT_FLOAT_EQ(ai.CalculateWeaponScore(picture.Robot('A'), picture.Robot('B'), pressor, picture.board),
                    100.0f);
    EXPECT_FLOAT_EQ(ai.CalculateWeaponScore(picture.Robot('A'), picture.Robot('B'), laser, picture.board),
                    1.0f);

    // The shooter's own standing counts against the score.
    picture.Robot('A').life = 3;
    EXPECT_FLOAT_EQ(ai.CalculateWeaponScore(picture.Robot('A'), picture.Robot('B'), laser, picture.board),
                    1.0f - (29 - 3 - 12));

    WeaponPlanner::Targets targets;
    targets[&picture.Robot('B')] = {&laser, &pressor};
    LogCapture log;
    EXPECT_EQ(ai.SelectWeapon(picture.Robot('A'), targets, picture.board), &pressor);
    EXPECT_TRUE(log.Contains("WeaponAi Anna: Laser, score = -13"));
    EXPECT_TRUE(log.Contains("WeaponAi Anna: Pressor Beam, score = 86"));
}

TEST(WeaponAi, StatusScoreOfLifeDestructionAndBelts) {
    BoardPicture picture({
        "+----+----+----+",
        " .    .    .    ",
        "+    +    +    +",
        " . A^|b>B> o    ",
        "+    +    +    +",
    });
    Pawn& a = picture.Robot('A');
    const int lives[] = {9, 6, 5, 1, 0};
    const float expected[] = {0, 3, 4, 24, 29};
    for (int i = 0; i < 5; ++i) {
        a.life = lives[i];
        EXPECT_FLOAT_EQ(WeaponAi::CalculatePawnStatusScore(picture.board, a),
                        lives[i] == 0 ? 100.0f : expected[i])
            << "life " << lives[i];
    }
    // B rides into the pit; forward leads into it too and the wall behind blocks the step back.
    EXPECT_FLOAT_EQ(WeaponAi::CalculatePawnStatusScore(picture.board, picture.Robot('B')), 50.0f);
}

TEST(WeaponAi, ChoiceOnACourse) {
    auto board = test::CourseBoard("Chess", 4);
    ASSERT_TRUE(board);
    auto plain = [&](Vector cell) {
        return board->IsTile(cell) && board->Item(cell)->Is<PlainTile>() && !board->HasPawn(cell);
    };
    // Three free plain tiles in a column with open links between them.
    std::optional<Vector> middle;
    for (int x = 0; x < board->GetTileSizeX() && !middle; ++x)
        for (int z = 1; z + 1 < board->GetTileSizeZ() && !middle; ++z) {
            const Vector cell(x, z);
            if (plain(cell) && plain(cell + Vector::forward()) && plain(cell + Vector::back()) &&
                board->Item(cell)->GetNeighbour(Vector::forward()).IsMoveable() &&
                board->Item(cell)->GetNeighbour(Vector::back()).IsMoveable())
                middle = cell;
        }
    ASSERT_TRUE(middle);
    Pawn& shooter = *board->GetPawn(std::string_view("0"));
    Pawn& ahead = *board->GetPawn(std::string_view("1"));
    Pawn& behind = *board->GetPawn(std::string_view("2"));
    board->PawnMove_Custom(shooter, *middle, Vector::forward());
    board->PawnMove_Custom(ahead, *middle + Vector::forward(), std::nullopt);
    board->PawnMove_Custom(behind, *middle + Vector::back(), std::nullopt);
    ASSERT_EQ(shooter.position, *middle);

    Weapon_Laser laser;
    Weapon_RearLaser rear;
    WeaponAi ai("Robot0", "0");
    for (Pawn* weak : {&ahead, &behind}) {
        ahead.life = behind.life = 9;
        weak->life = 1;
        // The targets as the round finds them: each weapon in holster order with the robot it reaches.
        WeaponPlanner::Targets targets;
        for (const Weapon* weapon : {static_cast<const Weapon*>(&laser), static_cast<const Weapon*>(&rear)})
            if (Pawn* target = weapon->FindTargets(*board, shooter, false)) targets[target].push_back(weapon);
        ASSERT_EQ(targets.size(), 2u);
        EXPECT_EQ(ai.SelectWeapon(shooter, targets, *board),
                  weak == &ahead ? &laser : static_cast<const Weapon*>(&rear));
    }
}

TEST(WeaponAi, NoWeaponWithoutTargets) {
    BoardPicture picture = Line();
    WeaponAi ai("Anna", "A");
    EXPECT_EQ(ai.SelectWeapon(picture.Robot('A'), {}, picture.board), nullptr);
    WeaponPlanner::Targets noWeapons;
    noWeapons[&picture.Robot('B')];
    EXPECT_EQ(ai.SelectWeapon(picture.Robot('A'), noWeapons, picture.board), nullptr);
}

}  // namespace
}  // namespace gs
