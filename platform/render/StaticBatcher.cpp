/*
 * Sorts draw items into groups that can share one draw call and bakes each group of two or more
 * into a single world-space mesh. Combine filters and groups the items, Merge builds the geometry,
 * and the resulting item keeps the group's state with an identity placement. An item alone in its
 * group still points to its original mesh, which must therefore outlive the Result; merged meshes
 * belong to the Result.
 */
#include "platform/render/StaticBatcher.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace gs {

namespace {

bool SameGroup(const DrawItem& a, const DrawItem& b) {
    return a.material == b.material && a.properties == b.properties && a.layer == b.layer;
}

std::unique_ptr<Mesh> Merge(const std::vector<const DrawItem*>& group) {
    // When one mesh of the group has an attribute, the merged mesh needs it for every vertex, so
    // meshes without it get fill-in values: an up normal, a zero UV or white.
    bool anyNormals = false, anyUVs = false, anyColors = false;
    for (const DrawItem* item : group) {
        anyNormals |= !item->mesh->Normals().empty();
        anyUVs |= !item->mesh->UVs().empty();
        anyColors |= !item->mesh->Colors().empty();
    }
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    for (const DrawItem* item : group) {
        const Mesh& mesh = *item->mesh;
        // Indices count from the start of their own mesh, so they shift by the vertices already
        // added: after a mesh of 4 vertices, index 2 of the next becomes 6.
        uint32_t first = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item->world)));
        for (size_t i = 0; i < mesh.VertexCount(); ++i) {
            vertices.push_back(glm::vec3(item->world * glm::vec4(mesh.Vertices()[i], 1.0f)));
            if (anyNormals) {
                glm::vec3 normal = mesh.Normals().empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : mesh.Normals()[i];
                glm::vec3 moved = normalMatrix * normal;
                float length = glm::length(moved);
                normals.push_back(length > 0.0f ? moved / length : moved);
            }
            if (anyUVs) uvs.push_back(mesh.UVs().empty() ? glm::vec2(0.0f) : mesh.UVs()[i]);
            if (anyColors) colors.push_back(mesh.Colors().empty() ? glm::vec4(1.0f) : mesh.Colors()[i]);
        }
        // A mirroring placement turns the winding round; undo that.
        bool mirrored = glm::determinant(glm::mat3(item->world)) < 0.0f;
        // Only the item's own submesh gives triangles, though all vertices of the mesh were
        // copied. When mirrored, triangle (0, 1, 2) is written as (0, 2, 1).
        const std::vector<uint32_t>& triangles = mesh.Triangles(item->submesh);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            indices.push_back(first + triangles[i]);
            indices.push_back(first + triangles[i + (mirrored ? 2 : 1)]);
            indices.push_back(first + triangles[i + (mirrored ? 1 : 2)]);
        }
    }
    auto merged = std::make_unique<Mesh>("Combined Mesh");
    merged->SetVertices(std::move(vertices));
    merged->SetNormals(std::move(normals));
    merged->SetUVs(std::move(uvs));
    merged->SetColors(std::move(colors));
    merged->SetTriangles(std::move(indices));
    return merged;
}

}  // namespace

StaticBatcher::Result StaticBatcher::Combine(const std::vector<DrawItem>& items) {
    std::vector<std::vector<const DrawItem*>> groups;
    for (const auto& item : items) {
        // A faulty mesh would corrupt the whole batch: it is left out.
        if (!item.mesh || !item.material || !item.mesh->Validate()) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const std::vector<const DrawItem*>& group) {
            return SameGroup(*group.front(), item);
        });
        if (it == groups.end())
            groups.push_back({&item});
        else
            it->push_back(&item);
    }
    Result result;
    for (const auto& group : groups) {
        if (group.size() == 1) {
            result.items.push_back(*group.front());
            continue;
        }
        result.meshes.push_back(Merge(group));
        DrawItem merged = *group.front();
        // The mesh sits on the heap behind a unique_ptr, so this pointer survives growth of the
        // vector and a move of the Result.
        merged.mesh = result.meshes.back().get();
        merged.submesh = 0;
        // The vertices are already in world space; keeping the first item's matrix would place
        // them twice.
        merged.world = glm::mat4(1.0f);
        result.items.push_back(merged);
    }
    return result;
}

}  // namespace gs
