#pragma once

#include "platform/render/MaterialProperties.h"

namespace gs {

// Per-draw overrides of material properties: a renderer that tints its robot
// sets "_Color" here, so the shared material, and every other renderer using
// it, stays as it was, and the tint survives a change of material.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace gs
