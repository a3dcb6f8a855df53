#include "platform/render/MeshFilter.h"

#include "platform/render/Mesh.h"

namespace gs {

MeshFilter::MeshFilter(const MeshFilter& other)
    : CopyableComponent<MeshFilter>(other), sharedMesh(other.sharedMesh) {
    // A copy shares the original's mesh, even one the original owns, until it asks for its own.
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    ownsMesh = false;
}

Mesh* MeshFilter::GetMesh() {
    if (!sharedMesh) return nullptr;
    if (!ownsMesh) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownsMesh = true;
    }
    return sharedMesh.get();
}

}  // namespace gs
