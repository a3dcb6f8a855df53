/*
 * Exercises the container for a player's equipment and the items in it: lookup by type and name,
 * creation from a class name, copying, removal and shield points. The holster tests fill it with
 * finished objects through Add or with class names through AddByName. An item's id carries its
 * identity: a copy keeps the id, while a newly built item gets another. The last test looks at
 * single items without a holster.
 */
#include <gtest/gtest.h>

#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/PlayerHolster.h"
#include "model/Utility.h"
#include "model/Weapon_MultiLaser.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

std::vector<std::string> Names(const std::vector<const Equipment*>& items) {
    std::vector<std::string> names;
    // These are display names, not class names: a Device_Shield is listed as "Protective Coating".
    for (const auto* item : items) names.push_back(item->name);
    return names;
}

TEST(PlayerHolster, TypedQueriesKeepInstallationOrder) {
    PlayerHolster holster;
    holster.AddByName("Device_Shield");
    holster.Add(std::make_unique<Weapon_MultiLaser>(2));
    holster.AddByName("Device_Anchor");
    holster.Add(std::make_unique<Weapon_MultiLaser>(3));

    EXPECT_EQ(holster.Count(), 4);
    // Asking for a base class finds the derived items; damage 2 and 3 tell the two lasers apart
    // and prove their order.
    const auto weapons = holster.GetAll<Weapon>();
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0]->damage, 2);
    EXPECT_EQ(weapons[1]->damage, 3);
    EXPECT_EQ(Names(holster.GetAll<Equipment>()),
              (std::vector<std::string>{"Protective Coating", "Multi Laser", "Anchor", "Multi Laser"}));
    EXPECT_EQ(holster.Count<Device>(), 2);
    EXPECT_TRUE(holster.Has<Device_Anchor>());
    EXPECT_FALSE(holster.Has<Consumable>());
    EXPECT_EQ(holster.GetAllByName("Multi Laser").size(), 2u);
    // Type and name must both fit, and the name must match as a whole, so "Laser" does not find
    // "Multi Laser".
    EXPECT_EQ(holster.GetAllByName<Device>("Multi Laser").size(), 0u);
    EXPECT_EQ(holster.GetAllByName("Laser").size(), 0u);
}

TEST(PlayerHolster, AddByNameOfAnUnknownClassLogsAndAddsNothing) {
    test::LogCapture log;
    PlayerHolster holster;
    holster.AddByName("Device_Teleporter");
    // A base class name is treated like an unknown one: a log entry and an unchanged holster.
    holster.AddByName("Weapon");
    EXPECT_EQ(holster.Count(), 0);
    EXPECT_TRUE(log.Contains("Error, Device_Teleporter does not exist"));
    EXPECT_TRUE(log.Contains("Error, Weapon does not exist"));
}

TEST(PlayerHolster, CopyHoldsItemsWithTheSameIdsThatChangeApart) {
    PlayerHolster source;
    source.AddByName("Device_Shield");
    source.AddByName("Device_Shield");
    PlayerHolster copy = source.Copy();
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0].id, source[0].id);
    EXPECT_NE(source[0].id, source[1].id);

    // The argument is what remains after the hit, 6 - 4 = 2. The emptied shield leaves the
    // holster, so the count falls to 1.
    copy.ReturnShieldPoints(2);  // a hit of 4 on 3 + 3
    // Taking the points only reports their sum; the copy gives 2 here and 2 again at the end.
    EXPECT_EQ(copy.TakeShieldPoints(), 2);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(source.TakeShieldPoints(), 6);
    EXPECT_EQ(source.Count(), 2);

    // The cast relies on the source holding nothing but shields.
    static_cast<Device_Shield&>(source.Edit(1)).shieldPoints = 1;
    EXPECT_EQ(copy.TakeShieldPoints(), 2);
}

TEST(PlayerHolster, RemoveTakesThatVeryItem) {
    PlayerHolster holster;
    holster.AddByName("Device_Anchor");
    holster.AddByName("Device_Anchor");
    // Both anchors have the same type and name, so the id saved from the first one shows which of
    // them was left.
    const Equipment* second = &holster[1];
    const int64_t firstId = holster[0].id;
    EXPECT_TRUE(holster.Remove(second));
    EXPECT_FALSE(holster.Remove(second));
    ASSERT_EQ(holster.Count(), 1);
    EXPECT_EQ(holster[0].id, firstId);
    holster.Clear();
    EXPECT_EQ(holster.Count(), 0);
}

TEST(Equipment, KindsCarryTheirValues) {
    auto laser = Utility::GetInstance<Weapon, Equipment>("Weapon_MultiLaser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->name, "Multi Laser");
    EXPECT_EQ(laser->information, "MultiLaser");
    EXPECT_EQ(laser->range, Weapon::infinite);
    EXPECT_EQ(laser->direction, Weapon::Direction::FORWARD);
    EXPECT_EQ(laser->GetShotPrefab(), "Laser1");
    EXPECT_EQ(laser->GetCardSymbol(), "TwinLaserPrefab");
    EXPECT_EQ(laser->GetCardClassSymbol(), "PawnTarget");

    Device_Shield shield;
    // The 3 also appears in the information text, so both expectations change together.
    EXPECT_EQ(shield.shieldPoints, 3);
    EXPECT_EQ(shield.information,
              "A protective coating which can absorb 3 points of damage before it is worn out.");
    EXPECT_EQ(shield.GetCardClassSymbol(), "Device");
    Device_Anchor anchor;
    EXPECT_EQ(anchor.name, "Anchor");
    EXPECT_EQ(anchor.GetCardSymbol(), "AnchorPrefab");

    auto copy = anchor.Copy();
    EXPECT_EQ(copy->id, anchor.id);
    EXPECT_NE(Device_Anchor().id, anchor.id);
}

}  // namespace
}  // namespace gs
