/*
 * Creates and copies materials and keeps the render queue in step with the blend mode.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace gs {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name(std::move(name)), shader(std::move(shader)) {
    // The parameter was moved from above, so this-> is needed to test the member.
    if (!this->shader) Log::Error("Material: " + this->name + " has no shader");
}

std::shared_ptr<Material> Material::Instantiate() const {
    // Textures and shader stay shared with the original; only the pointers are copied.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

void Material::SetShader(std::shared_ptr<Shader> newShader) {
    shader = std::move(newShader);
}

void Material::SetBlendMode(BlendMode mode) {
    blendMode = mode;
    // Queues already on the right side are kept: OPAQUE leaves 2450 alone but turns 3100 into
    // 2000.
    if (mode == BlendMode::OPAQUE) {
        if (renderQueue >= TRANSPARENT_QUEUE) renderQueue = GEOMETRY_QUEUE;
    } else if (renderQueue < TRANSPARENT_QUEUE)
        renderQueue = TRANSPARENT_QUEUE;
}

}  // namespace gs
