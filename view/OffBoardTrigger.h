#pragma once

#include <glm/vec3.hpp>

#include "view/PawnFallTrigger.h"

namespace gs {

class BoxCollider;

// The trigger box round the whole board: a robot model that leaves it (driven
// or pushed off the edge) falls. Its volume is the box collider on its object,
// in the board object's space.
class OffBoardTrigger : public CopyableComponent<OffBoardTrigger, PawnFallTrigger> {
public:
    // Centre and size of the box, as Init last set them.
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    // Sizes the box to a board of size_x by size_z tiles, up to a height of 2,
    // so that it covers every tile (tile centres at whole coordinates).
    void Init(float size_x, float size_z);
    // The trigger box (made when missing).
    BoxCollider& Box();

protected:
    void OnTriggerExit(Collider& other) override;
};

}  // namespace gs
