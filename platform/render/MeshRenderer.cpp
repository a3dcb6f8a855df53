/*
 * Stores the materials a mesh is drawn with, by submesh, and the renderer's property overrides.
 * Materials stay shared until GetMaterial replaces the first one with its own instance; setting
 * shared materials gives up that ownership again, so a later GetMaterial makes a fresh copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"

namespace gs {

MeshRenderer::MeshRenderer(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : CopyableComponent<MeshRenderer>(other),
      sharedMaterials(other.sharedMaterials),
      propertyBlock(other.propertyBlock) {
    // A copy shares even a material the original owns, until it asks for its own.
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    // Static, so that a reference can be returned even when the list is empty.
    static const std::shared_ptr<Material> none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
    ownsMaterial = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials = std::move(materials);
    ownsMaterial = false;
}

Material* MeshRenderer::MaterialFor(int submesh) const {
    if (sharedMaterials.empty() || submesh < 0) return nullptr;
    // With two materials, submesh 5 uses index 1. The empty list is ruled out above, since size()
    // - 1 would wrap round.
    size_t index = std::min(static_cast<size_t>(submesh), sharedMaterials.size() - 1);
    return sharedMaterials[index].get();
}

Material* MeshRenderer::GetMaterial() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    if (!ownsMaterial) {
        // Only the first slot is replaced; the other submeshes keep sharing.
        sharedMaterials.front() = sharedMaterials.front()->Instantiate();
        ownsMaterial = true;
    }
    return sharedMaterials.front().get();
}

const MaterialPropertyBlock* MeshRenderer::PropertyBlockForDraw() const {
    return propertyBlock.IsEmpty() ? nullptr : &propertyBlock;
}

}  // namespace gs
