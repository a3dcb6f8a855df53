#pragma once

#include "platform/gui/Label.h"
#include "platform/scene/SceneObject.h"
#include "widgets/ObjectColorBlink.h"

namespace gs {

// Makes a text label on its own object blink: its colour swings from the colour
// it had when it woke to `blinkColor` and back, `speed` times a second, fully
// opaque; disabled, it shows its own colour again.
class UiTextObjectBlink : public CopyableComponent<UiTextObjectBlink, ObjectColorBlink> {
protected:
    Graphic* FindGraphic() const override { return Object().GetComponent<Label>(); }
};

}  // namespace gs
