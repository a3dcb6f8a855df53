/*
 * Gathers the graphics of each root canvas into batches that share a texture, clip and kind, and
 * draws each batch as one mesh. For both screen and world canvases the order is layout, Build, one
 * atlas sync, then Upload and DrawBatches. Batches are cached per canvas between frames, so a mesh
 * is rebuilt only when its vertices differ from the ones last uploaded. Screen canvases are
 * rendered at once with a pixel-sized camera; world canvases are put into the scene's render list
 * as hooks that run later.
 */
#include "platform/gui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gui/Canvas.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/UiResources.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Two missing clips count as equal; the rectangles are compared only when both exist.
bool SameClip(const std::optional<RectTransform::Rect>& a, const std::optional<RectTransform::Rect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

std::vector<Canvas*> CanvasesOf(const SceneRuntime& runtime, Canvas::RenderMode mode) {
    std::vector<Canvas*> found;
    for (Canvas* canvas : Canvas::RootCanvases(runtime))
        if (canvas->renderMode == mode) found.push_back(canvas);
    return found;
}

// Compacts the list in place, four vertices at a time, keeping a quad if at least one corner has
// alpha above 0. If the second of three quads is invisible, the third moves to vertices 4 to 7 and
// the size becomes 8.
void DropInvisibleQuads(std::vector<UiVertex>& quads) {
    size_t kept = 0;
    for (size_t q = 0; q + 4 <= quads.size(); q += 4) {
        bool visible = false;
        for (size_t v = q; v < q + 4; ++v) visible = visible || quads[v].color.a > 0.0f;
        if (!visible) continue;
        if (kept != q)
            std::copy(quads.begin() + std::ptrdiff_t(q), quads.begin() + std::ptrdiff_t(q + 4),
                      quads.begin() + std::ptrdiff_t(kept));
        kept += 4;
    }
    quads.resize(kept);
}

}  // namespace

// The strict comparisons mean that rectangles which merely share an edge do not overlap. The joint
// bounds are tested first, to spare the walk over the areas when nothing is near.
bool UiRenderer::Batch::Overlaps(const RectTransform::Rect& area) const {
    auto touch = [&](const RectTransform::Rect& other) {
        return area.min.x < other.Max().x && other.min.x < area.Max().x && area.min.y < other.Max().y &&
               other.min.y < area.Max().y;
    };
    if (!touch(bounds)) return false;
    for (const RectTransform::Rect& other : areas)
        if (touch(other)) return true;
    return false;
}

void UiRenderer::Batch::Add(const RectTransform::Rect& area) {
    if (areas.empty()) {
        bounds = area;
    } else {
        // The bounds grow to enclose both rectangles, so they can cover gaps where nothing is
        // drawn; that is why Overlaps goes on to check the single areas.
        const glm::vec2 low = glm::min(bounds.min, area.min), high = glm::max(bounds.Max(), area.Max());
        bounds = {low, high - low};
    }
    areas.push_back(area);
}

