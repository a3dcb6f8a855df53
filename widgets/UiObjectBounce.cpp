/*
 * Adds a sine swing to the object's local position.
 */
#include "widgets/UiObjectBounce.h"

#include <cmath>
#include <numbers>

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void UiObjectBounce::Update() {
    time += Clock::Current().DeltaTime();
    const float s = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * speed * time);
    SceneObject& object = Object();
    // Only the change since the last frame is added, so movement from elsewhere survives.
    object.SetLocalPosition(object.LocalPosition() + direction * (s - previousPosition));
    previousPosition = s;
}

}  // namespace gs
