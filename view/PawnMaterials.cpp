#include "view/PawnMaterials.h"

#include "platform/render/MeshRenderer.h"

namespace gs {

void PawnMaterials::Apply(MeshRenderer& renderer, const std::shared_ptr<Material>& material) {
    if (!material) return;
    const size_t slots = renderer.SharedMaterials().empty() ? 1 : renderer.SharedMaterials().size();
    renderer.SetSharedMaterials(std::vector<std::shared_ptr<Material>>(slots, material));
}

}  // namespace gs
