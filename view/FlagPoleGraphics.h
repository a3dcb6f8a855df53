#pragma once

#include "platform/scene/Handle.h"
#include "view/Graphics.h"

namespace gs {

class ChangeTexture;

// The flag pole standing on a chosen checkpoint; its flag shows the
// checkpoint's number, one of the looks of the ChangeTexture on the same object.
class FlagPoleGraphics : public CopyableComponent<FlagPoleGraphics, Graphics> {
public:
    // Shows flag variant `index` (checkpoint number index + 1); an index
    // beyond the variants is logged and changes nothing.
    void SetFlagTextureByIndex(int index);
    // The variant shown, -1 before the first call.
    int FlagIndex() const { return flagIndex; }

protected:
    void Awake() override;

private:
    Handle<ChangeTexture> changeTexture;
    int flagIndex = -1;
};

}  // namespace gs
