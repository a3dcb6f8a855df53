#pragma once

#include <memory>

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
    // Makes a shared record the record in use (a game's own copy of the settings).
    static void Use(std::shared_ptr<Settings> settings);
    // The share of the record in use when it is a shared one, else null (a record
    // owned elsewhere, such as the application's, which lives as long as the
    // application). A worker that may outlive the game it was started for keeps
    // this share, so the record it reads stays while it runs. Main thread only.
    static std::shared_ptr<Settings> Owner();
};

}  // namespace gs
