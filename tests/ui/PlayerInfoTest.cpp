#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "model/CommonGameData.h"
#include "model/Devices.h"
#include "model/GameScope.h"
#include "model/Weapons.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/DrawerUi.h"
#include "ui/EquipmentItemUi.h"
#include "ui/PawnBadgeScreen.h"
#include "ui/PawnInfo.h"
#include "ui/PawnInfoCanvas.h"
#include "ui/PlayerInfoUi.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

using test::ScreenFixture;

// The in-game screen with four robots A to D of a small board in the
// information drawer, on the course "Chess" and a hand of nine; players A, B
// and C have colours, D has no player. The drawer rests open.
struct InfoFixture : ScreenFixture {
    CommonGameData common;
    GameScope scope{GameLaunch::Switches{}, [this] {
                        common.boardConfigName = "Chess";
                        return GameScope::Records{&common, nullptr, nullptr};
                    }()};
    test::BoardPicture picture{{
        "+----+----+----+----+",
        " . A^ . B^ . C^ . D^ ",
        "+    +    +    +    +",
    }};
    DrawerUi& drawer = *screen.Get<DrawerUi>("InfoDrawer");
    PlayerInfoUi& info = *dynamic_cast<PlayerInfoUi*>(drawer.playerInfo.Get());
    std::vector<std::string> localized;

    InfoFixture() {
        scope.settings().maxHandSize = 9;
        info.game.playerColor = [](const std::string& uid) -> std::optional<std::uint32_t> {
            if (uid == "D") return std::nullopt;
            return PackRgba(uid == "A" ? 200 : 20, 120, 40, 255);
        };
        info.game.mainPawn = [this] { return &Robot('A'); };
        info.game.board = [this] { return &picture.board; };
        info.game.localize = [this](const Pawn& pawn) { localized.push_back(pawn.name); };
        for (char letter : {'A', 'B', 'C', 'D'}) info.Add(Robot(letter), 0);
    }
    Pawn& Robot(char letter) const { return picture.Robot(letter); }
    std::vector<std::string> Labels() const {
        std::vector<std::string> names;
        for (const Handle<GeneralRichText>& label : info.pawnNames) names.push_back(label->GetText());
        return names;
    }
    // A tap on a robot's drawer badge.
    void Tap(char letter) {
        PawnInfo* badge = info.BadgeOf(Robot(letter));
        for (const auto& callback : badge->clickInterceptor->pointerClickCallback) callback();
    }
};

// The details of the active robot: the carousel shows its neighbours with
// wrapping, the health row and counter its life, the checkpoint row and
// counter the course's checkpoints it reached; the buttons switch robots
// under the cover, and taps during a switch do nothing.
TEST(PlayerInfo, ShowsTheActiveRobotAndSwitchesWithTheCarousel) {
    InfoFixture f;
    Pawn& a = f.Robot('A');
    a.life = 7;
    a.SetCptVisited(0);
    f.info.DisplayPawn(a);
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"D", "A", "B"}));
    ASSERT_EQ(f.info.healthSymbols.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(f.info.healthSymbols[i]->defaultColor,
                  i < 7 ? GeneralColors::darkGreen : GeneralColors::darkYellow);
    EXPECT_EQ(f.info.healthPoints->text->text, "7 / 9");
    const int checkpoints = int(f.info.checkpointSymbols.size());
    EXPECT_GT(checkpoints, 1) << "the course's checkpoints";
    EXPECT_EQ(f.info.checkpointsPoints->text->text, "1 / " + std::to_string(checkpoints));
    EXPECT_EQ(f.info.checkpointSymbols[0]->defaultColor, GeneralColors::red);
    EXPECT_EQ(f.info.checkpointSymbols[1]->defaultColor, GeneralColors::offWhite);

    f.info.LeftNameButton_Callback();
    f.info.RightNameButton_Callback();  // during the switch: nothing
    f.Tap('C');
    EXPECT_TRUE(f.info.updateIsRunning);
    f.RunFor(0.1);
    EXPECT_GT(f.info.fader->GetAlpha(), 0.2f) << "the cover closes over the details";
    f.RunFor(0.5);
    EXPECT_FALSE(f.info.updateIsRunning);
    EXPECT_EQ(f.info.activePawn, &f.Robot('D'));
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"C", "D", "A"}));
    EXPECT_EQ(f.info.fader->GetAlpha(), 0.0f);
    f.info.RightNameButton_Callback();
    f.RunFor(0.6);
    EXPECT_EQ(f.info.activePawn, &a);

    // With one robot left, every label shows it and both buttons come back to it.
    for (char letter : {'B', 'C', 'D'}) f.info.Remove(f.Robot(letter));
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"A", "A", "A"}));
    f.info.RightNameButton_Callback();
    f.RunFor(0.6);
    EXPECT_EQ(f.info.activePawn, &a);
}

