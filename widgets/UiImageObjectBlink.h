#pragma once

#include <cstdint>

#include "platform/gui/UiImage.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/ColorConversion.h"

namespace gs {

// Makes an image on its own object blink: its colour swings from the colour it
// had when it woke to `blinkColor` and back, `speed` times a second, fully
// opaque; disabled, it shows its own colour again.
class UiImageObjectBlink : public CopyableComponent<UiImageObjectBlink> {
public:
    float speed = 1.0f;
    std::uint32_t blinkColor = PackRgba(30, 30, 30, 255);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::uint32_t originalColor = 0;
    float time = 0.0f;
    Handle<UiImage> image;
};

}  // namespace gs
