#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace gs {

// (cos(2 pi speed time) + 1) / 2: 1 at time 0, 0 half a period later.
float HarmonicWeight(float speed, float time);
// Red, green and blue of h x stored + (1 - h) x blink on the 0-255 values,
// truncated, with alpha 1: the colour of a blinking graphic.
glm::vec4 BlinkColor(std::uint32_t stored, std::uint32_t blink, float h);

}  // namespace gs
