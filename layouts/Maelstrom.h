#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A whirlpool course: rings of express and normal belts turning round the middle,
// walled with wall lasers and pushers on odd and even registers.
class Maelstrom : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Maelstrom();
};

}  // namespace gs
