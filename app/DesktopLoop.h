#pragma once

#include <string>

#include "app/LaunchOptions.h"

union SDL_Event;

namespace gs {

class GraphicsContext;
struct CloudServices;

// The desktop application: the window (or the offscreen surface of a headless
// run) with its GLES 3 context, the sound, the scenes of the shell and of the
// games, and the frame loop that drives them. Once per frame it reads the
// window's events (the window's own keys: F11 and Alt+Enter toggle the whole
// screen; focus, minimise, size and quit go to the device services) and the
// pointer input, steps the scenes, draws the 3D scene and the interface and
// shows the frame. While the window is minimised, or without focus when the
// game may not run in the background, it draws nothing and sleeps in the
// event wait instead. An unattended run ends after its frames or games and
// writes its last frame to the screenshot file. In the autoplay test mode it
// prints a line per round and the placings of every game, each with the
// digest of the board. An online run keeps real time also headless, since
// its waits are measured against the other devices.
class DesktopLoop {
public:
    // Runs the application on the online services given; the process's exit code.
    static int Run(const LaunchOptions& options, const CloudServices& services);

    // Handles one window event: the full-screen keys, focus, minimise, size
    // and quit. True when the event was the window's own (not for the game's input).
    static bool HandleWindowEvent(const SDL_Event& event, GraphicsContext* context);
};

}  // namespace gs
