#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace gs {

class Material;

// A polyline drawn as a flat ribbon that always turns its face to the camera
// (aiming beams, the antenna's ray). Width and colour run from the start to
// the end of the line; the texture's U runs along the line (stretched over the
// whole line or repeated once per world unit) and V across it, so scrolling the
// material's texture offset makes the line flow.
class LineRenderer {
public:
    enum class TextureMode { STRETCH, TILE };

    // The ribbon mesh for a camera at `cameraPosition`, rebuilt on each call.
    Mesh& BuildMesh(const glm::vec3& cameraPosition);
    // Where the points are in the world (the points themselves when
    // useWorldSpace, else moved by localToWorld).
    glm::vec3 WorldPoint(size_t index) const;

    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    TextureMode textureMode = TextureMode::STRETCH;
    bool useWorldSpace = true;
    glm::mat4 localToWorld{1.0f};
    std::shared_ptr<Material> material;
    int layer = 0;
    bool enabled = true;

private:
    Mesh mesh{"Line"};
};

}  // namespace gs
