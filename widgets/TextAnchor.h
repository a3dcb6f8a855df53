#pragma once

#include <cstdint>

#include "platform/gui/TextSettings.h"

namespace gs {

// Where a text sits in its rectangle: vertical place, then horizontal.
enum class TextAnchor : std::uint8_t {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// Writes an anchor into a label's alignment settings.
inline void ApplyTextAnchor(TextAnchor anchor, TextSettings& settings) {
    const int index = static_cast<int>(anchor);
    static constexpr HorizontalAlignment horizontal[] = {
        HorizontalAlignment::LEFT, HorizontalAlignment::CENTER, HorizontalAlignment::RIGHT};
    static constexpr VerticalAlignment vertical[] = {VerticalAlignment::TOP, VerticalAlignment::MIDDLE,
                                                     VerticalAlignment::BOTTOM};
    settings.horizontalAlignment = horizontal[index % 3];
    settings.verticalAlignment = vertical[(index / 3) % 3];
}

}  // namespace gs
