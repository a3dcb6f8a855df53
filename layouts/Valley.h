#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course of express and normal belts among eighteen pits, with two wall lasers.
class Valley : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Valley();
};

}  // namespace gs
