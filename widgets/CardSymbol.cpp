/*
 * Applies colour, visibility and outline changes to each graphic the symbol holds, mostly through
 * ForEachGraphic, while size acts on the object's own scale.
 */
#include "widgets/CardSymbol.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "widgets/ColorConversion.h"

namespace gs {

// The base class remaps its own references first; the graphics list belongs to this class's step.
void CardSymbol::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    for (Handle<GeneralGraphic>& graphic : graphics) map.Remap(graphic);
}

// Also records the colour as the default, which SwitchColor leaves untouched.
void CardSymbol::SetColor(std::uint32_t color) {
    defaultColor = color;
    SwitchColor(color);
}

void CardSymbol::SwitchColor(std::uint32_t color) {
    ForEachGraphic([color](GeneralGraphic& g) { g.SetColor(color); });
}

void CardSymbol::SwitchColorKeepAlpha(std::uint32_t color) {
    const glm::vec4 rgb = PackedToColor(color);
    ForEachGraphic([&rgb](GeneralGraphic& g) {
        // Elements without a maskable graphic are skipped. The alpha comes from each graphic, so
        // differing transparencies survive the recolouring.
        if (Graphic* graphic = g.GetMaskableGraphic())
            graphic->color = glm::vec4(rgb.r, rgb.g, rgb.b, graphic->color.a);
    });
}

void CardSymbol::Enable(bool status) {
    ForEachGraphic([status](GeneralGraphic& g) { g.Enable(status); });
}

void CardSymbol::EnableOutline(bool status) {
    ForEachGraphic([status](GeneralGraphic& g) { g.EnableOutline(status); });
}

void CardSymbol::EnableThinOutline(bool status) {
    ForEachGraphic([status](GeneralGraphic& g) { g.EnableThinOutline(status); });
}

void CardSymbol::EnableFatOutline(bool status) {
    ForEachGraphic([status](GeneralGraphic& g) { g.EnableFatOutline(status); });
}

void CardSymbol::SetSizeXSmall() {
    SetSizeCustom(0.5f);
}

void CardSymbol::SetSizeSmall() {
    SetSizeCustom(0.65f);
}

void CardSymbol::SetSizeLarge() {
    SetSizeCustom(1.5f);
}

// Sets an absolute scale, so sizes do not multiply: large after small gives 1.5.
void CardSymbol::SetSizeCustom(float size) {
    Object().SetLocalScale(glm::vec3(size));
}

}  // namespace gs
