#pragma once

#include <string>

// Renders each chapter of the tutorial as the tutorial mode shows it when its
// first annotations stand on the board, with the pop-up beside them
// (OUT-1.png for the first chapter, OUT-2.png, ...); a chapter without
// annotations is shown at its first pop-up. Returns the exit code.
int RenderTutorialShots(const std::string& out, int width, int height);
