#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class SceneObject;

// The countdown clock (the time source of the frame loop is the other Clock):
// two seven-segment digits and the symbol of what is being timed, in a box
// that hangs from the top edge of the screen. It slides down into view when a
// timer starts and back up when it is aborted; it shows whole seconds and
// ticks in the last five. The box turns about its top edge:
// at y = 20 it shows, at y = its height + 20 it is out of view.
//
// Every slide goes from where the clock is to its target and replaces the
// slide before it, so the clock always ends where the last request sent it.
class CountdownClock : public CopyableComponent<CountdownClock, GeneralUiElement> {
public:
    // The seven segments of a digit: 0 bottom-left, 1 top-left, 2 bottom-right,
    // 3 top-right, 4 top, 5 middle, 6 bottom.
    using Digit = std::array<Handle<GeneralImage>, 7>;

    // The y of the shown clock.
    static constexpr float entryPosition_y = 20.0f;
    // Seconds of one slide.
    static constexpr float moveTime = 0.5f;

    Digit firstDigit;
    Digit secondDigit;
    // Where the symbol is placed.
    Handle<SceneObject> cardSymbolParent;
    // The symbol shown beside the digits.
    Handle<CardSymbol> symbol;
    // The value shown last; -1 before the first and after an abort.
    std::int32_t lastTime = -1;

    CountdownClock() = default;
    // A copy takes the settings, not the slide, the symbol or the value shown.
    CountdownClock(const CountdownClock& other);

    // The lit segments of a digit value (bit i for segment i); none for values
    // outside 0 to 9.
    static std::uint8_t Segments(int value);

    // Puts up the clock with a copy of `symbolTemplate`, sliding it down into view.
    void Activate(const CardSymbol* symbolTemplate);
    // Shows `time` seconds; the same value again changes nothing. The tens
    // digit is blank below 10, the units digit for negative times; from 4
    // down every new value ticks.
    void Set(std::int32_t time);
    // Slides the clock back up out of view, from wherever it is.
    void Abort();
    // Waits for a running slide to end, then slides the clock by `distance`.
    Routine Move(float distance);
    // Lights a digit's segments for `value`.
    static void SetDigit(const Digit& digit, int value);
    // True while a slide runs.
    bool MoveInProgress() const { return slide.IsRunning(); }
    // The colours of a lit and an unlit segment.
    static std::uint32_t LitColor();
    static std::uint32_t UnlitColor();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // Replaces a running slide by one to `y`.
    void SlideTo(float y);
    Routine Slide(float y);
    float HiddenPosition() const { return GetHeight() + entryPosition_y; }

    RoutineHandle slide;
    // Where the last slide goes, and whether it is still under way.
    float slideTarget = 0.0f;
    bool sliding = false;
};

}  // namespace gs
