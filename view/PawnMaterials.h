#pragma once

#include <memory>
#include <vector>

namespace gs {

class Material;
class MeshRenderer;

// The three looks of a robot model: its normal look, the look while it
// dissolves after being destroyed and the look while it materialises.
struct PawnMaterials {
    std::shared_ptr<Material> standard;
    std::shared_ptr<Material> dissolve;
    std::shared_ptr<Material> respawn;

    // Gives every material slot of the renderer `material` (nothing when it is null).
    static void Apply(MeshRenderer& renderer, const std::shared_ptr<Material>& material);
};

}  // namespace gs
