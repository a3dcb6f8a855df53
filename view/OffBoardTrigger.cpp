#include "view/OffBoardTrigger.h"

namespace gs {

void OffBoardTrigger::Init(float size_x, float size_z) {
    center = glm::vec3(size_x / 2.0f - 0.5f, 1.0f, size_z / 2.0f - 0.5f);
    size = glm::vec3(size_x, 2.0f, size_z);
}

}  // namespace gs
