/*
 * Turns the object a little each update.
 */
#include "widgets/UiObjectSpinner.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void UiObjectSpinner::Update() {
    if (steps == 0) return;
    // With 4 steps, a frame of 0.5 seconds turns it -45 degrees.
    const float degrees = Clock::Current().DeltaTime() * -360.0f / float(steps);
    SceneObject& object = Object();
    object.SetLocalRotation(object.LocalRotation() * EulerRotation(rotationAxis * degrees));
}

}  // namespace gs
