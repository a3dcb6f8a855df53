#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Clips the graphics beneath its object to its rectangle (the axis-aligned
// bounds of it on the canvas), in drawing and for pointer hits: the viewport of
// a scroll view.
class RectMask : public CopyableComponent<RectMask> {};

}  // namespace gs
