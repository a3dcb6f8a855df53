#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bounds.h"

namespace gs {

// A triangle mesh: vertex positions with optional normals, texture coordinates
// and colours, and one or more index lists (submeshes, each drawn with its own
// material). The vertex data stays on the CPU and can be changed at any time;
// the mesh uploads itself to the GPU again before the next draw after a change.
// Copying a mesh copies its data, not its GPU buffers.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    // Replace one kind of vertex data. Normals, UVs and colours are either empty
    // or as many as the vertices.
    void SetVertices(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUVs(std::vector<glm::vec2> values);
    void SetColors(std::vector<glm::vec4> values);
    // Replaces the triangle list of a submesh (three indices per triangle),
    // adding submeshes up to `submesh` as needed.
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    // Removes all data.
    void Clear();

    // The data as set (empty when absent).
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec2>& UVs() const { return uvs; }
    const std::vector<glm::vec4>& Colors() const { return colors; }
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    // Number of submeshes and of vertices.
    int SubmeshCount() const { return static_cast<int>(submeshes.size()); }
    size_t VertexCount() const { return vertices.size(); }
    // Triangles of all submeshes together.
    size_t TriangleCount() const;

    // Smooth normals from the triangles (faces sharing a vertex share its normal).
    void RecalculateNormals();
    // The box around the vertices (kept up to date by SetVertices).
    const Bounds& GetBounds() const { return bounds; }

    // True when the data can be drawn: indices in range, attribute counts matching.
    // Logs the first fault found.
    bool Validate() const;

    // Uploads the data if it changed or the context is new; binds the vertex
    // array. False when the mesh is invalid.
    bool Bind();
    // Draws one submesh with the bound program; returns the triangles drawn.
    size_t DrawSubmesh(int submesh);

    std::string name;

private:
    void ReleaseGpu();
    void RecalculateBounds();

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<uint32_t>> submeshes;
    Bounds bounds;

    // GPU copy: vertex array, one buffer per attribute, one index buffer, the
    // index offset of each submesh in it, and the context they belong to.
    bool dirty = true;
    bool valid = false;
    uint64_t gpuGeneration = 0;
    unsigned vertexArray = 0;
    unsigned buffers[5] = {0, 0, 0, 0, 0};
    std::vector<size_t> submeshOffsets;
};

}  // namespace gs
