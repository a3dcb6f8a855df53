#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Routine.h"

namespace gs {
class SceneObject;
}

// The motion helpers of Utility: per-frame interpolators that hand out the
// increment of the current frame (the increments of one movement add up to the
// whole distance or rotation), the spring damper of the camera, a harmonic
// value, the timed slide routines and a few scene-tree operations. They read
// the current clock: the frame time and the game time since start, in seconds.
// Main thread only.
namespace gs::Utility {

// Receives the increment of the current frame.
using Mover = std::function<void(float)>;

// A scalar movement over a duration along an easing curve: each frame gives the
// increment since the previous frame, and the last frame lands exactly on the distance.
class EasedMovement {
public:
    bool IsFinished() const { return fracComplete >= 1; }

protected:
    EasedMovement(float distance, float timeToComplete)
        : timeToComplete(timeToComplete), distance(distance) {}
    // Advances by the frame time; `curve` maps a completed fraction below 1 to the share of the distance.
    float Step(float (*curve)(float));

private:
    float time = 0;
    float timeToComplete;
    float fracComplete = 0;
    float distance;
    float previousPosition = 0;
};

// A scalar movement on the ease-in-and-out curve distance * (1 - cos(f * pi)) / 2,
// f being the completed fraction.
class SInterp : public EasedMovement {
public:
    SInterp(float distance, float timeToComplete) : EasedMovement(distance, timeToComplete) {}
    // Advances by the frame time and returns this frame's increment.
    float GetValue();
};

// A scalar movement on the ease-out curve distance * sin(f * pi / 2).
class SInterpLast : public EasedMovement {
public:
    SInterpLast(float distance, float timeToComplete) : EasedMovement(distance, timeToComplete) {}
    // Advances by the frame time and returns this frame's increment.
    float GetValue();
};

// A straight movement in space on the ease-in-and-out curve, timed from its creation.
class SInterpVector {
public:
    SInterpVector(const glm::vec3& distance, float timeToComplete);
    // Returns the increment since the previous call.
    glm::vec3 GetValue();
    bool IsFinished() const { return fracComplete >= 1; }

private:
    float startTime;
    float timeToComplete;
    float fracComplete = 0;
    glm::vec3 startC;
    glm::vec3 endC;
    glm::vec3 straightDir;
    glm::vec3 position{0.0f};
};

// A turn at constant angular speed, timed from its creation.
class SInterpQuaternion {
public:
    SInterpQuaternion(const glm::quat& rotation, float timeToComplete);
    // The rotation that, applied after the previous ones, gives the turn reached now.
    glm::quat GetValue();
    bool IsFinished() const { return fracComplete >= 1; }

private:
    float timeToComplete;
    float startTime;
    float fracComplete = 0;
    glm::quat endR;
    glm::quat position{1.0f, 0.0f, 0.0f, 0.0f};
};

// Damps a value pushed beyond its limits, springs it back when released, and
// lets a released value glide on with decaying momentum inside its limits.
class SpringDamper {
public:
    SpringDamper(std::string name, float minValue, float maxValue, float springConstant, float dragConstant,
                 float dampingConstant);

    // The change to apply to `value` this frame, for a proposed `change` while `active`.
    float GetChange(bool active, float value, float change);
    // Drops the momentum.
    void Reset() { drag = 0; }
    void SetLimits(float minValue, float maxValue);

    const std::string& Name() const { return name; }
    float Min() const { return min; }
    float Max() const { return max; }
    float DragConstant() const { return dragConstant; }
    float SpringConstant() const { return springConstant; }
    float DampingConstant() const { return dampingConstant; }

    // The momentum: the last active change, decaying once released.
    float drag = 0;

private:
    std::string name;
    float min;
    float max;
    float dragConstant;
    float springConstant;
    float dampingConstant;
};

// (cos(time * 2 * pi * speed) + 1) / 2: between 0 and 1, `speed` times a second.
float HarmonicScalerValue(float speed);

// Feeds the increments of an SInterp over `distance` and `time` to `mover`,
// once per frame, calling `callback` (when given) after each; ends on the first
// frame on which the movement is complete.
Routine WaitForSMove(float distance, float time, Mover mover, std::function<void()> callback = {});
// The same on the ease-out curve (SInterpLast).
Routine WaitForHalfSMove(float distance, float time, Mover mover, std::function<void()> callback = {});

// Destroys every direct child of `parent` at the end of the frame.
void DeleteChildren(SceneObject& parent);
void DeleteChildren(std::span<SceneObject* const> parents);

// `parent` when its name is `name`, else the first active descendant of that
// name in depth-first order; null when there is none.
SceneObject* RecursiveFindName(std::string_view name, SceneObject& parent);
// The same by tag.
SceneObject* RecursiveFindTag(std::string_view tag, SceneObject& parent);

}  // namespace gs::Utility
