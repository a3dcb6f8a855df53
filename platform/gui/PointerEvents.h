#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"

namespace gs {

class SceneObject;

// What the event system knows of one pointer (the mouse, or one finger) and
// hands to the handlers it calls. Positions are screen pixels, origin at the
// bottom left.
struct PointerEventData {
    // -1 for the mouse, the finger id for a touch.
    int pointerId = -1;
    glm::vec2 position{0.0f};
    // Motion since the previous frame.
    glm::vec2 delta{0.0f};
    // Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    // The object under the pointer that received enter, and every object from it
    // up to its root that is being hovered.
    Handle<SceneObject> pointerEnter;
    std::vector<Handle<SceneObject>> hovered;
    // The top-most raycast target under the pointer now, and when it went down.
    Handle<SceneObject> pointerCurrentRaycast;
    Handle<SceneObject> pointerPressRaycast;
    // The object that took the press (and gets up and click), and the one that drags.
    Handle<SceneObject> pointerPress;
    Handle<SceneObject> pointerDrag;
    bool dragging = false;
    // Cleared once a drag taken by another object or a release ends the chance of a click.
    bool eligibleForClick = false;
    // A drag handler may clear it when it is called before the drag begins to drag at once.
    bool useDragThreshold = true;
    bool down = false;
    // Set by a handler that has dealt with the event.
    bool used = false;
};

// Components implement these to receive pointer events. The event system
// sends each event to the nearest object, from the one under the pointer up
// through its parents, with an active and enabled component that handles it;
// enter and exit go to every object the pointer comes into or leaves.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

// Called when the pointer goes down on a drag handler, before any drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

// The keys that editing controls react to.
enum class UiKey { BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, RETURN, ESCAPE };

// Receives typed text and editing keys while it is the selected object.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(UiKey key) = 0;
};

// Told when it stops being the selected object.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace gs
