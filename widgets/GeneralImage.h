#pragma once

#include <cstdint>

#include "platform/gui/Graphic.h"
#include "platform/gui/UiImage.h"
#include "widgets/GeneralGraphic.h"

namespace gs {

// An image widget, with an optional outline effect that the outline switches
// turn on and off (thin and fat alike). Woken without an image, it takes the
// one on its own object.
class GeneralImage : public CopyableComponent<GeneralImage, GeneralGraphic> {
public:
    Handle<UiImage> image;
    Handle<Outline> outline;

    Graphic* GetMaskableGraphic() const override { return image.Get(); }
    // Switches the outline effect, when there is one.
    void EnableOutline(bool status) override;
    // Colours the outline effect from a packed colour, when there is one.
    void SetOutlineColor(std::uint32_t color);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace gs
