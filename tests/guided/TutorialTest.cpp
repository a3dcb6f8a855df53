#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "guided/Tutorial.h"
#include "guided/TutorialChapters.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/WeightedDeck.h"
#include "tests/guided/TutorialFixture.h"
#include "view/Controller.h"

namespace gs::test {
namespace {

const Vector forward = Vector::forward();
const Vector back = Vector::back();
const Vector left = Vector::left();
const Vector right = Vector::right();

// The layout's elements where the chapter scripts rely on them, and the
// chapter list the menu shows.
TEST(Tutorial, BoardAndChapters) {
    RegisterTutorial();
    Tutorial tutorial;
    EXPECT_TRUE(tutorial.Validate());
    EXPECT_EQ(tutorial.className, "Tutorial");
    EXPECT_EQ(tutorial.name, "Tutorial");
    EXPECT_EQ(tutorial.GetTileSizeX(), 8);
    EXPECT_EQ(tutorial.GetTileSizeZ(), 10);
    EXPECT_EQ(tutorial.MaxPlayers(), 2);
    EXPECT_EQ(tutorial.CheckpointsCount(), 2);
    EXPECT_EQ(tutorial.GetStartIndex({5, 1}), 0);
    EXPECT_EQ(tutorial.GetStartIndex({2, 1}), 1);
    EXPECT_TRUE(tutorial.IsCheckpoint({6, 8}) && tutorial.IsCheckpoint({1, 8}));
    EXPECT_TRUE(tutorial.IsShop({4, 8}) && tutorial.IsShop({0, 5}));
    EXPECT_TRUE(tutorial.IsAntenna({7, 2}));
    // Row 6: the pusher on the left edge, a wall between (3, 6) and (4, 6), the laser on the right edge.
    EXPECT_TRUE(tutorial.HasOddWallPusher_V({0, 6}));
    EXPECT_EQ(tutorial.GetWallDirection_V({0, 6}), right);
    EXPECT_TRUE(tutorial.IsWall_V({4, 6}));
    EXPECT_EQ(tutorial.WallLaserCount_V({8, 6}), 1);
    EXPECT_EQ(tutorial.GetWallDirection_V({8, 6}), left);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Intro", "Gameplay introduction"},
        {"Actions", "Controlling your robot"},
        {"Belts and Gears", "Handling the board mechanics"},
        {"Pushers", "Handling conditional activation"},
        {"Damage", "The effects of damage"},
        {"Equipment", "Handling power ups and weapons"},
        {"Checkpoints", "Touching checkpoints and winning"},
    };
    ASSERT_EQ(tutorial.chapters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tutorial.chapters[i]->name, expected[i].first);
        EXPECT_EQ(tutorial.chapters[i]->info, expected[i].second);
        // Made without a running game, as the menu makes them: they never play.
        EXPECT_EQ(tutorial.chapters[i]->playManager, nullptr);
    }
    EXPECT_NE(dynamic_cast<OutroChapter*>(tutorial.chapters[6].get()), nullptr);
}

struct Pose {
    const char* uid;
    Vector position;
    Vector orientation;
};

struct ChapterEnd {
    int chapter;
    std::vector<Pose> poses;
};

