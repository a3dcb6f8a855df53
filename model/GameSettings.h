#pragma once

#include "model/Settings.h"

namespace gs {

// The model's way to the game-wide Settings record. The game manager owns the
// record and hands it over at start-up with Use; until then (tests, tools) the
// model reads a built-in record of its own. Robots read their start life here,
// also on the computer players' worker threads, so the record is only changed
// while no game runs.
class GameSettings {
public:
    // The record in use.
    static Settings& Get();
    // Makes `settings` the record in use; nullptr goes back to the built-in record.
    static void Use(Settings* settings);
};

}  // namespace gs
