#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/GuiTemplates.h"
#include "ui/InGameWindows.h"
#include "ui/Shop.h"
#include "ui/WindowTemplates.h"
#include "widgets/GeneralButton.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;
using test::ScopedPlayerTimer;

// The in-game screen of a person, behind the play scene's windows: it notes
// the clock and how often the workshop opened and closed on it.
class PersonScreen : public HeadlessScreens {
public:
    bool CanChoose() const override { return true; }
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>&, Player&, int) override { ++opened; }
    void ExitShopping() override { ++closed; }
    void SetClock(int seconds) override { clock = seconds; }

    // The last whole seconds the clock showed; below 0 once the time has run out.
    int clock = 0;
    int opened = 0;
    int closed = 0;
};

// A person's robot drives onto a workshop in the first of two registers; the
// round engine's choice opens the play scene's workshop window under the
// player clock. The person taps the first card at once
// and confirms it after a second, or only from the frame in which the clock
// has run out, pressing Install in every frame from then on.
TEST(WorkshopWindow, APickBuysAndATimeOutClosesTheWindowBeforeALatePress) {
    struct Case {
        const char* what;
        bool late;
        bool buys;
    };
    const Case cases[] = {
        {"confirmed within the time", false, true},
        {"confirmed only once the time has run out", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        GuiTemplates::Register(fixture.runtime);
        WindowTemplates::Register(fixture.runtime);
        SceneObject& canvas = fixture.runtime.CreateObject("GUI");
        canvas.AddComponent<Canvas>();
        InGameWindows& windows = InGameWindows::Build(canvas, fixture.runtime.CreateObject("Board"));
        Shop& shop = *windows.shop;
        PersonScreen screen;
        fixture.playManager->SetScreens(windows.Over(screen.Screens()));
        ScopedPlayerTimer timer(true, 2);

        BoardPicture picture({"+----+----+----+", " . A> w1   .    ", "+----+----+----+"});
        auto owned = std::make_unique<Player>("A", "A", 0, 0, 0xFF0000FFu, nullptr, Player::Type::MAIN);
        Player& player = *owned;
        fixture.playManager->playingPlayers.push_back(&player);
        fixture.playManager->mainPlayers.push_back(&player);
        fixture.playManager->players.try_emplace("A", std::move(owned));
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        Board& board = *fixture.playManager->mainBoard;
        const Board* live = &board;
        windows.Bind({[live] { return live; }, {}, {}});

        RoutineHandle round = fixture.playManager->StartRoutine(
            fixture.playManager->WaitForMove(fixture.Program({{{"A", "Forward"}}, {{"A", "Dummy"}}}), board,
                                             2, false, true, false, nullptr, true));
        std::optional<double> openedAt;
        int frames = 0;
        while (round.IsRunning() && frames++ < 2000) {
            fixture.runtime.Step();
            if (!openedAt && shop.isShopping()) {
                openedAt = fixture.clock.RealTime();
                shop.QueryTimer(*shop.items[0]);
                shop.Query(*shop.items[0]);
                ASSERT_TRUE(shop.query);
            }
            const bool due =
                openedAt && (c.late ? screen.clock < 0 : fixture.clock.RealTime() - *openedAt >= 1.0);
            if (due) {
                if (shop.query) shop.query->GetComponentsInChildren<GeneralButton>()[1]->button->Press();
                if (!shop.items.empty() && shop.items[0]) shop.Yes(*shop.items[0]);
            }
        }
        ASSERT_FALSE(round.IsRunning());
        ASSERT_TRUE(openedAt);
        EXPECT_FALSE(shop.isShopping());
        EXPECT_FALSE(shop.Object().ActiveSelf());
        EXPECT_EQ(screen.opened, 1);
        EXPECT_EQ(screen.closed, 1) << "the screen behind hears of the close once";
        const int items = c.buys ? 1 : 0;
        EXPECT_EQ(player.holster.Count(), items);
        EXPECT_EQ(Board::FindPawn(board.playingPawns(), "A")->holster.Count(), items);
    }
}

}  // namespace
}  // namespace gs
