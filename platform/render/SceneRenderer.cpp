/*
 * Walks the scene, collects what can be drawn into a single RenderList and hands it to the
 * Renderer for each camera. Attach installs RenderFrame as the runtime's render hook; RenderCamera
 * draws one camera on demand through the same Gather. Mesh draws of static objects are kept apart
 * and, with staticBatching on, merged by MergeStatic, which redoes the work only when their
 * fingerprint changes. The list and camera vectors are shared and refilled by every Gather.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {
namespace {

// FNV-1a over raw bytes: a cheap fingerprint of the static draws.
void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

// The nearest marker up the parent chain decides, and DynamicObject wins where one object has
// both. A dynamic child of a static parent is therefore not static, nor is an object with no
// marker on its chain.
bool IsStatic(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (at->GetComponent<DynamicObject>()) return false;
        if (at->GetComponent<StaticObject>()) return true;
    }
    return false;
}

}  // namespace

SceneRenderer::SceneRenderer(SceneRuntime& runtime) : runtime(runtime) {}

SceneRenderer::~SceneRenderer() {
    // The hook holds this pointer, so it must be gone before the object is.
    Detach();
}

void SceneRenderer::Attach() {
    runtime.renderHook = [this] { RenderFrame(); };
    attached = true;
}

void SceneRenderer::Detach() {
    // A renderer that is not attached leaves the hook alone, as it may belong to another.
    if (attached) runtime.renderHook = nullptr;
    attached = false;
}

void SceneRenderer::RenderFrame() {
    renderer.ResetStatistics();
    Gather();
    // Lower depth draws first, so later cameras draw over it; equal depths keep the order of
    // gathering.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraComponent* a, const CameraComponent* b) { return a->depth < b->depth; });
    for (CameraComponent* camera : cameras) renderer.Render(camera->Synced(), list);
    if (presentAfterFrame)
        if (GraphicsContext* context = GraphicsContext::Current()) context->Present();
}

bool SceneRenderer::RenderCamera(CameraComponent& camera) {
    // Asks only whether the object is active, so a camera whose component is disabled can still be
    // drawn this way. Statistics are not reset here and add to the current count.
    if (!camera.Object().ActiveInHierarchy()) return false;
    Gather();
    renderer.Render(camera.Synced(), list);
    return true;
}

void SceneRenderer::Gather() {
    list.items.clear();
    list.lights.clear();
    list.lines.clear();
    list.particles.clear();
    list.canvases.clear();
    list.ambient = ambient;
    cameras.clear();
    staticItems.clear();

    runtime.ForEachObject([this](SceneObject& object) { GatherObject(object); });

    if (staticBatching) {
        MergeStatic();
        list.items.insert(list.items.end(), staticBatch.items.begin(), staticBatch.items.end());
    } else
        list.items.insert(list.items.end(), staticItems.begin(), staticItems.end());
    // Runs last, on a finished list, and may add to it; canvases, for one, are not gathered above.
    if (gatherHook) gatherHook(list);
}

void SceneRenderer::GatherObject(SceneObject& object) {
    if (object.ComponentCount() == 0) return;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        if (auto* renderer = dynamic_cast<MeshRenderer*>(&component)) {
            MeshFilter* filter = object.GetComponent<MeshFilter>();
            Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
            if (!mesh) continue;
            bool isStatic = IsStatic(object);
            std::vector<DrawItem>& target = isStatic ? staticItems : list.items;
            glm::mat4 world = object.LocalToWorldMatrix();
            // A mesh reporting no submeshes still gets one draw, of submesh 0.
            int submeshes = std::max(1, mesh->SubmeshCount());
            for (int submesh = 0; submesh < submeshes; ++submesh) {
                DrawItem item;
                item.mesh = mesh;
                item.submesh = submesh;
                item.material = renderer->MaterialFor(submesh);
                item.properties = renderer->PropertyBlockForDraw();
                item.world = world;
                item.layer = object.layer;
                if (item.material) target.push_back(item);
            }
        } else if (auto* camera = dynamic_cast<CameraComponent*>(&component))
            cameras.push_back(camera);
        else if (auto* light = dynamic_cast<LightComponent*>(&component))
            list.lights.push_back(light->Synced());
        else if (auto* line = dynamic_cast<LineRendererComponent*>(&component))
            list.lines.push_back(&line->Synced());
        else if (auto* particles = dynamic_cast<ParticleSystemComponent*>(&component))
            list.particles.push_back(&particles->Synced());
    }
}

void SceneRenderer::MergeStatic() {
    uint64_t fingerprint = 14695981039346656037ull;
    size_t count = staticItems.size();
    Mix(fingerprint, &count, sizeof(count));
    // Fields are mixed one by one, which keeps any padding bytes in DrawItem out of the hash.
    // Pointers count by address, and the order of the items matters too.
    for (const DrawItem& item : staticItems) {
        Mix(fingerprint, &item.mesh, sizeof(item.mesh));
        size_t vertices = item.mesh->VertexCount();
        Mix(fingerprint, &vertices, sizeof(vertices));
        Mix(fingerprint, &item.submesh, sizeof(item.submesh));
        Mix(fingerprint, &item.material, sizeof(item.material));
        Mix(fingerprint, &item.properties, sizeof(item.properties));
        Mix(fingerprint, &item.layer, sizeof(item.layer));
        Mix(fingerprint, &item.world, sizeof(item.world));
    }
    // The stored fingerprint counts only while staticValid is set, which a finished merge does
    // below.
    if (staticValid && fingerprint == staticFingerprint) return;
    staticBatch = StaticBatcher::Combine(staticItems);
    staticFingerprint = fingerprint;
    staticValid = true;
    ++staticMerges;
}

}  // namespace gs
