#pragma once

#include <memory>
#include <vector>

#include "guided/Chapter.h"
#include "model/BoardConfig.h"

namespace gs {

// The board of the interactive tutorial, 8 columns by 10 rows with two
// checkpoints, two workshops, an antenna, pits, belts of both speeds, two
// gears, a pusher wall and a laser wall, together with its seven chapters in
// play order. The main menu makes one to list the chapters; the tutorial mode
// makes one by its class name "Tutorial", whose chapters then take the
// running play manager. The chapter scripts rely on the positions of its tiles.
class Tutorial : public BoardConfig {
public:
    // Fills the three grids, then appends the seven chapters.
    Tutorial();

    // The chapters in play order.
    std::vector<std::unique_ptr<Chapter>> chapters;
};

// Adds the tutorial's layout to ClassRegistry<BoardConfig>::Global() under
// "Tutorial". The layout lives above the model, so the application calls this
// once at start-up, and so do tests and tools. Safe to call more than once.
void RegisterTutorial();

}  // namespace gs
