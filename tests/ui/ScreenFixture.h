#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "model/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuiTemplates.h"
#include "ui/ScreenSounds.h"
#include "ui/ScreenTable.h"
#include "view/PrefabManager.h"
#include "widgets/UiSounds.h"

namespace gs::test {

// The in-game screen's blocks laid out as the game lays them out, on a
// manual clock (60 frames a second) and a screen of `size` pixels, with an
// event system fed by hand with synthetic pointer frames. Sounds and
// analytics events are recorded by name; game messages are switched on.
struct ScreenFixture {
    explicit ScreenFixture(glm::vec2 size = {1920.0f, 1080.0f}) : screenSize(size) {
        Canvas::SetScreenSize(size);
        GameManager::settings().showGameMessages = true;
        analyticsWasOn = Analytics::SetEnabled(false);
        analyticsId =
            Analytics::Subscribe([this](const AnalyticsEvent& event) { analytics.push_back(event); });
        ScreenSounds::Install({[this](ScreenSounds::Sound sound, float) {
                                   sounds.push_back(sound == ScreenSounds::Sound::CLOCK_TICK ? "tick"
                                                                                             : "action");
                               },
                               [this](const ScreenSounds::Clip&, float) { sounds.push_back("clip"); }});
        UiSounds::Install({[this] { sounds.push_back("click"); }, {}, {}, {}, {}});
        GuiTemplates::Register(runtime);
        GuiTemplates::SetUpCanvas(canvasObject);
        canvas.UpdateLayout();
        screen = ScreenTable::Build(canvasObject, GuiTemplates::BlockScreen());
        GuiTemplates::Connect(screen);
    }
    ~ScreenFixture() {
        Analytics::Unsubscribe(analyticsId);
        Analytics::SetEnabled(analyticsWasOn);
        ScreenSounds::Uninstall();
        UiSounds::Uninstall();
        GameManager::settings().showGameMessages = false;
        Canvas::SetScreenSize({0.0f, 0.0f});
    }

    glm::vec2 screenSize;
    std::vector<std::string> sounds;
    std::vector<AnalyticsEvent> analytics;
    bool analyticsWasOn = true;
    int analyticsId = 0;

    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    PrefabManager& registry = runtime.CreateObject("Registry").AddComponent<PrefabManager>();
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    EventSystem& events = runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
    ScreenWidgets screen;

    // Canvas units per screen pixel.
    float UnitsPerPixel() const { return 1.0f / canvas.ScaleFactor(); }

    // One frame of pointer input: the mouse at a screen pixel (origin at the bottom left).
    void Mouse(glm::vec2 pixel, bool down) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, pixel, down, glm::vec2(0.0f), false});
        events.Process(frame);
    }
    // Presses at `from`, moves in `steps` equal frames (one game frame each) to `to`, releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Mouse(from, false);
        Mouse(from, true);
        for (int i = 1; i <= steps; ++i) {
            Mouse(from + (to - from) * (float(i) / float(steps)), true);
            runtime.Step();
        }
        Mouse(to, false);
    }
    void Click(glm::vec2 pixel) {
        Mouse(pixel, false);
        Mouse(pixel, true);
        Mouse(pixel, false);
    }
    // Runs frames for `seconds` of game time.
    void RunFor(double seconds) { runtime.Run(int(seconds * 60.0 + 0.5)); }
};

}  // namespace gs::test
