/*
 * Feeds made-up mouse, wheel, finger and key events to the camera controller frame by frame and
 * checks the position, yaw and field of view the rig ends up with. A typical test builds a
 * ChessRig, makes a gesture or starts a flight through the controller's static calls, then runs
 * idle frames so that glides, springs and flights can play out before the result is read. Those
 * static calls act on the current rig, so table-driven cases build a new scene each time to start
 * from the same state.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/Layouts.h"
#include "tests/support/LogCapture.h"
#include "tests/view/BoardViewFixture.h"
#include "tests/view/CameraRigFixture.h"

namespace gs {
namespace {

using test::CameraRigScene;
using Button = Input::MouseButton;

// A camera rig over the Chess course (12 x 16 tiles), standing at its centre.
struct ChessRig : CameraRigScene {
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    // The limits also set the centre that SetCameraPosition moves to, so they come first. The
    // frame at the end lets the rig run once before a test reads it.
    ChessRig() {
        Controller::SetupCameraLimits(*layout, -1);
        Controller::SetCameraPosition();
        Frame();
    }
    // The rig stays within the pan limits stretched by `stretch`.
    void ExpectWithinLimits(float stretch) const {
        const glm::vec3 p = RigPosition();
        // Names a NaN or infinite position directly, where the bounds below would just report a
        // missed limit.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        EXPECT_GE(p.x, rig->BoardSizeXMin() - stretch);
        EXPECT_LE(p.x, rig->BoardSizeXMax() + stretch);
        EXPECT_GE(p.z, rig->BoardSizeZMin() - stretch);
        EXPECT_LE(p.z, rig->BoardSizeZMax() + stretch);
    }
};

// A component to start routines from.
class Waiter : public Component {};

TEST(CameraRig, LimitsAndCentreComeFromTheLayout) {
    ChessRig scene;
    EXPECT_EQ(scene.rig->BoardSizeXMin(), -0.5f);
    EXPECT_EQ(scene.rig->BoardSizeXMax(), 11.5f);
    // The pan range is not the board's outline: x covers all twelve columns, but z starts at 0.5,
    // the line between rows 0 and 1.
    EXPECT_EQ(scene.rig->BoardSizeZMin(), 0.5f);
    EXPECT_EQ(scene.rig->BoardSizeZMax(), 15.5f);
    EXPECT_EQ(scene.rig->CameraCenterLocation(), glm::vec3(5.5f, 0, 5)) << "a course centres on row 5";
    EXPECT_EQ(scene.RigPosition(), glm::vec3(5.5f, 0, 5));
    EXPECT_EQ(scene.rig->FovMax(), 80.0f) << "a landscape screen";

    // A decor board centres on its middle row; a puzzle caps the widest zoom.
    Controller::SetupCameraLimits(*CreateLayout("MainMenuBoard"), 60);
    EXPECT_EQ(scene.rig->CameraCenterLocation(), glm::vec3(5.5f, 0, 7.5f));
    EXPECT_EQ(scene.rig->FovMax(), 60.0f);
    // 75 is above the cap of 60 just set, so the view ends at the cap.
    Controller::SetCameraFov(75);
    EXPECT_EQ(scene.Fov(), 60.0f);
}

TEST(CameraRig, AScreenMoreThanTwiceAsTallAsWideMayZoomOutFurther) {
    CameraRigScene tall;
    // A render texture gives the camera this shape without resizing a window. 1600 / 700 is about
    // 2.29, past the ratio of two, and the cap of 100 passed below does not lift the maximum above
    // 90.
    tall.camera->camera.targetTexture = std::make_shared<RenderTexture>(700, 1600);
    Controller::SetupCameraLimits(*CreateLayout("Chess"), 100);
    EXPECT_EQ(tall.rig->FovMax(), 90.0f);
}

TEST(CameraRig, TheBoardFollowsTheDraggedPointer) {
    // From where and to where the mouse drags, at which rig yaw, at the
    // widest zoom: the board point under the press goes along with the pointer. Across the screen it
    // keeps up with it; up and down the screen, where the tilted view
    // foreshortens the board, it lags a little behind.
    const struct {
        const char* name;
        glm::vec2 from, to;
        float yaw;
    } cases[] = {
        {"right", {640, 360}, {840, 360}, 0},
        {"up", {640, 360}, {640, 460}, 0},
        {"down and left", {700, 400}, {560, 300}, 0},
        {"turned rig", {640, 360}, {800, 420}, 45},
        {"turned the other way", {640, 360}, {500, 300}, -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChessRig scene;
        Controller::SetCameraFov(80);
        // The yaw has to be set before the board point is picked, because Ground looks through the
        // turned camera.
        scene.RigObject().SetEulerAngles({0, c.yaw, 0});
        const glm::vec3 grabbed = scene.Ground(c.from);
        // The last argument keeps the button down at the end, so no fling moves the board before
        // it is measured.
        scene.Drag(Button::LEFT, c.from, c.to, 10, true);
        const glm::vec2 drag = c.to - c.from;
        const glm::vec2 moved = scene.OnScreen(grabbed) - c.from;
        // The share of the drag that the grabbed point covered in the drag's own direction: 180
        // pixels of a 200 pixel drag give 0.9, and 1 means it kept up exactly.
        const float along = glm::dot(moved, glm::normalize(drag)) / glm::length(drag);
        // The cross product over the squared length gives the sideways drift as a share of the
        // drag: 10 pixels off a 200 pixel drag is 2000 / 40000 = 0.05.
        const float across = std::abs(moved.x * drag.y - moved.y * drag.x) / glm::dot(drag, drag);
        EXPECT_GT(along, 0.7f);
        EXPECT_LT(along, 1.08f);
        EXPECT_LT(across, 0.1f);
        EXPECT_NEAR(scene.Yaw(), c.yaw, 1e-3);
    }
}

TEST(CameraRig, APressOnTheInterfaceDoesNotPanButOneOnABadgeDoes) {
    const struct {
        glm::vec2 from;
        bool pans;
    } cases[] = {{CameraRigScene::BUTTON, false}, {CameraRigScene::BADGE, true}};
    for (const auto& c : cases) {
        ChessRig scene;
        const glm::vec3 before = scene.RigPosition();
        scene.Drag(Button::LEFT, c.from, c.from + glm::vec2(150, 0), 5, true);
        // The comparison is exact, so a press that must not pan may not shift the rig even
        // slightly.
        EXPECT_EQ(scene.RigPosition() != before, c.pans) << c.from.x;
    }
}

TEST(CameraRig, AFlungBoardGlidesOnAndEveryCourseKeepsTheRigWithinItsLimits) {
    for (const std::string& name : test::BoardViewScene::AllLayoutNames()) {
        SCOPED_TRACE(name);
        for (const glm::vec2 direction :
             {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            CameraRigScene scene;
            Controller::SetupCameraLimits(*CreateLayout(name), -1);
            Controller::SetCameraPosition();
            const glm::vec2 centre(640, 360);
            // Twenty long strokes the same way; while the pointer is down the
            // rig stops two tiles past a limit.
            for (int stroke = 0; stroke < 20; ++stroke) {
                // A stroke runs 250 pixels to either side of the centre. A vertical one goes from
                // y 110 to 610 or back, which stays on the screen.
                scene.Drag(Button::LEFT, centre - direction * 250.0f, centre + direction * 250.0f, 5, true);
                const glm::vec3 p = scene.RigPosition();
                ASSERT_GE(p.x, scene.rig->BoardSizeXMin() - 2.0f);
                ASSERT_LE(p.x, scene.rig->BoardSizeXMax() + 2.0f);
                ASSERT_GE(p.z, scene.rig->BoardSizeZMin() - 2.0f);
                ASSERT_LE(p.z, scene.rig->BoardSizeZMax() + 2.0f);
                // The button goes up in a frame of its own, so the next stroke begins with a new
                // press.
                scene.Frame({CameraRigScene::MouseButton(Button::LEFT, false, centre + direction * 250.0f)});
            }
            // Released, it springs back inside the limits.
            scene.Frames(200);
            const glm::vec3 p = scene.RigPosition();
            // The small allowance lets the spring come to rest about a hundredth of a tile outside
            // the limit.
            EXPECT_GE(p.x, scene.rig->BoardSizeXMin() - 0.011f);
            EXPECT_LE(p.x, scene.rig->BoardSizeXMax() + 0.011f);
            EXPECT_GE(p.z, scene.rig->BoardSizeZMin() - 0.011f);
            EXPECT_LE(p.z, scene.rig->BoardSizeZMax() + 0.011f);
        }
    }
}

TEST(CameraRig, ReleasedPanGlidesOn) {
    ChessRig scene;
    scene.Drag(Button::LEFT, {640, 360}, {700, 360}, 6, true);
    const float held = scene.RigPosition().x;
    scene.Frame({CameraRigScene::MouseButton(Button::LEFT, false, {700, 360})});
    scene.Frames(60);
    // The board follows the pointer, so a drag to the right takes the rig towards smaller x, and
    // gliding on means x falls further.
    EXPECT_LT(scene.RigPosition().x, held - 0.1f) << "the fling goes on after the release";
    const float stopped = scene.RigPosition().x;
    scene.Frames(20);
    // Exact equality shows that the glide really ends instead of creeping on by ever smaller
    // amounts.
    EXPECT_EQ(scene.RigPosition().x, stopped) << "and comes to rest";
}

TEST(CameraRig, TheWheelZoomsAboutThePointer) {
    // Where the wheel turns and by how many steps (away from the user widens the view).
    const struct {
        glm::vec2 at;
        float steps;
    } cases[] = {{{640, 360}, 1}, {{900, 450}, -1}, {{350, 250}, 2}, {{800, 200}, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        ChessRig scene;
        Controller::SetCameraFov(50);
        // The board point under the pointer is taken before the wheel turns; after the zoom the
        // same pixel must still show it.
        const glm::vec3 under = scene.Ground(c.at);
        scene.Wheel(c.at, c.steps);
        scene.Frames(30);
        // Compares two truths: the view is wider than 50 exactly when the steps are positive.
        EXPECT_EQ(scene.Fov() > 50, c.steps > 0) << scene.Fov();
        // Each step must count for more than 3 degrees, so two steps have to change the view by
        // more than 6.
        EXPECT_GT(std::abs(scene.Fov() - 50), 3.0f * std::abs(c.steps));
        EXPECT_LT(glm::distance(scene.Ground(c.at), under), 0.01f) << "the point under the pointer stays";
    }
}

TEST(CameraRig, ZoomStretchesPastItsLimitsAndSpringsBack) {
    // The wheel turned on and on, in, then out.
    const struct {
        float step;
        float hardLimit, softLimit;
    } cases[] = {{-1, 12.5f, 20}, {1, 95, 80}};
    for (const auto& c : cases) {
        ChessRig scene;
        float furthest = scene.Fov();
        for (int i = 0; i < 150; ++i) {
            scene.Wheel({640, 360}, c.step);
            // Both hard limits are checked after every step, since a single frame beyond them
            // would be missed by looking at the final value.
            ASSERT_GE(scene.Fov(), 12.5f);
            ASSERT_LE(scene.Fov(), 95.0f);
            // Keeps the narrowest view when zooming in and the widest when zooming out. The last
            // value would not do, as the spring may already be pulling back between steps.
            furthest = c.step < 0 ? std::min(furthest, scene.Fov()) : std::max(furthest, scene.Fov());
        }
        EXPECT_NEAR(furthest, c.hardLimit, 1.5f) << "it stretches towards the hard limit";
        scene.Frames(120);
        EXPECT_NEAR(scene.Fov(), c.softLimit, 0.011f) << "and springs back when let go";
        // The scale factor runs over the soft range: 0 at a view of 20 degrees and 1 at 80.
        EXPECT_NEAR(Controller::GetFovScaleFactor(), c.softLimit == 20 ? 0.0f : 1.0f, 1e-3);
    }
}

TEST(CameraRig, RotationSnapsToStraightGlidesAndSpringsBack) {
    // A right-button drag turns the rig by half a turn over the screen's width.
    const struct {
        const char* name;
        float degrees;
        float atRestMin, atRestMax;
    } cases[] = {
        {"3 degrees snap to straight", 3, 0, 0},      {"7 degrees glide on and stay", 7, 7.5f, 20},
        {"-7 degrees the other way", -7, -20, -7.5f}, {"past 90 springs back to 90", 100, 89.98f, 90.02f},
        {"never past 110", 170, 89.98f, 90.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChessRig scene;
        // Half a turn takes 1280 pixels, so 7 degrees need about 50 and 100 degrees about 711. The
        // longer drags therefore end beyond the right edge of the screen, at x 1351 for 100
        // degrees.
        const float pixels = c.degrees * 1280 / 180;
        scene.Drag(Button::RIGHT, {640, 360}, {640 + pixels, 360}, 10, true);
        // Read while the button is still down, when the yaw may be past 90 but not past 110.
        EXPECT_LE(std::abs(scene.Yaw()), 110.0f);
        scene.Frame({CameraRigScene::MouseButton(Button::RIGHT, false, {640 + pixels, 360})});
        scene.Frames(150);
        // For the 7 degree drag the lower bound is 7.5, so the glide after the release has to add
        // at least half a degree.
        EXPECT_GE(scene.Yaw(), c.atRestMin);
        EXPECT_LE(scene.Yaw(), c.atRestMax);
        const float rest = scene.Yaw();
        scene.Frames(10);
        EXPECT_EQ(scene.Yaw(), rest);
    }

    // The wheel with the left button held turns too: 2 degrees a step.
    ChessRig wheel;
    // The press gets its own frame, so the button already counts as held when the wheel turns. Ten
    // steps of 2 degrees then make 20.
    wheel.Frame({CameraRigScene::MouseButton(Button::LEFT, true, {640, 360})});
    wheel.Frame({Input::MakeMouseWheel(0, 10)});
    EXPECT_NEAR(wheel.Yaw(), 20.0f, 1e-3);
}

TEST(CameraRig, TwoFingersZoomAndRotateThroughTheSameRig) {
    ChessRig scene;
    scene.UseTouch();
    // The fingers start 200 pixels apart around (640, 360). Ten moves of 10 pixels each spread
    // them to 400 with the same midpoint, so neither a pan nor a turn is mixed into the zoom.
    glm::vec2 a(540, 360), b(740, 360);
    scene.Frame({CameraRigScene::Finger(SDL_FINGERDOWN, 1, a), CameraRigScene::Finger(SDL_FINGERDOWN, 2, b)});
    const glm::vec3 under = scene.Ground({640, 360});
    for (int i = 0; i < 10; ++i) {
        a.x -= 10;
        b.x += 10;
        scene.Frame(
            {CameraRigScene::Finger(SDL_FINGERMOTION, 1, a), CameraRigScene::Finger(SDL_FINGERMOTION, 2, b)});
    }
    // The rig starts at 60 degrees, so the view has to narrow by more than 5.
    EXPECT_LT(scene.Fov(), 55.0f) << "spread fingers narrow the view";
    EXPECT_LT(glm::distance(scene.Ground({640, 360}), under), 0.01f);
    // The line between the fingers stays level, so there is no turn to pick up, not even a tiny
    // one.
    EXPECT_EQ(scene.Yaw(), 0.0f);
}

TEST(CameraRig, ADoubleTapTogglesBetweenCloseAndWideZoom) {
    // Two taps, the second `pause` seconds after the first and `offset` pixels away.
    const struct {
        const char* name;
        bool allowed;
        float pause;
        glm::vec2 offset;
        float fovAfter;
    } cases[] = {
        {"within the time", true, 0.4f, {0, 0}, 30},
        {"a little apart", true, 0.4f, {20, 10}, 30},
        {"too slow", true, 0.6f, {0, 0}, 75},
        {"too far apart", true, 0.4f, {40, 0}, 75},
        {"not in the settings", false, 0.4f, {0, 0}, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChessRig scene;
        scene.settings.doubleTapZoom = c.allowed;
        Controller::SetCameraFov(75);
        const glm::vec2 at(640, 360);
        auto tap = [&](glm::vec2 where) {
            // The pointer moves and presses in the same frame, so the tap lands at its own place
            // even when that differs from the last one.
            scene.Frame(
                {CameraRigScene::MouseMove(where), CameraRigScene::MouseButton(Button::LEFT, true, where)});
            scene.Frame({CameraRigScene::MouseButton(Button::LEFT, false, where)});
        };
        tap(at);
        // A frame lasts 0.02 seconds and a tap takes two, press and release. For 0.4 seconds, 20 -
        // 2 = 18 idle frames put the second press exactly 20 frames after the first. Rounding
        // keeps a quotient such as 29.999 from losing a frame.
        scene.Frames(int(std::lround(c.pause / 0.02f)) - 2);
        tap(at + c.offset);
        // Lets the zoom finish. It also puts 0.6 seconds behind the last tap, too long for it to
        // pair with the first tap of the next double tap.
        scene.Frames(30);
        EXPECT_NEAR(scene.Fov(), c.fovAfter, 1e-3);
        if (c.fovAfter != 30) continue;
        // The next double tap goes back out.
        tap(at);
        tap(at);
        scene.Frames(30);
        // The way out ends at 60, not at the 75 the test began with.
        EXPECT_NEAR(scene.Fov(), 60.0f, 1e-3);
    }
}

TEST(CameraRig, FlightsEndExactlyAtTheirTargetWithTheGesturesBackOn) {
    ChessRig scene;
    // The arguments are the field of view, x, z and the seconds the flight takes.
    Controller::AnimateCamera_to(30, 3, 12, 1);
    EXPECT_TRUE(Controller::IsCameraAnimationRunning());
    EXPECT_FALSE(Controller::IsCameraMovementAllowed());
    // A drag and a second flight while it flies change nothing.
    scene.Drag(Button::LEFT, {640, 360}, {900, 200}, 5);
    Controller::AnimateCamera_to(60, 10, 1, 0.1f);
    scene.Frames(15);
    const glm::vec3 midway = scene.RigPosition();
    // The flight goes from z 5 to 12 and from x 5.5 to 3, so these bounds show it well under way,
    // which neither the drag nor the second call has changed.
    EXPECT_GT(midway.z, 5.5f);
    EXPECT_LT(midway.x, 5.0f);
    scene.Frames(30);
    // Exact values: a flight has to finish on its target, not merely close to it.
    EXPECT_EQ(scene.RigPosition(), glm::vec3(3, 0, 12));
    EXPECT_EQ(scene.Fov(), 30.0f);
    EXPECT_FALSE(Controller::IsCameraAnimationRunning());
    EXPECT_TRUE(Controller::IsCameraMovementAllowed());
    // Gestures are on after a flight even when they were off before.
    Controller::AllowCameraMovement(false);
    Controller::AnimateCamera_center(0.5f);
    scene.Frames(30);
    EXPECT_EQ(scene.RigPosition(), glm::vec3(5.5f, 0, 5));
    // The flight to the centre also opens the view to its widest.
    EXPECT_EQ(scene.Fov(), 80.0f);
    EXPECT_TRUE(Controller::IsCameraMovementAllowed());
    scene.Drag(Button::LEFT, {640, 360}, {700, 360}, 5, true);
    EXPECT_LT(scene.RigPosition().x, 5.5f) << "the camera responds again";

    // A flight of no time lands at once.
    Controller::AnimateCamera_to(45, 2, 2, 0);
    // No frame runs between the call and this check, so the rig must already have been moved
    // inside the call.
    EXPECT_EQ(scene.RigPosition(), glm::vec3(2, 0, 2));
    EXPECT_EQ(scene.Fov(), 45.0f);
}

TEST(CameraRig, AFlightCutShortByTheRigGoingAwayLeavesTheGesturesOn) {
    ChessRig scene;
    Controller::AnimateCamera_to(30, 3, 12, 1);
    scene.Frames(10);
    // Switching the rig off ends the flight after 10 of its 50 frames. The running flag and the
    // block on gestures have to be cleared with it, or the rig would stay locked once it is back
    // on.
    scene.rig->SetEnabled(false);
    scene.rig->SetEnabled(true);
    EXPECT_FALSE(Controller::IsCameraAnimationRunning());
    EXPECT_TRUE(Controller::IsCameraMovementAllowed());
    Controller::AnimateCamera_to(40, 8, 8, 0.2f);
    scene.Frames(15);
    EXPECT_EQ(scene.RigPosition(), glm::vec3(8, 0, 8)) << "the next flight runs";
}

TEST(CameraRig, TheOpeningFlightHoldsOverTheRobotThenEndsAtTheCentreForItsWaiter) {
    ChessRig scene;
    Waiter& waiter = scene.runtime.CreateObject("Waiter").AddComponent<Waiter>();
    int64_t ended = -1;
    // The routine reaches its captures through this lambda object, so the lambda must outlive each
    // routine started from it.
    auto wait = [&]() -> Routine {
        co_await Controller::WaitForAnimateCamera_from(2, 14, 30, 1);
        ended = scene.runtime.FrameCount();
    };
    waiter.StartRoutine(wait());
    // 45 frames are 0.9 seconds, still within the one-second hold.
    scene.Frames(45);
    EXPECT_EQ(scene.RigPosition(), glm::vec3(2, 0, 14)) << "held over the robot for a second";
    EXPECT_EQ(scene.Fov(), 30.0f);
    EXPECT_EQ(ended, -1);
    // 105 frames in all, 2.1 seconds, cover the hold and the one-second flight after it.
    scene.Frames(60);
    EXPECT_EQ(scene.RigPosition(), glm::vec3(5.5f, 0, 5));
    EXPECT_EQ(scene.Fov(), 80.0f);
    ASSERT_NE(ended, -1);
    // The waiter must have been resumed during the run, not in its very last frame.
    EXPECT_LT(ended, scene.runtime.FrameCount());

    // Without a rig (a headless game) the wait ends at once.
    scene.runtime.DestroyImmediate(scene.RigObject());
    ended = -1;
    waiter.StartRoutine(wait());
    // StartRoutine runs the routine up to its first real wait. With no rig there is none, so the
    // end is reached without a frame.
    EXPECT_NE(ended, -1);
    // With the rig gone these calls have nothing to act on and must simply return.
    Controller::SetupCameraLimits(*scene.layout, -1);
    Controller::AnimateCamera_center(1);
    EXPECT_EQ(Controller::MainCamera(), nullptr);
}

TEST(CameraRig, RotationRoutineTurnsTheWayItIsToldAndEndsThere) {
    // Scripts turn the camera while the gestures are off.
    ChessRig scene;
    Controller::AllowCameraMovement(false);
    scene.RigObject().SetEulerAngles({0, 350, 0});
    Waiter& waiter = scene.runtime.CreateObject("Waiter").AddComponent<Waiter>();
    bool done = false;
    auto turn = [&]() -> Routine {
        co_await Controller::WaitForAnimateCameraRotation(10, 1);
        done = true;
    };
    waiter.StartRoutine(turn());
    scene.Frames(25);
    // Halfway, after 25 of 50 frames, the long way from 350 down to 10 is near 180, while the
    // short way across 0 would be near 0. The absolute value is taken because the yaw may read as
    // negative.
    EXPECT_GT(std::abs(scene.Yaw()), 150.0f) << "from 350 to 10 it turns back the long way";
    scene.Frames(30);
    EXPECT_TRUE(done);
    EXPECT_NEAR(scene.Yaw(), 10.0f, 1e-3);
}

TEST(CameraRig, EscapeReleasedCallsTheBackActionOnce) {
    ChessRig scene;
    int backs = 0;
    Controller::SetBackAction([&] { ++backs; });
    scene.Frame({Input::MakeKey(SDLK_ESCAPE, true)});
    EXPECT_EQ(backs, 0);
    scene.Frame({Input::MakeKey(SDLK_ESCAPE, false)});
    // A few more frames would show a release that is counted again.
    scene.Frames(3);
    EXPECT_EQ(backs, 1);
    // The action holds a reference to the local counter, so it must be taken away before the
    // counter goes out of scope.
    Controller::SetBackAction({});
}

TEST(CameraRig, ADevelopmentReleaseLogsWhereTheCameraCameToRest) {
    for (const bool development : {true, false}) {
        GameManager::Switches switches;
        switches.releaseType =
            development ? GameManager::ReleaseType::DEVELOPMENT : GameManager::ReleaseType::PRODUCTION;
        // Set before the rig is built, so that it runs under this release type from its first
        // frame.
        GameManager::SetSwitches(switches);
        ChessRig scene;
        scene.Frames(2);
        // Capture begins after two idle frames, which keeps anything logged at start-up out of the
        // count.
        test::LogCapture log;
        scene.Drag(Button::LEFT, {640, 360}, {740, 360}, 5);
        scene.Frames(100);
        std::vector<std::string> rests;
        for (const Log::Line& line : log.lines)
            if (line.text.find("Controller: camera at rest at") == 0) rests.push_back(line.text);
        if (!development) {
            EXPECT_TRUE(rests.empty());
            continue;
        }
        ASSERT_EQ(rests.size(), 1u) << "once, when the fling has played out";
        char expected[128];
        // How far the fling carries is not fixed, so x is read from the rig. A level drag leaves
        // z, the view and the yaw as they were, and those can be spelled out.
        std::snprintf(expected, sizeof expected,
                      "Controller: camera at rest at x %.2f z 5.00 fov 60.0 yaw 0.0", scene.RigPosition().x);
        EXPECT_EQ(rests[0], expected);
    }
    // The switches outlive the scene, so they go back to their defaults for the tests that follow.
    GameManager::SetSwitches({});
}

TEST(CameraRig, ASecondRigDestroysItself) {
    ChessRig scene;
    Controller& second = Controller::BuildRig(scene.runtime);
    // Noted as a bare address while the object exists. After the next frame it may be compared but
    // not followed.
    SceneObject* secondObject = &second.Object();
    EXPECT_EQ(Controller::Instance(), scene.rig);
    // The second rig removes itself in this frame; until then both objects are in the scene.
    scene.Frame();
    EXPECT_EQ(scene.runtime.FindObject("CameraRig"), &scene.RigObject());
    EXPECT_NE(scene.runtime.FindObject("CameraRig"), secondObject);
}

TEST(CameraRig, DegenerateViewsAndBoardsKeepTheCameraFiniteAndInItsLimits) {
    // The camera looking along the ground or above it, on a course.
    for (const float pitch : {0.0f, -20.0f, 89.9f}) {
        SCOPED_TRACE(pitch);
        ChessRig scene;
        // With a pitch of 0 or -20 the ray through the middle of the screen never meets the
        // ground, so there is no board point to zoom about. At 89.9 the camera looks almost
        // straight down.
        scene.camera->Object().SetLocalEulerAngles({pitch, 0, 0});
        // Alternates between 3 steps at the middle of the screen and -3 steps at y 660, so pointer
        // and direction change together.
        for (int i = 0; i < 5; ++i) scene.Wheel({640, 360 + 300.0f * float(i % 2)}, i % 2 ? -3.0f : 3.0f);
        scene.Frames(100);
        scene.ExpectWithinLimits(0.011f);
        EXPECT_TRUE(std::isfinite(scene.Fov()));
    }

    // A board of one tile, a screen reporting no DPI: pan, zoom and turn hard.
    GameManager::SetScreenDpi(0.0f);
    CameraRigScene scene;
    const test::SmallLayout oneTile({{"___"}}, {{"___", "___"}}, {{"___"}, {"___"}});
    Controller::SetupCameraLimits(oneTile, -1);
    Controller::SetCameraPosition();
    EXPECT_EQ(scene.rig->CameraCenterLocation(), glm::vec3(0, 0, 0));
    // One row leaves no room to pan in z: both limits fall on 0.5.
    EXPECT_EQ(scene.rig->BoardSizeZMin(), scene.rig->BoardSizeZMax());
    for (const glm::vec2 direction : {glm::vec2(1, 1), glm::vec2(-1, -1)}) {
        scene.Drag(Button::LEFT, glm::vec2(640, 360) - direction * 300.0f,
                   glm::vec2(640, 360) + direction * 300.0f, 4);
        scene.Wheel({100, 100}, 5);
        scene.Drag(Button::RIGHT, {100, 360}, {1200, 360}, 3);
    }
    scene.Frames(200);
    const glm::vec3 p = scene.RigPosition();
    // One column gives x limits of -0.5 and 0.5, so the rig may rest anywhere between them plus
    // the spring's allowance. In z it is held at 0.5, although the centre it started from is 0.
    EXPECT_NEAR(p.x, 0.0f, 0.52f);
    EXPECT_NEAR(p.z, 0.5f, 0.011f);
    EXPECT_TRUE(std::isfinite(scene.Fov()));
    EXPECT_TRUE(std::isfinite(scene.Yaw()));
}

}  // namespace
}  // namespace gs
