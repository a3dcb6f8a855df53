#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/RenderList.h"

namespace gs {

class Camera;
class Material;

// Draws a RenderList for a camera into the camera's target. Only items on the
// layers of the camera's culling mask whose bounds reach into its view are drawn, each lit by at most
// Shader::MAX_LIGHTS of the lights whose masks include its layer: every
// directional light first, then the nearest point lights within reach. Draws are
// ordered by render queue; within the opaque queues nearest first (so the depth
// test spares the most work), within the transparent ones farthest first (so
// blending comes out right). Lines and particles draw in the transparent pass
// unless their material is opaque, both sides showing; those of one additive
// material on one layer are drawn together, since adding is the same in any
// order. Every draw call is
// counted in the statistics.
class Renderer {
public:
    struct Statistics {
        int drawCalls = 0;
        size_t triangles = 0;
        int cameras = 0;
    };

    // Clears the camera's target as it asks and draws the list into it.
    void Render(const Camera& camera, const RenderList& list);
    // Draws one item at once for the camera being rendered (for canvas hooks);
    // false when there is no such camera or the item cannot be drawn.
    bool Draw(const DrawItem& item, bool twoSided = false);

    // Draw calls, triangles and cameras since the last ResetStatistics.
    const Statistics& GetStatistics() const { return statistics; }
    // Starts counting again from zero (the frame loop calls it once per frame).
    void ResetStatistics() { statistics = Statistics(); }

private:
    bool DrawWith(const DrawItem& item, bool twoSided);

    Statistics statistics;
    // While Render runs: the camera and the list being drawn.
    const Camera* camera = nullptr;
    const RenderList* list = nullptr;
    glm::mat4 viewProjection{1.0f};
    // Scratch list of point lights by distance, kept to spare allocations.
    std::vector<std::pair<float, const Light*>> nearLights;
    // The merged lines and particles of one additive material on one layer, kept from frame to frame.
    struct Glow {
        Material* material = nullptr;
        int layer = 0;
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<uint32_t> triangles;
        Mesh mesh{"Glow"};
    };
    std::vector<std::unique_ptr<Glow>> glows;
    size_t usedGlows = 0;
};

}  // namespace gs
