#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "widgets/GeneralRichText.h"

namespace gs {

// The waiting indicator of online play: a turning spinner with a text, shown
// while this device waits for the server or for other players (the main
// menu's lobby and matchmaking waits, the round engine's waits through the
// HUD). Once shown it stays up for at least `minWaitTime` seconds of real time
// when its owner waits for it to stop, so a short wait does not flicker.
class WaitingDisplay : public CopyableComponent<WaitingDisplay> {
public:
    // Least real seconds the indicator stays up for WaitForStop.
    static constexpr double minWaitTime = 2.0;
    // Real seconds between two steps of the spinner, and the step in degrees.
    static constexpr double spinnerStepTime = 0.125;
    static constexpr float spinnerStep = 45.0f;

    // The indicator with its label, shown and hidden as a whole.
    Handle<SceneObject> waitingDisplayGraphics;
    // The spinner glyph, turned while the indicator shows.
    Handle<SceneObject> spinner;
    Handle<GeneralRichText> text;
    // Real time at which the indicator was last shown.
    double startTime = 0.0;

    // Notes the real time, sets the text and shows the indicator.
    void StartDisplay(const std::string& newText);
    // Changes the text only (the menu's countdown).
    void SetText(const std::string& newText);
    // Hides the indicator at once.
    void StopDisplay();
    // Ends at once when the indicator is hidden, else hides it once it has been
    // up for `minWaitTime` real seconds and ends then.
    Routine WaitForStop();
    // Whether the indicator shows.
    bool IsShown() const;
    // The text it shows.
    std::string GetText() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace gs
