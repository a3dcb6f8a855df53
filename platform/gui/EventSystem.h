#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/gui/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gs {

class Canvas;
class Graphic;

// One pointer as the input reads it in a frame: the mouse (id -1, always
// present, hovering while up) or a finger (its id, present only while it
// touches, and over things only then). Screen pixels, origin at the bottom left.
struct PointerState {
    int id = -1;
    glm::vec2 position{0.0f};
    bool down = false;
    glm::vec2 scroll{0.0f};
    bool touch = false;
};

// Everything the interface takes from the input in one frame.
struct UiInputFrame {
    std::vector<PointerState> pointers;
    // Text typed in this frame (UTF-8), and the editing keys pressed.
    std::string text;
    std::vector<UiKey> keys;
};

// Turns pointer input into interface events. Each frame it casts every
// pointer against the raycast targets of the canvases (top-most first: screen
// canvases of higher sorting order, later graphics within a canvas, then
// world-space canvases nearest first), sends enter and exit as the pointer
// moves between objects, pointer down to the nearest handling ancestor of the
// object hit, begin drag once a pressed pointer has moved `pixelDragThreshold`
// pixels from where it went down, drag and end drag to the drag handler, and on
// release pointer up to the pressed object and a click when the release lands
// on the object that took the press and no other object has taken the press
// over as a drag. A finger enters what it touches when it goes down and leaves
// it when it lifts. Typed text and editing keys go to the selected object.
//
// The most recently enabled event system is the current one.
class EventSystem : public Component {
public:
    // A pointer hit: the graphic and the canvas it lies on.
    struct RaycastHit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };

    ~EventSystem() override;

    // The current event system, or null.
    static EventSystem* Current();

    // Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = DefaultPixelDragThreshold();
    // The threshold a new event system starts with (10 until set), for screens
    // of any density; setting it also sets it on every enabled event system.
    static int DefaultPixelDragThreshold();
    static void SetDefaultPixelDragThreshold(int pixels);
    // Read once per frame by Update; without it the system waits for Process.
    std::function<UiInputFrame()> inputSource;

    // Handles one frame of input.
    void Process(const UiInputFrame& frame);
    // Every raycast target under a screen point, top-most first (the canvases
    // are laid out first).
    std::vector<RaycastHit> RaycastAll(const glm::vec2& screen) const;

    // True when the pointer is over an interface object; with `ignoredLayer`,
    // only when some hovered object is on another layer.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    bool IsPointerOverGameObject(int pointerId, int ignoredLayer) const;
    // The state of a pointer as of its last event, or null for a pointer not seen
    // (a lifted finger is forgotten).
    const PointerEventData* GetLastPointerEventData(int pointerId) const;

    // The object that receives text and keys (an input field being edited).
    SceneObject* SelectedObject() const { return selected.Get(); }
    // Selects an object (null: none); the previous one is told it was deselected.
    void SetSelectedObject(SceneObject* object);

    // The nearest object from `start` up through its parents with an active and
    // enabled component implementing H, or null.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* start);
    // Calls `call` on every active and enabled H of the nearest handling object;
    // returns that object or null.
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* start, F&& call);
    // Calls `call` on every active and enabled H on the object itself; true when there was one.
    template <class H, class F>
    static bool Execute(SceneObject* object, F&& call);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPointer(const PointerState& state);
    void Release(PointerEventData& data, const Handle<SceneObject>& current);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, SceneObject* target);
    template <class H>
    static H* HandlerOn(const SceneObject& object, int index);

    std::map<int, PointerEventData> pointers;
    Handle<SceneObject> selected;
};

template <class H>
H* EventSystem::HandlerOn(const SceneObject& object, int index) {
    Component& component = object.ComponentAt(index);
    if (!component.IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(&component);
}

template <class H, class F>
bool EventSystem::Execute(SceneObject* object, F&& call) {
    if (!object || !object->ActiveInHierarchy()) return false;
    Handle<SceneObject> guard(object);
    bool handled = false;
    for (int i = 0; guard && i < object->ComponentCount(); ++i)
        if (H* handler = HandlerOn<H>(*object, i)) {
            handled = true;
            call(*handler);
        }
    return handled;
}

template <class H>
SceneObject* EventSystem::GetEventHandler(SceneObject* start) {
    for (SceneObject* object = start; object; object = object->Parent()) {
        if (!object->ActiveInHierarchy()) continue;
        for (int i = 0; i < object->ComponentCount(); ++i)
            if (HandlerOn<H>(*object, i)) return object;
    }
    return nullptr;
}

template <class H, class F>
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, F&& call) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace gs
