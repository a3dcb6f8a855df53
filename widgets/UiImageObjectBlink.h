#pragma once

#include "platform/gui/UiImage.h"
#include "platform/scene/SceneObject.h"
#include "widgets/ObjectColorBlink.h"

namespace gs {

// Makes an image on its own object blink: its colour swings from the colour it
// had when it woke to `blinkColor` and back, `speed` times a second, fully
// opaque; disabled, it shows its own colour again.
class UiImageObjectBlink : public CopyableComponent<UiImageObjectBlink, ObjectColorBlink> {
protected:
    Graphic* FindGraphic() const override { return Object().GetComponent<UiImage>(); }
};

}  // namespace gs
