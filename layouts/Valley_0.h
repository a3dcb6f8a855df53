#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// The trial version of Valley: belts, pits and gears with wall lasers and pushers
// on odd and even registers.
class Valley_0 : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Valley_0();
};

}  // namespace gs
