/*
 * Derives the size, position and matrices of nested rectangles from their anchors, pivots and
 * offsets, and converts pivots to and from screen pixels. Sizes and positions recurse up the
 * parent chain on each call and nothing is cached, so edits need no invalidation but deep trees
 * cost more per query. The setters store only anchors, anchoredPosition and sizeDelta, from which
 * everything else follows.
 */
#include "platform/gui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/gui/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Moving the lower-left corner changes the size by the opposite amount, and the pivot moves by its
// share so that the other corner stays. With pivot 0.5, size delta 100 and position 0, setting -30
// in place of -50 gives size delta 80 and position 10, leaving the upper offset at 50.
void RectTransform::SetOffsetMin(const glm::vec2& value) {
    const glm::vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    // The anchored span already supplies part of the size: a wanted 300 in a parent of 400 with
    // anchors 0 and 1 stores -100. At the root the parent size is zero and the size is stored as
    // given.
    sizeDelta[axis] = size - ParentRect().size[axis] * (anchorMax[axis] - anchorMin[axis]);
}

// Looks at the immediate parent only, so an object without a rectangle ends the chain and the one
// below it acts as a root.
RectTransform* RectTransform::ParentRectTransform() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

RectTransform::Rect RectTransform::GetRect() const {
    const glm::vec2 size = ParentRect().size * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot * size, size};
}

// The pivot also picks the reference point within the anchored area. For a parent spanning -200 to
// 200, anchors 0 and 1 and pivot 0.25, the reference is -100, and anchoredPosition is added to
// that.
glm::vec2 RectTransform::LocalPosition() const {
    const Rect parent = ParentRect();
    const glm::vec2 anchorLow = parent.min + parent.size * anchorMin;
    const glm::vec2 anchorHigh = parent.min + parent.size * anchorMax;
    return anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
}

glm::mat4 RectTransform::LocalMatrix() const {
    const SceneObject& object = Object();
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), glm::vec3(LocalPosition(), -lift));
    matrix *= glm::mat4_cast(object.LocalRotation());
    // Scale applies first, then rotation, then translation; as the pivot is the local origin, both
    // turn and scale about it.
    return glm::scale(matrix, object.LocalScale());
}

glm::mat4 RectTransform::ToRootMatrix() const {
    glm::mat4 matrix(1.0f);
    for (const RectTransform* rect = this; rect; rect = rect->ParentRectTransform()) {
        // The root's own matrix is left out, since the result is in the root's space; called on
        // the root, this yields identity.
        if (!rect->ParentRectTransform()) break;
        matrix = rect->LocalMatrix() * matrix;
    }
    return matrix;
}

const RectTransform& RectTransform::RootRect() const {
    const RectTransform* rect = this;
    while (const RectTransform* parent = rect->ParentRectTransform()) rect = parent;
    return *rect;
}

std::array<glm::vec2, 4> RectTransform::RootCorners() const {
    const Rect rect = GetRect();
    const glm::mat4 matrix = ToRootMatrix();
    auto map = [&](float x, float y) { return glm::vec2(matrix * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 max = rect.Max();
    return {map(rect.min.x, rect.min.y), map(rect.min.x, max.y), map(max.x, max.y), map(max.x, rect.min.y)};
}

std::optional<glm::vec2> RectTransform::ScreenPosition() const {
    const Canvas* canvas = Object().GetComponentInParent<Canvas>(true);
    // Climbs through nested canvases to the outermost one, whose render mode and root matrices
    // apply to the whole tree.
    for (const Canvas* above = canvas; above;) {
        canvas = above;
        const SceneObject* parent = above->Object().Parent();
        above = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    }
    if (!canvas) return std::nullopt;
    const glm::vec4 root = ToRootMatrix() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    if (canvas->renderMode == Canvas::RenderMode::SCREEN_SPACE)
        return glm::vec2(canvas->RootToScreen() * root);
    const Camera* camera = canvas->EventCamera();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(glm::vec3(canvas->RootToWorld() * root)));
}

bool RectTransform::SetScreenPosition(const glm::vec2& screen) {
    const RectTransform* parent = ParentRectTransform();
    if (!parent) return false;
    const std::optional<glm::vec2> local = Canvas::ScreenToLocal(*parent, screen);
    if (!local) return false;
    // Both points are in the parent's space, where anchoredPosition shifts the pivot one for one,
    // so adding the difference works for any anchors.
    anchoredPosition += *local - LocalPosition();
    return true;
}

}  // namespace gs
