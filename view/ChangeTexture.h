#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Material;
class MeshRenderer;
class Texture;

// Gives a model one of several looks of the same material: a checkpoint flag
// that shows its number. Each look is a copy of the renderer's material with
// another picture (and normal map, when there is one for it).
class ChangeTexture : public CopyableComponent<ChangeTexture> {
public:
    // Set on the template.
    Handle<MeshRenderer> renderer;
    std::vector<std::shared_ptr<Texture>> albedo;
    std::vector<std::shared_ptr<Texture>> normal;

    // One new material per albedo texture: material i copies the renderer's
    // shared material, is named its name + "_type" + i and shows albedo i
    // ("_MainTex") and normal i ("_BumpMap") where there is one. A new set on
    // every call; empty without a renderer.
    std::vector<std::shared_ptr<Material>> GetMaterials() const;
    // Makes `material` the renderer's shared material.
    void SetMaterial(const std::shared_ptr<Material>& material);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace gs
