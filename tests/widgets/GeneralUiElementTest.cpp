/*
 * Checks the rectangle operations of a UI element: moving, resizing, offsets from the anchors,
 * anchor presets and timed slides. Elements are made with the fixture's Box, which gives them a
 * rectangle on an 800 by 600 canvas, and the results are read back through the element or straight
 * from its rectangle. One test leaves the rectangle out on purpose. The slide test is the one that
 * depends on time and runs its routines frame by frame.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralUiElement.h"

namespace gs {
namespace {

using test::WidgetFixture;

TEST(GeneralUiElement, PositionAndSizeOperations) {
    WidgetFixture f;
    SceneObject& box = f.Box("box", {10, 20}, {100, 50});
    GeneralUiElement& element = box.AddComponent<GeneralUiElement>();
    ASSERT_TRUE(element.rect) << "woken without a rectangle, it takes its own";

    element.SetPositionX(5);
    // Moves add to the present value while sets replace it: 20 - 30 = -10 here, and 1 + 4 = 5 for
    // x further down.
    element.MovePositionY(-30);
    EXPECT_EQ(element.GetPosition(), glm::vec2(5, -10));
    element.SetPosition({1, 2});
    element.MovePositionX(4);
    element.SetPositionY(7);
    EXPECT_EQ(element.GetPosition(), glm::vec2(5, 7));

    element.SetWidth(80);
    element.MoveHeight(25);
    EXPECT_EQ(element.GetSize(), glm::vec2(80, 75));
    element.MoveWidth(-30);
    element.SetHeight(10);
    EXPECT_EQ(element.GetWidth(), 50);
    EXPECT_EQ(element.GetHeight(), 10);
    EXPECT_EQ(element.GetOwnSize(), glm::vec2(50, 10));
}

TEST(GeneralUiElement, OffsetsMeasureFromTheAnchors) {
    WidgetFixture f;
    GeneralUiElement& element = f.Box("panel").AddComponent<GeneralUiElement>();
    element.SetAnchorStretch();
    // The arguments are left, right, top and bottom, given as distances inwards. Left and bottom
    // go into OffsetMin as they are; right and top go into OffsetMax with the sign reversed. The
    // size left over is 800 - (10 + 20) by 600 - (30 + 40).
    element.SetOffset(10, 20, 30, 40);
    EXPECT_EQ(element.rect->OffsetMin(), glm::vec2(10, 40));
    EXPECT_EQ(element.rect->OffsetMax(), glm::vec2(-20, -30));
    EXPECT_EQ(element.GetOffsetTop(), 30);
    EXPECT_EQ(element.rect->GetRect().size, glm::vec2(800 - 30, 600 - 70));

    element.SetOffsetHorizontal(1, 2);
    EXPECT_EQ(element.rect->OffsetMin(), glm::vec2(1, 40)) << "y parts kept";
    EXPECT_EQ(element.rect->OffsetMax(), glm::vec2(-2, -30));
    // Takes top before bottom, so 3 becomes the -3 in OffsetMax and 4 lands in OffsetMin.
    element.SetOffsetVertical(3, 4);
    EXPECT_EQ(element.rect->OffsetMin(), glm::vec2(1, 4)) << "x parts kept";
    EXPECT_EQ(element.rect->OffsetMax(), glm::vec2(-2, -3));
    element.SetOffsetBottom(9);
    element.SetOffsetTop(8);
    EXPECT_EQ(element.rect->OffsetMin(), glm::vec2(1, 9));
    EXPECT_EQ(element.rect->OffsetMax(), glm::vec2(-2, -8));
    // Moving adds to the inset, 8 + 5 = 13, which pushes the top edge down and not up.
    element.MoveOffsetTop(5);
    EXPECT_EQ(element.GetOffsetTop(), 13);
}

TEST(GeneralUiElement, AnchorPresets) {
    struct Preset {
        void (GeneralUiElement::*set)();
        glm::vec2 min, max, pivot;
    };
    const Preset presets[] = {
        {&GeneralUiElement::SetAnchorStretch, {0, 0}, {1, 1}, {0.5f, 0.5f}},
        {&GeneralUiElement::SetAnchorStretchHorizontal, {0, 0}, {1, 0}, {0.5f, 0}},
        {&GeneralUiElement::SetAnchorStretchVertical, {0, 0}, {0, 1}, {0, 0.5f}},
        {&GeneralUiElement::SetAnchorBottomLeft, {0, 0}, {0, 0}, {0, 0}},
        {&GeneralUiElement::SetAnchorBottomCenter, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {&GeneralUiElement::SetAnchorBottomRight, {1, 0}, {1, 0}, {1, 0}},
        {&GeneralUiElement::SetAnchorLeftCenter, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
        {&GeneralUiElement::SetAnchorCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {&GeneralUiElement::SetAnchorRightCenter, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
        {&GeneralUiElement::SetAnchorUpperLeft, {0, 1}, {0, 1}, {0, 1}},
        {&GeneralUiElement::SetAnchorUpperCenter, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
        {&GeneralUiElement::SetAnchorUpperRight, {1, 1}, {1, 1}, {1, 1}},
    };
    WidgetFixture f;
    GeneralUiElement& element = f.Box("box").AddComponent<GeneralUiElement>();
    int index = 0;
    for (const Preset& preset : presets) {
        // None of the presets uses these values, so a preset that forgot to write the anchors or
        // the pivot would be caught, even though one element serves the whole table.
        element.SetAnchorMin(0.2f, 0.3f);
        element.SetAnchorMax(0.7f, 0.8f);
        element.SetPivot(0.1f, 0.9f);
        (element.*preset.set)();
        EXPECT_EQ(element.rect->anchorMin, preset.min) << "preset " << index;
        EXPECT_EQ(element.rect->anchorMax, preset.max) << "preset " << index;
        EXPECT_EQ(element.rect->pivot, preset.pivot) << "preset " << index;
        ++index;
    }
}

// The stretch presets without pivot change the anchors, not the place.
TEST(GeneralUiElement, StretchWithoutPivotKeepsThePlaceOnScreen) {
    WidgetFixture f;
    SceneObject& parent = f.Box("parent", {50, -20}, {400, 300});
    for (auto set : {&GeneralUiElement::SetAnchorStretchWithoutPivot,
                     &GeneralUiElement::SetAnchorStretchHorizontalWithoutPivot}) {
        SceneObject& box = f.Box("box", {30, 40}, {120, 60}, &parent);
        GeneralUiElement& element = box.AddComponent<GeneralUiElement>();
        // A pivot away from the middle catches compensation that works just for a centred box. The
        // corners are read after this call, because changing the pivot may itself move the box.
        element.SetPivot(0.25f, 0.75f);
        const auto before = element.rect->RootCorners();
        (element.*set)();
        // Both presets put the lower anchor at (0, 0), so one check serves the two rounds.
        EXPECT_EQ(element.rect->anchorMin, glm::vec2(0, 0));
        EXPECT_EQ(element.rect->pivot, glm::vec2(0.25f, 0.75f));
        // With the anchors spread over the parent's 400 units, a width of 120 needs offsets that
        // differ by 120 - 400 = -280. Unchanged corners show that the offsets were recalculated
        // along with the anchors.
        const auto after = element.rect->RootCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-3f) << i;
        }
    }
}

TEST(GeneralUiElement, OperationsWithoutRectangleDoNothing) {
    WidgetFixture f;
    // Added directly instead of through Box, so the object has no rectangle for the element to
    // take when it wakes.
    SceneObject& bare = f.canvasObject.AddChild("bare");
    GeneralUiElement& element = bare.AddComponent<GeneralUiElement>();
    element.SetPosition(3, 4);
    element.SetAnchorStretchWithoutPivot();
    element.SetOffset(1, 2, 3, 4);
    // The getters fall back to zero, and the setters above must not have stored the 3 and 4
    // anywhere.
    EXPECT_EQ(element.GetPosition(), glm::vec2(0.0f));
    EXPECT_EQ(element.GetOwnSize(), glm::vec2(0.0f));
}

// The slides move by exactly their distance on the S-curve, frame by frame.
TEST(GeneralUiElement, SlidesAndFadeEndExactlyTheirDistanceAway) {
    WidgetFixture f(1.0 / 60.0);
    SceneObject& box = f.Box("box", {0, 100}, {100, 50});
    box.AddComponent<UiImage>().color = glm::vec4(1, 1, 1, 0);
    GeneralImage& element = box.AddComponent<GeneralImage>();

    // Three routines run side by side on one element. They change the position, height and alpha
    // separately, so they do not disturb each other.
    RoutineHandle move = element.StartRoutine(element.WaitForMoveY(-200, 0.3f));
    RoutineHandle grow = element.StartRoutine(element.WaitForMoveHeight(30, 0.3f));
    RoutineHandle fade = element.StartRoutine(element.WaitForFade(1, 0.3f));
    f.RunFor(0.15);
    // Half of -200 from a start of 100 is 0. The margin of 10 allows for a frame more or less near
    // the steepest part of the curve.
    EXPECT_NEAR(element.GetPosition().y, 0, 10) << "about half way at half the time";
    EXPECT_TRUE(move.IsRunning());
    // Brings the total to 0.4 s, past the 0.3 s duration, so the routines must have ended by
    // themselves and landed on 100 - 200 = -100 and 50 + 30 = 80.
    f.RunFor(0.25);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(grow.IsRunning());
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_NEAR(element.GetPosition().y, -100, 1e-3f);
    EXPECT_NEAR(element.GetHeight(), 80, 1e-3f);
    EXPECT_NEAR(element.GetAlpha(), 1, 1e-5f);
}

}  // namespace
}  // namespace gs
