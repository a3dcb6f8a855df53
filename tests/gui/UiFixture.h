#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::test {

// A runtime with an 800 x 600 screen-space canvas (scale 1, so canvas units
// are pixels and the canvas's root space has its origin at the screen centre)
// and an event system driven by hand with synthetic pointer frames.
struct UiFixture {
    static constexpr float WIDTH = 800.0f;
    static constexpr float HEIGHT = 600.0f;

    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    EventSystem& events = runtime.CreateObject("EventSystem").AddComponent<EventSystem>();

    UiFixture() {
        Canvas::SetScreenSize({WIDTH, HEIGHT});
        canvas.UpdateLayout();
    }
    ~UiFixture() { Canvas::SetScreenSize({0.0f, 0.0f}); }

    // A child with a rectangle placed by a centre point anchor: `center` is in
    // the parent's space relative to its centre.
    static SceneObject& Box(SceneObject& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        SceneObject& object = parent.AddChild(name);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = center;
        rect.sizeDelta = size;
        return object;
    }
    // The same with an image that takes pointer hits.
    static UiImage& ImageBox(SceneObject& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        return Box(parent, name, center, size).AddComponent<UiImage>();
    }

    // Screen pixels of a point of the canvas given relative to the screen centre.
    static glm::vec2 Screen(glm::vec2 fromCenter) { return fromCenter + glm::vec2(WIDTH, HEIGHT) * 0.5f; }

    // One frame with the mouse at a point (relative to the screen centre).
    void Mouse(glm::vec2 at, bool down, glm::vec2 scroll = glm::vec2(0.0f)) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, Screen(at), down, scroll, false});
        events.Process(frame);
    }
    // Moves there, presses and releases.
    void Click(glm::vec2 at) {
        Mouse(at, false);
        Mouse(at, true);
        Mouse(at, false);
    }
    // One frame with a finger (or none when `touching` is false: it lifts).
    void Touch(int finger, glm::vec2 at, bool touching) {
        UiInputFrame frame;
        if (touching) frame.pointers.push_back({finger, Screen(at), true, glm::vec2(0.0f), true});
        events.Process(frame);
    }
    void Type(const std::string& text, std::vector<UiKey> keys = {}) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, glm::vec2(-100.0f), false, glm::vec2(0.0f), false});
        frame.text = text;
        frame.keys = std::move(keys);
        events.Process(frame);
    }
};

}  // namespace gs::test
