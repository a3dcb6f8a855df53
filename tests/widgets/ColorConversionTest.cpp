#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "widgets/ColorConversion.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

// Float channels to bytes: clamped, times 255, halves to the even neighbour.
TEST(ColorConversion, FloatChannelsPackWithHalvesToEven) {
    struct Case {
        float value;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0.5f, 128},             // 127.5
        {0.3f, 76},              // 76.5
        {126.5f / 255.0f, 126},  // 126.5
        {128.5f / 255.0f, 128},  // 128.5
        {254.5f / 255.0f, 254},  // 254.5
        {0.5f / 255.0f, 0},      // 0.5
        {1.5f / 255.0f, 2},      // 1.5
        {0.7f / 255.0f, 1},      // below a half rounds down, above rounds up
        {0.0f, 0},
        {1.0f, 255},
        {1.2f, 255},
        {-0.1f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        // The same value in every channel lands in every byte.
        const std::uint32_t packed = ColorToPacked(glm::vec4(c.value));
        EXPECT_EQ(packed, c.expected * 0x01010101u) << "channel value " << c.value;
    }
}

TEST(ColorConversion, ChannelsKeepTheirPlacesRedLowest) {
    const glm::vec4 color(1.0f, 0.0f, 128.0f / 255.0f, 64.0f / 255.0f);
    EXPECT_EQ(ColorToPacked(color), 0x408000FFu);
    EXPECT_EQ(PackRgba(0xFF, 0x00, 0x80, 0x40), 0x408000FFu);

    const glm::vec4 red = PackedToColor(GeneralColors::red);
    EXPECT_FLOAT_EQ(red.r, 178.0f / 255.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    EXPECT_EQ(red.a, 1.0f);
    EXPECT_EQ(PackedChannel(GeneralColors::ai, 3), 150);
}

// Every byte value survives the way to floats and back.
TEST(ColorConversion, EveryByteRoundTrips) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        const std::uint32_t packed = PackRgba(std::uint8_t(byte), std::uint8_t(255 - byte),
                                              std::uint8_t(byte / 2), std::uint8_t(byte ^ 0x5A));
        EXPECT_EQ(ColorToPacked(PackedToColor(packed)), packed) << byte;
    }
}

}  // namespace
}  // namespace gs
