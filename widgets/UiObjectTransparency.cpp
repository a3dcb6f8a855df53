/*
 * Drives a graphic's alpha from the game clock, with SetOpaqueValue as the one place that writes
 * it.
 */
#include "widgets/UiObjectTransparency.h"

#include "platform/core/Clock.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void UiObjectTransparency::Awake() {
    if (!mask) mask = Object().GetComponent<Graphic>();
}

void UiObjectTransparency::RemapReferences(const CloneMap& map) {
    map.Remap(mask);
}

void UiObjectTransparency::Update() {
    const float h = HarmonicWeight(speed, float(Clock::Current().Time()));
    SetOpaqueValue(minAlpha + (maxAlpha - minAlpha) * h);
}

void UiObjectTransparency::Enable(bool status) {
    // The alpha is set before switching, so a graphic whose pulsing is turned off stays at
    // `maxAlpha`.
    SetOpaqueValue(maxAlpha);
    SetEnabled(status);
}

void UiObjectTransparency::SetOpaqueValue(float value) {
    if (mask) mask->color.a = value;
}

}  // namespace gs
