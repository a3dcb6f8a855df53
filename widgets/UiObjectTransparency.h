#pragma once

#include "platform/gui/Graphic.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// Pulses the alpha of a graphic (`mask`, or the one on its own object) between
// `maxAlpha` and `minAlpha`, `speed` times a second on the game clock.
class UiObjectTransparency : public CopyableComponent<UiObjectTransparency> {
public:
    Handle<Graphic> mask;
    float speed = 1.0f;
    float maxAlpha = 1.0f;
    float minAlpha = 0.0f;

    // Sets the alpha to `maxAlpha` and switches the pulsing on or off.
    void Enable(bool status);
    // Sets the graphic's alpha.
    void SetOpaqueValue(float value);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace gs