// Where each script's moves lead (antenna at (7, 2): "Ai1" moves first
// whenever both move; belts carry after the cards, express belts a second
// time first; a robot moved onto a curved belt by a belt turns with it; the
// pusher at (0, 6) pushes right on registers 1, 3 and 5; gears turn after the
// pushers; a pushed robot keeps its heading).
const std::vector<ChapterEnd> kChapterEnds = {
    // No move.
    {0, {{"Player", {5, 1}, forward}, {"Ai1", {2, 1}, forward}}},
    // The person lays five right turns; "Ai1" Forward2 onto the express belt
    // at (2, 3), carried onto the curved (2, 4) (turns left) and (1, 4) (turns
    // right back), Forward3 to the gear (1, 7) (turns left), Forward to (0, 7),
    // RTurn, Forward2 to (0, 9).
    {1, {{"Player", {5, 1}, right}, {"Ai1", {0, 9}, forward}}},
    // "Player" Forward2 to (5, 3), carried to (5, 4); Forward to the curved
    // (5, 5), carried off it to (4, 5) without a turn; LTurn, carried onto the
    // curved (3, 5), turned right to face forward. "Ai1" Forward2 to (1, 4) as
    // above while "Player" is carried to (3, 6). The board alone: "Ai1" to (1, 5),
    // stopped by "Dummy" at (1, 6); "Player" to (3, 7). "Ai1" Forward pushes
    // "Dummy" onto the gear (1, 7). "Player" RTurn, Forward2 onto the gear
    // (5, 7), turned right to face back. "Dummy" is removed.
    {2, {{"Player", {5, 7}, back}, {"Ai1", {1, 6}, forward}}},
    // "Ai1" LTurn, Forward onto the pusher's tile (0, 6) on register 2,
    // RTurn, pushed back to (1, 6) on register 3.
    // "Player" stands on the gear (5, 7) and turns right with it on each register.
    {3, {{"Player", {5, 7}, right}, {"Ai1", {1, 6}, forward}}},
    // "Player" Forward to (5, 6); Back onto the gear (5, 7), turned to face
    // left, while "Ai1" walks onto the gear (1, 7) and turns left. Powered
    // down, "Player" turns with the gear on registers 1 to 3 to face back and
    // is pushed by "Ai1" (LTurn, turned right by its gear, Forward, Forward2,
    // Forward2, LTurn) from (5, 7) to (7, 7) on register 4.
    {4, {{"Player", {7, 7}, back}, {"Ai1", {6, 7}, forward}}},
    // "Player" Back to (7, 8), RTurn, Forward3 to the workshop (4, 8), UTurn, Forward.
    {5, {{"Player", {5, 8}, right}, {"Ai1", {6, 7}, forward}}},
    // Register 1: "Ai1" Back to (6, 6), "Player" Forward onto checkpoint 1
    // (6, 8). 2: "Ai1" Forward2 pushes "Player" to (6, 9); "Player" RTurn. 3:
    // "Ai1" cannot push "Player" through the wall behind (6, 9); "Player"
    // Forward pushes "Ai1" back to (6, 7). 4: "Ai1" Forward pushes "Player"
    // to (6, 9) again; "Player" RTurn.
    {6, {{"Player", {6, 9}, left}, {"Ai1", {6, 8}, forward}}},
};

// A deck that deals right turns only, so that the program the person lays is known.
class RightTurnDeck : public WeightedDeck {
public:
    std::vector<Instruction*> GetItems(int n, BoostMode) override {
        std::vector<int64_t> ids;
        std::vector<Instruction*> hand;
        for (Instruction* card : turns()) {
            if (static_cast<int>(hand.size()) == n) break;
            if (card->name != "RTurn" || !IsInPile(*card)) continue;
            ids.push_back(card->id);
            hand.push_back(card);
        }
        GetItems_RemoveFromIds(ids);
        return hand;
    }
};

