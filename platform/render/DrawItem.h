#pragma once

#include <glm/mat4x4.hpp>

namespace gs {

class Material;
class MaterialPropertyBlock;
class Mesh;

// One thing to draw: a submesh with a material, optional per-draw property
// overrides, its placement in the world and its layer. It points at objects
// it does not own; they must outlive the Render call that draws it.
struct DrawItem {
    Mesh* mesh = nullptr;
    int submesh = 0;
    Material* material = nullptr;
    const MaterialPropertyBlock* properties = nullptr;
    glm::mat4 world{1.0f};
    // 0..31; cameras and lights pick layers by their masks.
    int layer = 0;
};

}  // namespace gs
