/*
 * Pulses the outline's alpha from its packed waking colour, which OnDisable writes back.
 */
#include "widgets/UiOutlineBlink.h"

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "widgets/ColorConversion.h"
#include "widgets/HarmonicBlend.h"

namespace gs {

void UiOutlineBlink::Awake() {
    outline = Object().GetComponent<Outline>();
    if (outline) originalColor = ColorToPacked(outline->effectColor);
}

void UiOutlineBlink::Update() {
    if (!outline) return;
    time += Clock::Current().DeltaTime();
    const float h = HarmonicWeight(speed, time);
    glm::vec4 color = PackedToColor(originalColor);
    // Channel 3 is the alpha, scaled on the 0-255 range and truncated: 201 at h = 0.5 becomes 100.
    // Red, green and blue keep their waking values.
    color.a = float(int(h * float(PackedChannel(originalColor, 3)))) / 255.0f;
    outline->effectColor = color;
}

void UiOutlineBlink::OnDisable() {
    time = 0.0f;
    if (outline) outline->effectColor = PackedToColor(originalColor);
}

}  // namespace gs
