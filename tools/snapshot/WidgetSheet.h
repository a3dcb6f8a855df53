#pragma once

#include <string>

namespace gs {

// snapshot widgets OUT.png: every kind of widget of the game on one screen,
// with the palette, every icon and arrow glyph, outlined and rich texts and
// buttons in their states, drawn headless at width x height and written to
// `out`. Returns the exit code.
int RenderWidgetSheet(const std::string& out, int width, int height);

}  // namespace gs
