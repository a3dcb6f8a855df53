/*
 * Answers where a pointer is and where a node's rectangle falls on the screen, both in pixels, so
 * that callers can compare the two directly. The pointer queries read the event system's last
 * event for an id and fall back to neutral values (up, the origin, the default threshold) when
 * there is no event system or no event. The rectangle queries project the root corners through the
 * topmost canvas, and Centre is built on ScreenBox.
 */
#include "ui/hud/ScreenPointer.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace gs {

namespace {

// The topmost canvas above a node, which its root rectangle belongs to.
const Canvas* RootCanvas(const SceneObject& node) {
    const Canvas* canvas = node.GetComponentInParent<Canvas>(true);
    // The search restarts at the parent of the canvas just found, so it climbs past nested
    // canvases and ends when no further one lies above.
    for (const Canvas* above = canvas; above;) {
        canvas = above;
        const SceneObject* parent = above->Object().Parent();
        above = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    }
    return canvas;
}

}  // namespace

bool ScreenPointer::Down(int id) {
    const EventSystem* events = EventSystem::Current();
    const PointerEventData* data = events ? events->GetLastPointerEventData(id) : nullptr;
    return data && data->down;
}

glm::vec2 ScreenPointer::Position(int id) {
    const EventSystem* events = EventSystem::Current();
    const PointerEventData* data = events ? events->GetLastPointerEventData(id) : nullptr;
    return data ? data->position : glm::vec2(0.0f);
}

int ScreenPointer::DragThreshold() {
    const EventSystem* events = EventSystem::Current();
    return events ? events->pixelDragThreshold : EventSystem::DefaultPixelDragThreshold();
}

bool ScreenPointer::ScreenBox(const SceneObject& node, glm::vec2& min, glm::vec2& max) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    const Canvas* canvas = RootCanvas(node);
    if (!rect || !canvas) return false;
    // The extremes start inverted, so the first corner replaces both.
    min = glm::vec2(1e9f);
    max = glm::vec2(-1e9f);
    for (const glm::vec2& corner : rect->RootCorners()) {
        glm::vec2 pixel;
        if (canvas->renderMode == Canvas::RenderMode::SCREEN_SPACE) {
            pixel = glm::vec2(canvas->RootToScreen() * glm::vec4(corner, 0.0f, 1.0f));
        } else {
            // Without a camera a world-space corner has no pixel; min and max are already
            // overwritten by then, so callers must test the result.
            if (!canvas->eventCamera) return false;
            const glm::vec3 world = glm::vec3(canvas->RootToWorld() * glm::vec4(corner, 0.0f, 1.0f));
            pixel = glm::vec2(canvas->eventCamera->WorldToScreenPoint(world));
        }
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    }
    return true;
}

glm::vec2 ScreenPointer::Centre(const SceneObject& node) {
    glm::vec2 min, max;
    if (!ScreenBox(node, min, max)) return glm::vec2(0.0f);
    return (min + max) * 0.5f;
}

}  // namespace gs
