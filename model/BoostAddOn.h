#pragma once

#include <string>

#include "model/Vector.h"

namespace gs {

// A start boost lying on one tile: at the boost step it drives its owner, and
// only its owner, `speed` tiles in `direction` when the owner stands on it.
// Board copies share their boosts; no rule changes one.
struct BoostAddOn {
    BoostAddOn(std::string ownerName, std::string ownerUid, Vector position, Vector direction, int speed)
        : position(position),
          direction(direction),
          speed(speed),
          ownerUid(std::move(ownerUid)),
          ownerName(std::move(ownerName)) {}

    Vector position;
    Vector direction;
    int speed = 0;
    std::string ownerUid;
    std::string ownerName;
    // The boost acts only while set; nothing clears it.
    bool active = true;
};

}  // namespace gs
