/*
 * Plays out the end of a four-person classic game and checks that the end screen agrees with the
 * board. The round engine reports the end through its screens interface, which a small adapter
 * passes on to a real end menu built from the registered templates. Robots are finished directly
 * on the board, the manager's end check then runs for a few seconds of frames, and the flags it
 * produced are compared with the board's placings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "tests/app/ClassicFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/GuiTemplates.h"
#include "ui/HeadlessScreens.h"
#include "ui/WindowTemplates.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

using test::ClassicEnvironment;
using test::ClassicScene;

// The play scene's classic end screen as the in-game screen shows it for the round engine.
class EndScreenDisplay : public test::SlotDisplay {
public:
    // Keeps only a reference, so the menu must outlive the display.
    explicit EndScreenDisplay(ClassicGameEndMenu& menu) : menu(menu) {}
    void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                   const std::vector<ClassicStats::CourseEntry>& entries,
                                   bool observe) override {
        menu.Activate(players, entries, observe);
    }

private:
    ClassicGameEndMenu& menu;
};

// Four people race; three finish in the order 2, 0, 3 and the last one left
// racing is placed behind them. The end screen shows every person's flag with
// the placing the board gave its robot, winner first, in the player's colour.
TEST(ClassicEndScreen, PlacingsOnTheScreenAreTheBoardsPlacings) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 4, 0);
    // The end screen stays up instead of going straight back to the menu.
    GameManager::Switches switches = GameManager::switches();
    // Has to follow the environment, which turns autoplay on for its scope; the other switches
    // keep their values.
    switches.autoplayTestMode = false;
    GameManager::SetSwitches(switches);
    Utility::SeedSharedGenerators(5, 7);
    ClassicScene scene("Chess");
    // Templates are instantiated by name, so both sets are registered before the canvas and the
    // menu are made.
    GuiTemplates::Register(scene.runtime);
    WindowTemplates::Register(scene.runtime);
    SceneObject& canvas = scene.runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvas);
    ClassicGameEndMenu& menu = *scene.runtime.Instantiate(WindowTemplates::CLASSIC_END_MENU, &canvas)
                                    ->GetComponent<ClassicGameEndMenu>();
    std::vector<bool> quits;
    // Records each request to leave without ever calling `allow`. The list must still be empty at
    // the end, which shows that the screen waited for the player.
    menu.quit = [&quits](std::function<void()> allow) { quits.push_back(allow != nullptr); };
    EndScreenDisplay display(menu);
    ClassicPlayManager& manager = *scene.manager;
    manager.SetScreens(display.Screens());
    ASSERT_TRUE(manager.BuildGame());
    Board& board = *manager.mainBoard;

    // "h1" is left out on purpose: it is the last one racing and should be placed fourth without
    // finishing.
    for (const char* uid : {"h2", "h0", "h3"}) {
        Pawn* robot = board.GetPlayingPawn(uid);
        for (size_t i = 0; i < board.checkPoints().size(); ++i) robot->SetCptVisited(0);
        board.FinishPawn(*robot);
    }
    RoutineHandle check = manager.StartRoutine(manager.EndGameCheck());
    // Frames last 1/16 s, so this is 6 s for the end check to notice the finish and open the menu.
    for (int frame = 0; frame < 6 * 16; ++frame) scene.runtime.Step();
    EXPECT_TRUE(manager.gameIsFinished);
    EXPECT_TRUE(menu.Object().ActiveSelf());

    const auto placement = board.PawnPlacement();
    // Two columns filled row by row: first and second place on top, third and fourth 300 units
    // below.
    const glm::vec2 places[] = {{-150, 480}, {150, 480}, {-150, 180}, {150, 180}};
    const SceneObject& flags = *menu.flagParent;
    ASSERT_EQ(flags.ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("flag " + std::to_string(i));
        const SceneObject& flag = flags.Child(i);
        const std::string name = flag.FindChild("playerName")->GetComponent<GeneralRichText>()->GetText();
        const Player* player = nullptr;
        // A flag carries only the name as text, so the player is found through it. This works
        // because the seats are named "Human 0" to "Human 3", without duplicates.
        for (const auto& [uid, candidate] : manager.players)
            if (candidate->name == name) player = candidate.get();
        ASSERT_NE(player, nullptr) << name;
        const int* place = placement.get(board.GetPawn(std::string_view(player->uid)));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(*place, i + 1);
        EXPECT_EQ(flag.FindChild("playerPlacement")->GetComponent<GeneralRichText>()->GetText(),
                  std::to_string(*place));
        EXPECT_EQ(flag.GetComponent<RectTransform>()->anchoredPosition, places[i]);
        EXPECT_EQ(flag.GetComponent<CardSymbol>()->defaultColor, player->color);
    }
    // The loop only shows that screen and board agree; these fixed names pin the order itself,
    // first finisher first and the unfinished racer last.
    EXPECT_EQ(flags.Child(0).FindChild("playerName")->GetComponent<GeneralRichText>()->GetText(), "Human 2");
    EXPECT_EQ(flags.Child(3).FindChild("playerName")->GetComponent<GeneralRichText>()->GetText(), "Human 1");
    EXPECT_TRUE(quits.empty());
    // Ends the routine while the display and menu it reports to still exist; the display is
    // destroyed before the scene.
    check.Stop();
}

}  // namespace
}  // namespace gs
