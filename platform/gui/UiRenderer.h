#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

namespace gs {

class Canvas;
class Renderer;
class SceneRenderer;
class SceneRuntime;
struct RenderList;

// Draws the canvases of a runtime. Every frame each canvas is laid out and its
// graphics, in draw order, are gathered into as few batches as the order
// allows: neighbouring graphics with the same texture, way of drawing and clip
// rectangle share one dynamic mesh, drawn in one call; on a world canvas (the
// markers over a board) a graphic also joins an earlier such batch when
// nothing drawn since overlaps it. Screen-space canvases
// are drawn over the finished 3D image (depth cleared), lower sorting orders
// first, clipped by scissor rectangles; world-space canvases are handed to the
// 3D pass through the render list's canvas hooks, among the transparent draws
// (canvases of negative sorting order before all of them: markers on the
// floor under smoke and beams). The meshes are kept from
// frame to frame; a canvas that is no longer drawn gives its meshes back.
class UiRenderer {
public:
    // Lays out and draws every screen-space canvas on the current target.
    void DrawScreenCanvases(const SceneRuntime& runtime, Renderer& renderer);
    // Lays out every world-space canvas and adds it to the list; the batches stay
    // valid until the next call.
    void AddWorldCanvases(const SceneRuntime& runtime, RenderList& list);
    // Makes `scenes` add the world-space canvases of `runtime` to every frame it
    // gathers, so they draw in its 3D pass; this renderer must outlive that use.
    void AttachWorldCanvases(SceneRenderer& scenes, const SceneRuntime& runtime);
    // Batches (draw calls) of a canvas at its last drawing; 0 when not drawn.
    int BatchCount(const Canvas& canvas) const;

private:
    struct Batch {
        Graphic::DrawKind kind = Graphic::DrawKind::IMAGE;
        std::shared_ptr<Texture> texture;
        glm::vec4 outlineColor{0.0f};
        std::optional<RectTransform::Rect> clip;
        std::vector<UiVertex> vertices;
        // World canvases: the root-space bounds of each graphic in it, and of them all.
        std::vector<RectTransform::Rect> areas;
        RectTransform::Rect bounds;
        // What the mesh holds now: an unchanged batch is not sent to the GPU again.
        std::vector<UiVertex> uploaded;
        Mesh mesh{"UI batch"};
        MaterialPropertyBlock properties;

        // Whether a graphic over `area` would overlap one drawn in this batch.
        bool Overlaps(const RectTransform::Rect& area) const;
        void Add(const RectTransform::Rect& area);
    };
    struct CanvasBatches {
        std::vector<std::unique_ptr<Batch>> batches;
        int used = 0;
    };
    using Cache = std::unordered_map<const Canvas*, CanvasBatches>;

    static void Build(Canvas& canvas, CanvasBatches& out);
    static void Upload(CanvasBatches& out);
    static void DrawBatches(const Canvas& canvas, CanvasBatches& batches, Renderer& renderer, bool scissor);
    static void Prune(Cache& cache, const std::vector<Canvas*>& kept);

    Cache screenCache;
    Cache worldCache;
};

}  // namespace gs
