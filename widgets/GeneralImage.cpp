/*
 * Gives the base class an image to colour and drives a separate outline effect, each through a
 * handle that may be empty.
 */
#include "widgets/GeneralImage.h"

#include "platform/scene/CloneMap.h"
#include "widgets/ColorConversion.h"

namespace gs {

void GeneralImage::Awake() {
    GeneralGraphic::Awake();
    if (!image) image = Object().GetComponent<UiImage>();
}

void GeneralImage::RemapReferences(const CloneMap& map) {
    GeneralGraphic::RemapReferences(map);
    map.Remap(image);
    map.Remap(outline);
}

void GeneralImage::EnableOutline(bool status) {
    if (outline) outline->SetEnabled(status);
}

void GeneralImage::SetOutlineColor(std::uint32_t color) {
    // Sets the colour only; EnableOutline decides whether the effect is on.
    if (outline) outline->effectColor = PackedToColor(color);
}

}  // namespace gs
