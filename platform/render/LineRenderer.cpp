/*
 * Turns a list of points into a ribbon of triangles facing a given camera position. BuildMesh
 * places the points in the world, measures the distance along them, puts two vertices at each
 * point, one on either side, and joins neighbouring pairs with two triangles. The result goes into
 * one mesh member, so a call for another camera replaces the previous ribbon.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace gs {

glm::vec3 LineRenderer::WorldPoint(size_t index) const {
    // The index isn't checked and must be below positions.size().
    const glm::vec3& point = positions[index];
    return useWorldSpace ? point : glm::vec3(localToWorld * glm::vec4(point, 1.0f));
}

Mesh& LineRenderer::BuildMesh(const glm::vec3& cameraPosition) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    size_t count = positions.size();
    if (count >= 2) {
        std::vector<glm::vec3> points(count);
        std::vector<float> distance(count, 0.0f);
        for (size_t i = 0; i < count; ++i) {
            points[i] = WorldPoint(i);
            if (i) distance[i] = distance[i - 1] + glm::length(points[i] - points[i - 1]);
        }
        float total = distance.back();
        for (size_t i = 0; i < count; ++i) {
            // Direction of the line at this point: along the neighbouring segments.
            glm::vec3 tangent = points[std::min(i + 1, count - 1)] - points[i ? i - 1 : 0];
            glm::vec3 toCamera = cameraPosition - points[i];
            // At right angles to both the line and the view direction, so the ribbon's width lies
            // across the camera's view.
            glm::vec3 side = glm::cross(tangent, toCamera);
            float sideLength = glm::length(side);
            // Looking straight down the line: any side at right angles will do.
            if (sideLength < 1e-6f) {
                side = glm::cross(tangent, glm::vec3(0.0f, 1.0f, 0.0f));
                sideLength = glm::length(side);
                if (sideLength < 1e-6f) {
                    // Reached when the tangent is vertical or has no length, as when the points on
                    // either side coincide. A fixed unit axis keeps the division by sideLength
                    // valid.
                    side = glm::vec3(1.0f, 0.0f, 0.0f);
                    sideLength = 1.0f;
                }
            }
            // Fraction of the length covered: points at distances 0, 1 and 4 get 0, 0.25 and 1. If
            // all points coincide, the index is used instead, which avoids dividing by zero.
            float t =
                total > 0.0f ? distance[i] / total : static_cast<float>(i) / static_cast<float>(count - 1);
            float halfWidth = (startWidth + (endWidth - startWidth) * t) * 0.5f;
            glm::vec3 offset = side / sideLength * halfWidth;
            glm::vec4 color = startColor + (endColor - startColor) * t;
            float u = textureMode == TextureMode::STRETCH ? t : distance[i];
            glm::vec3 normal =
                glm::length(toCamera) > 0.0f ? glm::normalize(toCamera) : glm::vec3(0.0f, 1.0f, 0.0f);
            for (float across : {1.0f, -1.0f}) {
                vertices.push_back(points[i] + offset * across);
                normals.push_back(normal);
                uvs.push_back({u, across > 0.0f ? 1.0f : 0.0f});
                colors.push_back(color);
            }
            if (i) {
                // Point i owns vertices 2i and 2i+1. For i = 1, a is 0 and the triangles are (0,
                // 1, 2) and (2, 1, 3).
                uint32_t a = static_cast<uint32_t>(2 * (i - 1));
                indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
            }
        }
    }
    // With fewer than two points the arrays are empty, and so is the line.
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace gs
