#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Ticks its object round the z axis: every time more than `timeRot` seconds
// have gathered it turns a further rotAngle / steps degrees, and after a full
// `rotAngle` it snaps back to the rotation it woke with. Zero or fewer steps
// stand still.
class UiObjectWobbler : public CopyableComponent<UiObjectWobbler> {
public:
    int steps = 1;
    float rotAngle = 0.0f;
    float timeRot = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    float passedTime = 0.0f;
    int passedSteps = 0;
    float deltaAngle = 0.0f;
    glm::quat startAngle{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gs
