#pragma once

#include <string>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// A strip of text that hangs from the top edge of the screen: its height
// follows its text, and it slides down into view and back up out of it. The
// strip's rectangle turns about its top edge; at y = 20 it shows (its top 20
// units stay above the screen's edge), at y = its height + 20 it is out of
// view, where it waits when it wakes. Slides never overlap: one asked for
// while another runs starts where that one ends. The height grows or shrinks
// at a steady rate while the label is hidden, independently of the slides.
class TextGameMessage : public CopyableComponent<TextGameMessage, GeneralUiElement> {
public:
    // Label height to strip height.
    static constexpr float padding = 100.0f;
    // Height change in canvas units per second.
    static constexpr float moveHeightSpeed = 600.0f;
    // Seconds of one slide.
    static constexpr float moveTime = 0.3f;
    // The y of a shown strip.
    static constexpr float entryPosition_y = 20.0f;

    Handle<GeneralRichText> gameText;
    // The least height of the strip.
    float minTextHeight = 120.0f;

    TextGameMessage() = default;
    // A copy takes the settings, not the slides or the height of the original.
    TextGameMessage(const TextGameMessage& other);

    // Shows `text` and grows or shrinks the strip to fit it (the label stays
    // hidden until the strip has its new height).
    void Setup(const std::string& text);
    // Slides the strip to the anchored y `targetPosition` once any slide before
    // it has ended, marking it shown or hidden.
    Routine Move(float targetPosition, bool active);
    // Slides the strip into view, or out of view.
    void Activate();
    void Deactivate();

    // True from the request that slides the strip in until the request that
    // slides it out: the strip is shown or on its way in.
    bool isActive() const { return shown; }
    // True while a slide runs or waits for the one before it.
    bool IsMoving() const { return pendingSlides > 0; }
    // The height the strip has or heads to.
    float FinalHeight() const { return finalHeight; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // Grows or shrinks the strip to `target` at the steady rate, the label hidden meanwhile.
    Routine WaitForHeight(float target);
    // The y the last request wants: shown or out of view.
    float RestingPosition() const;

    bool moveInProgress = false;
    bool shown = false;
    int pendingSlides = 0;
    float finalHeight = 0.0f;
    RoutineHandle heightRoutine;
    // Set while a new text stops the height animation, which then keeps its height.
    bool restartingHeight = false;
};

}  // namespace gs
