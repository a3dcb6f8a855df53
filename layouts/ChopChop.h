#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course of short belt runs, seven gears and grouped checkpoint candidates,
// with six wall lasers.
class ChopChop : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    ChopChop();
};

}  // namespace gs
