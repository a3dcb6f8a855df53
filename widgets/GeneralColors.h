/*
 * Names packed colours as compile-time constants, each built by PackRgba from red, green, blue and
 * alpha in that order. Code that takes a packed colour can use them directly, also as a default
 * value.
 */
#pragma once

#include <cstdint>

#include "widgets/ColorConversion.h"

namespace gs {

// The shared palette every screen picks its colours from, as packed RGBA values.
struct GeneralColors {
    // 30 is 0x1E, so this packs to 0xFF1E1E1E, with alpha in the highest byte.
    static constexpr std::uint32_t darkGray = PackRgba(30, 30, 30, 255);
    static constexpr std::uint32_t gray = PackRgba(50, 50, 50, 255);
    static constexpr std::uint32_t lightGray = PackRgba(70, 70, 70, 255);
    static constexpr std::uint32_t halfGray = PackRgba(110, 110, 110, 255);
    static constexpr std::uint32_t offWhite = PackRgba(220, 220, 220, 255);
    static constexpr std::uint32_t superWhite = PackRgba(255, 255, 255, 255);
    static constexpr std::uint32_t darkGreen = PackRgba(60, 140, 60, 255);
    static constexpr std::uint32_t green = PackRgba(50, 180, 50, 255);
    // Red lands in the lowest byte: the value is 0xFF0000B2, not 0xB20000FF.
    static constexpr std::uint32_t red = PackRgba(178, 0, 0, 255);
    static constexpr std::uint32_t darkYellow = PackRgba(210, 140, 40, 255);
    static constexpr std::uint32_t yellow = PackRgba(255, 170, 50, 255);
    static constexpr std::uint32_t yellow_dimmed = PackRgba(65, 43, 0, 255);
    static constexpr std::uint32_t golden = PackRgba(255, 227, 0, 255);
    static constexpr std::uint32_t black = PackRgba(0, 0, 0, 255);
    static constexpr std::uint32_t display = PackRgba(255, 165, 255, 255);
    static constexpr std::uint32_t display_dimmed = PackRgba(235, 145, 235, 255);
    static constexpr std::uint32_t active = PackRgba(83, 113, 229, 255);
    static constexpr std::uint32_t shieldBlue = PackRgba(0, 160, 255, 255);
    // From here down alpha is below 255; 180 becomes about 0.71 as a float.
    // GeneralGraphic::SetColor replaces alpha as well, so giving a graphic one of these also makes
    // it translucent.
    static constexpr std::uint32_t player = PackRgba(255, 255, 255, 180);
    static constexpr std::uint32_t ai = PackRgba(225, 30, 30, 150);
    // Differs from `lightMarker` only in alpha: about 0.20 against 0.39.
    static constexpr std::uint32_t superLightMarker = PackRgba(255, 255, 255, 50);
    static constexpr std::uint32_t lightMarker = PackRgba(255, 255, 255, 100);
    static constexpr std::uint32_t darkMarker = PackRgba(0, 0, 0, 100);
    static constexpr std::uint32_t navigation = PackRgba(0, 255, 0, 100);
    static constexpr std::uint32_t annotation = PackRgba(0, 255, 200, 150);
};

}  // namespace gs
