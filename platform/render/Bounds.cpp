#include "platform/render/Bounds.h"

#include <glm/common.hpp>

namespace gs {

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    Bounds result;
    result.center = glm::vec3(matrix * glm::vec4(center, 1.0f));
    // The extents of a moved box are the absolute matrix applied to the old extents.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.extents[row] += glm::abs(matrix[column][row]) * extents[column];
    return result;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    glm::vec3 low = glm::min(Min(), point);
    glm::vec3 high = glm::max(Max(), point);
    center = (low + high) * 0.5f;
    extents = (high - low) * 0.5f;
}

}  // namespace gs
