/*
 * Runs the looping UI animations through simulated time and checks the colours, positions, scales
 * and rotations they write at known points of a cycle. A test builds a scene in a WidgetFixture,
 * adds the component and lets the runtime run frames of a fixed length, so animation time is the
 * number of frames times the fixture's step. Expected values depend on the running total of
 * frames: adding or removing a Run call shifts the checks after it. Several tests also switch a
 * component off in mid-cycle to see its resting value come back.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "WidgetFixture.h"
#include "widgets/ColorConversion.h"
#include "widgets/UiImageObjectBlink.h"
#include "widgets/UiObjectBounce.h"
#include "widgets/UiObjectScaler.h"
#include "widgets/UiObjectSpinner.h"
#include "widgets/UiObjectTransparency.h"
#include "widgets/UiObjectWobbler.h"
#include "widgets/UiOutlineBlink.h"
#include "widgets/UiTextObjectBlink.h"
#include "widgets/UiTransformClone.h"

namespace gs {
namespace {

using test::WidgetFixture;

// Frames of a quarter second: a period of speed 1 is four frames.
constexpr double QUARTER = 0.25;

TEST(UiObjectBlink, ImageSwingsToTheBlinkColourAndBack) {
    WidgetFixture f(QUARTER);
    SceneObject& box = f.Box("image");
    UiImage& image = box.AddComponent<UiImage>();
    const std::uint32_t stored = PackRgba(200, 100, 50, 128);
    image.color = PackedToColor(stored);
    UiImageObjectBlink& blink = box.AddComponent<UiImageObjectBlink>();

    EXPECT_EQ(ColorToPacked(image.color), stored) << "t = 0";
    f.runtime.Run(1);
    // At 0.25 s the colour is half way to (30, 30, 30): (200 + 30) / 2 = 115 and (100 + 30) / 2 =
    // 65. The tolerance of 1 leaves room for rounding.
    const glm::vec4 between = image.color * 255.0f;
    EXPECT_NEAR(between.r, 115, 1);
    EXPECT_NEAR(between.g, 65, 1);
    EXPECT_EQ(between.a, 255) << "blinking is opaque";
    f.runtime.Run(1);
    EXPECT_EQ(ColorToPacked(image.color), PackRgba(30, 30, 30, 255)) << "t = 0.5";
    f.runtime.Run(2);
    EXPECT_EQ(ColorToPacked(image.color), PackRgba(200, 100, 50, 255)) << "t = 1";

    f.runtime.Run(2);
    blink.SetEnabled(false);
    EXPECT_EQ(ColorToPacked(image.color), stored) << "disabled: the stored colour, alpha included";
    blink.SetEnabled(true);
    // The blink was switched off at 1.5 s. Had its clock gone on from there, two more frames would
    // reach 2.0 s and show the image's own colour; a clock started at 0 reaches 0.5 s and the
    // blink colour.
    f.runtime.Run(2);
    EXPECT_EQ(ColorToPacked(image.color), PackRgba(30, 30, 30, 255)) << "the time started again at 0";
}

TEST(UiObjectBlink, TextAndOutlineBlink) {
    WidgetFixture f(QUARTER);
    SceneObject& caption = f.Box("caption");
    Label& label = caption.AddComponent<Label>();
    label.color = PackedToColor(PackRgba(250, 250, 250, 255));
    UiTextObjectBlink& textBlink = caption.AddComponent<UiTextObjectBlink>();
    textBlink.blinkColor = PackRgba(10, 20, 30, 255);

    SceneObject& framed = f.Box("framed");
    framed.AddComponent<UiImage>();
    Outline& outline = framed.AddComponent<Outline>();
    outline.effectColor = PackedToColor(PackRgba(0, 40, 80, 200));
    UiOutlineBlink& outlineBlink = framed.AddComponent<UiOutlineBlink>();

    f.runtime.Run(2);
    EXPECT_EQ(ColorToPacked(label.color), PackRgba(10, 20, 30, 255));
    // The outline fades instead of changing hue: alpha goes from 200 to 0 at half a period while
    // red, green and blue stay.
    EXPECT_EQ(ColorToPacked(outline.effectColor), PackRgba(0, 40, 80, 0));
    f.runtime.Run(2);
    EXPECT_EQ(ColorToPacked(outline.effectColor), PackRgba(0, 40, 80, 200));
    // Stops at 1.5 s, where alpha is 0 again, so the 200 checked next comes from the restore on
    // disabling.
    f.runtime.Run(2);
    outlineBlink.SetEnabled(false);
    EXPECT_EQ(ColorToPacked(outline.effectColor), PackRgba(0, 40, 80, 200));
}

TEST(UiObjectBounce, OscillatesAlongItsDirectionOnTopOfOtherMoves) {
    WidgetFixture f(QUARTER);
    SceneObject& box = f.Box("box");
    UiObjectBounce& bounce = box.AddComponent<UiObjectBounce>();
    bounce.amplitude = 10;
    bounce.direction = {0, 1, 0};
    f.runtime.Run(1);
    EXPECT_NEAR(box.LocalPosition().y, 10, 1e-4f);
    // Moved in mid-swing. A bounce that wrote back a remembered start plus its offset would reset
    // x to 0 on the next frame.
    box.SetLocalPosition(box.LocalPosition() + glm::vec3(5, 0, 0));
    f.runtime.Run(2);
    EXPECT_NEAR(box.LocalPosition().y, -10, 1e-4f);
    EXPECT_NEAR(box.LocalPosition().x, 5, 1e-6f) << "other changes are kept";
    f.runtime.Run(1);
    EXPECT_NEAR(box.LocalPosition().y, 0, 1e-4f);
}

TEST(UiObjectScaler, PulsesBetweenItsScaleAndTheUpScale) {
    WidgetFixture f(QUARTER);
    SceneObject& box = f.Box("box");
    box.SetLocalScale(glm::vec3(1.0f, 2.0f, 1.0f));
    UiObjectScaler& scaler = box.AddComponent<UiObjectScaler>();
    scaler.upScale = 3;
    f.runtime.Run(2);
    // x and y start from 1 and 2 and both reach 3, so upScale is a target and not a factor, which
    // would have taken y to 6.
    EXPECT_NEAR(box.LocalScale().x, 3, 1e-5f);
    EXPECT_NEAR(box.LocalScale().y, 3, 1e-5f);
    f.runtime.Run(2);
    EXPECT_NEAR(box.LocalScale().y, 2, 1e-5f);
    // One more frame leaves the scale between its two ends, so the exact comparison below needs
    // the stored scale to be written back.
    f.runtime.Run(1);
    scaler.SetEnabled(false);
    EXPECT_EQ(box.LocalScale(), glm::vec3(1.0f, 2.0f, 1.0f));
}

TEST(UiObjectTransparency, PulsesAlphaAndStopsAtItsMaximum) {
    WidgetFixture f(QUARTER);
    SceneObject& box = f.Box("marker");
    UiImage& image = box.AddComponent<UiImage>();
    UiObjectTransparency& pulse = box.AddComponent<UiObjectTransparency>();
    pulse.minAlpha = 0.2f;
    pulse.maxAlpha = 0.8f;
    f.runtime.Run(2);
    EXPECT_NEAR(image.color.a, 0.2f, 1e-5f);
    f.runtime.Run(2);
    EXPECT_NEAR(image.color.a, 0.8f, 1e-5f);
    // Leaves alpha part way between 0.2 and 0.8. Switching off must jump to the maximum at once
    // instead of freezing there.
    f.runtime.Run(1);
    pulse.Enable(false);
    EXPECT_EQ(image.color.a, 0.8f);
    f.runtime.Run(2);
    EXPECT_EQ(image.color.a, 0.8f) << "switched off";
    pulse.SetOpaqueValue(0.4f);
    EXPECT_EQ(image.color.a, 0.4f);

    // A mask graphic elsewhere is pulsed instead of one on the object.
    SceneObject& other = f.Box("other");
    UiImage& masked = other.AddComponent<UiImage>();
    UiObjectTransparency& remote = f.Box("driver").AddComponent<UiObjectTransparency>();
    remote.mask = &masked;
    remote.Enable(true);
    EXPECT_EQ(masked.color.a, 1.0f);
}

TEST(UiObjectSpinner, TurnsOnceEveryStepsSecondsBackwardsOrForwardsForNegativeSteps) {
    // Four frames make one second. With 4 steps a full turn takes 4 s, so -90 degrees are due; -4
    // turns the other way, and 0 leaves the box still.
    const struct {
        int steps;
        float degrees;
    } cases[] = {{4, -90.0f}, {-4, 90.0f}, {0, 0.0f}};
    for (const auto& c : cases) {
        WidgetFixture f(QUARTER);
        SceneObject& box = f.Box("spinner");
        UiObjectSpinner& spinner = box.AddComponent<UiObjectSpinner>();
        spinner.steps = c.steps;
        spinner.rotationAxis = {0, 0, 1};
        f.runtime.Run(4);
        const glm::quat expected = EulerRotation({0, 0, c.degrees});
        // A quaternion and its negative stand for the same rotation, so the absolute dot product
        // is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(box.LocalRotation(), expected)), 1.0f, 1e-5f) << c.steps;
    }
}

// rotAngle 30 in 3 steps every 0.1 s: 10, 20, 30 degrees, then back to the start.
TEST(UiObjectWobbler, TicksOnwardAndSnapsBack) {
    WidgetFixture f(0.06);
    SceneObject& box = f.Box("wobbler");
    box.SetLocalEulerAngles({0, 0, 5});
    UiObjectWobbler& wobbler = box.AddComponent<UiObjectWobbler>();
    wobbler.rotAngle = 30;
    wobbler.steps = 3;
    wobbler.timeRot = 0.1f;
    // Frames of 0.06 s pass the 0.1 s interval on every second frame. The overshoot of 0.02 s is
    // not carried over: if it were, the fourth tick would come at frame 7 (0.42 s) and not at
    // frame 8. The angles are the starting 5 degrees plus 10, 20 and 30.
    const float expected[] = {5, 15, 15, 25, 25, 35, 35, 5, 5, 15};
    for (int frame = 0; frame < 10; ++frame) {
        f.runtime.Run(1);
        EXPECT_NEAR(box.LocalEulerAngles().z, expected[frame], 1e-3f) << "frame " << frame + 1;
    }
}

TEST(UiTransformClone, FollowsTheOtherObjectAfterTheUpdates) {
    WidgetFixture f;
    SceneObject& target = f.runtime.CreateObject("robot");
    SceneObject& badge = f.runtime.CreateObject("badge");
    badge.AddComponent<UiTransformClone>().transformToClone = &target;
    target.SetPosition({3, 4, 5});
    target.SetEulerAngles({0, 90, 0});
    f.runtime.Run(1);
    EXPECT_EQ(badge.Position(), glm::vec3(3, 4, 5));
    EXPECT_NEAR(std::abs(glm::dot(badge.Rotation(), target.Rotation())), 1.0f, 1e-6f);
    // The reference must not be used after this. The badge's link has to notice that its target is
    // gone and leave the badge at the last place it copied.
    f.runtime.Destroy(target);
    f.runtime.Run(2);  // nothing to follow any more
    EXPECT_EQ(badge.Position(), glm::vec3(3, 4, 5));
}

}  // namespace
}  // namespace gs
