#pragma once

#include <string>

namespace gs {

// snapshot windows OUT: the in-game windows over a course board, as a player
// sees them: the workshop window with its offer and with a confirmation box
// open, the in-game menu open (development release), the classic end screen
// for one, four and six players, the puzzle end screen with two stars lit and
// the tile inspector up on a belt. Each state is drawn headless at width x
// height and written to OUT-<state>.png. Returns the exit code.
int RenderWindowSheet(const std::string& out, int width, int height);

}  // namespace gs
