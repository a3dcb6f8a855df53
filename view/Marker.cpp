/*
 * Converts between world points and a marker's place on its canvas. Place writes the turn and the
 * anchored position; WorldPosition and Heading work the other way, through the same canvas matrix
 * and the same Flat() turn. The remaining queries read the state of the marker's live graphics.
 */
#include "view/Marker.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "widgets/GeneralImage.h"

namespace gs {
namespace {

// The world matrix of a rectangle's own space, through its canvas.
glm::mat4 RectToWorld(const RectTransform& rect) {
    const Canvas* canvas = rect.Object().GetComponentInParent<Canvas>(true);
    const glm::mat4 toWorld = canvas ? canvas->RootToWorld() : glm::mat4(1.0f);
    return toWorld * rect.ToRootMatrix();
}

}  // namespace

glm::quat Marker::Flat() {
    return glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
}

void Marker::Place(const glm::vec3& position, const glm::quat& heading) {
    SceneObject& object = Object();
    // The turn is set even when there is no rectangle or parent to place the marker in.
    object.SetRotation(heading * Flat());
    RectTransform* own = object.GetComponent<RectTransform>();
    RectTransform* parent = own ? own->ParentRectTransform() : nullptr;
    if (!own || !parent) return;
    const glm::vec3 local = glm::vec3(glm::inverse(RectToWorld(*parent)) * glm::vec4(position, 1.0f));
    const RectTransform::Rect area = parent->GetRect();
    // The anchored position counts from the anchor, not from the parent's origin. In an area from
    // -0.5 to 0.5 with `anchorMin` 0, the anchor is at -0.5, so a local 2 is stored as 2.5. Making
    // both anchors equal keeps the anchor a single point.
    const glm::vec2 anchor = area.min + area.size * own->anchorMin;
    own->anchorMax = own->anchorMin;
    own->anchoredPosition = glm::vec2(local) - anchor;
}

glm::vec3 Marker::WorldPosition() const {
    const RectTransform* own = Object().GetComponent<RectTransform>();
    if (!own) return Object().Position();
    return glm::vec3(RectToWorld(*own) * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

glm::quat Marker::Heading() const {
    // Place stores heading * Flat(), so multiplying by the inverse on the right leaves the
    // heading.
    return Object().Rotation() * glm::inverse(Flat());
}

std::uint32_t Marker::Color() const {
    for (const Handle<GeneralGraphic>& graphic : graphics)
        if (graphic) return graphic->GetColor();
    // With no live graphic the colour is 0, the same value as transparent black.
    return 0u;
}

bool Marker::Shown() const {
    if (!Object().ActiveInHierarchy()) return false;
    for (const Handle<GeneralGraphic>& graphic : graphics)
        if (graphic)
            if (const Graphic* drawn = graphic->GetMaskableGraphic()) return drawn->Enabled();
    return false;
}

bool Marker::Outlined() const {
    // Graphics that are not images are passed over; the first image decides, and one without an
    // outline counts as not outlined.
    for (const Handle<GeneralGraphic>& graphic : graphics)
        if (const auto* image = dynamic_cast<const GeneralImage*>(graphic.Get()))
            return image->outline && image->outline->Enabled();
    return false;
}

}  // namespace gs
