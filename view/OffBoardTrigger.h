#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gs {

// The box around the whole board that catches robot models leaving it. Its
// volume is kept here in the board object's space; the scenery physics reads it.
class OffBoardTrigger : public CopyableComponent<OffBoardTrigger> {
public:
    // Centre and size of the box.
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    // Sizes the box to a board of size_x by size_z tiles, up to a height of 2.
    void Init(float size_x, float size_z);
};

}  // namespace gs
