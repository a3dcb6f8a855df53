#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CommonGameData.h"
#include "model/Equipment.h"

namespace gs {

// What the main menu hands to the tutorial: the chapter to play, the starting
// equipment and the player's looks. Never stored.
struct TutorialGameData {
    CommonGameData commonGameData;
    std::vector<std::shared_ptr<Equipment>> equipment;
    int pawnResourceIndex = 0;
    int pawnSelfieIndex = 0;
    int tutorialChapterIndex = 0;
    std::string playerName;
    // Packed RGBA colour.
    uint32_t playerColor = 0;
};

}  // namespace gs