// What a tap on a drawer badge does follows the drawer: nothing while
// closed, the camera's flight to the robot while open, the robot's details
// while full.
TEST(PlayerInfo, BadgeTapsFollowTheDrawersHeight) {
    InfoFixture f;
    f.drawer.Close();
    f.Tap('B');
    f.drawer.Open();
    f.Tap('B');
    EXPECT_EQ(f.localized, std::vector<std::string>{"B"});
    f.drawer.Full();
    f.Tap('C');
    f.RunFor(0.6);
    EXPECT_EQ(f.info.activePawn, &f.Robot('C'));
    EXPECT_EQ(f.localized.size(), 1u);
}

// Every 30 frames the drawer catches up with its robots: a life lost shows in
// the health row and counter, a new item among the small cards; a robot that
// finished third gets a red flag reading 3 and fades, and is no longer
// refreshed; a frozen robot without a place fades and gets no number.
TEST(PlayerInfo, KeepsCurrentEveryThirtyFrames) {
    InfoFixture f;
    Pawn& a = f.Robot('A');
    f.info.DisplayPawn(a);
    EXPECT_TRUE(f.info.items.empty());
    a.life = 8;
    a.holster.Add(std::make_shared<Weapon_Laser>());
    f.runtime.Run(31);
    EXPECT_EQ(f.info.healthPoints->text->text, "8 / 9");
    ASSERT_EQ(f.info.items.size(), 1u);
    EXPECT_EQ(f.info.items[0]->equipment, &a.holster[0]);
    EXPECT_FLOAT_EQ(f.info.items[0]->GetWidth(), EquipmentItemUi::smallWidth);

    // A and B reach every checkpoint before C; C finishes, D is frozen.
    Pawn& c = f.Robot('C');
    for (char letter : {'A', 'B', 'C'})
        for (int checkpoint = 0; checkpoint < 3; ++checkpoint) f.Robot(letter).SetCptVisited(letter - 'A');
    f.picture.board.FinishPawn(c);
    f.picture.board.FreezePawn(f.Robot('D'));
    f.Robot('B').life = 5;
    f.runtime.Run(31);
    EXPECT_EQ(f.info.BadgeOf(f.Robot('B'))->lifeOnDisplay, 5) << "racing robots' badges are refreshed";
    PawnInfo& third = *f.info.BadgeOf(c);
    SceneObject& flag = third.Object().Child(third.Object().ChildCount() - 1);
    ASSERT_NE(flag.GetComponent<CardSymbol>(), nullptr);
    EXPECT_EQ(flag.GetComponent<CardSymbol>()->defaultColor, GeneralColors::red);
    EXPECT_EQ(flag.Child(flag.ChildCount() - 1).GetComponent<GeneralRichText>()->GetText(), "3");
    PawnInfo& frozen = *f.info.BadgeOf(f.Robot('D'));
    const int frozenChildren = frozen.Object().ChildCount();
    f.RunFor(0.4);
    EXPECT_NEAR(third.clickInterceptor->GetAlpha(), 0.7f, 0.01f);
    EXPECT_NEAR(frozen.clickInterceptor->GetAlpha(), 0.7f, 0.01f);
    EXPECT_EQ(frozen.Object().ChildCount(), frozenChildren) << "no flag without a place";
    c.life = 2;
    f.runtime.Run(31);
    EXPECT_NE(third.lifeOnDisplay, 2) << "a finished robot's badge stays as it finished";
    f.runtime.Run(31);
    EXPECT_EQ(third.Object().ChildCount(), frozenChildren + 1) << "the flag is added once";
}

// Tapping a small card opens its full card once; another card lays its full
// card over the first; a touch of the drawer clears both.
TEST(PlayerInfo, SmallCardsOpenTheirFullCard) {
    InfoFixture f;
    Pawn& a = f.Robot('A');
    a.holster.Add(std::make_shared<Weapon_Laser>());
    a.holster.Add(std::make_shared<Device_PowerAmp>());
    f.info.DisplayPawn(a);
    ASSERT_EQ(f.info.items.size(), 2u);
    auto tap = [&](int i) {
        for (const auto& callback : f.info.items[size_t(i)]->clickBlocker->pointerClickCallback) callback();
    };
    SceneObject& full = *f.info.inventoryFullItemParent;
    tap(0);
    tap(0);
    EXPECT_EQ(full.ChildCount(), 1);
    EXPECT_EQ(full.Child(0).GetComponent<EquipmentItemUi>()->itemName->GetText(), a.holster[0].name);
    tap(1);
    EXPECT_EQ(full.ChildCount(), 2);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"click", "click"}));
    PointerEventData touch;
    f.drawer.OnPointerDown(touch);
    f.runtime.Step();
    EXPECT_EQ(full.ChildCount(), 0);
    EXPECT_EQ(f.info.activeItemId, -1);
}

