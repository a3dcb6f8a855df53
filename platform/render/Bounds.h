#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace gs {

// An axis-aligned box given by its centre and half size, used for sorting
// draws by distance and for merging meshes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    // The box around this box after `matrix` has moved it.
    Bounds Transformed(const glm::mat4& matrix) const;
    // Grows the box to hold `point`.
    void Encapsulate(const glm::vec3& point);
};

}  // namespace gs
