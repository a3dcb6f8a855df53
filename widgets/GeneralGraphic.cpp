/*
 * Applies colour, alpha and fades to the graphic that the derived kind returns, asking for it on
 * each call so that a changed handle counts at once. Packed colours are converted here; alpha
 * stays a float.
 */
#include "widgets/GeneralGraphic.h"

#include <utility>

#include "model/UtilityMotion.h"
#include "widgets/ColorConversion.h"

namespace gs {

void GeneralGraphic::Enable(bool status) {
    if (Graphic* graphic = GetMaskableGraphic()) graphic->SetEnabled(status);
}

void GeneralGraphic::SetColor(std::uint32_t color) {
    if (Graphic* graphic = GetMaskableGraphic()) graphic->color = PackedToColor(color);
}

std::uint32_t GeneralGraphic::GetColor() const {
    const Graphic* graphic = GetMaskableGraphic();
    // Transparent black also packs to 0, so this result alone doesn't tell that the graphic is
    // missing.
    return graphic ? ColorToPacked(graphic->color) : 0u;
}

void GeneralGraphic::SetAlpha(float alpha) {
    if (Graphic* graphic = GetMaskableGraphic()) graphic->color.a = alpha;
}

void GeneralGraphic::MoveAlpha(float deltaAlpha) {
    // The sum isn't clamped: 0.9 plus 0.3 leaves 1.2, which GetColor packs as 255.
    if (Graphic* graphic = GetMaskableGraphic()) graphic->color.a += deltaAlpha;
}

void GeneralGraphic::SetTransparent() {
    SetAlpha(0.0f);
}

void GeneralGraphic::SetOpaque() {
    SetAlpha(1.0f);
}

float GeneralGraphic::GetAlpha() const {
    const Graphic* graphic = GetMaskableGraphic();
    return graphic ? graphic->color.a : 0.0f;
}

Routine GeneralGraphic::WaitForFade(float distance, float time) {
    // The fade outlasts this call, so each step tests the handle before touching the widget.
    Handle<GeneralGraphic> self(this);
    // Named locals: temporaries inside a co_await expression are not safe with every compiler.
    Utility::Mover mover = [self](float step) {
        if (self) self->MoveAlpha(step);
    };
    Routine slide = Utility::WaitForSMove(distance, time, std::move(mover));
    co_await std::move(slide);
}

}  // namespace gs
