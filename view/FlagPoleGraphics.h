#pragma once

#include "view/Graphics.h"

namespace gs {

// The flag pole standing on a chosen checkpoint; its flag shows the
// checkpoint's number.
class FlagPoleGraphics : public CopyableComponent<FlagPoleGraphics, Graphics> {
public:
    // Shows flag variant `index` (checkpoint number index + 1).
    void SetFlagTextureByIndex(int index);
    // The variant shown, -1 before the first call.
    int FlagIndex() const { return flagIndex; }

private:
    int flagIndex = -1;
};

}  // namespace gs
