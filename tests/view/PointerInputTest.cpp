/*
 * Drives the pointer input device with scripted mouse and finger events, one batch per scene
 * frame, and checks what it reports: zoom and rotation amounts, pointer position and speed, hold
 * time, and what lies under the pointer. Most tests build a CameraRigScene, which works with the
 * mouse until UseTouch is called, send events through its frames and then read the device or its
 * static queries. TwoFingers remembers the finger positions, so a gesture step goes on from the
 * one before. Screen density and the default drag threshold outlive a scene, so the test that
 * changes them sets them again at its end.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/view/CameraRigFixture.h"

namespace gs {
namespace {

using test::CameraRigScene;
using Status = CustomInputDevice::TouchInput::TwoFingerStatus;
using Button = Input::MouseButton;

// Two fingers on the screen, moved frame by frame.
struct TwoFingers {
    // Held by reference, so the scene must outlive this helper.
    CameraRigScene& scene;
    // The fingers start 200 pixels apart around (640, 360). A test may overwrite either position,
    // but only before Down sends it.
    glm::vec2 a{540, 360};
    glm::vec2 b{740, 360};

    // The cast is unchecked, so UseTouch must have been called on the scene first.
    CustomInputDevice::TouchInput& Touch() const {
        return *static_cast<CustomInputDevice::TouchInput*>(scene.device->inputDevice());
    }
    // Both fingers land in the same frame, so no frame sees a single finger that would count as a
    // pointer.
    void Down() {
        scene.Frame(
            {CameraRigScene::Finger(SDL_FINGERDOWN, 1, a), CameraRigScene::Finger(SDL_FINGERDOWN, 2, b)});
    }
    void Up() {
        scene.Frame({CameraRigScene::Finger(SDL_FINGERUP, 1, a), CameraRigScene::Finger(SDL_FINGERUP, 2, b)});
    }
    // The new positions are stored before the events are built, so the events carry them and the
    // next step starts from them.
    void MoveTo(glm::vec2 toA, glm::vec2 toB) {
        a = toA;
        b = toB;
        scene.Frame(
            {CameraRigScene::Finger(SDL_FINGERMOTION, 1, a), CameraRigScene::Finger(SDL_FINGERMOTION, 2, b)});
    }
    // Moves the fingers apart by `pixels` each.
    void Spread(float pixels) { MoveTo(a - glm::vec2(pixels, 0), b + glm::vec2(pixels, 0)); }
    // Turns the fingers about their centre by `degrees`, counter-clockwise on the screen.
    void Turn(float degrees) {
        // Turning about the midpoint leaves both centre and distance as they were, so the motion
        // is a pure rotation with no spread in it.
        const glm::vec2 centre = (a + b) * 0.5f;
        const float r = glm::radians(degrees);
        // glm fills a matrix column by column, so the x axis goes to (cos, sin). A turn of 90
        // degrees would send (100, 0) to (0, 100), which is counter-clockwise with y pointing up.
        const glm::mat2 turn(std::cos(r), std::sin(r), -std::sin(r), std::cos(r));
        MoveTo(centre + turn * (a - centre), centre + turn * (b - centre));
    }
    // A frame without events: both fingers stay down where they are.
    void Hold() { scene.Frame(); }
};

TEST(PointerInput, TwoFingerGesturesAreVotedOnFrameByFrame) {
    // Each step is one frame of motion, 's' spread, 'p' pinch, 't' turn, '.' still, with
    // the status expected after it ('-' idle, 'Z' zoom, 'R' rotation).
    struct Case {
        const char* name;
        // One character here answers to one in statuses, so the two strings must have the same
        // length.
        std::string steps;
        std::string statuses;
    };
    // The long case counts like this: 15 spreads give 3 idle and 12 zoom frames. Of the 19 turns
    // that follow, 11 still read as zoom, 7 as idle and the last as rotation, which makes 34 steps
    // and 34 statuses.
    const std::vector<Case> cases = {
        {"a spread zooms from its fourth frame", "sssss", "---ZZ"},
        {"a turn rotates from its fourth frame", "ttttt", "---RR"},
        {"alternating motions stay idle", "stststst", "--------"},
        {"still fingers keep a zoom going", "ssss...", "---ZZZZ"},
        {"still fingers keep an idle contact idle", "ss..s", "-----"},
        {"after a long zoom a turn needs 19 frames", std::string(15, 's') + std::string(19, 't'),
         "---" + std::string(12 + 11, 'Z') + std::string(7, '-') + "R"},
        {"a straight pinch zooms too", "pppp", "---Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that no motion from an earlier gesture counts in the next.
        CameraRigScene scene;
        scene.UseTouch();
        TwoFingers fingers{scene};
        fingers.Down();
        // The landing frame is not part of the steps, and it has to leave the status idle.
        ASSERT_EQ(fingers.Touch().Status(), Status::IDLE);
        std::string seen;
        for (char step : c.steps) {
            // A spread of 5 moves both fingers, so the distance grows by 10 pixels a frame. A
            // pinch is the same motion with the sign reversed.
            if (step == 's') fingers.Spread(5);
            if (step == 'p') fingers.Spread(-5);
            if (step == 't') fingers.Turn(3);
            if (step == '.') fingers.Hold();
            const Status status = fingers.Touch().Status();
            seen += status == Status::ZOOM ? 'Z' : status == Status::ROTATION ? 'R' : '-';
        }
        // Comparing whole strings shows in a failure at which frame the status went wrong.
        EXPECT_EQ(seen, c.statuses);
    }
}

TEST(PointerInput, TwoFingerAmountsAndTheirCentre) {
    CameraRigScene scene;
    scene.UseTouch();
    TwoFingers fingers{scene};
    fingers.Down();
    // Zoom becomes active in the fourth frame. The amount read below belongs to that frame alone:
    // the distance grew by 20 pixels, not by the 80 of the whole gesture.
    for (int i = 0; i < 4; ++i) fingers.Spread(10);
    const CustomInputDevice::TouchInput& touch = fingers.Touch();
    ASSERT_TRUE(touch.IsZoomActive());
    EXPECT_NEAR(touch.Zoom(), -20 * 0.1f, 1e-4) << "apart by 20 pixels: 2 degrees narrower";
    EXPECT_EQ(touch.Rotate(), 0.0f) << "a zoom gives no rotation";
    EXPECT_EQ(touch.GetTwoFingerCenterPosition(), glm::vec3(640, 360, 0));
    EXPECT_TRUE(touch.Active());
    EXPECT_FALSE(touch.PointerDown()) << "two fingers are no pointer";

    CameraRigScene turning;
    turning.UseTouch();
    TwoFingers turn{turning};
    turn.Down();
    // Four turns add up to 12 degrees, but the expected amount is the 3 degrees of the last frame.
    for (int i = 0; i < 4; ++i) turn.Turn(3);
    ASSERT_TRUE(turn.Touch().IsRotateActive());
    EXPECT_NEAR(turn.Touch().Rotate(), 3.0f, 1e-3) << "counter-clockwise on the screen is positive";
    EXPECT_EQ(turn.Touch().Zoom(), 0.0f);
    // Eight turns back take the fingers from +12 to -12 degrees. The amount has to follow the new
    // direction.
    for (int i = 0; i < 8; ++i) turn.Turn(-3);
    EXPECT_NEAR(turn.Touch().Rotate(), -3.0f, 1e-3);
}

TEST(PointerInput, AContactThatBeginsOnTheInterfaceNeverZooms) {
    CameraRigScene scene;
    scene.UseTouch();
    TwoFingers fingers{scene};
    // One finger on the button is enough to bar the gesture; the other keeps its usual place.
    fingers.a = CameraRigScene::BUTTON;
    fingers.Down();
    // Eight frames are twice what a zoom needs elsewhere, so a late start would show as well.
    for (int i = 0; i < 8; ++i) fingers.Spread(10);
    EXPECT_EQ(fingers.Touch().Status(), Status::IDLE);
    EXPECT_EQ(fingers.Touch().Zoom(), 0.0f);
    // Leaving the button does not help; lifting the fingers does.
    fingers.MoveTo({500, 400}, {800, 400});
    for (int i = 0; i < 8; ++i) fingers.Spread(10);
    EXPECT_EQ(fingers.Touch().Status(), Status::IDLE);
    fingers.Up();
    scene.Frame();
    // The new contact begins where the last spread ended, at (420, 400) and (880, 400), away from
    // the button, so the usual four frames are enough again.
    fingers.Down();
    for (int i = 0; i < 4; ++i) fingers.Spread(10);
    EXPECT_EQ(fingers.Touch().Status(), Status::ZOOM);

    // A robot badge is no interface for a gesture.
    CameraRigScene badge;
    badge.UseTouch();
    TwoFingers onBadge{badge};
    onBadge.a = CameraRigScene::BADGE;
    onBadge.Down();
    for (int i = 0; i < 4; ++i) onBadge.Spread(10);
    EXPECT_EQ(onBadge.Touch().Status(), Status::ZOOM);
}

TEST(PointerInput, FingersThatDoNotMoveApartGiveNoAmountsAndNoNumbersOutOfRange) {
    // Both fingers on one spot (no distance), or apart and still (no motion).
    for (const glm::vec2 second : {glm::vec2(640, 360), glm::vec2(840, 360)}) {
        CameraRigScene scene;
        scene.UseTouch();
        TwoFingers fingers{scene};
        fingers.a = {640, 360};
        fingers.b = second;
        fingers.Down();
        for (int i = 0; i < 6; ++i) {
            // Both fingers shift by the same (4, 3), which is 5 pixels a frame. The pair travels,
            // but its distance and angle do not change.
            fingers.MoveTo(fingers.a + glm::vec2(4, 3), fingers.b + glm::vec2(4, 3));
            const CustomInputDevice::TouchInput& touch = fingers.Touch();
            EXPECT_EQ(touch.Zoom(), 0.0f);
            EXPECT_EQ(touch.Rotate(), 0.0f);
            // With both fingers on one spot the distance is zero, and dividing by it would give
            // NaN or infinity. A NaN amount would fail the two comparisons above too, since NaN
            // equals nothing.
            EXPECT_TRUE(std::isfinite(touch.GetTwoFingerCenterPosition().x));
        }
    }
}

TEST(PointerInput, TouchPointerIsTheOnlyFinger) {
    CameraRigScene scene;
    scene.UseTouch();
    scene.Frame({CameraRigScene::Finger(SDL_FINGERDOWN, 1, {200, 300})});
    EXPECT_TRUE(CustomInputDevice::PointerDown());
    scene.Frame({CameraRigScene::Finger(SDL_FINGERMOTION, 1, {210, 300})});
    EXPECT_EQ(CustomInputDevice::GetPointerPosition(), glm::vec3(210, 300, 0));
    // 10 pixels in a frame of 0.02 s are 500 pixels per second.
    EXPECT_NEAR(scene.device->inputDevice()->GetPointerSpeed().x, 10 / 0.02f, 1e-2);
    // The second finger ends the pointer press although the first was not lifted.
    scene.Frame({CameraRigScene::Finger(SDL_FINGERDOWN, 2, {900, 300})});
    EXPECT_FALSE(CustomInputDevice::PointerDown());
    scene.Frame({CameraRigScene::Finger(SDL_FINGERMOTION, 1, {400, 500})});
    EXPECT_EQ(CustomInputDevice::GetPointerPosition(), glm::vec3(210, 300, 0))
        << "with two fingers the pointer stays where one finger left it";
    EXPECT_EQ(scene.device->inputDevice()->GetPointerSpeed(), glm::vec3(0.0f));
}

TEST(PointerInput, OverTheInterfaceLeavesRobotBadgesOut) {
    const struct {
        glm::vec2 at;
        bool over;
    } cases[] = {{CameraRigScene::BUTTON, true}, {CameraRigScene::BADGE, false}, {{640, 360}, false}};
    for (const auto& c : cases) {
        CameraRigScene scene;
        scene.Frame({CameraRigScene::MouseMove(c.at)});
        EXPECT_EQ(CustomInputDevice::PointerOverUi(), c.over) << "mouse at " << c.at.x;

        // A finger has no position until it touches, so this half needs a press where the mouse
        // only hovers. The mouse result is read before this scene is made, because the query is
        // static and names no scene.
        CameraRigScene touch;
        touch.UseTouch();
        touch.Frame({CameraRigScene::Finger(SDL_FINGERDOWN, 1, c.at)});
        EXPECT_EQ(CustomInputDevice::PointerOverUi(), c.over) << "finger at " << c.at.x;
    }
}

TEST(PointerInput, MouseWheelZoomsInTheViewAndRotatesWithTheButtonHeld) {
    CameraRigScene scene;
    const CustomInputDevice::IInputDevice& mouse = *scene.device->inputDevice();
    scene.Wheel({640, 360}, 2);
    EXPECT_TRUE(mouse.IsZoomActive());
    EXPECT_FALSE(mouse.IsRotateActive());
    EXPECT_EQ(mouse.Zoom(), 2.0f);
    EXPECT_EQ(mouse.Rotate(), 0.0f);
    // The mouse has no second finger, so its gesture centre is the pointer itself.
    EXPECT_EQ(mouse.GetTwoFingerCenterPosition(), mouse.GetPointerPosition());

    // Outside the camera's view the wheel does not zoom.
    scene.Frame({Input::MakeMouseMotion(1400, 300), Input::MakeMouseWheel(0, 1)});
    EXPECT_EQ(mouse.Zoom(), 0.0f);

    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, true, {640, 360})});
    // The button went down one frame earlier, so the wheel has to go by the held state and not by
    // a press event in its own frame.
    scene.Frame({Input::MakeMouseWheel(0, -3)});
    EXPECT_TRUE(mouse.IsRotateActive());
    EXPECT_FALSE(mouse.IsZoomActive());
    // A wheel step turns by 2, so -3 steps give -6, while for zoom above 2 steps gave 2.
    EXPECT_EQ(mouse.Rotate(), -6.0f);
    EXPECT_EQ(mouse.Zoom(), 0.0f);
    // A wheel amount lasts one frame: without a new event the device is inactive, though the left
    // button is still down.
    scene.Frame();
    EXPECT_FALSE(mouse.Active());
}

TEST(PointerInput, RightDragRotatesOnlyWhenItBeganOnTheBoard) {
    CameraRigScene scene;
    const CustomInputDevice::IInputDevice& mouse = *scene.device->inputDevice();
    scene.Drag(Button::RIGHT, {400, 360}, {560, 360}, 1, true);
    EXPECT_TRUE(mouse.IsRotateActive());
    // 160 of 1280 pixels times 180 degrees is 22.5 degrees.
    EXPECT_NEAR(mouse.Rotate(), 160 * 180.0f / 1280, 1e-4) << "the whole width is half a turn";
    EXPECT_FALSE(mouse.PointerDown()) << "the right button is no pointer";
    scene.Frame({CameraRigScene::MouseButton(Button::RIGHT, false, {560, 360})});
    EXPECT_FALSE(mouse.IsRotateActive());

    // The place of the press decides, even though this drag ends away from the button.
    scene.Drag(Button::RIGHT, CameraRigScene::BUTTON, {300, 300}, 1, true);
    EXPECT_FALSE(mouse.IsRotateActive());
    EXPECT_EQ(mouse.Rotate(), 0.0f);
}

TEST(PointerInput, MousePressMotionCountsFromThePress) {
    CameraRigScene scene;
    const CustomInputDevice::IInputDevice& mouse = *scene.device->inputDevice();
    // Parks the pointer far from the press point. If the jump to (700, 300) counted, the speed
    // would be 600 / 0.02 = 30000 across instead of 150.
    scene.Frame({CameraRigScene::MouseMove({100, 600})});
    // The pointer jumps to the press point, presses and drags on within one frame.
    scene.Frame({CameraRigScene::MouseMove({700, 300}),
                 CameraRigScene::MouseButton(Button::LEFT, true, {700, 300}),
                 CameraRigScene::MouseMove({703, 300})});
    EXPECT_NEAR(mouse.GetPointerSpeed().x, 3 / 0.02f, 1e-2) << "only the motion after the press";
    EXPECT_EQ(mouse.GetPointerSpeed().y, 0.0f);
    scene.Frame({CameraRigScene::MouseMove({707, 300})});
    // From the second frame of the press the whole motion counts, here from 703 to 707.
    EXPECT_NEAR(mouse.GetPointerSpeed().x, 4 / 0.02f, 1e-2);
    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, false, {710, 300})});
    EXPECT_TRUE(mouse.PointerUpStartedThisFrame());
    // A right press and drag within one frame turns by the motion after the press.
    scene.Frame({CameraRigScene::MouseMove({100, 300}),
                 CameraRigScene::MouseButton(Button::RIGHT, true, {600, 300}),
                 CameraRigScene::MouseMove({664, 300})});
    // From 600 to 664 are 64 pixels, or 9 degrees. Counting the jump from 100 to 600 too would add
    // about 70 degrees.
    EXPECT_NEAR(mouse.Rotate(), 64 * 180.0f / 1280, 1e-4);
    EXPECT_EQ(mouse.GetPointerSpeed(), glm::vec3(0.0f));
}

TEST(PointerInput, HoldTimeAndMotionSincePress) {
    CameraRigScene scene;
    EXPECT_TRUE(CustomInputDevice::HasMovedSinceLastPointerDown()) << "while up";
    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, true, {640, 360})});
    scene.Frames(30);
    // The press frame itself adds no time: 30 further frames of 0.02 s make 0.6 s.
    EXPECT_NEAR(CustomInputDevice::PointerDownTime(), 0.6f, 1e-4);
    EXPECT_FALSE(CustomInputDevice::HasMovedSinceLastPointerDown());
    // The threshold is 8 pixels on a 96 DPI screen.
    scene.Frame({CameraRigScene::MouseMove({647, 360})});
    EXPECT_FALSE(CustomInputDevice::HasMovedSinceLastPointerDown());
    scene.Frame({CameraRigScene::MouseMove({649, 360})});
    EXPECT_TRUE(CustomInputDevice::HasMovedSinceLastPointerDown());
    scene.Frame({CameraRigScene::MouseMove({640, 360})});
    // Back at the press point the distance is zero again, so the answer must be remembered and not
    // worked out from the current position.
    EXPECT_TRUE(CustomInputDevice::HasMovedSinceLastPointerDown()) << "for the rest of the press";
    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, false, {640, 360})});
    EXPECT_EQ(CustomInputDevice::PointerDownTime(), 0.0f);
    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, true, {640, 360})});
    EXPECT_FALSE(CustomInputDevice::HasMovedSinceLastPointerDown()) << "a new press starts afresh";
}

TEST(PointerInput, DragThresholdFollowsTheScreenDensity) {
    // The threshold is the density divided by 12: 720 gives 60 and 96 gives 8. Zero, negative and
    // NaN densities count as 96, and a density of 1 is raised to a threshold of 1 pixel.
    const struct {
        float dpi;
        int threshold;
    } cases[] = {{720.0f, 60}, {360.0f, 30}, {96.0f, 8}, {0.0f, 8}, {-5.0f, 8}, {NAN, 8}, {1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        GameManager::SetScreenDpi(c.dpi);
        ManualClock clock;
        ScopedClock scoped(clock);
        SceneRuntime runtime;
        // This event system exists before the device does, and the one below is made after it.
        // Both must end up with the same threshold.
        EventSystem& before = runtime.CreateObject("Events").AddComponent<EventSystem>();
        runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();
        runtime.Step();
        EXPECT_EQ(before.pixelDragThreshold, c.threshold);
        EventSystem& after = runtime.CreateObject("Later").AddComponent<EventSystem>();
        EXPECT_EQ(after.pixelDragThreshold, c.threshold) << "an event system of a later scene";
        EXPECT_EQ(Controller::GetPixelDragThreshold(), c.threshold);
        EXPECT_GT(GameManager::ScaleDPI(), 0.0f);
    }
    // Both values are global. Without these lines later tests in the same process would run with
    // the density of the last case.
    GameManager::SetScreenDpi(96.0f);
    EventSystem::SetDefaultPixelDragThreshold(10);
}

TEST(PointerInput, TheNewestDeviceTakesOverAndSurvivesSceneLoads) {
    // Locals are destroyed in reverse order, so the runtime goes first, while its clock still
    // exists.
    ManualClock clock;
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    // The next scene creates nothing, so a device found after the load can only be the first one.
    runtime.RegisterScene("Next", [](Scene&) {});
    CustomInputDevice& first = runtime.CreateObject("First").AddComponent<CustomInputDevice>();
    EXPECT_EQ(CustomInputDevice::Instance(), &first);
    ASSERT_TRUE(runtime.LoadScene("Next"));
    runtime.Step();
    EXPECT_EQ(CustomInputDevice::Instance(), &first) << "kept across the load";
    CustomInputDevice& second = runtime.CreateObject("Second").AddComponent<CustomInputDevice>();
    // The takeover happens while the component is added; no step is needed in between.
    EXPECT_EQ(CustomInputDevice::Instance(), &second);
    EXPECT_NE(second.inputDevice(), nullptr);
}

}  // namespace
}  // namespace gs
