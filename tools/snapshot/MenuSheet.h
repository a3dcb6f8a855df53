#pragma once

#include <string>

namespace gs {

// snapshot menu OUT: every screen of the main menu as a player reaches it,
// over its board backdrop: the first panel, the classic panel, the course list
// closed and with a course opened, the game's set-up, the robot panel for one
// person and for the second of two (with the hand-over notice), the puzzle and
// tutorial panels (with sample levels and chapters standing in for those still
// to come), the match log of a few games, the options, the clear-data
// countdown and the loading bar of a launch. The menu keeps its records in a
// data folder of its own, which is removed afterwards. Each screen is drawn
// headless at width x height to OUT-<screen>.png. Returns the exit code.
int RenderMenuSheet(const std::string& out, int width, int height);

}  // namespace gs
