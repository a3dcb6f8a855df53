#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Camera;
class CameraComponent;
class Graphic;
class SceneRuntime;

// The root of an interface: the rectangle transform on its object is the
// rectangle everything beneath it lays out in. A screen-space canvas covers
// the screen, scaled by a CanvasScaler on the same object (1 without one), and
// draws over the 3D scene after it, canvases of lower sorting order first. A
// world-space canvas is placed by its object's world pose (one canvas unit is
// one world unit before the object's scale) and draws in the 3D pass among the
// transparent things; `eventCamera` is the camera its pointer hits are cast
// from. A canvas beneath another canvas's object is drawn as part of it.
class Canvas : public CopyableComponent<Canvas> {
public:
    enum class RenderMode { SCREEN_SPACE, WORLD_SPACE };

    // A visit of one graphic in draw order, with the clip rectangle (root
    // space) that the rectangle masks above it leave, if any.
    using GraphicVisitor = std::function<void(Graphic&, const std::optional<RectTransform::Rect>& clip)>;

    RenderMode renderMode = RenderMode::SCREEN_SPACE;
    int sortingOrder = 0;
    // World space: the camera that casts pointer rays at the canvas; not owned,
    // it must outlive the canvas or be reset first.
    const Camera* eventCamera = nullptr;
    // World space: a camera of the scene to cast them from instead while it is
    // there (the board's markers watch the main camera, which may go first).
    Handle<CameraComponent> worldCamera;

    // The camera pointer rays are cast from: `eventCamera`, else `worldCamera`'s, else none.
    const Camera* EventCamera() const;

    // The size in pixels that screen-space canvases cover: the one set by
    // SetScreenSize, else the size of the current graphics context, else 0 x 0.
    static glm::vec2 ScreenSize();
    // Fixes the screen size (a zero size goes back to the context's size).
    static void SetScreenSize(const glm::vec2& size);

    // The enabled root canvases of a runtime (not those beneath another canvas)
    // in draw order: by sorting order, then in hierarchy order.
    static std::vector<Canvas*> RootCanvases(const SceneRuntime& runtime);

    // The rectangle of the canvas (added when the canvas wakes without one).
    RectTransform& Rect() const;
    // Canvas units to pixels: the scaler's factor in screen space, 1 in world space.
    float ScaleFactor() const;
    // Root space to screen pixels (screen space) or to world space (world space).
    glm::mat4 RootToScreen() const;
    glm::mat4 RootToWorld() const;

    // The root-space point under a screen point: straight through the scale in
    // screen space, where the event camera's ray meets the canvas plane in world
    // space (none without a camera or behind it; `distance` gets the ray length).
    std::optional<glm::vec2> ScreenToRoot(const glm::vec2& screen, float* distance = nullptr) const;
    // The point of `rect`'s own space under a screen point, through its canvas.
    static std::optional<glm::vec2> ScreenToLocal(const RectTransform& rect, const glm::vec2& screen);

    // Brings the root rectangle to the screen's size, then lets every layout
    // group and size fitter beneath place its children, parents first.
    void UpdateLayout();
    // Visits every graphic beneath the canvas that is active and enabled, in
    // draw order; for hits, leaves out the canvases whose GraphicRaycaster is disabled.
    void ForEachGraphic(const GraphicVisitor& visit, bool forHits = false) const;

protected:
    void Awake() override;
};

}  // namespace gs