void UiRenderer::Build(Canvas& canvas, CanvasBatches& out) {
    // Only the count is reset. The old batches keep their meshes and uploaded vertices, which lets
    // Upload skip those that come out the same.
    out.used = 0;
    const bool world = canvas.renderMode == Canvas::RenderMode::WORLD_SPACE;
    std::vector<UiVertex> quads;
    // On a screen, whatever lies further off it than a whole screen's width or
    // height (a hidden panel moved aside) is neither built nor drawn.
    const bool cull = canvas.renderMode == Canvas::RenderMode::SCREEN_SPACE;
    const RectTransform::Rect screen = canvas.Rect().GetRect();
    // For a screen from (0, 0) to (1920, 1080), the kept region runs from (-1920, -1080) to (3840,
    // 2160).
    const glm::vec2 reachLow = screen.min - screen.size;
    const glm::vec2 reachHigh = screen.Max() + screen.size;
    canvas.ForEachGraphic([&](Graphic& graphic, const std::optional<RectTransform::Rect>& clip) {
        const RectTransform* rect = graphic.Rect();
        if (!rect) return;
        if (cull) {
            // Starts inverted, so the first corner sets both ends. All corners are needed because
            // a rotated rectangle's extremes can lie at any of them.
            glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
            for (const glm::vec2& corner : rect->RootCorners()) {
                low = glm::min(low, corner);
                high = glm::max(high, corner);
            }
            if (high.x < reachLow.x || high.y < reachLow.y || low.x > reachHigh.x || low.y > reachHigh.y)
                return;
        }
        quads.clear();
        graphic.Build(quads);
        const Graphic::DrawKind kind = graphic.Kind();
        // An image quad of no alpha shows nothing: it is left out, so that a
        // transparent hit area never parts the batches drawn around it.
        if (kind == Graphic::DrawKind::IMAGE) DropInvisibleQuads(quads);
        if (quads.empty()) return;
        // Vertices move into the root canvas's space, so that graphics with different transforms
        // can share one mesh and their areas can be compared.
        const glm::mat4 toRoot = rect->ToRootMatrix();
        for (UiVertex& vertex : quads) {
            const glm::vec4 root = toRoot * glm::vec4(vertex.position, 0.0f, 1.0f);
            vertex.position = glm::vec2(root);
            vertex.depth = world ? root.z : 0.0f;
        }

        std::shared_ptr<Texture> texture = graphic.MainTexture();
        const glm::vec4 outlineColor = graphic.OutlineColor();
        // The outline colour is a property of the whole batch, so it parts text batches, while the
        // vertex colour is stored per vertex and does not.
        auto matches = [&](const Batch& batch) {
            return batch.kind == kind && batch.texture == texture && SameClip(batch.clip, clip) &&
                   (kind != Graphic::DrawKind::TEXT || batch.outlineColor == outlineColor);
        };
        glm::vec2 low = quads.front().position, high = low;
        for (const UiVertex& vertex : quads) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        const RectTransform::Rect area{low, high - low};
        // The newest batch it fits, or an earlier one when nothing drawn in
        // between overlaps it (so the order still shows right).
        Batch* target = nullptr;
        // Walks back from the newest batch. Take an icon, a text over another place, and a second
        // icon with the first one's texture and clip: the second icon joins the first unless it
        // overlaps the text, in which case it needs a new batch to stay on top. A match is
        // accepted before its own overlap is tested, since appended quads are drawn after those
        // already in it.
        for (int b = out.used - 1; b >= 0; --b) {
            Batch& batch = *out.batches[size_t(b)];
            if (matches(batch)) {
                target = &batch;
                break;
            }
            if (batch.Overlaps(area)) break;
        }
        if (!target) {
            // Slots from the last build are reused in order, and a new one is made only when they
            // run out.
            if (out.used == int(out.batches.size())) out.batches.push_back(std::make_unique<Batch>());
            target = out.batches[size_t(out.used++)].get();
            // Text meshes carry normals and image meshes do not, so a slot that changes kind must
            // be uploaded again even if its vertices happen to be equal.
            if (target->kind != kind) target->uploaded.clear();
            target->kind = kind;
            // The matches lambda refers to this pointer, so it can be moved away only once the
            // search is over.
            target->texture = std::move(texture);
            target->outlineColor = outlineColor;
            target->clip = clip;
            target->vertices.clear();
            target->areas.clear();
            target->bounds = area;
        }
        target->vertices.insert(target->vertices.end(), quads.begin(), quads.end());
        target->Add(area);
    });
    // Drops the batches this build did not need, along with their meshes.
    out.batches.resize(size_t(out.used));
}

