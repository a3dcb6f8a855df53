/*
 * Collects callbacks in three lists and runs the matching one when a pointer event arrives. All
 * three handlers go through Run, which drops the event while `activatedCallbacks` is false but
 * leaves the lists as they are.
 */
#include "widgets/RaycastBlockerUI.h"

#include "platform/scene/SceneObject.h"
#include "widgets/UiPointer.h"

namespace gs {

void RaycastBlockerUI::Awake() {
    // The base class wakes first, then the callbacks are switched on.
    GeneralImage::Awake();
    activatedCallbacks = true;
}

void RaycastBlockerUI::SetPointerDownCallback(Callback callback) {
    pointerDownCallback.push_back(std::move(callback));
}

void RaycastBlockerUI::SetPointerUpCallback(Callback callback) {
    pointerUpCallback.push_back(std::move(callback));
}

void RaycastBlockerUI::SetPointerClickCallback(Callback callback) {
    pointerClickCallback.push_back(std::move(callback));
}

void RaycastBlockerUI::SetPointerTimedClickCallback(Callback callback) {
    // The movement test happens at click time, not on registration. The wrapper is itself a
    // non-empty callback, so it counts in CallbackCount even when the tap is ignored.
    pointerClickCallback.push_back([callback = std::move(callback)] {
        if (callback && !UiPointer::HasMovedSinceLastPointerDown()) callback();
    });
}

void RaycastBlockerUI::ResetCallbacks() {
    pointerDownCallback.clear();
    pointerUpCallback.clear();
    pointerClickCallback.clear();
}

int RaycastBlockerUI::CallbackCount() const {
    return static_cast<int>(pointerDownCallback.size() + pointerUpCallback.size() +
                            pointerClickCallback.size());
}

void RaycastBlockerUI::SetRaycastTarget(bool status) {
    if (image) image->raycastTarget = status;
}

void RaycastBlockerUI::SetActive(bool status) {
    Object().SetActive(status);
}

void RaycastBlockerUI::Run(const std::vector<Callback>& callbacks) const {
    if (!activatedCallbacks) return;
    // A callback that adds to or resets the lists changes the next event, never this one.
    const std::vector<Callback> snapshot = callbacks;
    // Iterating the copy also keeps a running callback alive if it calls ResetCallbacks, which
    // destroys the stored one.
    for (const Callback& callback : snapshot)
        if (callback) callback();
}

void RaycastBlockerUI::OnPointerDown(PointerEventData&) {
    Run(pointerDownCallback);
}

void RaycastBlockerUI::OnPointerUp(PointerEventData&) {
    Run(pointerUpCallback);
}

void RaycastBlockerUI::OnPointerClick(PointerEventData&) {
    Run(pointerClickCallback);
}

}  // namespace gs
