/*
 * Alternates a quiet countdown with a batch of flickers. Update adds up time and starts Batch when
 * timeToNextBatch is reached; isFlickering then blocks a second batch until Batch, or OnDisable,
 * clears it and restarts the count.
 */
#include "view/FlickeringLight.h"

#include "platform/core/Clock.h"
#include "platform/render/LightComponent.h"

namespace gs {

Utility::RandomFloat FlickeringLight::random;

// The timers, the flag and the steady intensity are left out, so a copy runs its own cycle.
FlickeringLight::FlickeringLight(const FlickeringLight& other)
    : CopyableComponent(other),
      light(other.light),
      flickerIntensityFactor(other.flickerIntensityFactor),
      minFlickersInBatch(other.minFlickersInBatch),
      maxFlickersInBatch(other.maxFlickersInBatch),
      minFlickerBatchTime(other.minFlickerBatchTime),
      maxFlickerBatchTime(other.maxFlickerBatchTime),
      minFlickerTime(other.minFlickerTime),
      maxFlickerTime(other.maxFlickerTime) {}

void FlickeringLight::Awake() {
    timeToNextBatch = random.Next(minFlickerBatchTime, maxFlickerBatchTime);
}

void FlickeringLight::Update() {
    time += Clock::Current().DeltaTime();
    if (isFlickering || time < timeToNextBatch || !light) return;
    isFlickering = true;
    StartRoutine(Batch());
}

Routine FlickeringLight::Batch() {
    // The cast drops the fraction: a draw of 9.7 gives 9 flickers.
    const int flickers = static_cast<int>(
        random.Next(static_cast<float>(minFlickersInBatch), static_cast<float>(maxFlickersInBatch)));
    steadyIntensity = light->light.intensity;
    for (int i = 0; i < flickers; ++i) {
        if (light) light->light.intensity = steadyIntensity * flickerIntensityFactor;
        co_await WaitSeconds(random.Next(minFlickerTime, maxFlickerTime));
        // The handle is tested after each wait because the light may have gone meanwhile.
        if (light) light->light.intensity = steadyIntensity;
        co_await WaitSeconds(random.Next(minFlickerTime, maxFlickerTime));
    }
    timeToNextBatch = random.Next(minFlickerBatchTime, maxFlickerBatchTime);
    isFlickering = false;
    time = 0.0f;
}

void FlickeringLight::OnDisable() {
    // The batch's routine stops with the lamp: end the batch here.
    if (!isFlickering) return;
    if (light) light->light.intensity = steadyIntensity;
    // Left set, this flag would make Update return each time and end the flickering for good.
    isFlickering = false;
    time = 0.0f;
}

}  // namespace gs
