#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// The easy course: an express lane runs round the middle of the board, normal
// belts run up and down inside it between two rows of checkpoint candidates.
class Chess : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Chess();
};

}  // namespace gs
