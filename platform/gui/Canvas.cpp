/*
 * Finds the root canvases, sizes and lays out their trees, walks their graphics in draw order and
 * converts between screen, root and world space. UpdateLayout should run before graphics are
 * visited or points converted, since both depend on the rectangles it sets. The screen size and
 * CanvasScaler determine the scale, which UpdateLayout divides by and RootToScreen multiplies by.
 * Hits and drawing share the same walk, so they meet the graphics in the same order and with the
 * same clips.
 */
#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/GraphicRaycaster.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Shared by all canvases; it counts only while both sides are above 0.
glm::vec2 fixedScreenSize{0.0f};

// Root-space bounds of a rectangle transform's corners.
RectTransform::Rect RootBounds(const RectTransform& rect) {
    const auto corners = rect.RootCorners();
    glm::vec2 low = corners[0];
    glm::vec2 high = corners[0];
    for (const glm::vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low, high - low};
}

// No first rectangle means no clipping yet, so the second is taken whole. Rectangles that do not
// meet give an empty one, not none: for 0 to 10 and 20 to 30, low is 20 and high is raised to 20,
// leaving size 0.
std::optional<RectTransform::Rect> Intersect(const std::optional<RectTransform::Rect>& a,
                                             const RectTransform::Rect& b) {
    if (!a) return b;
    const glm::vec2 low = glm::max(a->min, b.min);
    const glm::vec2 high = glm::max(low, glm::min(a->Max(), b.Max()));
    return RectTransform::Rect{low, high - low};
}

// Visits an object's own graphics before its children, so children come later in draw order. The
// clip is passed by value, so a mask narrows it for its own object and those beneath but not for
// siblings.
void Visit(const SceneObject& object, std::optional<RectTransform::Rect> clip,
           const Canvas::GraphicVisitor& visit, bool forHits) {
    if (!object.ActiveInHierarchy()) return;
    // Applies to nested canvases too: a disabled raycaster takes its whole branch out of hit
    // tests, while a canvas without one stays in.
    if (forHits && object.GetComponent<Canvas>())
        if (const GraphicRaycaster* raycaster = object.GetComponent<GraphicRaycaster>();
            raycaster && !raycaster->Enabled())
            return;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled())
        if (const RectTransform* rect = object.GetComponent<RectTransform>())
            clip = Intersect(clip, RootBounds(*rect));
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsActiveAndEnabled()) visit(*graphic, clip);
    for (int i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), clip, visit, forHits);
}

// Fitters run before groups on the same object, so a group works with the size they leave, and
// children follow once their parent is done.
void Layout(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>())
        if (fitter->IsActiveAndEnabled()) fitter->ApplyLayout();
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
        if (group->IsActiveAndEnabled()) group->ApplyLayout();
    for (int i = 0; i < object.ChildCount(); ++i) Layout(object.Child(i));
}

}  // namespace

glm::vec2 Canvas::ScreenSize() {
    if (fixedScreenSize.x > 0.0f && fixedScreenSize.y > 0.0f) return fixedScreenSize;
    if (GraphicsContext* context = GraphicsContext::Current()) return glm::vec2(context->Size());
    return glm::vec2(0.0f);
}

void Canvas::SetScreenSize(const glm::vec2& size) {
    fixedScreenSize = size;
}

std::vector<Canvas*> Canvas::RootCanvases(const SceneRuntime& runtime) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : runtime.FindComponents<Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const SceneObject* parent = canvas->Object().Parent();
        // The search starts at the parent, because starting at the canvas's own object could find
        // the canvas itself.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    // The stable sort keeps the order of FindComponents among canvases with equal sortingOrder.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::Awake() {
    if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

RectTransform& Canvas::Rect() const {
    RectTransform* rect = Object().GetComponent<RectTransform>();
    if (!rect) rect = &Object().AddComponent<RectTransform>();
    return *rect;
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WORLD_SPACE) return 1.0f;
    const CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

glm::mat4 Canvas::RootToScreen() const {
    const RectTransform& rect = Rect();
    const float scale = ScaleFactor();
    // Root space has its origin at the pivot, so this shift puts the rectangle's low corner at
    // pixel 0. With pivot 0.5, width 960 and scale 2 it is 960 pixels: x -480 maps to 0 and x 480
    // to 1920.
    const glm::vec2 offset = rect.pivot * rect.Size() * scale;
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f)),
                      glm::vec3(scale, scale, 1.0f));
}

const Camera* Canvas::EventCamera() const {
    if (eventCamera) return eventCamera;
    if (CameraComponent* camera = worldCamera.Get()) return &camera->Synced();
    return nullptr;
}

glm::mat4 Canvas::RootToWorld() const {
    return Object().LocalToWorldMatrix();
}

std::optional<glm::vec2> Canvas::ScreenToRoot(const glm::vec2& screen, float* distance) const {
    if (distance) *distance = 0.0f;
    if (renderMode == RenderMode::SCREEN_SPACE)
        return glm::vec2(glm::inverse(RootToScreen()) * glm::vec4(screen, 0.0f, 1.0f));
    const Camera* camera = EventCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screen);
    const glm::mat4 toWorld = RootToWorld();
    const glm::mat4 toRoot = glm::inverse(toWorld);
    const glm::vec3 origin = glm::vec3(toRoot * glm::vec4(ray.origin, 1.0f));
    // The 0 as fourth component keeps the canvas's position out of a direction. It is not
    // normalized again, so t means the same along the ray in both spaces.
    const glm::vec3 direction = glm::vec3(toRoot * glm::vec4(ray.direction, 0.0f));
    // A ray parallel to the canvas plane has no single meeting point, and the division below would
    // blow up.
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    // The canvas lies at z = 0 in root space: an origin at z 10 with direction z -2 gives t = 5. A
    // negative t means the plane is behind the ray's start.
    const float t = -origin.z / direction.z;
    if (t < 0.0f) return std::nullopt;
    const glm::vec3 hit = origin + direction * t;
    // Measured in world space, so distances to canvases of different object scales can be
    // compared.
    if (distance) *distance = glm::length(glm::vec3(toWorld * glm::vec4(hit, 1.0f)) - ray.origin);
    return glm::vec2(hit);
}

std::optional<glm::vec2> Canvas::ScreenToLocal(const RectTransform& rect, const glm::vec2& screen) {
    const Canvas* canvas = rect.Object().GetComponentInParent<Canvas>(true);
    // The canvas that draws it is the outermost one.
    for (const Canvas* above = canvas; above;) {
        canvas = above;
        const SceneObject* parent = above->Object().Parent();
        above = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    }
    if (!canvas) return std::nullopt;
    const std::optional<glm::vec2> root = canvas->ScreenToRoot(screen);
    if (!root) return std::nullopt;
    return glm::vec2(glm::inverse(rect.ToRootMatrix()) * glm::vec4(*root, 0.0f, 1.0f));
}

void Canvas::UpdateLayout() {
    RectTransform& rect = Rect();
    if (renderMode == RenderMode::SCREEN_SPACE) {
        const float scale = ScaleFactor();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.anchoredPosition = glm::vec2(0.0f);
        // Dividing by the scale balances RootToScreen: 1920 pixels at scale 2 become 960 units,
        // which are drawn 1920 pixels wide again.
        rect.sizeDelta = ScreenSize() / scale;
    }
    // Runs after the root has its size, since the layouts beneath build on it.
    Layout(Object());
}

void Canvas::ForEachGraphic(const GraphicVisitor& visit, bool forHits) const {
    Visit(Object(), std::nullopt, visit, forHits);
}

}  // namespace gs
