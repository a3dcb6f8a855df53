#pragma once

#include "model/Equipment.h"

namespace gs {

// Holds its robot in place: other robots, pushers and beams cannot push it,
// though its own cards, belts and gears still move it.
class Device_Anchor : public Device {
public:
    Device_Anchor()
        : Device("Anchor",
                 "With this installed it is impossible to be pushed around by other bots. You do still need "
                 "to take gears "
                 "and belts into your path planning.") {}

    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Device_Anchor>(*this); }
    std::string_view GetCardSymbol() const override { return "AnchorPrefab"; }

    // Kept in saved games; always 0 and read by no rule.
    int shieldPoints = 0;
};

}  // namespace gs
