#pragma once

#include <memory>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/render/Mesh.h"

namespace gs {

// Merges draw items that never move into as few meshes as possible: all
// items with the same material, property block and layer become one mesh
// with their placements baked into the vertices, drawn with one draw call.
// The board's tiles and walls are drawn this way.
class StaticBatcher {
public:
    struct Result {
        // The merged meshes; the items below point into them.
        std::vector<std::unique_ptr<Mesh>> meshes;
        // One item per group (an item alone in its group is passed on as it was).
        std::vector<DrawItem> items;
    };

    // Groups in order of first appearance, so the result does not depend on
    // pointer values. Items without mesh or material are left out.
    static Result Combine(const std::vector<DrawItem>& items);
};

}  // namespace gs
