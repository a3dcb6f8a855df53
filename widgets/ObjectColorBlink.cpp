/*
 * Blends from the packed waking colour, not the current one, so rounding never builds up between
 * frames.
 */
#include "widgets/ObjectColorBlink.h"

#include "platform/core/Clock.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void ObjectColorBlink::Awake() {
    graphic = FindGraphic();
    if (graphic) originalColor = ColorToPacked(graphic->color);
}

void ObjectColorBlink::Update() {
    if (!graphic) return;
    time += Clock::Current().DeltaTime();
    graphic->color = BlinkColor(originalColor, blinkColor, HarmonicWeight(speed, time));
}

void ObjectColorBlink::OnDisable() {
    // The next enabling starts its swing from the original colour again.
    time = 0.0f;
    if (graphic) graphic->color = PackedToColor(originalColor);
}

}  // namespace gs
