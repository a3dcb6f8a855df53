/*
 * Moves a tile's picture by rewriting the texture coordinates of a private mesh copy, so objects
 * sharing the mesh keep theirs.
 */
#include "view/ChangeUVCoord.h"

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void ChangeUVCoord::SetUVCoordinates(const glm::vec2& offset, const glm::vec2& tiling) {
    MeshFilter* filter = Object().GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return;
    auto mesh = std::make_shared<Mesh>(*filter->SharedMesh());
    std::vector<glm::vec2> uvs(mesh->VertexCount(), glm::vec2(0.0f));
    // Offset (0.5, 0) with tiling (0.25, 0.25) gives (0.75, 0.25), (0.75, 0), (0.5, 0), (0.5,
    // 0.25), in vertex order.
    const glm::vec2 corners[4] = {
        offset + tiling,
        {offset.x + tiling.x, offset.y},
        offset,
        {offset.x, offset.y + tiling.y},
    };
    for (size_t i = 0; i < uvs.size() && i < 4; ++i) uvs[i] = corners[i];
    mesh->SetUVs(std::move(uvs));
    filter->SetSharedMesh(std::move(mesh));
}

}  // namespace gs
