/*
 * Swaps the look of a whole model and puts it back. Cover returns the parts' own materials, which
 * Uncover needs together with the same parts in the same order. The body's materials are not kept;
 * it returns to the standard look.
 */
#include "view/PawnMaterials.h"

#include "platform/render/MeshRenderer.h"

namespace gs {

void PawnMaterials::Apply(MeshRenderer& renderer, const std::shared_ptr<Material>& material) {
    if (!material) return;
    // A renderer with no materials yet still gets one slot, so the look is not lost.
    const size_t slots = renderer.SharedMaterials().empty() ? 1 : renderer.SharedMaterials().size();
    renderer.SetSharedMaterials(std::vector<std::shared_ptr<Material>>(slots, material));
}

PawnMaterials::Kept PawnMaterials::Cover(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts,
                                         const std::shared_ptr<Material>& look) {
    Kept kept;
    if (body) Apply(*body, look);
    for (const Handle<MeshRenderer>& part : parts) {
        // An empty entry stands in for a missing part, so kept[i] always belongs to parts[i].
        kept.push_back(part ? part->SharedMaterials() : std::vector<std::shared_ptr<Material>>());
        if (part) Apply(*part, look);
    }
    return kept;
}

void PawnMaterials::SetCutoff(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts,
                              float cutoff) {
    if (body) body->PropertyBlock().SetFloat("_cutoff", cutoff);
    for (const Handle<MeshRenderer>& part : parts)
        if (part) part->PropertyBlock().SetFloat("_cutoff", cutoff);
}

void PawnMaterials::Uncover(MeshRenderer* body, const std::vector<Handle<MeshRenderer>>& parts,
                            const Kept& kept, const std::shared_ptr<Material>& standard) {
    if (body) Apply(*body, standard);
    // An empty entry means there was nothing to restore, so that part keeps its present materials.
    for (size_t i = 0; i < parts.size() && i < kept.size(); ++i)
        if (parts[i] && !kept[i].empty()) parts[i]->SetSharedMaterials(kept[i]);
    // The threshold lives in the property block, not the material, so restoring materials alone
    // would leave its last value behind.
    SetCutoff(body, parts, 0.0f);
}

}  // namespace gs
