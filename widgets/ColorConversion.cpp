#include "widgets/ColorConversion.h"

#include <algorithm>
#include <cmath>

namespace gs {

glm::vec4 PackedToColor(std::uint32_t packed) {
    return glm::vec4(float(PackedChannel(packed, 0)), float(PackedChannel(packed, 1)),
                     float(PackedChannel(packed, 2)), float(PackedChannel(packed, 3))) /
           255.0f;
}

namespace {

std::uint32_t PackChannel(float value) {
    // NaN reads as 0; std::nearbyint rounds halves to even in the default mode.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return std::uint32_t(std::nearbyint(clamped * 255.0f));
}

}  // namespace

std::uint32_t ColorToPacked(const glm::vec4& color) {
    return PackChannel(color.r) | (PackChannel(color.g) << 8) | (PackChannel(color.b) << 16) |
           (PackChannel(color.a) << 24);
}

}  // namespace gs