// Removing the active robot shows the first one left; removing the last
// leaves no active robot and the details as they were. A robot without a
// player gets the computer players' colour for its circle, at alpha 150.
TEST(PlayerInfo, RemovingRobotsAndCircleColours) {
    InfoFixture f;
    EXPECT_EQ(f.info.circles[3]->defaultColor,
              PackRgba(PackedChannel(GeneralColors::ai, 0), PackedChannel(GeneralColors::ai, 1),
                       PackedChannel(GeneralColors::ai, 2), 150));
    EXPECT_EQ(PackedChannel(f.info.circles[0]->defaultColor, 3), 150);
    EXPECT_EQ(PackedChannel(f.info.circles[0]->defaultColor, 0), 200);

    f.info.DisplayPawn(f.Robot('C'));
    f.info.Remove(f.Robot('C'));
    EXPECT_EQ(f.info.activePawn, &f.Robot('A'));
    EXPECT_EQ(f.info.pawns.size(), 3u);
    EXPECT_EQ(f.info.pawnInfo.size(), 3u);
    EXPECT_EQ(f.info.circles.size(), 3u);
    EXPECT_EQ(f.info.hasFinalSymbol.size(), 3u);
    const std::vector<std::string> labels = f.Labels();
    for (char letter : {'A', 'B', 'D'}) f.info.Remove(f.Robot(letter));
    EXPECT_EQ(f.info.activePawn, nullptr);
    EXPECT_EQ(f.info.activePawnIndex, -1);
    EXPECT_EQ(f.Labels().size(), labels.size());
    f.runtime.Run(31);
    EXPECT_EQ(f.info.Object().GetComponentInChildren<PawnInfo>(), nullptr);
}

// The badge role on the real badges: a robot's floating badge shows, hides
// and refreshes; a symbol plays on both of its badges and the wait ends once
// the floating one has shown it; a robot without badges is passed over.
class SymbolWaiter : public Component {
public:
    bool ended = false;
    void Show(BadgeScreen& screen, const Pawn& pawn) { StartRoutine(Run(screen, pawn)); }

private:
    Routine Run(BadgeScreen& screen, const Pawn& pawn) {
        Routine shown = screen.DisplayInfoSymbol(pawn, "InfoFlag", 1.0f, GeneralColors::red);
        co_await std::move(shown);
        ended = true;
    }
};

TEST(PlayerInfo, TheBadgeScreenDrivesBothBadges) {
    InfoFixture f;
    PawnInfoCanvas& canvas = PawnInfoCanvas::Create(f.runtime);
    Pawn& a = f.Robot('A');
    PawnInfo& floating = *canvas.CreatePawnInfo(a);
    PawnBadgeScreen screen(&canvas, &f.info);

    screen.DeactivatePawnInfo(a);
    EXPECT_FALSE(floating.Object().ActiveSelf());
    screen.ActivatePawnInfo(a);
    EXPECT_TRUE(floating.Object().ActiveSelf());
    a.life = 4;
    screen.UpdatePawnInfo(a, false);
    EXPECT_EQ(floating.lifeOnDisplay, 4);

    SymbolWaiter& waiter = f.canvasObject.AddComponent<SymbolWaiter>();
    PawnInfo& inDrawer = *f.info.BadgeOf(a);
    const int drawerChildren = inDrawer.Object().ChildCount();
    const int floatingChildren = floating.Object().ChildCount();
    waiter.Show(screen, a);
    EXPECT_EQ(inDrawer.Object().ChildCount(), drawerChildren + 1);
    EXPECT_EQ(floating.Object().ChildCount(), floatingChildren + 1);
    f.RunFor(0.9);
    EXPECT_FALSE(waiter.ended);
    f.RunFor(0.2);
    EXPECT_TRUE(waiter.ended);
    EXPECT_EQ(floating.Object().ChildCount(), floatingChildren);

    // A robot with neither badge: the wait ends at once.
    waiter.ended = false;
    Pawn stranger("Stranger", "S", Vector(0, 0), Vector::forward());
    waiter.Show(screen, stranger);
    EXPECT_TRUE(waiter.ended);
    screen.ActivatePawnInfo(stranger);
    screen.UpdatePawnInfo(stranger, true);
}

}  // namespace
}  // namespace gs
