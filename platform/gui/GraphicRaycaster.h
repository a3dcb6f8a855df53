#pragma once

#include "platform/scene/Component.h"

namespace gs {

// The pointer-hit switch of a canvas: on a canvas's object (the root canvas or
// one nested in it), disabling it takes the canvas's graphics out of pointer
// hits while they still draw. A canvas without one takes hits.
class GraphicRaycaster : public CopyableComponent<GraphicRaycaster> {};

}  // namespace gs
