#include "view/FlagPoleGraphics.h"

#include "assets/BoardAssets.h"

namespace gs {

void FlagPoleGraphics::SetFlagTextureByIndex(int index) {
    flagIndex = index;
    BoardAssets::SetFlagIndex(Object(), index);
}

}  // namespace gs
