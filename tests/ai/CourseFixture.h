#pragma once

#include <memory>
#include <string>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Utility.h"

namespace gs::test {

// A course board built as a game builds it, with `robots` robots on its first
// start tiles (named "Robot0".., uids "0"..), the antenna and checkpoints drawn
// from the shared generators seeded with `seed`. Robots start with the game
// settings' start life (set to 9 when it is unset), as on picture boards.
inline std::unique_ptr<Board> CourseBoard(const std::string& layout, int robots, uint64_t seed = 7) {
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    Utility::SeedSharedGenerators(seed, seed + 1);
    auto config = CreateLayout(layout);
    if (!config) return nullptr;
    BoardConstruction construction;
    auto board = construction.ConfigureBoard(*config);
    if (!board) return nullptr;
    for (int i = 0; i < robots; ++i)
        if (!construction.SpawnPawn(*board, "Robot" + std::to_string(i), std::to_string(i), 0, 0xFFFFFFFFu))
            return nullptr;
    return board;
}

}  // namespace gs::test
