/*
 * Turns the object in timed jumps, counting them to know when to return to its waking rotation.
 */
#include "widgets/UiObjectWobbler.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void UiObjectWobbler::Awake() {
    startAngle = Object().LocalRotation();
}

void UiObjectWobbler::Update() {
    if (steps <= 0) return;
    passedTime += Clock::Current().DeltaTime();
    deltaAngle = rotAngle / float(steps);
    if (passedTime <= timeRot) return;
    passedTime = 0.0f;
    passedSteps += 1;
    SceneObject& object = Object();
    // With `rotAngle` 90 and 4 steps, jumps one to four reach 90 degrees; the fifth, at 112.5,
    // snaps back.
    if (deltaAngle * float(passedSteps) > rotAngle) {
        passedSteps = 0;
        object.SetLocalRotation(startAngle);
    } else {
        object.SetLocalRotation(object.LocalRotation() * EulerRotation({0.0f, 0.0f, deltaAngle}));
    }
}

}  // namespace gs
