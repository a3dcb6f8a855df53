#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guided/PuzzleCollections.h"
#include "guided/PuzzlePlayManager.h"
#include "guided/TutorialPlayManager.h"
#include "guided/TutorialScene.h"
#include "model/PuzzleStats2.h"
#include "tests/app/HudFixture.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/InGameWindows.h"
#include "ui/PuzzleGameEndMenu.h"
#include "ui/PuzzleLevelController.h"
#include "ui/PuzzlePanel.h"
#include "ui/TextPopUp.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

using test::HudScreenFixture;

// A puzzle level or the tutorial played through the HUD with the mouse.
class GuidedHudFixture : public HudScreenFixture {
public:
    explicit GuidedHudFixture(const GameLaunch& launch) {
        GameLaunch played = launch;
        played.switches.animationSpeed = Settings::AnimationSpeed::OFF;
        played.switches.aiThreads = false;
        played.switches.autoplay = false;
        scope = std::make_unique<GameScope>(played);
        GameManager::SetPuzzleStats2(&puzzleStats);
        manager = dynamic_cast<GuidePlayManager*>(Launch(played));
    }
    ~GuidedHudFixture() { GameManager::SetPuzzleStats2(nullptr); }

    static GameLaunch Puzzle(int collection, int level) {
        GameLaunch launch;
        launch.players = {GameLaunch::Seat{}};
        launch.players[0].name = "Player";
        EXPECT_TRUE(PuzzleCollections::FillLaunch(launch, collection, level));
        return launch;
    }
    static GameLaunch Tutorial(int chapter) {
        GameLaunch launch;
        launch.mode = GameLaunch::TUTORIAL;
        launch.course = TutorialScene::NAME;
        launch.players = {GameLaunch::Seat{}};
        launch.players[0].name = "Player";
        launch.tutorialChapter = chapter;
        return launch;
    }

    // The pop-ups shown in the HUD's pop-up layer.
    std::vector<TextPopUp*> PopUps() const {
        if (!hud || !hud->popUpParent) return {};
        return hud->popUpParent->GetComponentsInChildren<TextPopUp>();
    }
    // The pop-up's button of that kind when it is shown.
    static GeneralButton* Shown(const Handle<GeneralButton>& button) {
        return button && button->Object().ActiveInHierarchy() ? button.Get() : nullptr;
    }
    // The HUD waits for a tap anywhere on the screen.
    bool WaitsForTap() const {
        return hud && hud->screenBlocker && hud->screenBlocker->Object().ActiveSelf();
    }
    // The person's cards in the hand row named by kind ("Forward", "Forward2").
    CardUi* HandCard(const std::string& kind) const {
        for (CardUi* card : HandCards())
            if (card->Card() && card->Card()->name == kind) return card;
        return nullptr;
    }

    PuzzleStats2 puzzleStats;
    GuidePlayManager* manager = nullptr;
};

