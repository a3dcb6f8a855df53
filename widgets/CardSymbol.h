#pragma once

#include <cstdint>
#include <vector>

#include "widgets/GeneralColors.h"
#include "widgets/GeneralGraphic.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// The icon of a card, an equipment item or a status display: a few coloured
// widgets (an arrow, a glyph, a frame) set up together in the symbol's
// template and coloured, switched and sized as one. `defaultColor` is the
// colour it was last given with SetColor, to go back to after a temporary
// highlight with SwitchColor.
class CardSymbol : public CopyableComponent<CardSymbol, GeneralUiElement> {
public:
    std::vector<Handle<GeneralGraphic>> graphics;
    std::uint32_t defaultColor = GeneralColors::superWhite;

    // Remembers the colour as `defaultColor` and colours every graphic with it.
    void SetColor(std::uint32_t color);
    // Colours every graphic; `defaultColor` stays.
    void SwitchColor(std::uint32_t color);
    // Gives every graphic the colour's red, green and blue, keeping its own alpha.
    void SwitchColorKeepAlpha(std::uint32_t color);
    // Switches every graphic on or off.
    void Enable(bool status);
    // The outline switches of every graphic.
    void EnableOutline(bool status);
    void EnableThinOutline(bool status);
    void EnableFatOutline(bool status);
    // Local scale 0.5, 0.65 and 1.5 in all three axes.
    void SetSizeXSmall();
    void SetSizeSmall();
    void SetSizeLarge();
    // Local scale `size` in all three axes (1 is the natural size).
    void SetSizeCustom(float size);

    void RemapReferences(const CloneMap& map) override;

private:
    template <class F>
    void ForEachGraphic(F&& call) {
        for (const Handle<GeneralGraphic>& graphic : graphics)
            if (GeneralGraphic* g = graphic.Get()) call(*g);
    }
};

}  // namespace gs
