/*
 * Keeps a number and mirrors it in the anchors of a fill and a handle. Setters and pointer input
 * meet in Set, which clamps, stores, redraws and then notifies, so a listener already sees the new
 * value and visuals. Pointer positions first become a fraction of a rectangle, reversed when the
 * direction asks for it.
 */
#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Canvas.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

float Slider::Clamped(float raw) const {
    // The range may be given backwards, but std::clamp needs its bounds in order. NaN and both
    // infinities fall to the low end.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float result = std::clamp(std::isfinite(raw) ? raw : low, low, high);
    if (wholeNumbers) result = std::nearbyint(result);
    return result;
}

void Slider::Set(float newValue, bool notify) {
    const float clamped = Clamped(newValue);
    const bool changed = clamped != value;
    value = clamped;
    // Redrawn even when the value is unchanged, because a new range alone moves the fraction.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Works for a backwards range too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float fraction = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The other axis keeps its
        // anchors.
        fill->anchorMin[axis] = Reversed() ? 1.0f - fraction : 0.0f;
        fill->anchorMax[axis] = Reversed() ? 1.0f : fraction;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = Reversed() ? 1.0f - fraction : fraction;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::UpdateFromPointer(const glm::vec2& screen) {
    const RectTransform* area = nullptr;
    // The parent is measured because the handle itself moves as the value changes.
    if (const RectTransform* handle = handleRect.Get()) area = handle->ParentRectTransform();
    if (!area)
        if (const RectTransform* fill = fillRect.Get()) area = fill->ParentRectTransform();
    if (!area) area = Object().GetComponent<RectTransform>();
    if (!area) return;
    const std::optional<glm::vec2> local = Canvas::ScreenToLocal(*area, screen);
    const RectTransform::Rect rect = area->GetRect();
    const int axis = Axis();
    if (!local || rect.size[axis] <= 0.0f) return;
    // In a rectangle starting at -50 and 200 long, a pointer at 30 gives 80 / 200 = 0.4, or 0.6
    // once reversed.
    float fraction = std::clamp(((*local)[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
    if (Reversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(PointerEventData& event) {
    // The base records the press even when the slider is not usable.
    Selectable::OnPointerDown(event);
    if (Usable()) UpdateFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (Usable()) UpdateFromPointer(event.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

}  // namespace gs
