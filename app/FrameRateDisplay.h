#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Label;

// The frame rate in a corner of the screen, refreshed once a second, in
// development releases only (elsewhere its label stays empty).
class FrameRateDisplay : public Component {
public:
    // The label on the same object (taken when it wakes).
    Handle<Label> frameRate;
    // Seconds since the last refresh.
    float time = 0.0f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace gs
