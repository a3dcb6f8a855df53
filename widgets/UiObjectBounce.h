#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Bounces its object along `direction`: the local position swings by
// amplitude x sin(2 pi speed t) about where it started, on top of any other
// change of the position.
class UiObjectBounce : public CopyableComponent<UiObjectBounce> {
public:
    float amplitude = 1.0f;
    float speed = 1.0f;
    glm::vec3 direction{0.0f};

protected:
    void Update() override;

private:
    float time = 0.0f;
    float previousPosition = 0.0f;
};

}  // namespace gs
