#pragma once

#include <memory>
#include <vector>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

namespace gs {

class Material;

// Draws the mesh of the MeshFilter on the same object with one material per
// submesh, on the object's layer, wherever the object stands in the world.
//
// Materials are shared: renderers copied from one template draw with the same
// material objects, so changing a shared material (the scrolling belt rubber)
// changes every renderer that uses it. GetMaterial gives the renderer a copy of
// its own instead. Per-renderer values that should not cost a material (a
// robot's colour) go into the property block, which wins over the material's
// values when drawing.
class MeshRenderer : public CopyableComponent<MeshRenderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material);
    MeshRenderer(const MeshRenderer& other);

    // The first shared material (null when there is none), and a replacement for it.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The materials by submesh; a submesh past the end draws with the last one.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return sharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The material of a submesh, as drawn.
    Material* MaterialFor(int submesh) const;
    // The renderer's own copy of its first material, made on first use and then
    // kept; null when there is no material.
    Material* GetMaterial();

    // Per-renderer overrides of material properties.
    MaterialPropertyBlock& PropertyBlock() { return propertyBlock; }
    const MaterialPropertyBlock& PropertyBlock() const { return propertyBlock; }
    // The block to draw with: null while it holds nothing.
    const MaterialPropertyBlock* PropertyBlockForDraw() const;

private:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    MaterialPropertyBlock propertyBlock;
    bool ownsMaterial = false;
};

}  // namespace gs
