#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Consumables.h"
#include "model/Device_Shield.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

using test::BoardPicture;

// A play manager that notes the robot's state at each save of the game.
class SavingPlayManager : public PlayManager {
public:
    struct Save {
        int life = 0;
        int robotItems = 0;
        int playerItems = 0;
    };
    void SaveGameData(bool playerTimerIsRunning, bool erase) override {
        EXPECT_FALSE(playerTimerIsRunning);
        EXPECT_FALSE(erase);
        const Pawn* pawn = mainBoard->GetPlayingPawn("A");
        saves.push_back({pawn->life, pawn->holster.Count(), owner->holster.Count()});
    }
    Player* owner = nullptr;
    std::vector<Save> saves;
};

// A screen that notes every redraw of the register slots.
class SlotScreen : public HeadlessScreens {
public:
    void DisplayRegisterSlotVisuals(bool showCards, int lockedSlots) override {
        EXPECT_TRUE(showCards);
        locked.push_back(lockedSlots);
    }
    Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                              uint32_t color) override {
        EXPECT_EQ(color, GeneralColors::offWhite);
        symbols.push_back(pawn.uid + " " + symbol + " " + std::to_string(time));
        co_return;
    }
    std::vector<int> locked;
    std::vector<std::string> symbols;
};

// Robot A of player A between a plain tile behind it and a plain tile ahead,
// its player's holster and its own copy holding a laser, a shield and the item.
struct EquipmentScene {
    ManualClock clock{1.0f / 16.0f};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SlotScreen screen;
    SavingPlayManager* playManager = nullptr;
    Player player{"A", "A", 0, 0, 0xFF0000FFu, nullptr, Player::Type::MAIN};
    std::vector<std::unique_ptr<Instruction>> lockedCards;

    explicit EquipmentScene(std::shared_ptr<Equipment> item) {
        if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
        playManager = &runtime.CreateObject("PlayManager").AddComponent<SavingPlayManager>();
        playManager->owner = &player;
        playManager->SetScreens(screen.Screens());
        runtime.Step();
        BoardPicture picture({"+----+----+----+", " .    . A> .    ", "+----+----+----+"});
        playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        player.holster.Add(std::make_shared<Weapon_Laser>());
        player.holster.Add(std::make_shared<Device_Shield>());
        if (item) player.holster.Add(std::move(item));
        robot().holster = player.holster.Copy();
        // Damage locks the last two registers with the cards they last held.
        robot().life = GameSettings::Get().maxSlotSize - 2;
        for (const char* name : {"Forward", "LTurn"}) {
            lockedCards.push_back(Instruction::FromName(name));
            player.cardsInLockedRegister.push_back(lockedCards.back().get());
        }
    }
    Pawn& robot() { return *playManager->mainBoard->GetPlayingPawn("A"); }
    // Uses the equipment card as the screen does and runs the frames until it is done.
    void Use(const Equipment& item) {
        playManager->UseCard(item, player);
        for (int frame = 0; frame < 200; ++frame) runtime.Step();
    }
};

TEST(EquipmentUse, UsedConsumableLeavesBothHolstersTakesEffectAndIsSavedWithItsEffect) {
    struct Case {
        const char* what;
        std::shared_ptr<Equipment> item;
        bool repairs;
        bool laysItem;
    };
    const Case cases[] = {
        {"a toolkit repairs the robot at once", std::make_shared<Consumable_Toolkit>(), true, false},
        {"a mine is laid behind the robot", std::make_shared<Consumable_Mine>(), false, true}};
    const int registers = GameSettings::Get().maxSlotSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        EquipmentScene scene(c.item);
        const std::string className = Equipment::ClassNameOf(*c.item);
        const int damaged = scene.robot().life;
        scene.Use(*c.item);

        Pawn& robot = scene.robot();
        EXPECT_TRUE(log.Contains("Using " + className));
        // The item left both holsters; the laser and the shield stay, in order.
        for (const PlayerHolster* holster : {&scene.player.holster, &robot.holster}) {
            ASSERT_EQ(holster->Count(), 2);
            EXPECT_EQ(Equipment::ClassNameOf((*holster)[0]), "Weapon_Laser");
            EXPECT_EQ(Equipment::ClassNameOf((*holster)[1]), "Device_Shield");
        }
        EXPECT_EQ(scene.player.usedEquipment, std::vector<std::string>{c.item->name});
        const int life = c.repairs ? GameSettings::Get().startLife : damaged;
        EXPECT_EQ(robot.life, life);
        EXPECT_EQ(scene.playManager->mainBoard->GetConsumable(Vector(0, 0)) != nullptr, c.laysItem);
        // The registers are redrawn for the robot's life after the item took effect,
        // and a repair releases the registers it unlocks.
        EXPECT_EQ(scene.screen.locked, std::vector<int>{registers - life});
        EXPECT_EQ(scene.player.cardsInLockedRegister.size(), c.repairs ? 0u : 2u);
        // The item's symbol shows over the robot for 2 s.
        EXPECT_EQ(scene.screen.symbols, std::vector<std::string>{"A " + std::string(c.item->GetCardSymbol()) +
                                                                 " " + std::to_string(2.0f)});
        // One save, holding the item's effect together with its use.
        ASSERT_EQ(scene.playManager->saves.size(), 1u);
        EXPECT_EQ(scene.playManager->saves[0].life, life);
        EXPECT_EQ(scene.playManager->saves[0].robotItems, 2);
        EXPECT_EQ(scene.playManager->saves[0].playerItems, 2);
    }
}

TEST(EquipmentUse, ItemThePlayerNoLongerHoldsIsNotUsedAgain) {
    test::LogCapture log;
    const auto toolkit = std::make_shared<Consumable_Toolkit>();
    EquipmentScene scene(toolkit);
    const int damaged = scene.robot().life;
    scene.Use(*toolkit);
    // A second press with the same card, after the player's holster lost it.
    scene.robot().life = damaged;
    scene.Use(*toolkit);
    EXPECT_EQ(scene.robot().life, damaged);
    EXPECT_EQ(scene.playManager->saves.size(), 1u);
    EXPECT_EQ(scene.player.usedEquipment.size(), 1u);
    EXPECT_EQ(scene.screen.symbols.size(), 1u);
    EXPECT_TRUE(log.Contains("holds no Consumable_Toolkit"));
}

TEST(EquipmentUse, UnequipGivesThePlayerACopyOfItsRobotsHolster) {
    EquipmentScene scene(nullptr);
    Pawn& robot = scene.robot();
    // The robot's shield wore down and it carries a purchase the player lacks.
    robot.holster.TakeShieldPoints();
    robot.holster.Add(std::make_shared<Consumable_Toolkit>());
    robot.holster.ReturnShieldPoints(0);
    scene.playManager->UnequipPawnsWithWeapons(scene.player);

    ASSERT_EQ(scene.player.holster.Count(), robot.holster.Count());
    for (int i = 0; i < robot.holster.Count(); ++i) {
        EXPECT_EQ(scene.player.holster[i].id, robot.holster[i].id);
        EXPECT_EQ(Equipment::ClassNameOf(scene.player.holster[i]), Equipment::ClassNameOf(robot.holster[i]));
    }
    // A copy: the robot's holster does not change with the player's.
    scene.player.holster.Clear();
    EXPECT_GT(robot.holster.Count(), 0);
}

}  // namespace
}  // namespace gs
