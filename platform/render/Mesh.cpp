/*
 * Keeps mesh data on the CPU and mirrors it lazily into one vertex array with five buffers. The
 * setters only store data and set the dirty flag; the next Bind validates everything, uploads it
 * and records where each submesh starts in the joint index buffer, and DrawSubmesh then reads
 * those offsets. Bind must therefore succeed before DrawSubmesh is called. GL names count only for
 * the context generation they were made in, which Bind and ReleaseGpu both check.
 */
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/VertexAttributes.h"

namespace gs {

namespace {

// Lives as long as the program, so Triangles can return a reference even for a submesh that does
// not exist.
const std::vector<uint32_t> noIndices;

// Works on the vertex array bound at the time. An empty list switches the attribute off, so the
// shader reads the constant that Bind sets instead of an old buffer.
template <class T>
void Upload(unsigned buffer, GLuint attribute, const std::vector<T>& values, GLint components) {
    if (values.empty()) {
        glDisableVertexAttribArray(attribute);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute);
    // Ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above
    // has to come first. Stride 0 means tightly packed values.
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

// The GPU members keep their default values: no names and dirty set. Sharing the names would make
// both destructors delete the same buffers.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      submeshes(other.submeshes),
      bounds(other.bounds) {}

// The target keeps its own GL names and refills those buffers on the next Bind. Self-assignment is
// skipped, which also spares an upload.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name = other.name;
        vertices = other.vertices;
        normals = other.normals;
        uvs = other.uvs;
        colors = other.colors;
        submeshes = other.submeshes;
        bounds = other.bounds;
        dirty = true;
    }
    return *this;
}

Mesh::~Mesh() {
    ReleaseGpu();
}

// Other attributes are left alone even if their counts no longer match. Counts are compared only
// in Validate, so the setters may run in any order before the next Bind.
void Mesh::SetVertices(std::vector<glm::vec3> values) {
    vertices = std::move(values);
    RecalculateBounds();
    dirty = true;
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    dirty = true;
}

void Mesh::SetUVs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    dirty = true;
}

void Mesh::SetColors(std::vector<glm::vec4> values) {
    colors = std::move(values);
    dirty = true;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) {
        Log::Error("Mesh: negative submesh index in " + name);
        return;
    }
    // Skipped submeshes become empty lists: setting submesh 2 on a mesh with one submesh also
    // creates an empty submesh 1.
    if (static_cast<size_t>(submesh) >= submeshes.size()) submeshes.resize(static_cast<size_t>(submesh) + 1);
    submeshes[static_cast<size_t>(submesh)] = std::move(indices);
    dirty = true;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    submeshes.clear();
    bounds = Bounds();
    dirty = true;
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes.size()) return noIndices;
    return submeshes[static_cast<size_t>(submesh)];
}

size_t Mesh::TriangleCount() const {
    size_t count = 0;
    for (const auto& indices : submeshes) count += indices.size() / 3;
    return count;
}

// The cross products are summed unnormalised. Their length is twice the triangle's area, so large
// faces weigh more in a shared normal than small ones.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (const auto& indices : submeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    for (auto& sum : sums) {
        // A vertex without triangles, or whose faces cancel out, has a zero sum; it gets the up
        // vector instead of a division by zero.
        float length = glm::length(sum);
        sum = length > 0.0f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(sums));
}

bool Mesh::Validate() const {
    auto fail = [this](const std::string& what) {
        Log::Error("Mesh: " + name + ": " + what);
        return false;
    };
    size_t count = vertices.size();
    if (!normals.empty() && normals.size() != count)
        return fail("normal count differs from the vertex count");
    if (!uvs.empty() && uvs.size() != count) return fail("UV count differs from the vertex count");
    if (!colors.empty() && colors.size() != count) return fail("colour count differs from the vertex count");
    for (const auto& indices : submeshes) {
        if (indices.size() % 3) return fail("triangle list length is not a multiple of 3");
        for (uint32_t index : indices)
            if (index >= count) return fail("index " + std::to_string(index) + " out of range");
    }
    return true;
}

bool Mesh::Bind() {
    if (!GraphicsContext::Current()) return false;
    // On a new context the old names must be dropped without deleting them, and the dirty flag
    // forces a full upload.
    if (gpuGeneration != GraphicsContext::Generation()) {
        // Names of a destroyed context are gone with it.
        vertexArray = 0;
        for (auto& buffer : buffers) buffer = 0;
        gpuGeneration = GraphicsContext::Generation();
        dirty = true;
    }
    if (dirty) {
        // A faulty mesh is reported once per change, not on every frame.
        dirty = false;
        valid = Validate();
        if (!valid) return false;
        if (!vertexArray) {
            glGenVertexArrays(1, &vertexArray);
            glGenBuffers(5, buffers);
        }
        // The vertex array must be bound before the uploads, since it records the attribute setup
        // and the index buffer binding.
        glBindVertexArray(vertexArray);
        Upload(buffers[0], VertexAttributes::POSITION, vertices, 3);
        Upload(buffers[1], VertexAttributes::NORMAL, normals, 3);
        Upload(buffers[2], VertexAttributes::UV, uvs, 2);
        Upload(buffers[3], VertexAttributes::COLOR, colors, 4);
        std::vector<uint32_t> all;
        // Offsets count indices, not bytes. Submeshes with 6 and 3 indices get offsets 0 and 6,
        // and DrawSubmesh turns the second into byte 24.
        submeshOffsets.clear();
        for (const auto& indices : submeshes) {
            submeshOffsets.push_back(all.size());
            all.insert(all.end(), indices.begin(), indices.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[4]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)),
                     all.data(), GL_STATIC_DRAW);
    }
    // A mesh that failed validation stays refused, without another check, until a change sets
    // dirty again.
    if (!valid) return false;
    glBindVertexArray(vertexArray);
    // Attributes the mesh lacks read these constants.
    if (normals.empty()) glVertexAttrib3f(VertexAttributes::NORMAL, 0.0f, 1.0f, 0.0f);
    if (uvs.empty()) glVertexAttrib2f(VertexAttributes::UV, 0.0f, 0.0f);
    if (colors.empty()) glVertexAttrib4f(VertexAttributes::COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

size_t Mesh::DrawSubmesh(int submesh) {
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes.size()) return 0;
    const auto& indices = submeshes[static_cast<size_t>(submesh)];
    if (indices.empty()) return 0;
    // With an index buffer bound, the pointer argument is a byte offset into that buffer.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(submeshOffsets[static_cast<size_t>(submesh)] * sizeof(uint32_t)));
    return indices.size() / 3;
}

// Deletes only while the context that made the names is current; in another generation the same
// numbers could belong to other objects.
void Mesh::ReleaseGpu() {
    if (vertexArray && GraphicsContext::Current() && gpuGeneration == GraphicsContext::Generation()) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(5, buffers);
    }
    vertexArray = 0;
}

void Mesh::RecalculateBounds() {
    bounds = Bounds();
    if (vertices.empty()) return;
    // The box grows from the first vertex, because the centre of a default Bounds need not lie
    // within the mesh.
    bounds.center = vertices.front();
    for (const auto& vertex : vertices) bounds.Encapsulate(vertex);
}

}  // namespace gs
