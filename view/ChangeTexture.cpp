/*
 * Builds the looks of a model as separate materials and puts a chosen one on the renderer.
 * GetMaterials copies whatever material the renderer holds at that moment, so call it before
 * SetMaterial; later copies would start from the chosen look.
 */
#include "view/ChangeTexture.h"

#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneMap.h"

namespace gs {

std::vector<std::shared_ptr<Material>> ChangeTexture::GetMaterials() const {
    std::vector<std::shared_ptr<Material>> materials;
    const std::shared_ptr<Material> shared = renderer ? renderer->SharedMaterial() : nullptr;
    if (!shared) return materials;
    for (size_t i = 0; i < albedo.size(); ++i) {
        std::shared_ptr<Material> look = shared->Instantiate();
        look->name = shared->name + "_type" + std::to_string(i);
        look->SetMainTexture(albedo[i]);
        // A look without a normal map of its own keeps the copied material's.
        if (i < normal.size() && normal[i]) look->SetTexture("_BumpMap", normal[i]);
        materials.push_back(std::move(look));
    }
    return materials;
}

void ChangeTexture::SetMaterial(const std::shared_ptr<Material>& material) {
    if (renderer) renderer->SetSharedMaterial(material);
}

void ChangeTexture::RemapReferences(const CloneMap& map) {
    map.Remap(renderer);
}

}  // namespace gs
