/*
 * Swings the object's local scale on the shared game clock, so scalers of equal speed pulse in
 * step.
 */
#include "widgets/UiObjectScaler.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void UiObjectScaler::Awake() {
    startScale = Object().LocalScale();
}

void UiObjectScaler::Update() {
    const float h = HarmonicWeight(speed, float(Clock::Current().Time()));
    // Weight 1 gives the waking scale, 0 gives `upScale`.
    Object().SetLocalScale(startScale * h + glm::vec3(upScale) * (1.0f - h));
}

void UiObjectScaler::OnDisable() {
    Object().SetLocalScale(startScale);
}

}  // namespace gs
