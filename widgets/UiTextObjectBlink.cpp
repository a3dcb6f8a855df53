/*
 * Blinks a label by blending from a colour saved at wake-up, with accumulated frame time setting
 * the weight.
 */
#include "widgets/UiTextObjectBlink.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void UiTextObjectBlink::Awake() {
    text = Object().GetComponent<Label>();
    if (text) originalColor = ColorToPacked(text->color);
}

void UiTextObjectBlink::Update() {
    if (!text) return;
    time += Clock::Current().DeltaTime();
    // Blends from the saved colour, not the current one, so frames don't compound.
    text->color = BlinkColor(originalColor, blinkColor, HarmonicWeight(speed, time));
}

void UiTextObjectBlink::OnDisable() {
    time = 0.0f;
    if (text) text->color = PackedToColor(originalColor);
}

}  // namespace gs
