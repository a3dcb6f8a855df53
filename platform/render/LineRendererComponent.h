#pragma once

#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"

namespace gs {

// Draws a LineRenderer as part of the scene: on the object's layer and, for
// points in local space, moved with the object.
class LineRendererComponent : public CopyableComponent<LineRendererComponent> {
public:
    // The line; its layer and local-to-world placement follow the object.
    LineRenderer line;

    // The line with the object's current placement and layer.
    LineRenderer& Synced();
};

}  // namespace gs
