/*
 * Pins down where UI rectangles end up, by setting layout fields on small scenes and comparing the
 * resulting corners with hand-computed numbers. Corners are read in canvas root space with y
 * upwards, in the order lower left, upper left, upper right, lower right. Plain RectTransform
 * changes show in the corners at once, while scalers and layout groups take effect in
 * Canvas::UpdateLayout(), so tests call that after changing them and before reading. The scale
 * factor arithmetic is also checked on a bare CanvasScaler without a canvas.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutGroup.h"

namespace gs {
namespace {

using test::UiFixture;

// Compares both components within 0.001, enough to absorb float rounding. These are EXPECT checks,
// so a failure reports `what` and the test goes on.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 200 x 100 parent centred on the canvas: its rectangle runs from (-100, -50)
// to (100, 50) in canvas root space.
struct ParentFixture : UiFixture {
    // The base class is initialised before this member, so canvasObject already exists when the
    // box is added to it.
    SceneObject& parent = Box(canvasObject, "parent", {0, 0}, {200, 100});
    // Adds another child on every call, so call it once per test and keep the reference.
    RectTransform& Child() { return *Box(parent, "child", {0, 0}, {0, 0}).GetComponent<RectTransform>(); }
};

// The table follows one rule per axis: size = (anchorMax - anchorMin) * parent size + sizeDelta,
// and min = anchorMin point + position - pivot * sizeDelta. For "stretched, moved" on x, the size
// is 200 - 20 = 180 and min is -100 + 5 - 0 = -95, so max is 85. With a centre pivot a negative
// sizeDelta insets both sides equally; with pivot 0 it all comes off the right or top.
TEST(RectTransformLayout, AnchorsPivotsAndPositionsPlaceTheRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 30}, {-15, 5}, {35, 35}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-100, -50}, {100, 50}},
        {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {-90, -45}, {90, 45}},
        {"stretched, moved", {0, 0}, {1, 1}, {0, 0}, {5, 0}, {-20, -10}, {-95, -50}, {85, 40}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {-95, -45}, {-85, -35}},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {75, 35}, {95, 45}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 20}, {-100, 30}, {100, 50}},
        {"left quarter", {0, 0}, {.25f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-100, -50}, {-50, 50}},
    };
    for (const Case& c : cases) {
        // A fresh scene for every case keeps fields set by one case out of the next.
        ParentFixture f;
        RectTransform& rect = f.Child();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.sizeDelta;
        const auto corners = rect.RootCorners();
        ExpectNear(corners[0], c.min, c.name);
        ExpectNear(corners[2], c.max, c.name);
        // Holds because nothing here is rotated or scaled; otherwise the root-space diagonal would
        // differ from the local size.
        ExpectNear(rect.Size(), c.max - c.min, c.name);
    }
}

// A setter has to change both sizeDelta and anchoredPosition to hold the opposite corner still.
// The off-centre pivot exposes a wrong share: offsets (10, 5) and (-20, -15) give sizeDelta (-30,
// -20), and with pivot (0.2, 0.7) the position must be (10 - 6, 5 - 14) = (4, -9).
TEST(RectTransformLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    for (const glm::vec2 pivot : {glm::vec2(0.5f), glm::vec2(0.2f, 0.7f)}) {
        ParentFixture f;
        RectTransform& rect = f.Child();
        rect.Stretch();
        // Set before the offsets: a later pivot change with the same position and sizeDelta would
        // shift the rectangle.
        rect.pivot = pivot;
        rect.SetOffsetMin({10, 5});
        rect.SetOffsetMax({-20, -15});
        ExpectNear(rect.OffsetMin(), {10, 5}, "offset min read back");
        ExpectNear(rect.OffsetMax(), {-20, -15}, "offset max read back");
        ExpectNear(rect.RootCorners()[0], {-90, -45}, "lower left");
        ExpectNear(rect.RootCorners()[2], {80, 35}, "upper right");
        rect.SetOffsetMin({0, 0});
        ExpectNear(rect.RootCorners()[2], {80, 35}, "upper right kept");
        ExpectNear(rect.RootCorners()[0], {-100, -50}, "lower left moved");
    }
}

TEST(RectTransformLayout, NestedRectanglesFollowParentsRotationAndScale) {
    ParentFixture f;
    SceneObject& arm = UiFixture::Box(f.parent, "arm", {50, 0}, {40, 20});
    arm.SetLocalEulerAngles({0, 0, 90});
    arm.SetLocalScale({2, 2, 1});
    RectTransform& hand = *UiFixture::Box(arm, "hand", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    hand.Stretch();
    const auto corners = hand.RootCorners();
    // (-20, -10) scaled to (-40, -20), turned a quarter anticlockwise to (20, -40), moved by (50, 0).
    ExpectNear(corners[0], {70, -40}, "lower left corner");
    // The midpoint of opposite corners stays at the arm's position, as the arm turns and scales
    // about its centre pivot: (70, -40) and (30, 40) average to (50, 0).
    ExpectNear((corners[0] + corners[2]) * 0.5f, {50, 0}, "centre");
    // The arm growing stretches what is stretched in it: (-40, -10) ends at (70, -80).
    arm.GetComponent<RectTransform>()->sizeDelta = {80, 20};
    // The hand's own fields are untouched and no layout pass runs, so its corners must be derived
    // from the arm's current size.
    ExpectNear(hand.RootCorners()[0], {70, -80}, "after the arm grew");
}

TEST(CanvasScalerLayout, ScaleFactorFollowsTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and values between blend the two
    // geometrically. For 400 x 1200 the ratios are 0.5 and 2, whose geometric mean is 1, where a
    // plain average would give 1.25. A screen without width has no usable ratio and yields 1.
    const Case cases[] = {
        {{800, 600}, 0.0f, 1.0f},  {{1600, 1200}, 0.0f, 2.0f},           {{1600, 600}, 0.0f, 2.0f},
        {{1600, 600}, 1.0f, 1.0f}, {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 1200}, 0.5f, 1.0f},
        {{0, 600}, 0.5f, 1.0f},
    };
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaler.referenceResolution = {800, 600};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    // In this mode the reference resolution and match left over from the loop must have no
    // influence, and the factor comes back unchanged, hence the exact comparison.
    scaler.uiScaleMode = CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE;
    scaler.scaleFactor = 1.5f;
    EXPECT_EQ(scaler.ScaleFactorFor({123, 456}), 1.5f);
}

TEST(CanvasScalerLayout, ScaledCanvasStillCoversTheScreen) {
    UiFixture f;
    CanvasScaler& scaler = f.canvasObject.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaler.referenceResolution = {400, 300};
    // The fixture already laid the canvas out at scale 1 before the scaler existed, so another
    // pass is needed to apply the factor 800 / 400 = 2.
    f.canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(f.canvas.ScaleFactor(), 2.0f);
    ExpectNear(f.canvas.Rect().Size(), {400, 300}, "root size in canvas units");
    RectTransform& full =
        *UiFixture::Box(f.canvasObject, "full", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    full.Stretch();
    const glm::mat4 toScreen = f.canvas.RootToScreen();
    // The root origin is the screen centre, so the corners are (-200, -150) and (200, 150).
    // Doubling and adding (400, 300) gives the screen corners.
    const auto corners = full.RootCorners();
    ExpectNear(glm::vec2(toScreen * glm::vec4(corners[0], 0, 1)), {0, 0}, "screen lower left");
    ExpectNear(glm::vec2(toScreen * glm::vec4(corners[2], 0, 1)), {800, 600}, "screen upper right");
    // A 10-unit box in the lower-left corner is 20 pixels on screen.
    RectTransform& corner =
        *UiFixture::Box(f.canvasObject, "corner", {0, 0}, {10, 10}).GetComponent<RectTransform>();
    // Pins the box's own lower-left corner to the canvas's, so it spans (-200, -150) to (-190,
    // -140) in root units.
    corner.anchorMin = corner.anchorMax = corner.pivot = glm::vec2(0.0f);
    ExpectNear(glm::vec2(toScreen * glm::vec4(corner.RootCorners()[2], 0, 1)), {20, 20}, "scaled box");
}

TEST(CanvasScalerLayout, RectanglesPlaceByScreenPixels) {
    UiFixture f;
    CanvasScaler& scaler = f.canvasObject.AddComponent<CanvasScaler>();
    // The scale mode is left at its default, under which this factor applies directly.
    scaler.scaleFactor = 2.0f;
    f.canvas.UpdateLayout();
    SceneObject& panel = UiFixture::Box(f.canvasObject, "panel", {50, 0}, {100, 100});
    panel.SetLocalEulerAngles({0, 0, 90});
    RectTransform& marker = *UiFixture::Box(panel, "marker", {0, 0}, {10, 10}).GetComponent<RectTransform>();
    marker.anchorMin = marker.anchorMax = glm::vec2(1.0f);
    // ASSERT, because the next line dereferences the optional position and the later numbers mean
    // nothing if the placement failed.
    ASSERT_TRUE(marker.SetScreenPosition({100, 100}));
    ExpectNear(*marker.ScreenPosition(), {100, 100}, "read back");
    // Screen (100, 100) is root (-150, -100); in the turned panel, (-100, 200) from its centre.
    ExpectNear(marker.anchoredPosition, {-100 - 50, 200 - 50}, "relative to the upper-right anchor");
    // This object has no canvas above it, so there is no screen mapping: the setter reports false
    // and the getter returns an empty optional.
    RectTransform& loose = f.runtime.CreateObject("loose").AddComponent<RectTransform>();
    EXPECT_FALSE(loose.SetScreenPosition({1, 1}));
    EXPECT_FALSE(loose.ScreenPosition().has_value());
}

// Padding is given as left, right, top, bottom. Rows take the full inner width, 200 - 10 - 20 =
// 170, and their preferred heights: the first covers y 45 to 25, then 4 of spacing, and the second
// starts at 21.
TEST(LayoutGroups, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    ParentFixture f;
    VerticalLayoutGroup& group = f.parent.AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 20, 5, 0};
    group.spacing = 4;
    std::vector<RectTransform*> rows;
    for (float height : {20.0f, 30.0f}) {
        SceneObject& row = UiFixture::Box(f.parent, "row", {0, 0}, {1, 1});
        row.AddComponent<LayoutElement>().preferredHeight = height;
        rows.push_back(row.GetComponent<RectTransform>());
    }
    // Takes part in neither the stacking nor the preferred size, so it adds no height and no extra
    // spacing below.
    SceneObject& skipped = UiFixture::Box(f.parent, "ignored", {7, 7}, {3, 3});
    skipped.AddComponent<LayoutElement>().ignoreLayout = true;
    f.canvas.UpdateLayout();
    // Inner area: x -90..80, from y 45 down.
    ExpectNear(rows[0]->RootCorners()[1], {-90, 45}, "first row upper left");
    ExpectNear(rows[0]->RootCorners()[3], {80, 25}, "first row lower right");
    ExpectNear(rows[1]->RootCorners()[1], {-90, 21}, "second row upper left");
    ExpectNear(rows[1]->Size(), {170, 30}, "second row size");
    ExpectNear(skipped.GetComponent<RectTransform>()->anchoredPosition, {7, 7}, "ignored child untouched");
    // Axis 1 is vertical. The bottom padding is 0 and therefore missing from the sum.
    EXPECT_FLOAT_EQ(group.PreferredSize(1), 5 + 20 + 4 + 30);

    // A size fitter makes the group as tall as its rows.
    f.parent.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    // The fitter resizes the parent during the pass, from 100 down to the preferred 59.
    f.canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(f.parent.GetComponent<RectTransform>()->Size().y, 59);
}

// The label's height depends on its width, so the group has to settle the width (the parent's 200)
// before asking for the height. Every change of text or font size needs another layout pass before
// the height is read.
TEST(LayoutGroups, VerticalGroupMeasuresLabelsAtTheirWidth) {
    ParentFixture f;
    f.parent.AddComponent<VerticalLayoutGroup>();
    Label& label = UiFixture::Box(f.parent, "label", {0, 0}, {1, 1}).AddComponent<Label>();
    label.settings.fontSize = 20;
    label.text = "one";
    f.canvas.UpdateLayout();
    const float oneLine = label.Rect()->Size().y;
    EXPECT_GT(oneLine, 15.0f);
    label.text = "one two three four five six seven eight nine ten eleven twelve";
    f.canvas.UpdateLayout();
    const float wrapped = label.Rect()->Size().y;
    // Two lines are at least twice as high as one; 1.9 leaves some slack.
    EXPECT_GT(wrapped, oneLine * 1.9f) << "the long text wraps at 200 units";
    label.settings.fontSize = 10;
    f.canvas.UpdateLayout();
    EXPECT_LT(label.Rect()->Size().y, wrapped * 0.7f) << "a smaller size needs fewer, lower lines";
}

TEST(LayoutGroups, GridFillsRowsFromTheUpperLeft) {
    ParentFixture f;
    GridLayoutGroup& grid = f.parent.AddComponent<GridLayoutGroup>();
    grid.cellSize = {40, 20};
    grid.spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(UiFixture::Box(f.parent, "cell", {0, 0}, {1, 1}).GetComponent<RectTransform>());
    // With a fixed row count the columns are rounded up: 5 cells in 2 rows need 3. In the flexible
    // case one spacing is added to the width because the last column has none after it: 4 * 40 + 3
    // * 10 = 190 fits in 200.
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        int columns;
    };
    // Flexible: (200 + 10) / 50 = 4 columns fit.
    for (const Case c : {Case{GridLayoutGroup::Constraint::FLEXIBLE, 0, 4},
                         Case{GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT, 2, 2},
                         Case{GridLayoutGroup::Constraint::FIXED_ROW_COUNT, 2, 3}}) {
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        // The same cells are placed again each round, so a changed constraint must override their
        // earlier positions.
        f.canvas.UpdateLayout();
        EXPECT_EQ(grid.ColumnCount(5), c.columns);
        const int last = 4;
        // One step is cell plus spacing, 50 across and 25 down. The fifth cell lands at (-100, 25)
        // with 4 columns, (-100, 0) with 2 and (-50, 25) with 3.
        const glm::vec2 expected(-100 + float(last % c.columns) * 50, 50 - float(last / c.columns) * 25);
        ExpectNear(cells[last]->RootCorners()[1], expected, "upper left of the fifth cell");
        ExpectNear(cells[last]->Size(), {40, 20}, "cell size");
    }
}

}  // namespace
}  // namespace gs