void UiRenderer::Upload(CanvasBatches& out) {
    const GlyphAtlas& atlas = UiResources::Atlas();
    for (int b = 0; b < out.used; ++b) {
        Batch& batch = *out.batches[size_t(b)];
        const bool text = batch.kind == Graphic::DrawKind::TEXT;
        // Properties are set on every call, before the vertex check, because the texture, outline
        // colour or atlas size can change while the vertices stay the same.
        batch.properties.Clear();
        batch.properties.SetTexture("_MainTex", batch.texture ? batch.texture : Texture::White());
        if (text) {
            batch.properties.SetVector("_AtlasSize",
                                       glm::vec4(float(atlas.Width()), float(atlas.Height()), 0.0f, 0.0f));
            batch.properties.SetColor("_OutlineColor", batch.outlineColor);
        }
        // A batch in use holds at least one quad, so an empty uploaded list, as in a new slot,
        // never matches and the mesh gets built.
        if (batch.vertices == batch.uploaded) continue;
        batch.uploaded = batch.vertices;
        const size_t count = batch.vertices.size();
        std::vector<glm::vec3> positions(count), normals;
        std::vector<glm::vec2> uvs(count);
        std::vector<glm::vec4> colors(count);
        std::vector<uint32_t> triangles;
        triangles.reserve(count / 4 * 6);
        if (text) normals.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const UiVertex& vertex = batch.vertices[i];
            positions[i] = glm::vec3(vertex.position, vertex.depth);
            uvs[i] = vertex.uv;
            colors[i] = vertex.color;
            // The outline value travels to the text material in the x of the normal.
            if (text) normals[i] = glm::vec3(vertex.outline, 0.0f, 0.0f);
        }
        // Each quad becomes two triangles sharing the diagonal from its first to its third corner:
        // vertices 4 to 7 give 4, 5, 6 and 4, 6, 7.
        for (uint32_t quad = 0; quad + 3 < count; quad += 4)
            triangles.insert(triangles.end(), {quad, quad + 1, quad + 2, quad, quad + 2, quad + 3});
        batch.mesh.Clear();
        batch.mesh.SetVertices(std::move(positions));
        batch.mesh.SetUVs(std::move(uvs));
        batch.mesh.SetColors(std::move(colors));
        if (text) batch.mesh.SetNormals(std::move(normals));
        batch.mesh.SetTriangles(std::move(triangles));
    }
}

