/*
 * Turns a frame of pointer, text and key input into calls on handler components. Update pulls the
 * frame from inputSource and hands it to Process, which takes each pointer through a raycast,
 * enter and exit, press, then release or drag, then scroll. Text and keys follow, so they reach
 * whatever the pointers left selected. The data kept per pointer id carries press, drag and hover
 * state from one frame to the next. Handlers may destroy objects, so targets are held by handle
 * and read again after calls.
 */
#include "platform/gui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Enabled systems in the order they were enabled. The function-local static is built on first use,
// so it is ready for whichever system is enabled first.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

int defaultDragThreshold = 10;

}  // namespace

EventSystem::~EventSystem() {
    // Covers destruction without a preceding OnDisable, which would leave Current a dangling
    // pointer; erasing an absent entry does nothing.
    std::erase(EnabledSystems(), this);
}

EventSystem* EventSystem::Current() {
    return EnabledSystems().empty() ? nullptr : EnabledSystems().back();
}

int EventSystem::DefaultPixelDragThreshold() {
    return defaultDragThreshold;
}

void EventSystem::SetDefaultPixelDragThreshold(int pixels) {
    defaultDragThreshold = pixels;
    // A system that exists but is disabled keeps its old threshold.
    for (EventSystem* system : EnabledSystems()) system->pixelDragThreshold = pixels;
}

void EventSystem::OnEnable() {
    // Erasing first keeps one entry per system and moves a re-enabled one to the end, where
    // Current looks.
    std::erase(EnabledSystems(), this);
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
}

