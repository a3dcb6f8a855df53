#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Spins its object about `rotationAxis` (Euler weights): with a unit axis one
// turn every `steps` seconds, in the negative sense; negative steps turn the
// other way (a mirrored tile's spinners), zero steps stand still.
class UiObjectSpinner : public CopyableComponent<UiObjectSpinner> {
public:
    int steps = 1;
    glm::vec3 rotationAxis{0.0f};

protected:
    void Update() override;
};

}  // namespace gs
