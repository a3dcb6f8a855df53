#pragma once

#include <functional>
#include <vector>

#include "platform/gui/PointerEvents.h"
#include "widgets/GeneralImage.h"

namespace gs {

// An image (usually over the whole screen) that catches pointer events and
// runs ordered lists of callbacks on pointer down, pointer up and click, while
// `activatedCallbacks` is set. A caller waiting for a tap polls a flag of its
// own and takes a CallbackCount of 0 as a sign that someone reset the blocker.
class RaycastBlockerUI : public CopyableComponent<RaycastBlockerUI, GeneralImage>,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler {
public:
    using Callback = std::function<void()>;

    std::vector<Callback> pointerDownCallback;
    std::vector<Callback> pointerUpCallback;
    std::vector<Callback> pointerClickCallback;
    // Set when the blocker wakes; the lists run only while it is true.
    bool activatedCallbacks = false;

    RaycastBlockerUI() = default;
    // A copy starts with empty lists, as a new blocker does.
    RaycastBlockerUI(const RaycastBlockerUI& other)
        : CopyableComponent<RaycastBlockerUI, GeneralImage>(other) {}

    // Append to the pointer-down, pointer-up or click list.
    void SetPointerDownCallback(Callback callback);
    void SetPointerUpCallback(Callback callback);
    void SetPointerClickCallback(Callback callback);
    // Appends to the click list a callback that runs only for a tap: a click of
    // a pointer that has not moved beyond the drag threshold since it went down.
    void SetPointerTimedClickCallback(Callback callback);
    // Empties all three lists.
    void ResetCallbacks();
    // The callbacks of all three lists together.
    int CallbackCount() const;
    // Whether the image catches pointer events at all.
    void SetRaycastTarget(bool status);
    // Shows or hides the blocker's object.
    void SetActive(bool status);

    // Run the matching list in the order of addition.
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

protected:
    void Awake() override;

private:
    void Run(const std::vector<Callback>& callbacks) const;
};

}  // namespace gs
