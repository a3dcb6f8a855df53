/*
 * Drives the main menu's course, puzzle and tutorial lists the way a player would. Each test
 * builds the menu through the fixture, and where it needs an open panel it calls the panel's
 * callback, taps items by object name and lets time run before reading the result. What the lists
 * hold is decided when the menu is built, so the puzzle test fills the layout registry and the
 * stored progress first. Launches are read from the fixture's game records, not from a running
 * game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "layouts/MiniBoard.h"
#include "model/BoardConfig.h"
#include "model/GameManager.h"
#include "model/PuzzleStats2.h"
#include "platform/gui/Label.h"
#include "tests/ui/menu/MenuFixture.h"
#include "ui/menu/CourseCatalogue.h"
#include "ui/menu/CourseInfoItem.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

using Lists = test::MenuFixture;

TEST_F(Lists, ATapOpensACourseToItsMiniatureAndASecondTapGoesOnToTheSetUp) {
    Build();
    menu().OpenNewGamePanel_Callback();
    RunFor(0.3);
    SceneObject& content = *menu().courseInfoContent;
    ASSERT_EQ(content.ChildCount(), 8);
    std::vector<std::string> order;
    for (int i = 0; i < content.ChildCount(); ++i) order.push_back(content.Child(i).Name());
    EXPECT_EQ(order, CourseCatalogue::CourseNames());

    ASSERT_TRUE(Click("Chess"));
    // 0.22 s ends while the items are still changing size, which the next check confirms; the tap
    // on Exchange has to fall into that time. After another 0.5 s the change is over and Chess is
    // still the selected course.
    RunFor(0.22);
    EXPECT_TRUE(menu().boardSelectInProgress());
    ASSERT_TRUE(Click("Exchange"));
    RunFor(0.5);
    EXPECT_FALSE(menu().boardSelectInProgress());
    CourseInfoItem& chess = *menu().CourseItem("Chess");
    EXPECT_EQ(menu().selectedCourseItem(), &chess) << "a tap while the items change size is ignored";
    EXPECT_EQ(chess.GetHeight(), CourseInfoItem::largeHeight);
    EXPECT_TRUE(chess.miniboard && chess.miniboard->Object().ActiveSelf());
    EXPECT_EQ(menu().CourseItem("Exchange")->GetHeight(), CourseInfoItem::smallHeight);
    EXPECT_EQ(menu().selectedBoardConfig()->className, "Chess");
    // Two taps on small courses have been made by now, the ignored one on Exchange included.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "expand"), 2) << "a small course's tap expands";

    // Chess is already open here, so the same tap now leads on to the set-up panel instead of
    // resizing anything.
    ASSERT_TRUE(Click("Chess"));
    RunFor(0.5);
    EXPECT_TRUE(panels().IsCurrentPanel("SetupBoardPanel"));
}

// A layout that only has a class name.
class Named : public BoardConfig {
public:
    explicit Named(std::string name) : BoardConfig(std::move(name), "", -1, -1, "") {}
};

TEST_F(Lists, PuzzleLevelsShowTheirStarsAndOpenOnePastTheHighestSolved) {
    ClassRegistry<BoardConfig> registry;
    for (const std::string& name : CourseCatalogue::CourseNames())
        registry.Add(name, [name] { return CreateLayout(name); });
    // Levels count from 1 and collections from 0, so these five are C0_Level1 to C0_Level5. The
    // factory captures the name by value because the loop's string is gone once the round ends.
    for (int level = 1; level <= 5; ++level) {
        const std::string name = CourseCatalogue::PuzzleClassName(0, level);
        registry.Add(name, [name] { return std::unique_ptr<BoardConfig>(std::make_unique<Named>(name)); });
    }
    layouts = &registry;
    PuzzleStats2::LevelEntry solved;
    solved.collection = 0;
    solved.levelIndex = 2;
    solved.stars = 2;
    puzzles.levelEntries = {solved};
    // The expected count follows from rows of four cells: the title and three empty cells, then
    // levels 1 to 4, then level 5 with three fillers, 12 in all.
    Build();

    // A title, three empty cells, the levels and the cells that fill the row.
    EXPECT_EQ(menu().puzzleInfoContent->ChildCount(), 1 + 3 + 5 + 3);
    EXPECT_TRUE(menu().puzzleButton->IsInteractable());
    menu().OpenPuzzlePanel_Callback();
    RunFor(0.3);
    EXPECT_TRUE(menu().settables().puzzleButtonPressed);
    EXPECT_TRUE(log.Contains("MainMenu: Highest level index = 2"));
    // Level 2 is the highest solved, so levels 1 to 3 are open. Level 1 is open without a record
    // of its own, since just the highest solved level counts.
    const std::vector<bool> open = {true, true, true, false, false};
    for (int level = 1; level <= 5; ++level) {
        CourseInfoItem& item = *menu().PuzzleItem(CourseCatalogue::PuzzleClassName(0, level));
        EXPECT_EQ(item.IsInteractable(), open[size_t(level - 1)]) << level;
        // Counts the stars whose first graphic has the golden colour; each comparison adds 0 or 1.
        // The two stars stored for level 2 must not show up on its neighbours.
        int golden = 0;
        for (const auto& star : item.starsOnText)
            golden +=
                star->graphics.front()->GetMaskableGraphic()->color == PackedToColor(GeneralColors::golden);
        EXPECT_EQ(golden, level == 2 ? 2 : 0) << level;
    }
    // A locked level takes no taps; an open one launches the puzzle.
    ASSERT_TRUE(Click("C0_Level4"));
    RunFor(0.3);
    // Click returns true for the locked level as well, so the name that is still empty is what
    // proves that nothing was launched.
    EXPECT_EQ(puzzle.commonGameData.boardConfigName, "");
    ASSERT_TRUE(Click("C0_Level3"));
    RunFor(0.3);
    EXPECT_EQ(puzzle.commonGameData.boardConfigName, "C0_Level3");
    EXPECT_EQ(puzzle.commonGameData.playerActionTime, -1);
    // The launch hands over the names of all five levels in the collection, not just the tapped
    // one.
    EXPECT_EQ(puzzle.boardConfigNames.size(), 5u);
    EXPECT_EQ(puzzle.collectionName, "Introduction");
    EXPECT_FALSE(classic.playerDataDict.has_value()) << "the classic record stays as it was";

    // In a development release every level is open.
    GameManager::Switches development = GameManager::switches();
    development.releaseType = GameManager::ReleaseType::DEVELOPMENT;
    GameManager::SetSwitches(development);
    // The menu is started again after the switch has changed, and level 5, locked a moment ago, is
    // then open with the same progress.
    Restart();
    menu().OpenPuzzlePanel_Callback();
    RunFor(0.3);
    EXPECT_TRUE(menu().PuzzleItem("C0_Level5")->IsInteractable());
}

TEST_F(Lists, WithoutPuzzleLevelsOrTutorialChaptersTheirButtonsAreOff) {
    Build();
    EXPECT_EQ(menu().puzzleInfoContent->ChildCount(), 0) << "no placeholders stand in for levels";
    EXPECT_EQ(menu().tutorialContent->ChildCount(), 0);
    const auto controls = Controls();
    EXPECT_FALSE(controls.at("PuzzleButton").interactable);
    EXPECT_FALSE(controls.at("TutorialButton").interactable);
    EXPECT_TRUE(controls.at("ClassicButton").interactable);
}

}  // namespace
}  // namespace gs
