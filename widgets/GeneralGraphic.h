#pragma once

#include <cstdint>

#include "platform/gui/Graphic.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// A widget that colours one toolkit graphic: enable, packed colour, alpha and
// a timed fade, and the outline switches each kind gives its own meaning.
// Colours are packed RGBA (red in the lowest byte); alpha is 0 to 1. With no
// graphic the operations do nothing and read zero.
class GeneralGraphic : public GeneralUiElement {
public:
    // The toolkit graphic this widget colours (null when it has none).
    virtual Graphic* GetMaskableGraphic() const = 0;
    // The kind's outline switch.
    virtual void EnableOutline(bool status) = 0;
    // The thin and fat outline switches; the plain outline unless a kind has its own.
    virtual void EnableThinOutline(bool status) { EnableOutline(status); }
    virtual void EnableFatOutline(bool status) { EnableOutline(status); }

    // Switches the graphic component on or off.
    void Enable(bool status);
    // Sets the colour from a packed colour.
    void SetColor(std::uint32_t color);
    // The current colour, packed.
    std::uint32_t GetColor() const;
    // Sets alpha, keeping red, green and blue.
    void SetAlpha(float alpha);
    // Adds to alpha.
    void MoveAlpha(float deltaAlpha);
    // Alpha 0 and alpha 1.
    void SetTransparent();
    void SetOpaque();
    float GetAlpha() const;
    // Changes alpha by `distance` over `time` seconds on an S-curve.
    Routine WaitForFade(float distance, float time);

protected:
    GeneralGraphic() = default;
    GeneralGraphic(const GeneralGraphic&) = default;
};

}  // namespace gs
