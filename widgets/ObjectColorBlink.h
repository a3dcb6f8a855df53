#pragma once

#include <cstdint>

#include "platform/gui/Graphic.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/ColorConversion.h"

namespace gs {

// Makes a graphic on its own object blink: its colour swings from the colour it
// had when it woke to `blinkColor` and back, `speed` times a second, fully
// opaque; disabled, it shows its own colour again. The image and the text
// blinks are this, each finding its own kind of graphic.
class ObjectColorBlink : public Component {
public:
    float speed = 1.0f;
    std::uint32_t blinkColor = PackRgba(30, 30, 30, 255);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The graphic to blink, on this object (null when there is none).
    virtual Graphic* FindGraphic() const = 0;

private:
    std::uint32_t originalColor = 0;
    float time = 0.0f;
    Handle<Graphic> graphic;
};

}  // namespace gs
