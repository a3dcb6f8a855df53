#pragma once

#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiEvent.h"

namespace gs {

// A value between `minValue` and `maxValue` (whole numbers only when asked)
// shown by a fill and a handle, set by pressing and dragging along the slider
// (at once, with no drag threshold) or from code. Listeners hear every change,
// the ones made from code included; SetValueWithoutNotify changes it quietly.
// The pointer is measured along the handle's parent rectangle (else the fill's
// parent, else the slider's own).
class Slider : public CopyableComponent<Slider, Selectable>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LEFT_TO_RIGHT;
    UiEvent<float> onValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    // Changing the range or rounding brings the value into it (telling the listeners).
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return value; }
    void SetValue(float newValue) { Set(newValue, true); }
    void SetValueWithoutNotify(float newValue) { Set(newValue, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    // Pressing and dragging set the value from the pointer; drags begin at once.
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    // A copy points at the copies of its parts.
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    float Clamped(float raw) const;
    void UpdateVisuals();
    void UpdateFromPointer(const glm::vec2& screen);
    int Axis() const {
        return direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM;
    }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
};

}  // namespace gs
