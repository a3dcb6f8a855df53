#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gs {

// A plain 8-bit RGBA picture in memory with its origin at the lower left
// (row 0 is the bottom row), as the interface's pixel space has it. Used to
// check drawn text without a GPU and to write pictures as PNG files.
class RgbaImage {
public:
    RgbaImage() = default;
    // A picture of the given size filled with one colour (transparent by default).
    RgbaImage(int width, int height, std::uint32_t color = 0);

    // Size in pixels.
    int Width() const { return width; }
    int Height() const { return height; }
    // The pixel at (x, y) as packed RGBA (red in the lowest byte); 0 outside.
    std::uint32_t At(int x, int y) const;
    // Replaces one pixel (ignored outside the picture), or all of them.
    void Set(int x, int y, std::uint32_t color);
    void Fill(std::uint32_t color);
    // Mixes a colour over the pixel with the given coverage (0 to 1) times its alpha.
    void Blend(int x, int y, std::uint32_t color, float coverage);
    // Number of pixels whose alpha is above zero.
    int CountOpaque() const;
    // The pixels as bytes R, G, B, A, bottom row first.
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

    // Writes the picture as a PNG file, top row first as viewers expect; false on failure.
    bool WritePng(const std::string& path) const;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace gs
