#pragma once

#include <string>

namespace gs {

// snapshot blocks OUT: the in-game screen's building blocks in their states
// over a course board with six robots, as a player sees them: the start step
// with the drawer open on the robots' badges and portraits, programming with
// the hand raised and the clock running, the hand and register rows empty,
// dealt, and with locked, damaged and blinking registers, a refused full
// drawer, the full drawer with a robot's details and an equipment card, each
// action-panel set, the game messages and the information strip, a pop-up with
// an annotation on the board, the final pop-up, the hand-over notice, the
// robots' floating badges from near, with tokens flying, and the online panels
// (the waiting display, a lobby of one and of three, the online end panel).
// Each state is drawn headless at width x height and written to
// OUT-<state>.png, and all of them at half size to OUT.png. Returns the exit code.
int RenderBlockSheet(const std::string& out, int width, int height);

}  // namespace gs
