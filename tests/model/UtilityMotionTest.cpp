/*
 * Checks time-driven motion helpers, a spring damper, slide routines and a few scene utilities
 * under a manually advanced clock. The interpolators return only the share of movement for the
 * current frame, so the tests advance a frame, take one value and add the shares up to compare
 * them with the curve. The slide tests do the same through a scene runtime that steps routines and
 * calls a mover. The last two tests cover tree searches, deferred deletion, and a settings
 * component that is looked up through a static instance or in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/BuildSettings.h"
#include "model/GuidGenerator.h"
#include "model/UtilityMotion.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using namespace Utility;

// A manual clock whose next frame lasts as long as the test says.
struct Frames {
    // Declared before the scope that refers to it, so it is built first and destroyed last.
    ManualClock clock{0};
    ScopedClock scoped{clock};
    Frames() { clock.maximumDeltaTime = 10; }  // long frames are not cut short
    void Next(double seconds) {
        // The step has to be set before the frame begins, because that frame advances by it.
        clock.step = seconds;
        clock.BeginFrame();
    }
};

// Takes exactly one value per frame. As each value is a share and not a position, the sum is the
// distance covered so far.
template <class Interpolator>
float Sum(Interpolator& interpolator, Frames& frames, const std::vector<double>& steps) {
    float sum = 0;
    for (double step : steps) {
        frames.Next(step);
        sum += interpolator.GetValue();
    }
    return sum;
}

TEST(Interpolators, ScalarCurvesPinnedAtChosenTimes) {
    // Both cos and sin of 45 degrees. The S-curve follows (1 - cos(pi * t)) / 2, which at a
    // quarter of the time gives 8 * (1 - 0.7071) / 2 = 1.17; the ease-out follows sin(pi / 2 * t),
    // which at half time gives 10 * 0.7071 = 7.07.
    const float sqrtHalf = std::sqrt(0.5f);
    struct Case {
        const char* name;
        bool easeOutOnly;
        float distance;
        float duration;
        std::vector<double> steps;
        // For finished cases this is the full distance even when the frames overshoot: steps
        // adding up to 1.25 s of a 1 s movement still sum to -3.
        float expectedSum;
        bool finished;
    };
    const std::vector<Case> cases = {
        {"S-curve at half time", false, 8, 1, {0.2, 0.3}, 4, false},
        {"S-curve at a quarter", false, 8, 2, {0.5}, 8 * (1 - sqrtHalf) / 2, false},
        {"S-curve over uneven frames", false, -3, 1, {0.1, 0.45, 0.05, 0.3, 0.35}, -3, true},
        {"ease-out at half time", true, 10, 1, {0.25, 0.25}, 10 * sqrtHalf, false},
        {"ease-out finished", true, 10, 1, {0.5, 0.7}, 10, true},
        {"zero duration gives everything at once", false, 5, 0, {0.1}, 5, true},
        {"negative duration also completes at once", true, 5, -1, {0.1}, 5, true},
    };
    for (const Case& c : cases) {
        // A fresh clock for each case keeps the time of one from leaking into the next.
        Frames frames;
        float sum;
        bool finished;
        if (c.easeOutOnly) {
            SInterpLast interpolator(c.distance, c.duration);
            sum = Sum(interpolator, frames, c.steps);
            finished = interpolator.IsFinished();
        } else {
            SInterp interpolator(c.distance, c.duration);
            sum = Sum(interpolator, frames, c.steps);
            finished = interpolator.IsFinished();
        }
        EXPECT_NEAR(sum, c.expectedSum, 1e-5f) << c.name;
        EXPECT_EQ(finished, c.finished) << c.name;
    }

    // Once finished, nothing more is handed out.
    Frames frames;
    SInterp done(5, 0);
    EXPECT_EQ(Sum(done, frames, {0.1}), 5.0f);
    EXPECT_EQ(Sum(done, frames, {0.1, 0.1}), 0.0f);
}

TEST(Interpolators, VectorMovementEasesAlongItsLine) {
    Frames frames;
    const glm::vec3 distance(3, 0, -4);
    SInterpVector move(distance, 2);
    glm::vec3 sum(0);
    frames.Next(0.5);  // a quarter of the way in time
    sum += move.GetValue();
    // The same S-curve applied to the whole line, about 0.146 here, so every axis gets the same
    // fraction: x is near 0.44 and z near -0.59.
    const float quarter = (1 - std::cos(std::numbers::pi_v<float> / 4)) / 2;
    EXPECT_NEAR(sum.x, 3 * quarter, 1e-5f);
    EXPECT_NEAR(sum.z, -4 * quarter, 1e-5f);
    frames.Next(0.5);
    sum += move.GetValue();
    EXPECT_NEAR(sum.x, 1.5f, 1e-5f);
    EXPECT_FALSE(move.IsFinished());
    // Passes the end, 2.5 s in all for a 2 s movement. The exact comparison below demands that the
    // last share closes any rounding gap.
    frames.Next(1.5);
    sum += move.GetValue();
    EXPECT_TRUE(move.IsFinished());
    EXPECT_EQ(sum, distance);

    // Too short to have a direction: half of it at once, then nothing.
    SInterpVector tiny(glm::vec3(0.000004f, 0, 0), 1);
    frames.Next(0.1);
    EXPECT_FLOAT_EQ(tiny.GetValue().x, 0.000002f);
    frames.Next(2);
    EXPECT_EQ(tiny.GetValue(), glm::vec3(0.0f));
}

TEST(Interpolators, RotationTurnsAtConstantSpeed) {
    Frames frames;
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SInterpQuaternion turn(quarterTurn, 1);
    glm::quat reached(1, 0, 0, 0);
    std::vector<float> angles;
    for (double step : {0.25, 0.25, 0.25, 0.5}) {
        frames.Next(step);
        // Each value is the turn made in this frame, so the products build up the orientation. The
        // last step overshoots to 1.25 s and must still stop at 90 degrees.
        reached = reached * turn.GetValue();
        angles.push_back(glm::degrees(glm::angle(reached)));
    }
    EXPECT_NEAR(angles[0], 22.5f, 1e-3f);  // not eased: a quarter of the time, a quarter of the turn
    EXPECT_NEAR(angles[1], 45.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 67.5f, 1e-3f);
    EXPECT_NEAR(angles[3], 90.0f, 1e-3f);
    EXPECT_TRUE(turn.IsFinished());
    // The angle alone would not reveal a turn the wrong way; a positive quarter turn about y
    // carries z onto x.
    const glm::vec3 forward = reached * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-5f);

    SInterpQuaternion instant(quarterTurn, 0);  // no division by zero
    frames.Next(0.1);
    const glm::quat all = instant.GetValue();
    EXPECT_TRUE(instant.IsFinished());
    EXPECT_NEAR(glm::degrees(glm::angle(all)), 90.0f, 1e-3f);
}

TEST(SpringDamper, DampsSpringsBackAndGlides) {
    Frames frames;
    // Gives the damper a frame time of 0.1 s, which the spring results below are multiplied by.
    frames.Next(0.1);
    SpringDamper damper("zoom", 0, 10, 5, 0.9f, 1);
    EXPECT_EQ(damper.Name(), "zoom");

    // Active: pushing further out is damped by how far out it ends; back in is not.
    EXPECT_FLOAT_EQ(damper.GetChange(true, 12, 1), 0.25f);
    EXPECT_FLOAT_EQ(damper.drag, 0.25f);
    EXPECT_FLOAT_EQ(damper.GetChange(true, 12, -1), -1);
    EXPECT_FLOAT_EQ(damper.GetChange(true, 5, 2), 2);

    // Released beyond the limit: spring back and lose the momentum.
    EXPECT_FLOAT_EQ(damper.GetChange(false, 12, 0), 2 * -5 * 0.1f);
    EXPECT_EQ(damper.drag, 0.0f);

    // Released inside: the momentum decays until it is spent.
    damper.drag = 1;
    std::vector<float> glide;
    // Ends at the first zero change, so the entry before it is the last real movement. The bound
    // of 60 keeps a glide that never stops from hanging the test; the final check on the last
    // entry would then fail.
    for (int i = 0; i < 60 && (glide.empty() || glide.back() != 0); ++i)
        glide.push_back(damper.GetChange(false, 5, 0));
    EXPECT_FLOAT_EQ(glide[0], 0.9f);
    EXPECT_FLOAT_EQ(glide[1], 0.81f);
    EXPECT_GT(std::abs(glide[glide.size() - 2]), 0.0f);
    // The glide must not break off early: a value above 0.0111 would still exceed 0.01 after
    // another factor of 0.9.
    EXPECT_LE(std::abs(glide[glide.size() - 2]), 0.0111f);
    EXPECT_EQ(glide.back(), 0.0f);

    // The new limits apply at once: 2 is now 1 beyond the upper one, giving -0.5.
    damper.SetLimits(-1, 1);
    EXPECT_FLOAT_EQ(damper.GetChange(false, 2, 0), 1 * -5 * 0.1f);
    damper.drag = 3;
    damper.Reset();
    EXPECT_EQ(damper.drag, 0.0f);
}

TEST(Interpolators, HarmonicValueOscillates) {
    Frames frames;
    // Still at time 0, where the oscillation starts from its maximum. It falls to 0.5 after a
    // quarter period and to 0 after half of one, 0.25 s.
    EXPECT_FLOAT_EQ(HarmonicScalerValue(2), 1);
    frames.Next(0.125);  // a quarter period at 2 per second
    EXPECT_NEAR(HarmonicScalerValue(2), 0.5f, 1e-5f);
    frames.Next(0.125);
    EXPECT_NEAR(HarmonicScalerValue(2), 0, 1e-5f);
}

// Adds nothing of its own; it is only a component on which routines can be started.
class Slider : public Component {};

// The member order matters: the clock is installed before the runtime is created and removed only
// after the runtime is destroyed.
struct SlideRun {
    ManualClock clock{0.1};
    ScopedClock scoped{clock};
    SceneRuntime runtime;
    Slider* slider = &runtime.CreateObject("slider").AddComponent<Slider>();
    std::vector<float> moves;
    int callbacks = 0;
    SlideRun() { runtime.Step(); }  // the slides start inside a frame of 0.1 s
};

TEST(Slides, FeedTheMoverOncePerFrameUntilDone) {
    {
        SlideRun run;
        // The 0.1 s frame is longer than the 0.05 s slide, so the whole 6 is handed over during
        // the start call itself. The routine still waits for the next frame before it ends,
        // without calling the mover again.
        RoutineHandle slide = run.slider->StartRoutine(WaitForSMove(
            6, 0.05f, [&](float d) { run.moves.push_back(d); }, [&] { ++run.callbacks; }));
        EXPECT_EQ(run.moves, (std::vector<float>{6}));
        EXPECT_EQ(run.callbacks, 1);
        EXPECT_TRUE(slide.IsRunning());
        run.runtime.Step();
        EXPECT_FALSE(slide.IsRunning());
        EXPECT_EQ(run.moves.size(), 1u);
    }
    {
        SlideRun run;
        // This variant has only the slowing half of the curve: at 0.2 of 0.4 s it has covered
        // sin(45 degrees), or 7.07 of 10. The callback runs once with each move, not once at the
        // end.
        RoutineHandle slide = run.slider->StartRoutine(WaitForHalfSMove(
            10, 0.4f, [&](float d) { run.moves.push_back(d); }, [&] { ++run.callbacks; }));
        run.runtime.Run(5);
        EXPECT_FALSE(slide.IsRunning());
        ASSERT_EQ(run.moves.size(), 4u);  // frames at 0.1, 0.2, 0.3 and 0.4 s of the movement
        EXPECT_EQ(run.callbacks, 4);
        EXPECT_NEAR(run.moves[0] + run.moves[1], 10 * std::sqrt(0.5f), 1e-4f);
        float sum = 0;
        for (float d : run.moves) sum += d;
        EXPECT_NEAR(sum, 10, 1e-5f);
    }
    {
        SlideRun run;
        test::LogCapture log;
        // Without a mover the routine logs the problem and ends inside the start call.
        RoutineHandle slide = run.slider->StartRoutine(WaitForSMove(1, 1, nullptr));
        EXPECT_FALSE(slide.IsRunning());
        EXPECT_TRUE(log.Contains("Utility: WaitForSMove needs a mover"));
    }
}

TEST(SceneTree, DeleteChildrenAndRecursiveFind) {
    ManualClock clock;
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    SceneObject& board = runtime.CreateObject("Chess");
    SceneObject& tiles = board.AddChild("Tiles");
    SceneObject& hidden = board.AddChild("Objects");
    hidden.SetActive(false);
    // Shares its name and tag with the active tile below, so a search that entered inactive
    // branches could return it.
    hidden.AddChild("0305").tag = "Mover";
    SceneObject& tile = tiles.AddChild("0305");
    tile.tag = "Mover";
    SceneObject& deep = tile.AddChild("Flag");
    SceneObject& walls = board.AddChild("Walls");
    walls.AddChild("Flag");

    EXPECT_EQ(RecursiveFindName("Chess", board), &board);
    EXPECT_EQ(RecursiveFindName("0305", board), &tile);  // the inactive one is skipped
    EXPECT_EQ(RecursiveFindName("Flag", board), &deep);  // depth first
    EXPECT_EQ(RecursiveFindName("Roof", board), nullptr);
    EXPECT_EQ(RecursiveFindTag("Mover", board), &tile);
    // Being the starting point does not exempt an inactive object: its tagged child is not found.
    EXPECT_EQ(RecursiveFindTag("Mover", hidden), nullptr);

    // Deletion is deferred, and the handle can be tested after the object is gone, which a plain
    // pointer could not.
    Handle<SceneObject> first(tiles.Child(0));
    // The null entry must be passed over without ending the loop, as the walls after it are
    // emptied too. The hidden object is not listed and keeps its child.
    SceneObject* parents[] = {&tiles, nullptr, &walls};
    DeleteChildren(parents);
    EXPECT_TRUE(first);  // gone at the end of the frame
    runtime.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(tiles.ChildCount(), 0);
    EXPECT_EQ(walls.ChildCount(), 0);
    EXPECT_EQ(hidden.ChildCount(), 1);
}

TEST(SceneComponents, BuildSettingsAndGuidGenerator) {
    ManualClock clock;
    ScopedClock scoped(clock);
    {
        // The inner scope destroys the runtime before the checks that follow it.
        SceneRuntime runtime;
        // Clears the static instance so that the outcome does not depend on tests run earlier.
        BuildSettings::instance.Reset();
        EXPECT_FALSE(BuildSettings::CreateFakeSpots());  // none anywhere
        SceneObject& holder = runtime.CreateObject("settings");
        // Deactivated before the component is added, so the component does not wake and register
        // itself as the instance yet.
        holder.SetActive(false);
        holder.AddComponent<BuildSettings>().createFakeSpots = true;
        EXPECT_FALSE(BuildSettings::instance);
        EXPECT_TRUE(BuildSettings::CreateFakeSpots());  // found in the scene before it woke
        holder.SetActive(true);
        EXPECT_TRUE(BuildSettings::instance);
    }
    EXPECT_FALSE(BuildSettings::instance);  // its runtime is gone
    EXPECT_FALSE(BuildSettings::CreateFakeSpots());

    GuidGenerator generator;
    generator.GenerateGuid();
    // A copy is needed, because the next call overwrites the generator's field.
    const std::string first = generator.guid;
    generator.GenerateGuid();
    // The usual text form has 32 hex digits and 4 hyphens, the first after 8 digits.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_NE(first, generator.guid);
}

}  // namespace
}  // namespace gs
