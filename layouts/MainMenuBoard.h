#pragma once

#include "model/BoardConfig.h"

namespace gs {

// The board behind the main menu: express belts everywhere, running back in the
// even columns and forward in the odd ones, walled along both side edges with
// three single wall lasers.
class MainMenuBoard : public BoardConfig {
public:
    // Fills the three grids of the layout.
    MainMenuBoard();
};

}  // namespace gs
