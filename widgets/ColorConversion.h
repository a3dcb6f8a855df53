#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace gs {

// Colours travel through the game as one packed 32-bit RGBA value, red in the
// lowest byte and alpha in the highest; the interface toolkit works with four
// floats from 0 to 1. These convert between the two.

// The packed value of four 0-255 channels.
constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16) | (std::uint32_t(a) << 24);
}

// Each byte divided by 255.
glm::vec4 PackedToColor(std::uint32_t packed);
// Each channel clamped to 0..1, times 255, rounded to the nearest integer with
// halves going to the even neighbour (0.5 packs to 128).
std::uint32_t ColorToPacked(const glm::vec4& color);

// One channel (0 red .. 3 alpha) of a packed colour.
constexpr std::uint8_t PackedChannel(std::uint32_t packed, int channel) {
    return std::uint8_t((packed >> (8 * channel)) & 0xFFu);
}

}  // namespace gs
