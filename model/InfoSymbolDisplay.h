#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Routine.h"

namespace gs {

class Pawn;

// Where a symbol is shown over a robot's badges (the card a robot plays, a
// checkpoint reached, a workshop visited). The screens above the model show
// it; the model only asks. Main thread only.
class InfoSymbolDisplay {
public:
    virtual ~InfoSymbolDisplay() = default;

    // Shows the symbol template `symbol` over the robot's badges in `color`,
    // shrinking away over `time` seconds; ends when it has gone.
    virtual Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                                      uint32_t color) = 0;
};

}  // namespace gs