// C0_Level1 with the mouse: the intro's three taps anywhere, the dealt cards
// dragged into the registers (Execute is offered from the first card on),
// then the end screen with the level's three stars; the panel shows the
// level and its buttons, and the end screen's restart plays the level again.
TEST(GuidedHud, APuzzleLevelIsSolvedWithTheMouse) {
    GuidedHudFixture f(GuidedHudFixture::Puzzle(0, 1));
    ASSERT_NE(f.hud, nullptr);
    auto* puzzle = dynamic_cast<PuzzlePlayManager*>(f.manager);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_NE(puzzle->Screens().guide, &HeadlessGuideScreen::Shared());
    EXPECT_EQ(puzzle->Screens().tutorial, static_cast<TutorialScreen*>(f.hud));

    const glm::vec2 centre{HudScreenFixture::WIDTH / 2.0f, HudScreenFixture::HEIGHT / 2.0f};
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(f.RunUntil([&] { return f.WaitsForTap(); })) << "intro step " << tap;
        f.Tap(centre);
        f.Frame();
    }
    PuzzlePanel& panel = f.hud->Puzzle();
    ASSERT_TRUE(panel.levelNameText);
    EXPECT_NE(panel.levelCollectionText->GetText(), "");
    EXPECT_TRUE(panel.controller->restartButton->Object().ActiveInHierarchy());
    EXPECT_FALSE(panel.controller->leftButton->IsInteractable()) << "the first level has none before it";

    Player& person = *f.manager->mainPlayer;
    ASSERT_TRUE(f.RunUntil([&] { return f.Dealt(person); })) << "the level's cards dealt";
    EXPECT_EQ(f.HandCards().size(), 6u);
    EXPECT_EQ(f.Button("Execute"), nullptr);
    const std::vector<std::string> solution = {"Forward", "Forward", "Forward", "Forward2"};
    for (size_t i = 0; i < solution.size(); ++i) {
        CardUi* card = f.HandCard(solution[i]);
        ASSERT_NE(card, nullptr) << solution[i];
        f.Lay(*card, int(i));
        if (i == 0) {
            EXPECT_TRUE(f.RunUntil([&] { return f.Button("Execute") != nullptr; }, 60));
        }
    }
    ASSERT_TRUE(f.TapButton("Execute"));

    InGameWindows* windows = InGameWindows::instance();
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->puzzleEnd);
    PuzzleGameEndMenu& end = *windows->puzzleEnd;
    ASSERT_TRUE(f.RunUntil([&] { return end.Object().ActiveInHierarchy(); }, 3000)) << "solved";
    f.RunUntil([&] { return !end.StarsRunning(); }, 200);
    ASSERT_FALSE(f.puzzleStats.levelEntries.empty());
    EXPECT_EQ(f.puzzleStats.levelEntries.back().stars, 3);
    EXPECT_EQ(f.Button("Execute"), nullptr) << "the programming step is over";

    // Restart: the level plays from its intro again.
    ASSERT_TRUE(end.restartLevelButton);
    f.Tap(f.At(*end.restartLevelButton));
    f.Frame();
    EXPECT_TRUE(f.RunUntil([&] { return f.WaitsForTap(); })) << "the intro again";
}

// Chapter one of the tutorial with the mouse: every pop-up closed by its
// button, the demonstration buttons shown on the action panel on the way,
// and the chapter's end pop-up leading on to chapter two.
TEST(GuidedHud, TheTutorialsFirstChapterIsCompletedWithTheMouse) {
    GuidedHudFixture f(GuidedHudFixture::Tutorial(0));
    auto* tutorial = dynamic_cast<TutorialPlayManager*>(f.manager);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(f.hud, nullptr);
    EXPECT_TRUE(f.hud->Puzzle().controller->restartButton->Object().ActiveInHierarchy()) << "replay shown";

    int pressed = 0;
    bool demoShown = false;
    bool finished = false;
    // A pop-up is pressed once it has been up for a few frames, laid out where the person sees it.
    Handle<TextPopUp> seen;
    int seenFrames = 0;
    for (int frame = 0; frame < 20000 && tutorial->chapterIndex == 0; ++frame) {
        demoShown = demoShown || (f.hud->actionPanel && f.hud->actionPanel->buttonSetName == "Demo");
        f.Frame();
        const std::vector<TextPopUp*> shown = f.PopUps();
        if (shown.size() != 1) continue;
        TextPopUp& popUp = *shown[0];
        if (seen.Get() != &popUp) {
            seen = Handle<TextPopUp>(&popUp);
            seenFrames = 0;
        }
        if (++seenFrames < 3) continue;
        if (GeneralButton* next = GuidedHudFixture::Shown(popUp.nextButton)) {
            f.Tap(f.At(*next));
            ++pressed;
        } else if (GeneralButton* chapter = GuidedHudFixture::Shown(popUp.nextChapterButton)) {
            finished = true;
            f.Tap(f.At(*chapter));
        }
    }
    EXPECT_TRUE(finished) << "the chapter's end pop-up";
    EXPECT_EQ(tutorial->chapterIndex, 1) << "after " << pressed << " pop-ups";
    EXPECT_GE(pressed, 10);
    EXPECT_TRUE(demoShown) << "the demonstration buttons";
}

}  // namespace
}  // namespace gs
