#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/CommonGameData.h"

namespace gs {

// What the main menu hands to the puzzle mode: the levels of the chosen
// collection and the player's looks. Never stored.
struct PuzzleGameData {
    CommonGameData commonGameData;
    // The layout class names of the collection's levels, in play order.
    std::vector<std::string> boardConfigNames;
    int pawnResourceIndex = 0;
    int pawnSelfieIndex = 0;
    std::string playerName;
    // Packed RGBA colour.
    uint32_t playerColor = 0;
    int collection = 0;
    std::string collectionName;
};

}  // namespace gs
