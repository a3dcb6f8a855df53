#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class SceneObject;

// The frame-stepped motions of the end screens: a scale that grows at a
// steady speed to its target, and a spin about the screen's normal that
// comes back to where it started. Both run on the game clock and end at once
// when their object goes.
class EndScreenMotion {
public:
    // Moves the local scale from where it is to `target` in `time` seconds:
    // the same step per second on each axis, then exactly the target.
    static Routine WaitForScale(Handle<SceneObject> object, glm::vec3 target, float time);
    // Turns the object `spins` full turns about its z axis in `time` seconds,
    // then gives it back its starting rotation.
    static Routine WaitForSpin(Handle<SceneObject> object, float spins, float time);
};

}  // namespace gs
