#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gs {

class SceneRuntime;

// What an end-to-end test drives the game by: in a development release it
// logs, each time the set of controls on the screen has changed and then
// stayed the same for a moment, one line listing every usable-looking control
// that is shown on a screen-space canvas and lies on the screen (buttons,
// toggles, sliders, text inputs and tap areas with an action), each as
// "name=x,y,width,height,interactable" in window pixels from the top left.
// A button is named after its widget's object, a control after its own.
// Outside a development release it does nothing.
class WidgetReport : public Component {
public:
    // The start of the line.
    static constexpr const char* prefix = "WidgetReport: widgets ";
    // Frames the set must stay the same before it is logged.
    static constexpr int settleFrames = 12;

    // The controls on the screen now, as the line lists them (without the
    // prefix); `key`, when given, gets what decides whether the set has changed.
    static std::string Describe(const SceneRuntime& runtime, std::string* key = nullptr);

protected:
    void LateUpdate() override;

private:
    // The key of the set seen last, and of the set logged last.
    std::string candidate;
    int stableFrames = 0;
    std::string logged;
};

}  // namespace gs
