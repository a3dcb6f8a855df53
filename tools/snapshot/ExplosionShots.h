#pragma once

#include <string>

namespace gs {

// snapshot explosion NAME BEFORE.png AFTER.png: a course scene with its props
// and lamps, a pile of props round a spot of the board settled by the physics
// (BEFORE), then a laser burst among them and the scene 1.5 s later (AFTER),
// both from one camera close over the spot, drawn headless at width x height.
// Returns the exit code.
int RenderExplosionShots(const std::string& layout, const std::string& before, const std::string& after,
                         int width, int height);

}  // namespace gs
