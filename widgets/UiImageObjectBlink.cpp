/*
 * Remembers the image's colour on waking, writes a blend of it and `blinkColor` each update, and
 * puts it back on disabling.
 */
#include "widgets/UiImageObjectBlink.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void UiImageObjectBlink::Awake() {
    image = Object().GetComponent<UiImage>();
    if (image) originalColor = ColorToPacked(image->color);
}

void UiImageObjectBlink::Update() {
    if (!image) return;
    time += Clock::Current().DeltaTime();
    image->color = BlinkColor(originalColor, blinkColor, HarmonicWeight(speed, time));
}

void UiImageObjectBlink::OnDisable() {
    // Phase zero has weight 1, the image's own colour.
    time = 0.0f;
    if (image) image->color = PackedToColor(originalColor);
}

}  // namespace gs
