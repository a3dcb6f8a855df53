#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatcher.h"

namespace gs {

class CameraComponent;
class SceneObject;
class SceneRuntime;

// Draws the scenes of a runtime. Once per frame (through the runtime's render
// hook) it walks the objects active in the hierarchy of the persistent objects
// and the loaded scenes, gathers mesh renderers, lights, lines and particle
// systems into one RenderList placed by the objects' world matrices, and draws
// every enabled camera into its target, lowest depth first (cameras of equal
// depth in hierarchy order).
//
// Renderers on static objects (StaticObject on the object or a parent, and no
// DynamicObject nearer) are merged by material into as few draws as possible; the merge is redone when
// any of those draws changes (mesh, material, property block, layer or
// placement), so a static object that moves is still drawn where it is. A
// mesh changed in place is not noticed: call InvalidateStatic after that.
class SceneRenderer {
public:
    explicit SceneRenderer(SceneRuntime& runtime);
    // Takes itself out of the runtime's render hook when it is still there.
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Makes the runtime call RenderFrame once per frame, and stops it again.
    void Attach();
    void Detach();
    // Gathers the scene and draws every enabled camera; presents the screen
    // afterwards when `presentAfterFrame` is set.
    void RenderFrame();
    // Gathers the scene and draws one camera now, enabled or not (on-demand
    // rendering, robot portraits); false when its object is not active.
    bool RenderCamera(CameraComponent& camera);

    // Draw calls, triangles and cameras of the last RenderFrame (or since, for
    // RenderCamera calls).
    const Renderer::Statistics& GetStatistics() const { return renderer.GetStatistics(); }
    // Merges the static objects again at the next frame.
    void InvalidateStatic() { staticValid = false; }
    // Merged draws of the static objects in the last gather, and how often the
    // merge has been made.
    int StaticDrawCount() const { return static_cast<int>(staticBatch.items.size()); }
    int StaticMergeCount() const { return staticMerges; }

    // Called at the end of every gather, to add what the walk of the scene does
    // not gather itself (the interface's world-space canvases).
    std::function<void(RenderList&)> gatherHook;
    // Light reaching every surface from all sides.
    glm::vec4 ambient{0.25f, 0.25f, 0.27f, 1.0f};
    // Merge static objects (off: every renderer is a draw of its own).
    bool staticBatching = true;
    // Show the frame on the screen after drawing it.
    bool presentAfterFrame = true;

private:
    void Gather();
    void GatherObject(SceneObject& object);
    void MergeStatic();

    SceneRuntime& runtime;
    bool attached = false;
    Renderer renderer;
    RenderList list;
    std::vector<CameraComponent*> cameras;
    // Static draws of this gather, their fingerprint, and the merge made from them.
    std::vector<DrawItem> staticItems;
    uint64_t staticFingerprint = 0;
    bool staticValid = false;
    StaticBatcher::Result staticBatch;
    int staticMerges = 0;
};

}  // namespace gs
