#pragma once

#include "model/Utility.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class LightComponent;

// A lamp that flickers now and then: after a random quiet time it dims and
// brightens a random number of times in a batch, each dim and bright phase of
// a random length, and ends the batch at the intensity it began with (also
// when the lamp is switched off in the middle of it).
class FlickeringLight : public CopyableComponent<FlickeringLight> {
public:
    FlickeringLight() = default;
    FlickeringLight(const FlickeringLight& other);

    Handle<LightComponent> light;
    // The intensity during a flicker, as a share of the lamp's own.
    float flickerIntensityFactor = 1.0f;
    int minFlickersInBatch = 1;
    int maxFlickersInBatch = 10;
    // The quiet time before a batch, and the length of each phase, in seconds.
    float minFlickerBatchTime = 0.0f;
    float maxFlickerBatchTime = 5.0f;
    float minFlickerTime = 0.0f;
    float maxFlickerTime = 0.2f;
    float timeToNextBatch = 0.0f;
    float time = 0.0f;
    bool isFlickering = false;

    // The random numbers of every flickering lamp.
    static Utility::RandomFloat random;

    void RemapReferences(const CloneMap& map) override { map.Remap(light); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine Batch();
    // The intensity the running batch began with.
    float steadyIntensity = 0.0f;
};

}  // namespace gs
