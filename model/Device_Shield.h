#pragma once

#include "model/Equipment.h"

namespace gs {

// A protective coating: its points absorb damage before the robot's life
// does, and it is removed from the holster once worn out.
class Device_Shield : public Device {
public:
    Device_Shield()
        : Device("Protective Coating",
                 "A protective coating which can absorb 3 points of damage before it is worn out.") {}

    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Device_Shield>(*this); }
    std::string_view GetCardSymbol() const override { return "ShieldPrefab"; }

    // Points of damage it can still absorb.
    int shieldPoints = 3;
};

}  // namespace gs
