#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Sets how large a screen-space canvas draws: at a constant factor, or scaled
// with the screen against a reference resolution. When scaling with the
// screen, `matchWidthOrHeight` blends between following the width (0) and the
// height (1), in logarithmic space so that halving one and doubling the other
// cancel out at 0.5.
class CanvasScaler : public CopyableComponent<CanvasScaler> {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

    ScaleMode uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    // Canvas units to screen pixels in constant pixel size mode.
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    // The factor for a screen of that many pixels (1 for a degenerate screen or reference).
    float ScaleFactorFor(const glm::vec2& screenSize) const;
};

}  // namespace gs
