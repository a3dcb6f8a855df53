#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::test {

// A runtime on a manual clock (frames of `step` seconds) with an 800 x 600
// screen-space canvas at scale 1 (canvas units are pixels, the canvas's space
// has its origin at the screen centre) and an event system fed by hand.
struct WidgetFixture {
    static constexpr float WIDTH = 800.0f;
    static constexpr float HEIGHT = 600.0f;

    explicit WidgetFixture(double step = 0.1) : clock(step) {
        Canvas::SetScreenSize({WIDTH, HEIGHT});
        canvas.UpdateLayout();
    }
    ~WidgetFixture() { Canvas::SetScreenSize({0.0f, 0.0f}); }

    ManualClock clock;
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    EventSystem& events = runtime.CreateObject("EventSystem").AddComponent<EventSystem>();

    // A child of the canvas (or of `parent`) with a rectangle centred at `center`.
    SceneObject& Box(const std::string& name, glm::vec2 center = {0, 0}, glm::vec2 size = {100, 50},
                     SceneObject* parent = nullptr) {
        SceneObject& object = (parent ? *parent : canvasObject).AddChild(name);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = center;
        rect.sizeDelta = size;
        return object;
    }

    // Screen pixels of a canvas point given from the screen centre.
    static glm::vec2 Screen(glm::vec2 fromCenter) { return fromCenter + glm::vec2(WIDTH, HEIGHT) * 0.5f; }

    // One frame of the mouse at a point (from the screen centre).
    void Mouse(glm::vec2 at, bool down) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, Screen(at), down, glm::vec2(0.0f), false});
        events.Process(frame);
    }
    // Moves there, presses and releases.
    void Click(glm::vec2 at) {
        Mouse(at, false);
        Mouse(at, true);
        Mouse(at, false);
    }
    // Presses at `from`, moves to `to` and releases there.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Mouse(from, false);
        Mouse(from, true);
        Mouse(to, true);
        Mouse(to, false);
    }
    // One frame with a finger touching at a point, or lifted.
    void Touch(int finger, glm::vec2 at, bool touching) {
        UiInputFrame frame;
        if (touching) frame.pointers.push_back({finger, Screen(at), true, glm::vec2(0.0f), true});
        events.Process(frame);
    }
    // Runs frames for `seconds` of the manual clock.
    void RunFor(double seconds) {
        const int frames = int(seconds / clock.step + 0.5);
        runtime.Run(frames);
    }
};

}  // namespace gs::test
