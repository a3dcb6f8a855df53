/*
 * Launches the tutorial through the game manager and follows it from a chosen chapter back to the
 * main menu. The launch settings become the tutorial record, which has to be in place before the
 * scenes load. Frames are then stepped until the play manager has its board, and again until the
 * menu scene is active, while an analytics listener notes the chapters that start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ApplicationManager.h"
#include "app/PlaySceneBuilder.h"
#include "guided/TutorialPlayManager.h"
#include "guided/TutorialScene.h"
#include "model/GameLaunch.h"
#include "model/Pawn.h"
#include "model/TutorialGameData.h"
#include "platform/analytics/Analytics.h"
#include "platform/scene/Scene.h"
#include "tests/app/ShellFixture.h"
#include "tests/guided/PuzzleModeFixture.h"
#include "view/TileGraphics.h"

namespace gs {
namespace {

class TutorialLaunch : public test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The call returns the earlier setting, kept for TearDown(). Subscribers still receive
        // events while analytics is off, which is what the test relies on.
        analyticsWasOn = Analytics::SetEnabled(false);
        listener = Analytics::Subscribe([this](const AnalyticsEvent& event) {
            if (event.kind == AnalyticsEvent::Kind::TUTORIAL_START)
                started.push_back(event.name + " " + event.parameters.Get("chapter")->text());
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before anything is taken down.
        Analytics::Unsubscribe(listener);
        Analytics::SetEnabled(analyticsWasOn);
        ShellFixture::TearDown();
    }

    // A person who closes nothing: a screen without pop-ups lets every chapter run through.
    test::ScriptedPerson person;
    std::vector<std::string> started;
    bool analyticsWasOn = true;
    int listener = 0;
};

// The game manager loads the tutorial's scenes as the menu launches a
// chapter, the tutorial mode binds its board to the scene's board and plays
// from that chapter to the last, then the main menu comes back.
TEST_F(TutorialLaunch, PlaysFromTheChapterPickedToTheMainMenu) {
    ApplicationManager& manager = Boot();
    PlaySceneBuilder::Options play;
    play.screens = person.Screens();
    PlaySceneBuilder::Register(*runtime, play);
    runtime->Run(4);

    GameLaunch launch;
    launch.mode = GameLaunch::TUTORIAL;
    launch.course = TutorialScene::NAME;
    launch.players = {GameLaunch::Seat{}};
    launch.players[0].name = "Player";
    launch.tutorialChapter = 5;
    *GameManager::tutorialGameData() = launch.TutorialRecord();
    GameManager::LoadTutorial();

    TutorialPlayManager* tutorial = nullptr;
    // The frame limit turns a launch that never completes into a failure instead of an endless
    // loop.
    for (int frame = 0; frame < 2000 && !tutorial; ++frame) {
        runtime->Step();
        tutorial = dynamic_cast<TutorialPlayManager*>(PlayManager::instance());
        // The manager can exist before its board is bound, so it counts as found once both are
        // there.
        if (tutorial && !tutorial->mainBoard) tutorial = nullptr;
    }
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(manager.gameIsRunning);
    EXPECT_EQ(runtime->ActiveScene()->Name(), TutorialScene::NAME);
    const Pawn* robot = Board::FindPawn(tutorial->mainBoard->allPawns(), "Player");
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->graphics);
    EXPECT_TRUE(tutorial->mainBoard->Item(4, 8)->graphics) << "bound to the scene's board";

    for (int frame = 0; frame < 20000 && runtime->ActiveScene()->Name() != "TestMenu"; ++frame)
        runtime->Step();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "TestMenu");
    // Starting at chapter 5 leaves two chapters to begin, in this order.
    EXPECT_EQ(started, (std::vector<std::string>{"Tutorial Equipment", "Tutorial Checkpoints"}));
}

}  // namespace
}  // namespace gs
