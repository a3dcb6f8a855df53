#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course of many normal belts with some express belts, five gears and a
// single wall laser.
class Exchange : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Exchange();
};

}  // namespace gs
