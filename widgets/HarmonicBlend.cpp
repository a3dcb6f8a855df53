/*
 * Supplies the cosine weight and the colour mix that the blinking and pulsing widgets share.
 */
#include "widgets/HarmonicBlend.h"

#include <cmath>
#include <numbers>

#include "widgets/ColorConversion.h"

namespace gs {

float HarmonicWeight(float speed, float time) {
    return (std::cos(2.0f * std::numbers::pi_v<float> * speed * time) + 1.0f) / 2.0f;
}

glm::vec4 BlinkColor(std::uint32_t stored, std::uint32_t blink, float h) {
    glm::vec4 color(1.0f);
    for (int channel = 0; channel < 3; ++channel) {
        // Weight 1 gives `stored` and 0 gives `blink`: 200 and 30 at h = 0.5 mix to 115.
        const float mixed =
            h * float(PackedChannel(stored, channel)) + (1.0f - h) * float(PackedChannel(blink, channel));
        color[channel] = float(int(mixed)) / 255.0f;
    }
    return color;
}

}  // namespace gs
