#pragma once

#include "model/BoardConfig.h"

namespace gs {

// The belt pattern drawn as the icon background: express belts running forward
// in the even columns and back in the odd ones above a plain start area; no walls.
class IconBackground : public BoardConfig {
public:
    // Fills the three grids of the layout.
    IconBackground();
};

}  // namespace gs