void EventSystem::Update() {
    if (inputSource) Process(inputSource());
}

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(const glm::vec2& screen) const {
    std::vector<Canvas*> canvases = Canvas::RootCanvases(Object().Runtime());
    for (Canvas* canvas : canvases) canvas->UpdateLayout();
    struct Candidate {
        Canvas* canvas;
        glm::vec2 root;
        float distance;
    };
    std::vector<Candidate> screenCanvases, worldCanvases;
    for (Canvas* canvas : canvases) {
        float distance = 0.0f;
        const std::optional<glm::vec2> root = canvas->ScreenToRoot(screen, &distance);
        if (!root) continue;
        (canvas->renderMode == Canvas::RenderMode::SCREEN_SPACE ? screenCanvases : worldCanvases)
            .push_back({canvas, *root, distance});
    }
    std::reverse(screenCanvases.begin(), screenCanvases.end());
    // Stable, so canvases at equal distance keep their list order: distances 5, 2, 5 become 2,
    // then the first 5, then the second.
    std::stable_sort(worldCanvases.begin(), worldCanvases.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    screenCanvases.insert(screenCanvases.end(), worldCanvases.begin(), worldCanvases.end());

    std::vector<RaycastHit> hits;
    for (const Candidate& candidate : screenCanvases) {
        std::vector<RaycastHit> inCanvas;
        candidate.canvas->ForEachGraphic(
            [&](Graphic& graphic, const std::optional<RectTransform::Rect>& clip) {
                if (!graphic.raycastTarget) return;
                const RectTransform* rect = graphic.Rect();
                if (!rect) return;
                // The clip is in root space and takes the root point as it is; HitTest needs the
                // graphic's own space, hence the inverse matrix after it.
                if (clip && !clip->Contains(candidate.root)) return;
                const glm::vec2 local =
                    glm::vec2(glm::inverse(rect->ToRootMatrix()) * glm::vec4(candidate.root, 0.0f, 1.0f));
                if (graphic.HitTest(local)) inCanvas.push_back({&graphic, candidate.canvas});
            },
            true);
        // Later graphics lie on top, so each canvas's hits are appended backwards: visited A, B, C
        // gives C, B, A.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

void EventSystem::Process(const UiInputFrame& frame) {
    // Pointers that are gone (lifted fingers) are released and forgotten.
    std::vector<PointerState> states = frame.pointers;
    // Only collected here, because ProcessPointer can erase from the map this loop walks.
    for (const auto& [id, data] : pointers) {
        const bool present = std::any_of(states.begin(), states.end(),
                                         [id](const PointerState& state) { return state.id == id; });
        // Reported as up at its last position, so the release lands where the pointer was last
        // seen; the touch flag makes ProcessPointer forget it if it was down.
        if (!present) states.push_back({id, data.position, false, glm::vec2(0.0f), true});
    }
    for (const PointerState& state : states) ProcessPointer(state);

    if (SceneObject* target = selected.Get()) {
        if (!frame.text.empty())
            Execute<ITextInputHandler>(target,
                                       [&](ITextInputHandler& handler) { handler.OnTextInput(frame.text); });
        // The selection is read again for each key: if the first key's handler clears it, Execute
        // gets null and the remaining keys go nowhere.
        for (UiKey key : frame.keys)
            Execute<ITextInputHandler>(selected.Get(),
                                       [&](ITextInputHandler& handler) { handler.OnKey(key); });
    }
}

void EventSystem::ProcessPointer(const PointerState& state) {
    auto [entry, added] = pointers.try_emplace(state.id);
    PointerEventData& data = entry->second;
    if (added) {
        data.pointerId = state.id;
        // A new pointer starts at its reported position, so its first delta is zero instead of a
        // jump from the default position.
        data.position = state.position;
    }
    data.delta = state.position - data.position;
    data.position = state.position;
    data.scrollDelta = state.scroll;

    const std::vector<RaycastHit> hits = RaycastAll(state.position);
    // Held by handle: any handler below may destroy it.
    const Handle<SceneObject> current(hits.empty() ? nullptr : &hits.front().graphic->Object());
    data.pointerCurrentRaycast = current;

    // Both are edges against the stored state, so a pointer held for several frames counts as
    // pressed in the first only.
    const bool pressed = state.down && !data.down;
    const bool released = !state.down && data.down;

    // A finger that is up hovers over nothing; its exits are sent by the release below.
    if (!state.touch || state.down) HandleEnterExit(data, current.Get());

    if (pressed) {
        data.down = true;
        data.used = false;
        data.eligibleForClick = true;
        // With down now set, this same frame also reaches ProcessDrag, which returns on a zero
        // delta before sending OnDrag.
        data.delta = glm::vec2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = state.position;
        data.pointerPressRaycast = current;
        // Pressing elsewhere, or on nothing, ends the selection; pressing something beneath the
        // selected object in the hierarchy keeps it.
        if (SceneObject* chosen = selected.Get();
            chosen && !(current && chosen->IsAncestorOf(*current.Get())))
            SetSelectedObject(nullptr);
        Handle<SceneObject> press = GetEventHandler<IPointerDownHandler>(current.Get());
        Execute<IPointerDownHandler>(press.Get(),
                                     [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
        // The click handler takes the press when nothing handles pointer down, or when the down
        // handler destroyed its object.
        if (!press) press = GetEventHandler<IPointerClickHandler>(current.Get());
        data.pointerPress = press;
        // Looked up separately from the press, so a button can take the press while a parent that
        // scrolls takes the drag.
        data.pointerDrag = GetEventHandler<IDragHandler>(current.Get());
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(),
            [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
    }

    if (released) {
        Release(data, current);
        if (state.touch) {
            HandleEnterExit(data, nullptr);
            // Erasing destroys what data refers to, so nothing may use it afterwards, hence the
            // return.
            pointers.erase(state.id);
            return;
        }
    } else if (data.down)
        ProcessDrag(data);

    if (state.scroll != glm::vec2(0.0f))
        ExecuteHierarchy<IScrollHandler>(current.Get(),
                                         [&](IScrollHandler& handler) { handler.OnScroll(data); });
}

void EventSystem::Release(PointerEventData& data, const Handle<SceneObject>& current) {
    data.down = false;
    SceneObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Read again, since OnPointerUp may have destroyed the object.
    press = data.pointerPress.Get();
    // The search climbs from the object under the pointer, so releasing on a child of the pressed
    // object still clicks unless something nearer handles clicks. An object that took both press
    // and drag stays eligible too.
    if (press && data.eligibleForClick && press == GetEventHandler<IPointerClickHandler>(current.Get()))
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    // Cleared only after the handlers have run, so they still see which objects were pressed and
    // dragged.
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerPressRaycast.Reset();
    data.pointerDrag.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        // Measured from the press position, not per frame, so slow movement adds up. With a
        // threshold of 10, going from (100, 100) to (106, 107) is about 9.2 and waits, while (106,
        // 108) is exactly 10 and begins the drag.
        const float moved = glm::length(data.position - data.pressPosition);
        if (data.useDragThreshold && moved < float(pixelDragThreshold)) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (data.delta == glm::vec2(0.0f)) return;
    // A drag taken by another object than the pressed one ends the press: no click.
    if (SceneObject* press = data.pointerPress.Get(); press != drag) {
        // In later frames of such a drag the press is already null, and Execute then does nothing.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.pointerPressRaycast.Reset();
    }
    // Taken from the handle, not from the pointer above, as the begin and up handlers may have
    // destroyed the object.
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& handler) { handler.OnDrag(data); });
}

// Tells objects the pointer left and entered, ancestors included, innermost first, and keeps
// hovered equal to the entered ones.
void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* target) {
    std::erase_if(data.hovered, [](const Handle<SceneObject>& object) { return !object; });
    const Handle<SceneObject> targetHandle(target);
    SceneObject* old = data.pointerEnter.Get();
    // With no target, or an old one that is gone, everything still hovered is exited. If a button
    // inside a panel is destroyed under the pointer, the panel gets an exit and then a fresh
    // enter.
    if (!target || !old) {
        const std::vector<Handle<SceneObject>> leaving = data.hovered;
        data.hovered.clear();
        for (const Handle<SceneObject>& object : leaving)
            Execute<IPointerExitHandler>(object.Get(),
                                         [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
        // An exit handler may have destroyed the target, so it is read back through its handle.
        target = targetHandle.Get();
        if (!target) {
            data.pointerEnter.Reset();
            return;
        }
        old = nullptr;
    }
    if (old == target) return;
    // The nearest object both the old and the new target lie in stays entered.
    SceneObject* common = old;
    while (common && !common->IsAncestorOf(*target)) common = common->Parent();
    // The chains are gathered first: a handler may destroy what it is told about.
    std::vector<Handle<SceneObject>> leaving, entering;
    // Moving from A to B inside the same panel makes the panel common: A is exited, B entered, and
    // the panel hears nothing. With no common object both loops run up to the root.
    for (SceneObject* object = old; object && object != common; object = object->Parent())
        leaving.push_back(object);
    for (SceneObject* object = target; object && object != common; object = object->Parent())
        entering.push_back(object);
    for (const Handle<SceneObject>& object : leaving) {
        std::erase_if(data.hovered,
                      [&](const Handle<SceneObject>& hovered) { return !hovered || hovered == object; });
        Execute<IPointerExitHandler>(object.Get(),
                                     [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
    }
    // Switched between the two loops, so exit handlers see the old object here and enter handlers
    // the new one.
    data.pointerEnter = targetHandle;
    for (const Handle<SceneObject>& object : entering) {
        if (!object) continue;
        data.hovered.push_back(object);
        Execute<IPointerEnterHandler>(object.Get(),
                                      [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

bool EventSystem::IsPointerOverGameObject(int pointerId, int ignoredLayer) const {
    if (!IsPointerOverGameObject(pointerId)) return false;
    // The hovered list includes ancestors, so a single parent on another layer is enough for true.
    for (const Handle<SceneObject>& object : GetLastPointerEventData(pointerId)->hovered)
        if (object && object->layer != ignoredLayer) return true;
    return false;
}

// Map nodes do not move, so the result stays valid while other pointers come and go, until this
// entry is erased.
const PointerEventData* EventSystem::GetLastPointerEventData(int pointerId) const {
    const auto found = pointers.find(pointerId);
    return found == pointers.end() ? nullptr : &found->second;
}

void EventSystem::SetSelectedObject(SceneObject* object) {
    SceneObject* previous = selected.Get();
    if (previous == object) return;
    // Stored before the call, so an OnDeselect handler that asks for the selection sees the new
    // one. Execute skips inactive objects, so an inactive previous object is not told.
    selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& handler) { handler.OnDeselect(); });
}

}  // namespace gs
