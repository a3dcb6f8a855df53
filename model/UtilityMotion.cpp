/*
 * Turns movements over time into per-frame increments and searches or empties scene trees. The
 * interpolators compute the total reached so far and return its difference from the previous
 * total, so the increments add up even when frame lengths vary. The scalar ones sum the frame time
 * on each call and must be called once per frame; the vector and quaternion ones measure from
 * their creation, so a late call catches up. The slide routines drive a scalar interpolator until
 * it finishes.
 */
#include "model/UtilityMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::Utility {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float FrameTime() {
    return Clock::Current().DeltaTime();
}
double EngineTime() {
    return Clock::Current().Time();
}

// The completed fraction of a timed movement. A duration of zero or less
// completes at once (a negative one would otherwise never end).
float Fraction(float time, float timeToComplete) {
    if (timeToComplete <= 0) return 1;
    return std::clamp(time / timeToComplete, 0.0f, 1.0f);
}

// Zero counts as positive; GetChange relies on a result of 1 or -1, never 0.
float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

// The mover and callback are taken by value so that they live in the coroutine across its
// suspensions. A new interpolator is unfinished, so even a zero duration gives one call, carrying
// the whole distance. The routine also yields after the last increment before the loop test ends
// it.
template <class Interpolator>
Routine Slide(const char* name, float distance, float time, Mover mover, std::function<void()> callback) {
    if (!mover) {
        Log::Error(std::string("Utility: ") + name + " needs a mover");
        co_return;
    }
    Interpolator interpolator(distance, time);
    while (!interpolator.IsFinished()) {
        mover(interpolator.GetValue());
        if (callback) callback();
        co_await NextFrame();
    }
}

