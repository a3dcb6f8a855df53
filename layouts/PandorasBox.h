#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// The narrow course, ten columns wide with six start tiles (two of them numbered
// 6): normal belts, gears, pits, wall lasers and odd-register pushers.
class PandorasBox : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    PandorasBox();
};

}  // namespace gs
