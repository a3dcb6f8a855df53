/*
 * Stores a picture as tightly packed rows of four bytes per pixel, and reads, overwrites, blends
 * and exports them. Pixel access checks its bounds before indexing, so drawing may run over the
 * edges. Row 0 is the bottom one in memory, and only the PNG export reverses the order.
 */
#include "platform/gui/RgbaImage.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/StbWrite.h"

#include "platform/core/Log.h"

namespace gs {

// Negative sizes become 0. The parameters hide the members, so this-> picks the clamped values;
// width and height must stay declared before bytes, which is sized from them.
RgbaImage::RgbaImage(int width, int height, std::uint32_t color)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      bytes(std::size_t(this->width) * this->height * 4) {
    Fill(color);
}

std::uint32_t RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void RgbaImage::Set(int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
    for (int c = 0; c < 4; ++c) p[c] = std::uint8_t(color >> (8 * c));
}

void RgbaImage::Fill(std::uint32_t color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Set(x, y, color);
    }
}

// Composites the colour over the pixel with colours that are not premultiplied by alpha, hence the
// division by the resulting alpha. Opaque white at coverage 0.5 over opaque black gives 127.5,
// stored as 128, with alpha still 255. Over a fully transparent pixel the source colour is kept
// undimmed.
void RgbaImage::Blend(int x, int y, std::uint32_t color, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f) * float(color >> 24) / 255.0f;
    if (a <= 0.0f) return;
    std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
    const float dstA = float(p[3]) / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    for (int c = 0; c < 3; ++c) {
        const float src = float((color >> (8 * c)) & 0xFF);
        const float dst = float(p[c]);
        const float mixed = outA > 0.0f ? (src * a + dst * dstA * (1.0f - a)) / outA : 0.0f;
        p[c] = std::uint8_t(std::clamp(std::lround(mixed), 0L, 255L));
    }
    p[3] = std::uint8_t(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
}

int RgbaImage::CountOpaque() const {
    int count = 0;
    // Alpha is the fourth byte of each pixel, so the scan starts at 3.
    for (std::size_t i = 3; i < bytes.size(); i += 4) count += bytes[i] > 0 ? 1 : 0;
    return count;
}

bool RgbaImage::WritePng(const std::string& path) const {
    if (width == 0 || height == 0) {
        Log::Error("Image: nothing to write to \"" + path + "\"");
        return false;
    }
    std::vector<std::uint8_t> flipped(bytes.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Row y goes to height - 1 - y; in a picture 3 high, row 0 becomes row 2. The copy leaves
        // the picture itself unchanged.
        std::copy_n(&bytes[std::size_t(y) * row], row, &flipped[std::size_t(height - 1 - y) * row]);
    }
    if (!StbWritePng(path.c_str(), width, height, flipped.data(), int(row))) {
        Log::Error("Image: cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace gs
