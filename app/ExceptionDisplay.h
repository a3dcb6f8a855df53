#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class GeneralButton;
class Label;
class SceneObject;

// The on-screen error log. It keeps the last 50 lines of the game's log in a
// ring and opens its panel whenever an error is logged, showing the newest
// line first and the older ones after it, newest first; the panel's mail
// button sends the text to the support address as a mail report, its close
// button hides it. Lines logged on other threads reach it on the main thread
// (the log hands them over once per frame), so the panel is only ever touched
// there. It lives in the boot scene and so in every scene.
class ExceptionDisplay : public Component {
public:
    static constexpr int ringSize = 50;
    // Longest mail body sent (the newest part of the text), so that the mail
    // link stays within what a command line can carry.
    static constexpr size_t maxMailBody = 24000;

    // Scene references.
    Handle<Label> displayText;
    Handle<SceneObject> background;
    Handle<GeneralButton> mailButton;
    Handle<GeneralButton> closeButton;
    // The address of the mail report (a setting).
    std::string supportAddress = "support@gearsprint.example";

    // The ring of captured lines and the number captured minus one.
    std::array<std::string, ringSize> queue;
    int32_t count = -1;

    // The display of the boot scene, or null.
    static ExceptionDisplay* instance;

    ~ExceptionDisplay() override;

    // Opens the panel with the captured lines; `stackTrace` follows the newest.
    void DisplayLogs(const std::string& stackTrace = {});
    // The text the panel shows for the current ring.
    std::string PanelText(const std::string& stackTrace = {}) const;
    // Hides the panel (its close button).
    void DeactivateLogs();
    // Opens the mail report of the panel's text (its mail button); false when
    // the link could not be opened.
    bool SendMail();
    // True while the panel shows.
    bool IsShowing() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Capture(int level, const std::string& text);
    int subscription = 0;
};

}  // namespace gs
