#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gs {

// A light as plain data. A directional light shines along its rotation's
// forward axis (+Z) from infinitely far; a point light shines from its
// position and fades to nothing at `range`.
struct Light {
    enum class Type { DIRECTIONAL, POINT };

    Type type = Type::DIRECTIONAL;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    // Bit n set: objects on layer n receive the light.
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool enabled = true;

    // The direction the light travels in (directional lights).
    glm::vec3 Direction() const { return glm::normalize(rotation) * glm::vec3(0.0f, 0.0f, 1.0f); }
};

}  // namespace gs
