#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course with eighteen pits among normal belts and gears, and no wall lasers.
class Island : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Island();
};

}  // namespace gs
