#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace gs {

// Builds the simple meshes that the game's procedural assets are made of.
// Every mesh has normals and texture coordinates; front faces wind clockwise
// seen from outside, as the renderer culls.
class MeshBuilder {
public:
    // A box of the given size around `center`; each face maps the whole texture.
    static std::unique_ptr<Mesh> Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    // A cylinder standing on the Y axis from -height/2 to height/2, with caps.
    static std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // A quad in the XY plane facing -Z (towards an unrotated camera). Vertex 0
    // is the top right corner with UV (1, 1), then bottom right (1, 0), bottom
    // left (0, 0) and top left (0, 1).
    static std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A simple (possibly concave, not self-crossing) outline of points (x, z)
    // on the ground, raised into a prism from y = 0 to y = height, with top and
    // bottom caps. UVs: the caps map x and z directly, the sides run along the
    // outline. Fewer than three points give an empty mesh.
    static std::unique_ptr<Mesh> Extrude(const std::vector<glm::vec2>& outline, float height);

    // Triangulates a simple polygon by ear clipping; returns index triples into
    // `polygon` wound clockwise seen from +Y when the points are (x, z).
    static std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& polygon);
};

}  // namespace gs
