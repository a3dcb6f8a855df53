#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "guided/InfoExtension.h"
#include "guided/PuzzleLevel.h"
#include "platform/gui/Button.h"
#include "platform/scene/SceneObject.h"
#include "tests/guided/PuzzleModeFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/TextAnnotation.h"
#include "ui/TextPopUp.h"
#include "view/TileGraphics.h"
#include "widgets/GeneralColors.h"

namespace gs::test {
namespace {

// The puzzle mode on a 3 x 3 level, waiting for the person to program, so
// that a play manager with a board stands behind the annotations.
struct AnnotationFixture {
    PuzzleModeFixture game{0, "C0_Level3"};

    AnnotationFixture() {
        game.person.hold = true;
        game.Start();
        game.RunUntil([&] { return game.person.programmingSteps == 1; });
    }
    const TileGraphics* Tile(int x, int z) const {
        return game.manager->mainBoard->Item(x, z)->graphics.Get();
    }
    bool Lit(int x, int z) const {
        const auto& marker = Tile(x, z)->NavigationMarkerState();
        return marker && marker->shown;
    }
    std::vector<TextAnnotation*> Shown() const { return game.runtime.FindComponents<TextAnnotation>(); }
};

bool PointerShown(const TextAnnotation& annotation) {
    return annotation.pointer && annotation.pointer->Object().ActiveSelf();
}

// The tile form stands the annotation over its tile at the named height and
// width with its arrow, and lights the tile until the annotations are cleared;
// the point form shows its arrow but lights nothing.
TEST(InfoExtension, AnnotationsStandOverTheirTileOrPoint) {
    AnnotationFixture f;
    InfoExtension info;
    info.CreateAnnotation(2, 1, "xxl", "normal", "Over a tile");
    ASSERT_EQ(f.Shown().size(), 1u);
    TextAnnotation& onTile = *f.Shown()[0];
    EXPECT_EQ(onTile.Object().Position(), glm::vec3(2.0f, 0.75f, 1.0f));
    EXPECT_FLOAT_EQ(onTile.textPanel->GetWidth(), 3.5f * TextAnnotation::canvasUnitsPerWorldUnit);
    EXPECT_TRUE(PointerShown(onTile));
    EXPECT_TRUE(f.Lit(2, 1));
    EXPECT_EQ(f.Tile(2, 1)->NavigationMarkerState()->color & 0x00FFFFFFu,
              GeneralColors::annotation & 0x00FFFFFFu);

    info.CreateAnnotation(0.5f, 1.5f, "large", "high", "Between tiles", true);
    ASSERT_EQ(f.Shown().size(), 2u);
    TextAnnotation& atPoint = *info.annotations[1];
    EXPECT_EQ(atPoint.Object().Position(), glm::vec3(0.5f, 1.75f, 1.5f));
    EXPECT_TRUE(PointerShown(atPoint));
    info.CreateAnnotation(1.0f, 1.0f, "xl", "normal", "No arrow", false);
    EXPECT_FALSE(PointerShown(*info.annotations[2]));
    EXPECT_EQ(info.highlightedPositions, std::vector<Vector>{Vector(2, 1)});

    // Two annotations on one tile: clearing switches its light off all the same.
    info.CreateAnnotation(2, 1, "small", "high", "Again");
    info.ClearAnnotations();
    f.game.runtime.Step();
    EXPECT_TRUE(f.Shown().empty());
    EXPECT_FALSE(f.Lit(2, 1));
    EXPECT_TRUE(info.annotations.empty());
    EXPECT_TRUE(info.highlightedPositions.empty());
    info.ClearAnnotations();
}

// A pop-up stays until its button is pressed; the wait ends in the frame the
// press is seen, the pop-up gone; the final pop-up runs only the action of
// the button pressed. Without a pop-up layer the script goes on at once.
TEST(InfoExtension, PopUpsCloseWithTheirButton) {
    AnnotationFixture f;
    SceneObject& canvas = f.game.runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(canvas);
    f.game.person.popUpLayer = &canvas;
    InfoExtension info("Chapter");
    auto popUps = [&] { return f.game.runtime.FindComponents<TextPopUp>(); };

    RoutineHandle first = f.game.manager->StartRoutine(info.DisplayTextPopUp("Cards", "Lay them."));
    f.game.runtime.Run(5);
    ASSERT_TRUE(first.IsRunning());
    ASSERT_EQ(popUps().size(), 1u);
    EXPECT_EQ(popUps()[0]->chapter->text->text, "Chapter");
    popUps()[0]->nextButton->button->onClick.Invoke();
    f.game.runtime.Step();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(info.buttonPress);
    f.game.runtime.Step();
    EXPECT_TRUE(popUps().empty());

    std::vector<std::string> ran;
    RoutineHandle last = f.game.manager->StartRoutine(info.DisplayFinalTextPopUp(
        "Done", "Again?", [&] { ran.push_back("next"); }, [&] { ran.push_back("replay"); }));
    f.game.runtime.Step();
    ASSERT_EQ(popUps().size(), 1u);
    EXPECT_FALSE(popUps()[0]->nextButton->Object().ActiveSelf());
    popUps()[0]->replayChapterButton->button->onClick.Invoke();
    f.game.runtime.Run(2);
    EXPECT_FALSE(last.IsRunning());
    EXPECT_EQ(ran, std::vector<std::string>{"replay"});
    EXPECT_TRUE(popUps().empty());

    f.game.person.popUpLayer = nullptr;
    RoutineHandle none = f.game.manager->StartRoutine(info.DisplayTextPopUp("Nobody", "reads this"));
    EXPECT_FALSE(none.IsRunning());
}

// Every level's intro shows, step by step, the annotations it lists on its
// tiles and points, with the tiles of the tile annotations lit, and nothing
// once the last step is closed.
TEST(InfoExtension, EveryIntroShowsItsAnnotations) {
    const char* levels[] = {"C0_Level1",  "C0_Level2",  "C0_Level3",  "C0_Level4",  "C0_Level5",
                            "C0_Level6",  "C0_Level7",  "C0_Level8",  "C0_Level10", "C0_Level11",
                            "C0_Level13", "C0_Level14", "C0_Level15", "C0_Level16", "C1_Level1",
                            "C1_Level2",  "C1_Level4"};
    for (const char* name : levels) {
        SCOPED_TRACE(name);
        PuzzleModeFixture game(name[1] - '0', name);
        game.person.holdPress = true;
        game.person.hold = true;
        game.Start();
        PuzzleLevel& level = *game.manager->level();
        ASSERT_FALSE(level.introSteps.empty());
        for (size_t step = 0; step < level.introSteps.size(); ++step) {
            const PuzzleLevel::IntroStep& expected = level.introSteps[step];
            ASSERT_TRUE(
                game.RunUntil([&] { return game.Annotations() == static_cast<int>(expected.size()); }));
            std::set<std::pair<int, int>> lit;
            for (size_t i = 0; i < expected.size(); ++i) {
                const PuzzleLevel::Annotation& a = expected[i];
                const TextAnnotation& shown = *level.infoExtension->annotations[i];
                EXPECT_EQ(shown.Object().Position(),
                          glm::vec3(a.x, InfoExtension::HeightStore().at(a.height), a.z));
                EXPECT_EQ(shown.text->text->text, a.text);
                EXPECT_EQ(PointerShown(shown), a.pointer);
                if (a.onTile) lit.insert({static_cast<int>(a.x), static_cast<int>(a.z)});
            }
            std::set<std::pair<int, int>> litTiles;
            for (const Vector& position : level.infoExtension->highlightedPositions)
                litTiles.insert({position.x, position.z});
            EXPECT_EQ(litTiles, lit);
            EXPECT_EQ(game.HighlightedTiles(), static_cast<int>(lit.size()));
            game.person.holdPress = false;
            ASSERT_TRUE(
                game.RunUntil([&] { return game.person.screenPresses == static_cast<int>(step) + 1; }));
            game.person.holdPress = true;
        }
        ASSERT_TRUE(game.RunUntil([&] { return game.person.programmingSteps == 1; }));
        game.runtime.Step();
        EXPECT_EQ(game.Annotations(), 0);
        EXPECT_EQ(game.HighlightedTiles(), 0);
    }
}

}  // namespace
}  // namespace gs::test
