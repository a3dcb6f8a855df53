#pragma once

#include <string>

#include "platform/serial/Schema.h"

namespace gs {

// The settings of a game that the main menu hands to every mode's play
// manager; the classic game keeps it inside its saved record.
struct CommonGameData {
    // "Classic", "Puzzle" or "Tutorial".
    std::string playManagerName;
    // The class name of the layout played.
    std::string boardConfigName;
    int numOfPlayers = 0;
    bool usePlayerTimer = false;
    // Seconds a human has to program the registers.
    int playerInstructionTime = 0;
    // Seconds a human has for an action during execution.
    int playerActionTime = 0;

    bool operator==(const CommonGameData&) const = default;

    // The stored members, in file order.
    static const serial::ClassSchema<CommonGameData>& Schema();
};

}  // namespace gs
