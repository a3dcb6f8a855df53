#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace gs {

class Mesh;

// Holds the mesh that the MeshRenderer on the same object draws. Filters copied
// from a template share the template's mesh; a filter that needs to change its
// mesh (texture cells of a tile sheet) takes a copy of its own with GetMesh.
class MeshFilter : public CopyableComponent<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
    MeshFilter(const MeshFilter& other);

    // The mesh this filter's object draws, possibly shared with other filters.
    const std::shared_ptr<Mesh>& SharedMesh() const { return sharedMesh; }
    // Sets a mesh to share (this filter stops owning a copy).
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The filter's own mesh: a copy of the shared one made on first use, then
    // kept, so changes leave every other filter alone. Null when there is no mesh.
    Mesh* GetMesh();

private:
    std::shared_ptr<Mesh> sharedMesh;
    bool ownsMesh = false;
};

}  // namespace gs
