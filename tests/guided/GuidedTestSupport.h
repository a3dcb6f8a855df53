#pragma once

#include <memory>
#include <string>

#include "guided/PuzzleLevel.h"
#include "guided/PuzzleLevels.h"
#include "model/GameSettings.h"
#include "model/Utility.h"

namespace gs::test {

// A fresh level of the class called `name`, or null.
inline std::unique_ptr<PuzzleLevel> MakeLevel(const std::string& name) {
    RegisterPuzzleLevels();
    return Utility::GetInstance<PuzzleLevel, BoardConfig>(name);
}

// Puts back the game-wide hand size and start life that levels set.
class LimitsGuard {
public:
    LimitsGuard() : handSize(GameSettings::Get().maxHandSize), startLife(GameSettings::Get().startLife) {}
    ~LimitsGuard() {
        GameSettings::Get().maxHandSize = handSize;
        GameSettings::Get().startLife = startLife;
    }
    LimitsGuard(const LimitsGuard&) = delete;
    LimitsGuard& operator=(const LimitsGuard&) = delete;

private:
    int handSize;
    int startLife;
};

}  // namespace gs::test
