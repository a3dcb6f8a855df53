#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace gs {

// Pixels read back from a framebuffer: RGBA8, rows from the bottom up, so
// that pixel (x, y) is the screen pixel (x, y) with the origin at the bottom left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // The pixel's four bytes; (0, 0, 0, 0) outside the image.
    glm::u8vec4 Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
        size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::u8vec4(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
    }
};

}  // namespace gs
