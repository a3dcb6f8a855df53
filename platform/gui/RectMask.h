#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Clips the graphics beneath its object to its rectangle (the axis-aligned
// bounds of it on the canvas), for pointer hits and, on screen-space canvases,
// in drawing: the viewport of a scroll view.
class RectMask : public CopyableComponent<RectMask> {};

}  // namespace gs
