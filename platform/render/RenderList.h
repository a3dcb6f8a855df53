#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/DrawItem.h"
#include "platform/render/Light.h"

namespace gs {

class Camera;
class LineRenderer;
class ParticleSystem;
class Renderer;

// Everything one camera may draw in a frame, gathered by the scene: draw
// items, lights, lines, particle systems, and the world-space interface
// canvases, which draw themselves through a hook in the transparent pass
// (sorted by `position` among the other transparent draws). The list points at
// objects it does not own.
struct RenderList {
    // A world-space canvas: called with the camera while the renderer's state
    // for that camera is set, so it can draw with Renderer::Draw.
    struct Canvas {
        glm::vec3 position{0.0f};
        int layer = 0;
        // The render queue it draws in (Material::TRANSPARENT_QUEUE, 3000, by default).
        int queue = 3000;
        std::function<void(const Camera&, Renderer&)> draw;
    };

    std::vector<DrawItem> items;
    std::vector<Light> lights;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Canvas> canvases;
    // Light that reaches every surface from all sides.
    glm::vec4 ambient{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace gs