// Tests each child before its descendants and skips an inactive child with its whole subtree. The
// starting object itself is not tested.
SceneObject* FindActive(SceneObject& object, const std::function<bool(const SceneObject&)>& match) {
    for (int i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (match(child)) return &child;
        if (SceneObject* found = FindActive(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

float EasedMovement::Step(float (*curve)(float)) {
    time += FrameTime();
    fracComplete = Fraction(time, timeToComplete);
    // The end value bypasses the curve, so its rounding cannot leave the movement short. With
    // SInterp, distance 10, duration 1 and frames of 0.5, the positions are 5 and 10 and both
    // increments are 5. Further calls return 0.
    const float position = fracComplete >= 1 ? distance : distance * curve(fracComplete);
    const float increment = position - previousPosition;
    previousPosition = position;
    return increment;
}

float SInterp::GetValue() {
    return Step([](float f) { return (1 - std::cos(f * pi)) * 0.5f; });
}

float SInterpLast::GetValue() {
    // This cosine equals sin(f * pi / 2): it starts at full speed and slows to a stop, with about
    // 71% of the distance covered at half time.
    return Step([](float f) { return std::cos((f - 1) * pi / 2); });
}

// The length test avoids dividing by zero; a zero distance then gives zero increments.
SInterpVector::SInterpVector(const glm::vec3& distance, float timeToComplete)
    : startTime(static_cast<float>(EngineTime())),
      timeToComplete(timeToComplete),
      startC(-distance / 2.0f),
      endC(distance / 2.0f),
      straightDir(glm::length(distance) > 0.00001f ? distance / glm::length(distance) : glm::vec3(0.0f)) {}

glm::vec3 SInterpVector::GetValue() {
    const float t = timeToComplete <= 0 ? 1 : static_cast<float>(EngineTime() - startTime) / timeToComplete;
    fracComplete = t;
    const float s = std::clamp(t, 0.0f, 1.0f);
    // The half-circle from startC to endC seen along the line of movement.
    const float halfLength = glm::length(endC - startC) / 2;
    // endC is half the distance, and the cosine term runs from minus to plus the other half. For a
    // length of 8, s = 0 gives 0, s = 0.25 about 1.17 and s = 0.5 gives 4; s = 1 takes the exact
    // distance.
    const bool straight = straightDir != glm::vec3(0.0f);
    const glm::vec3 reached =
        straight && s >= 1 ? endC - startC : endC + straightDir * (-halfLength * std::cos(s * pi));
    const glm::vec3 increment = reached - position;
    position = reached;
    return increment;
}

SInterpQuaternion::SInterpQuaternion(const glm::quat& rotation, float timeToComplete)
    : timeToComplete(timeToComplete), startTime(static_cast<float>(EngineTime())), endR(rotation) {}

glm::quat SInterpQuaternion::GetValue() {
    // A duration of zero or less turns all the way at once.
    const float t = timeToComplete <= 0 ? 1 : static_cast<float>(EngineTime() - startTime) / timeToComplete;
    fracComplete = t;
    const float s = std::clamp(t, 0.0f, 1.0f);
    const glm::quat reached = s >= 1 ? endR : glm::slerp(glm::quat(1, 0, 0, 0), endR, s);
    // Solves position * increment = reached, so the caller must multiply each increment on the
    // right of the turn so far; quaternion products depend on their order.
    const glm::quat increment = glm::inverse(position) * reached;
    position = reached;
    return increment;
}

SpringDamper::SpringDamper(std::string name, float minValue, float maxValue, float springConstant,
                           float dragConstant, float dampingConstant)
    : name(std::move(name)),
      min(minValue),
      max(maxValue),
      dragConstant(dragConstant),
      springConstant(springConstant),
      dampingConstant(dampingConstant) {}

// beyond is the signed overshoot after the proposed change, 0 inside the limits. While active with
// limits 0 to 10, value 12, change 2 and damping 0.5, the overshoot is 4 and the result 2 / (4 *
// 0.5 + 1), about 0.67. A change of -2 from there passes undamped.
float SpringDamper::GetChange(bool active, float value, float change) {
    const float c = active ? change : 0;
    const float v = value + c;
    float beyond = 0;
    if (v < min)
        beyond = v - min;
    else if (v > max)
        beyond = v - max;

    if (active) {
        float result = change;
        // Pushing further out meets more resistance the farther out it is.
        if (Sign(c) == Sign(beyond)) result = c / (std::abs(beyond) * dampingConstant + 1);
        drag = result;
        return result;
    }
    // Momentum shrinks by dragConstant per call, not per second, and stops counting once it is
    // 0.01 or less.
    float glide = 0;
    if (std::abs(drag) > 0.01f) {
        drag *= dragConstant;
        glide = drag;
    }
    // Outside the limits the spring replaces the glide, and clearing drag keeps old momentum from
    // resuming after the return. An overshoot of 4 with spring constant 5 and a frame of 0.02
    // gives -0.4.
    if (std::abs(beyond) > 0.01f) {
        drag = 0;
        return beyond * -springConstant * FrameTime();
    }
    return glide;
}

// Keeps the momentum; a value now outside springs back once released.
void SpringDamper::SetLimits(float minValue, float maxValue) {
    min = minValue;
    max = maxValue;
}

// Based on the shared game time, so equal speeds stay in phase. A speed of 0.5 gives 1 at time 0
// and 0 one second later.
float HarmonicScalerValue(float speed) {
    return static_cast<float>((std::cos(EngineTime() * 2 * std::numbers::pi * speed) + 1) * 0.5);
}

Routine WaitForSMove(float distance, float time, Mover mover, std::function<void()> callback) {
    return Slide<SInterp>("WaitForSMove", distance, time, std::move(mover), std::move(callback));
}

Routine WaitForHalfSMove(float distance, float time, Mover mover, std::function<void()> callback) {
    return Slide<SInterpLast>("WaitForHalfSMove", distance, time, std::move(mover), std::move(callback));
}

void DeleteChildren(SceneObject& parent) {
    // Counting upwards works because destruction waits for the end of the frame; immediate removal
    // would shift the children and skip some.
    for (int i = 0; i < parent.ChildCount(); ++i) parent.Runtime().Destroy(parent.Child(i));
}

void DeleteChildren(std::span<SceneObject* const> parents) {
    for (SceneObject* parent : parents)
        if (parent) DeleteChildren(*parent);
}

// The parent is returned on a match even when it is inactive; only its descendants must be active.
SceneObject* RecursiveFindName(std::string_view name, SceneObject& parent) {
    if (parent.Name() == name) return &parent;
    return FindActive(parent, [name](const SceneObject& object) { return object.Name() == name; });
}

SceneObject* RecursiveFindTag(std::string_view tag, SceneObject& parent) {
    if (parent.tag == tag) return &parent;
    return FindActive(parent, [tag](const SceneObject& object) { return object.tag == tag; });
}

}  // namespace gs::Utility
