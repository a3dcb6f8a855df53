#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course of gears (sixteen of them) between express belts, with four wall
// lasers.
class SpinZone : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    SpinZone();
};

}  // namespace gs
