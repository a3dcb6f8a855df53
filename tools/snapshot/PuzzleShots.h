#pragma once

#include <string>

// Renders the puzzle level `level` as the puzzle mode shows it, one picture
// per intro step with that step's annotations (OUT-1.png, OUT-2.png, ...), or
// the level with its robot when it has no intro (OUT.png). Returns the exit code.
int RenderPuzzleShots(const std::string& level, const std::string& out, int width, int height);
