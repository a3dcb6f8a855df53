#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Handle.h"

namespace gs {

class Material;
class MeshRenderer;

// The three looks of a robot model: its normal look, the look while it
// dissolves after being destroyed and the look while it materialises.
struct PawnMaterials {
    std::shared_ptr<Material> standard;
    std::shared_ptr<Material> dissolve;
    std::shared_ptr<Material> respawn;

    // The materials of a model's parts, kept while a look covers them.
    using Kept = std::vector<std::vector<std::shared_ptr<Material>>>;

    // Gives every material slot of the renderer `material` (nothing when it is null).
    static void Apply(MeshRenderer& renderer, const std::shared_ptr<Material>& material);
    // Gives the body and every part `look` (when there is one), keeping the parts' own materials.
    static Kept Cover(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts,
                      const std::shared_ptr<Material>& look);
    // Sets the look's threshold "_cutoff" on the body and every part.
    static void SetCutoff(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts, float cutoff);
    // Gives the body `standard` and the parts what they had, threshold 0.
    static void Uncover(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts, const Kept& kept,
                        const std::shared_ptr<Material>& standard);
};

}  // namespace gs