// The scissor flag also picks the space: screen pixels with it, world coordinates without. Clip
// rectangles are applied only in the first case.
void UiRenderer::DrawBatches(const Canvas& canvas, CanvasBatches& batches, Renderer& renderer, bool scissor) {
    const glm::mat4 world = scissor ? canvas.RootToScreen() : canvas.RootToWorld();
    for (int b = 0; b < batches.used; ++b) {
        Batch& batch = *batches.batches[size_t(b)];
        if (scissor && batch.clip) {
            const glm::vec2 low = glm::vec2(world * glm::vec4(batch.clip->min, 0.0f, 1.0f));
            const glm::vec2 high = glm::vec2(world * glm::vec4(batch.clip->Max(), 0.0f, 1.0f));
            // Rounds outward so partly covered pixels stay in: 10.3 to 20.6 becomes 10 to 21, a
            // width of 11. The size is held at 0 or more because glScissor rejects negative
            // values.
            const int x0 = int(std::floor(low.x)), y0 = int(std::floor(low.y));
            const int x1 = int(std::ceil(high.x)), y1 = int(std::ceil(high.y));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        DrawItem item;
        item.mesh = &batch.mesh;
        item.material = batch.kind == Graphic::DrawKind::TEXT ? UiResources::TextMaterial().get()
                                                              : UiResources::ImageMaterial().get();
        item.properties = &batch.properties;
        item.world = world;
        item.layer = canvas.Object().layer;
        renderer.Draw(item, true);
        // Switched off after each draw, so that a following batch without a clip is not cut by
        // this one.
        if (scissor && batch.clip) glDisable(GL_SCISSOR_TEST);
    }
}

// Compares the keys only as addresses and never follows them, so entries of destroyed canvases can
// be removed too.
void UiRenderer::Prune(Cache& cache, const std::vector<Canvas*>& kept) {
    std::erase_if(cache, [&](const auto& entry) {
        return std::find(kept.begin(), kept.end(), entry.first) == kept.end();
    });
}

void UiRenderer::DrawScreenCanvases(const SceneRuntime& runtime, Renderer& renderer) {
    const std::vector<Canvas*> canvases = CanvasesOf(runtime, Canvas::RenderMode::SCREEN_SPACE);
    // Done before the early return, so the cache also empties when the last screen canvas goes.
    Prune(screenCache, canvases);
    if (canvases.empty()) return;
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout();
        Build(*canvas, screenCache[canvas]);
    }
    // Comes after every canvas is built, since laying out text can pack new glyphs into the atlas,
    // and before Upload, which reads the atlas size.
    UiResources::SyncAtlas();
    for (Canvas* canvas : canvases) Upload(screenCache[canvas]);

    const glm::vec2 screen = Canvas::ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    // Maps one unit to one pixel with (0, 0) at the lower-left corner. For 1920 x 1080 the half
    // height is 540 and the centre (960, 540), so the view spans 0 to 1920 and 0 to 1080. The
    // plane z = 0 lies 10 units away, between the clip planes.
    Camera camera;
    camera.orthographic = true;
    camera.orthographicSize = screen.y * 0.5f;
    camera.aspect = screen.x / screen.y;
    camera.position = glm::vec3(screen * 0.5f, -10.0f);
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;
    camera.clearFlags = Camera::ClearFlags::DEPTH;
    RenderList list;
    RenderList::Canvas hook;
    // Captures locals by reference, so it may run only during the Render call below.
    hook.draw = [&](const Camera&, Renderer& drawing) {
        for (Canvas* canvas : canvases) DrawBatches(*canvas, screenCache[canvas], drawing, true);
    };
    list.canvases.push_back(std::move(hook));
    renderer.Render(camera, list);
}

void UiRenderer::AddWorldCanvases(const SceneRuntime& runtime, RenderList& list) {
    const std::vector<Canvas*> canvases = CanvasesOf(runtime, Canvas::RenderMode::WORLD_SPACE);
    Prune(worldCache, canvases);
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout();
        Build(*canvas, worldCache[canvas]);
    }
    UiResources::SyncAtlas();
    for (Canvas* canvas : canvases) {
        // The hook outlives this function and keeps this pointer, so the cache entry must stay in
        // place until the list has been drawn.
        CanvasBatches* batches = &worldCache[canvas];
        Upload(*batches);
        Handle<Canvas> handle(canvas);
        RenderList::Canvas hook;
        hook.position = canvas->Object().Position();
        hook.layer = canvas->Object().layer;
        // A higher sortingOrder gives a higher queue number, counted from the transparent queue:
        // an order of 2 gives TRANSPARENT_QUEUE + 2.
        hook.queue = Material::TRANSPARENT_QUEUE + canvas->sortingOrder;
        hook.draw = [handle, batches](const Camera&, Renderer& drawing) {
            // The canvas may be destroyed between gathering and drawing; the handle then yields
            // null and nothing is drawn.
            if (const Canvas* live = handle.Get()) DrawBatches(*live, *batches, drawing, false);
        };
        list.canvases.push_back(std::move(hook));
    }
}

void UiRenderer::AttachWorldCanvases(SceneRenderer& scenes, const SceneRuntime& runtime) {
    // Keeps this renderer and the runtime by reference, so both must outlive the hook. Assigning
    // it replaces a gatherHook set earlier.
    scenes.gatherHook = [this, &runtime](RenderList& list) { AddWorldCanvases(runtime, list); };
}

// Reports the result of the last build, and 0 for a canvas that is in neither cache.
int UiRenderer::BatchCount(const Canvas& canvas) const {
    for (const Cache* cache : {&screenCache, &worldCache})
        if (const auto found = cache->find(&canvas); found != cache->end()) return found->second.used;
    return 0;
}

}  // namespace gs
