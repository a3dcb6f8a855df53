#pragma once

#include "model/BoardConfig.h"

namespace gs {

// The store icon arrangement: two gears and two belts on an empty walled board.
class StoreIconBoard : public BoardConfig {
public:
    // Fills the three grids of the layout.
    StoreIconBoard();
};

}  // namespace gs