// Every chapter, started from the menu's list, runs from its first step to
// its closing pop-up with a person who does what it asks, and leaves the
// robots where its script leads them.
TEST(Tutorial, EveryChapterEndsWhereItsScriptLeads) {
    for (const ChapterEnd& end : kChapterEnds) {
        SCOPED_TRACE("chapter " + std::to_string(end.chapter));
        TutorialFixture f(end.chapter);
        f.Start();
        f.manager->mainPlayer->deck = std::make_unique<RightTurnDeck>();
        f.person.rounds = {{"rturn", "rturn", "rturn", "rturn", "rturn"}};
        ASSERT_TRUE(f.RunUntil([&] { return f.PopUpTitle() == "Chapter finished"; }));
        EXPECT_EQ(f.manager->chapterIndex, end.chapter);
        for (const Pose& pose : end.poses) {
            SCOPED_TRACE(pose.uid);
            const Pawn* robot = f.Robot(pose.uid);
            ASSERT_NE(robot, nullptr);
            EXPECT_EQ(robot->position, pose.position);
            EXPECT_EQ(robot->orientation, pose.orientation);
        }
        EXPECT_EQ(f.RobotsOnBoard(), static_cast<int>(end.poses.size()));
        EXPECT_EQ(f.RobotModels(), static_cast<int>(end.poses.size()));
        EXPECT_EQ(f.Annotations(), 0);
        EXPECT_EQ(f.HighlightedTiles(), 0);

        const Pawn& player = *f.Robot("Player");
        switch (end.chapter) {
            case 1:
                EXPECT_EQ(f.person.programmingSteps, 1);
                break;
            case 2:
                EXPECT_EQ(f.person.playerInfo.count("Dummy"), 0u) << "removed with its badge";
                break;
            case 4:
                EXPECT_EQ(f.person.targetChoices, 1) << "the person aims at 'Ai1'";
                EXPECT_EQ(f.Robot("Ai1")->life, 9) << "repaired at the end";
                EXPECT_EQ(player.life, 9);
                EXPECT_FALSE(player.isPoweredDown);
                break;
            case 5:
                EXPECT_FALSE(f.person.shopOffers.empty()) << "the workshop at (4, 8) offers its items";
                EXPECT_TRUE(f.person.localizeDisabled);
                ASSERT_EQ(player.holster.Count(), 1);
                EXPECT_EQ(Equipment::ClassNameOf(player.holster[0]), "Weapon_Laser");
                break;
            default:
                break;
        }
    }
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// What a chapter shows first: its first pop-up with the annotations beside
// it, and the robots it places.
struct ChapterStart {
    const char* name;
    const char* firstTitle;
    int annotations;
    Pose player;
    Pose ai;
};

const ChapterStart kChapterStarts[] = {
    {"Intro", "Welcome!", 0, {"Player", {5, 1}, forward}, {"Ai1", {2, 1}, forward}},
    {"Actions", "Action buttons", 0, {"Player", {5, 1}, forward}, {"Ai1", {2, 1}, forward}},
    {"Belts and Gears", "Conveyor belts", 2, {"Player", {5, 1}, forward}, {"Ai1", {2, 1}, forward}},
    {"Pushers", "Sequence", 1, {"Player", {5, 7}, back}, {"Ai1", {1, 6}, forward}},
    {"Damage", "Shooting", 2, {"Player", {5, 7}, back}, {"Ai1", {1, 6}, forward}},
    {"Equipment", "Initial equipment", 0, {"Player", {7, 7}, back}, {"Ai1", {6, 7}, forward}},
    {"Checkpoints", "Touching", 2, {"Player", {5, 8}, right}, {"Ai1", {6, 7}, forward}},
};

enum class Press { PREVIOUS, NEXT, REPLAY };

// Presses a level button of the chapter being played, as the person would.
void PressButton(TutorialFixture& f, Press press) {
    ASSERT_FALSE(f.person.controllers.empty());
    const ScriptedPerson::Controller buttons = f.person.controllers.back();
    const GuideScreen::Action& action = press == Press::PREVIOUS ? buttons.previous
                                        : press == Press::NEXT   ? buttons.next
                                                                 : buttons.restart;
    ASSERT_TRUE(action);
    action();
}

// The chapter starts from its own set-up with nothing of the one before on
// the board or the screen: the person's robot as the tutorial began, the
// chapter's robots where it places them, its first pop-up alone on the
// screen and only its own annotations.
void ExpectCleanStart(TutorialFixture& f, int chapter) {
    const ChapterStart& start = kChapterStarts[chapter];
    SCOPED_TRACE(start.name);
    // The person's robot comes back at once as it began, repaired and with its laser (the
    // new chapter's first step has already placed it).
    const Pawn* fresh = f.Robot("Player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(f.RobotsOnBoard(), 1);
    EXPECT_EQ(fresh->life, 9);
    EXPECT_FALSE(fresh->isPoweredDown);
    ASSERT_EQ(fresh->holster.Count(), 1);
    EXPECT_EQ(Equipment::ClassNameOf(fresh->holster[0]), "Weapon_Laser");
    EXPECT_EQ(f.manager->mainPlayer->cards.size(), 0u);
    EXPECT_EQ(f.person.damagedLocks, 0);

    const int limit = f.closeLimit;
    f.closeLimit = f.popUpsClosed;
    // What the old chapter showed goes at the end of the frame.
    f.runtime.Step();
    ASSERT_TRUE(f.RunUntil([&] { return f.PopUpTitle().has_value(); }, 200));
    EXPECT_EQ(f.manager->chapterIndex, chapter);
    EXPECT_EQ(f.PopUpTitle(), start.firstTitle);
    ASSERT_EQ(f.PopUps().size(), 1u) << "only the new chapter's pop-up";
    EXPECT_EQ(f.PopUps()[0]->chapter->text->text, start.name);
    EXPECT_EQ(f.Annotations(), start.annotations);
    EXPECT_EQ(f.HighlightedTiles(), start.annotations);
    EXPECT_EQ(f.RobotsOnBoard(), 2);
    EXPECT_EQ(f.RobotModels(), 2);
    for (const Pose& pose : {start.player, start.ai}) {
        const Pawn* robot = f.Robot(pose.uid);
        ASSERT_NE(robot, nullptr) << pose.uid;
        EXPECT_EQ(robot->position, pose.position) << pose.uid;
        EXPECT_EQ(robot->orientation, pose.orientation) << pose.uid;
    }
    // Nothing of the old script shows up later either.
    for (int frame = 0; frame < 10; ++frame) {
        f.Frame();
        EXPECT_EQ(f.PopUpTitle(), start.firstTitle);
        EXPECT_EQ(f.PopUps().size(), 1u);
    }
    f.closeLimit = limit;
}

// At every step of the first chapter (each of its seventeen pop-ups and its
// closing one), previous, next and replay stop it where it waits and start
// the chapter they lead to from its own set-up; previous from the first
// chapter plays it again. Next is undone by previous from the second chapter.
TEST(Tutorial, ChapterButtonsAtEveryStepOfTheFirstChapter) {
    TutorialFixture f(0);
    f.holdFinal = true;
    f.Start();
    ExpectCleanStart(f, 0);
    const int steps = 18;
    for (int step = 0; step < steps; ++step) {
        for (Press press : {Press::PREVIOUS, Press::NEXT, Press::REPLAY}) {
            SCOPED_TRACE("step " + std::to_string(step) + " button " +
                         std::to_string(static_cast<int>(press)));
            // The chapter has just started: its first pop-up is showing.
            f.closeLimit = f.popUpsClosed + step;
            ASSERT_TRUE(f.RunUntil(
                [&] { return f.popUpsClosed == f.closeLimit && f.PopUpTitle().has_value(); }, 400));
            if (step == steps - 1) {
                ASSERT_EQ(f.PopUpTitle(), "Chapter finished");
            }
            PressButton(f, press);
            if (press != Press::NEXT) {
                ExpectCleanStart(f, 0);
                continue;
            }
            ExpectCleanStart(f, 1);
            PressButton(f, Press::PREVIOUS);
            ExpectCleanStart(f, 0);
        }
    }
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// A chapter abandoned while its script waits on robots moving, on the
// person's cards, on the power-down button or on a workshop purchase leaves
// nothing behind; the chapter the button leads to starts from its own set-up.
TEST(Tutorial, AChapterAbandonedMidScriptLeavesTheBoardClean) {
    struct Case {
        const char* what;
        int chapter;
        // Pop-ups the person closes before the wait.
        int popUps;
        Settings::AnimationSpeed speed;
        Press press;
        int expectedChapter;
        // The registers of the move under way when the button is pressed (0: none).
        int moving;
    };
    const Case cases[] = {
        {"the person's cards", 1, 4, Settings::AnimationSpeed::OFF, Press::REPLAY, 1, 0},
        {"robots moving, 'Dummy' on the board", 2, 13, Settings::AnimationSpeed::NORMAL, Press::NEXT, 3, 2},
        {"the power-down button, the damaged lock shown", 4, 9, Settings::AnimationSpeed::OFF,
         Press::PREVIOUS, 3, 0},
        {"robots moving to the workshop", 5, 3, Settings::AnimationSpeed::NORMAL, Press::REPLAY, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialFixture f(c.chapter, c.speed);
        f.person.hold = true;
        f.holdShutdown = true;
        f.closeLimit = c.popUps;
        f.Start();
        f.manager->mainPlayer->deck = std::make_unique<RightTurnDeck>();
        f.person.rounds = {{"rturn", "rturn", "rturn", "rturn", "rturn"}};
        ASSERT_TRUE(f.RunUntil([&] { return f.popUpsClosed == c.popUps; }));
        // Into the wait: no pop-up with a button shows while the script waits there.
        for (int frame = 0; frame < 12; ++frame) f.Frame();
        ASSERT_FALSE(f.PopUpTitle().has_value());
        if (c.moving > 0) {
            ASSERT_LT(f.manager->phase, c.moving) << "the registers are still running";
        }
        switch (c.chapter) {
            case 1:
                ASSERT_EQ(f.person.programmingSteps, 1);
                EXPECT_FALSE(f.manager->mainPlayer->cards.empty());
                break;
            case 2:
                ASSERT_NE(f.Robot("Dummy"), nullptr);
                EXPECT_EQ(f.Robot("Dummy")->holster.Count(), 0);
                EXPECT_EQ(f.person.playerInfo.count("Dummy"), 1u) << "a badge of its own";
                break;
            case 4:
                ASSERT_EQ(f.person.damagedLocks, 1);
                ASSERT_TRUE(f.person.shutdown);
                EXPECT_EQ(f.Robot("Player")->life, 4);
                break;
            default:
                break;
        }
        const int aborts = f.person.aborts;
        PressButton(f, c.press);
        EXPECT_EQ(f.person.aborts, aborts + 1) << "the programming step and overlays are left";
        EXPECT_EQ(f.Annotations(), 0);
        EXPECT_EQ(f.HighlightedTiles(), 0);
        EXPECT_FALSE(f.person.shutdown) << "no power-down button is left to press";
        f.person.hold = false;
        f.holdShutdown = false;
        ExpectCleanStart(f, c.expectedChapter);
        EXPECT_EQ(f.Robot("Dummy"), nullptr);
        EXPECT_EQ(f.person.playerInfo, (std::multiset<std::string>{"Ai1", "Player"}));
    }
}

// The closing pop-up's replay plays the chapter again from its first step;
// its next past the last chapter ("Checkpoints", which asks twice) returns to
// the main menu, and the camera stays where the scripts put it.
TEST(Tutorial, ClosingPopUpsReplayOrGoOn) {
    TutorialFixture f(6);
    f.Start();
    EXPECT_FALSE(Controller::IsCameraMovementAllowed());
    f.person.replay = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.PopUpTitle() == "Final words"; }));
    ASSERT_TRUE(f.RunUntil([&] { return f.PopUpTitle() == "Chapter finished"; }));
    ASSERT_TRUE(f.RunUntil([&] { return f.PopUpTitle() == "Touching"; }));
    EXPECT_EQ(f.manager->chapterIndex, 6);
    EXPECT_EQ(f.Robot("Player")->position, Vector(5, 8)) << "placed anew";
    f.person.replay = false;
    ASSERT_TRUE(f.RunUntil([&] { return f.mainMenuLoads == 1; }));
    EXPECT_FALSE(f.manager->gameLoop.IsRunning());
}

}  // namespace
}  // namespace gs::test
