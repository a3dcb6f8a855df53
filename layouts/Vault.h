#pragma once

#include "model/ClassicBoard.h"

namespace gs {

// A course with eight workshops and many checkpoint candidates, wall lasers and
// pushers on odd and even registers.
class Vault : public ClassicBoard {
public:
    // Fills the three grids of the layout.
    Vault();
};

}  // namespace gs
