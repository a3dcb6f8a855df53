/*
 * Drives the shop window through a scene stepped by hand and checks which cards appear, what a tap
 * leads to, what is bought and what is reported. A test puts up an offer with Activate or
 * WaitForPlayer, steps the runtime, then taps cards and the buttons of the confirmation box. The
 * box hangs under the card it asks about, and the fixture finds it through that parent. Results
 * are read from the shop, the player's holster and the sounds and analytics events that the window
 * fixture records.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "model/CommonGameData.h"
#include "model/Consumables.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/Shop.h"
#include "widgets/GeneralText.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::WindowFixture;

struct ShopFixture : WindowFixture {
    Shop& shop = *windows.Get<Shop>("Shop");
    Player player{"Anna", "A", 0, 0, 0xFF3344FFu, nullptr, Player::Type::MAIN};
    CommonGameData game;

    // The GameManager is given a pointer to a member, so the destructor takes it back while `game`
    // still exists. The board name set here returns as "levelName" in the shop event.
    ShopFixture() {
        game.boardConfigName = "Chess";
        GameManager::SetCommonGameData(&game);
    }
    ~ShopFixture() { GameManager::SetCommonGameData(nullptr); }

    // Cuts a fixed list of four, so Offer(2) is the laser and the shield and a test can name a
    // card by its index. Keep `count` within 0 to 4, as resize would fill further places with null
    // pointers.
    static std::vector<std::shared_ptr<Equipment>> Offer(int count) {
        std::vector<std::shared_ptr<Equipment>> all = {
            std::make_shared<Weapon_TwinLaser>(), std::make_shared<Device_Shield>(),
            std::make_shared<Consumable_Toolkit>(), std::make_shared<Device_ExtendedMemory>()};
        all.resize(size_t(count));
        return all;
    }
    SceneObject& Card(int index) const { return *shop.items[size_t(index)]; }
    static std::string Name(const SceneObject& card) {
        return card.FindChild("Name")->GetComponent<GeneralText>()->text->text;
    }
    // The confirmation box's buttons: the first cancels, the second confirms.
    GeneralButton& BoxButton(int index) const {
        // Call this only while a box is open, because it reads `query` directly.
        return *shop.query->GetComponentsInChildren<GeneralButton>()[size_t(index)];
    }
    // Which card the open box sits on, or -1 with no box.
    int BoxCard() const {
        if (!shop.query) return -1;
        for (size_t i = 0; i < shop.items.size(); ++i)
            if (shop.query->Parent() == shop.items[i].Get()) return int(i);
        // A box under something other than a card gives -2, which matches neither "no box" nor a
        // card index.
        return -2;
    }
};

TEST(Shop, CardsStackUpFromTheBottomInOfferOrder) {
    ShopFixture f;
    f.shop.Activate(ShopFixture::Offer(3), f.player, 2);
    f.runtime.Step();
    EXPECT_TRUE(f.shop.isShopping());
    // Three cards of 220 above a gap of 20 give 20 + 3 * 220 = 680; the cards themselves start at
    // 20, 240 and 460.
    EXPECT_FLOAT_EQ(f.shop.shopWindowContent->sizeDelta.y, 680.0f);
    ASSERT_EQ(f.shop.items.size(), 3u);
    const char* names[] = {"Twin Laser", "Protective Coating", "Toolkit"};
    for (int i = 0; i < 3; ++i) {
        const RectTransform& card = *f.Card(i).GetComponent<RectTransform>();
        EXPECT_EQ(card.anchoredPosition, glm::vec2(0.0f, 20.0f + 220.0f * float(i)));
        EXPECT_EQ(card.anchorMin, glm::vec2(0.5f, 0.0f));
        EXPECT_EQ(ShopFixture::Name(f.Card(i)), names[i]);
    }
    // A new offer replaces the cards.
    f.shop.Activate(ShopFixture::Offer(1), f.player, 2);
    f.runtime.Step();
    EXPECT_EQ(f.shop.items.size(), 1u);
    // Counting the children as well catches an old card that left the list but stayed in the
    // scene.
    EXPECT_EQ(f.shop.shopWindowContent->Object().ChildCount(), 1);
}

TEST(Shop, ATapAsksAndInstallBuysTheItemAndReportsTheOffer) {
    ShopFixture f;
    f.shop.Activate(ShopFixture::Offer(2), f.player, 4);
    f.runtime.Step();

    f.ClickOn(f.Card(0));
    EXPECT_EQ(f.BoxCard(), 0);
    // A tap on another card moves the box there; one box at a time.
    f.ClickOn(f.Card(1));
    EXPECT_EQ(f.BoxCard(), 1);
    // The box is the one extra child, so card 0 having one fewer shows that the box has left it.
    EXPECT_EQ(f.Card(0).ChildCount(), f.Card(1).ChildCount() - 1);
    // Cancel closes the box and leaves the window open with nothing bought.
    f.ClickOn(f.BoxButton(0));
    EXPECT_EQ(f.BoxCard(), -1);
    EXPECT_TRUE(f.shop.isShopping());
    EXPECT_EQ(f.player.holster.Count(), 0);
    EXPECT_TRUE(f.analytics.empty());

    f.ClickOn(f.Card(1));
    f.ClickOn(f.BoxButton(1));
    EXPECT_FALSE(f.shop.isShopping());
    EXPECT_FALSE(f.shop.Object().ActiveSelf());
    ASSERT_EQ(f.player.holster.Count(), 1);
    EXPECT_EQ(f.player.holster[0].name, "Protective Coating");
    // Three card taps give three "expand", the cancel gives "no" and the install "yes". Moving the
    // box off card 0 adds no sound of its own.
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"expand", "expand", "no", "expand", "yes"}));

    ASSERT_EQ(f.EventNames(), std::vector<std::string>{"shopEvent"});
    // The index is the third argument of Activate, and the items are numbered in offer order,
    // whether bought or not.
    const AnalyticsParameters expected = {{"shopIndex", 4},
                                          {"levelName", "Chess"},
                                          {"selectedItem", "Protective Coating"},
                                          {"item0", "Twin Laser"},
                                          {"item1", "Protective Coating"}};
    EXPECT_EQ(f.analytics[0].parameters, expected);
}

TEST(Shop, AHeldPressOrAScrollOfTheListIsNoTap) {
    struct Case {
        const char* what;
        double holdSeconds;
        glm::vec2 move;
        bool asks;
    };
    const Case cases[] = {
        {"a quick still tap asks", 0.2, {0, 0}, true},
        {"a press held over a second", 1.2, {0, 0}, false},
        {"a drag that scrolls the list", 0.2, {0, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopFixture f;
        // Four cards are more than the list shows, so it scrolls.
        f.shop.Activate(ShopFixture::Offer(4), f.player, 0);
        f.runtime.Step();
        const glm::vec2 at = f.Pixel(f.Card(2));
        f.Mouse(at, false);
        f.Mouse(at, true);
        // Counted at 60 frames a second, 0.2 s is 12 frames and 1.2 s is 72. The drag thus covers
        // its 120 pixels in steps of 10 instead of one jump.
        const int frames = int(c.holdSeconds * 60.0);
        for (int i = 1; i <= frames; ++i) {
            f.Mouse(at + c.move * float(i) / float(frames), true);
            f.runtime.Step();
        }
        f.Mouse(at + c.move, false);
        f.runtime.Step();
        EXPECT_EQ(f.BoxCard() == 2, c.asks);
        // The check above also passes when a box opens on a wrong card, so the rows that expect no
        // question need this one too.
        EXPECT_EQ(f.shop.query.Get() != nullptr, c.asks);
    }
}

// The wait of the developer's workshop: an empty offer opens nothing and ends
// at once; otherwise it ends in the first frame after the window closed.
TEST(Shop, WaitForPlayerEndsWhenTheWindowCloses) {
    ShopFixture f;
    test::LogCapture log;
    // No step runs between the start and the check, so the routine has to finish inside
    // StartRoutine.
    RoutineHandle empty = f.registry.StartRoutine(f.shop.WaitForPlayer({}, f.player, -1));
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_FALSE(f.shop.isShopping());
    EXPECT_TRUE(log.Contains("Shop: Starting shop with 0 items"));

    RoutineHandle wait = f.registry.StartRoutine(f.shop.WaitForPlayer(ShopFixture::Offer(2), f.player, -1));
    f.RunFor(5.0);
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_TRUE(f.shop.isShopping());
    f.shop.Deactivate();
    f.runtime.Step();
    EXPECT_FALSE(wait.IsRunning());
}

// Closed from outside or by its robot's end, the window buys nothing, also
// for a confirmation that comes afterwards, and the holster stays as it was.
TEST(Shop, ClosedWindowBuysNothingAndLeavesTheHolster) {
    struct Case {
        const char* what;
        bool destroyRobot;
        bool removeRobot;
    };
    const Case cases[] = {
        {"closed from outside (the time ran out)", false, false},
        {"its robot destroyed", true, false},
        {"its robot off the board", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopFixture f;
        BoardPicture picture({"+----+----+", " w1A^ .    ", "+----+----+"});
        Pawn& robot = picture.Robot('A');
        const Board* board = &picture.board;
        f.shop.board = [board] { return board; };
        // One weapon beforehand makes both errors visible: a purchase would give a count of 2, a
        // cleared holster 0.
        f.player.holster.Add(std::make_shared<Weapon_Laser>());
        f.shop.Activate(ShopFixture::Offer(3), f.player, 0);
        f.runtime.Step();
        f.ClickOn(f.Card(0));
        ASSERT_EQ(f.BoxCard(), 0);
        // Handles can still be tested after their objects are gone, which the late confirmation
        // below depends on.
        Handle<GeneralButton> install(f.BoxButton(1));
        Handle<SceneObject> card(f.Card(0));
        f.runtime.Step();
        EXPECT_TRUE(f.shop.isShopping()) << "open while its robot plays";

        if (c.destroyRobot) robot.life = 0;
        if (c.removeRobot) picture.board.FinishPawn(robot);
        // Only the first row closes the window by hand; in the others the window has to notice the
        // loss of its robot during the next step.
        if (!c.destroyRobot && !c.removeRobot) f.shop.Deactivate();
        f.runtime.Step();
        EXPECT_FALSE(f.shop.isShopping());
        // A late confirmation, in the same frame or after it.
        if (install) install->button->Press();
        if (card) f.shop.Yes(*card);
        f.runtime.Step();
        EXPECT_FALSE(install) << "the box went with the window";
        EXPECT_EQ(f.player.holster.Count(), 1);
        EXPECT_TRUE(f.analytics.empty());
    }
}

}  // namespace
}  // namespace gs
