/*
 * Slides the clock in and out and turns a number of seconds into lit and dimmed segments. SlideTo
 * is the one way a slide starts: it records the target, so OnDisable can finish a slide that is
 * cut off. Set touches only digits and sound and works independently of the slides.
 */
#include "ui/CountdownClock.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "widgets/GeneralColors.h"

namespace gs {

CountdownClock::CountdownClock(const CountdownClock& other)
    : CopyableComponent<CountdownClock, GeneralUiElement>(other),
      firstDigit(other.firstDigit),
      secondDigit(other.secondDigit),
      cardSymbolParent(other.cardSymbolParent) {}

void CountdownClock::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    for (Handle<GeneralImage>& segment : firstDigit) map.Remap(segment);
    for (Handle<GeneralImage>& segment : secondDigit) map.Remap(segment);
    map.Remap(cardSymbolParent);
    map.Remap(symbol);
}

std::uint32_t CountdownClock::LitColor() {
    return GeneralColors::darkGray;
}

std::uint32_t CountdownClock::UnlitColor() {
    return GeneralColors::display_dimmed;
}

std::uint8_t CountdownClock::Segments(int value) {
    // Bit i lights segment i (0 bottom-left, 1 top-left, 2 bottom-right,
    // 3 top-right, 4 top, 5 middle, 6 bottom). The 9 has no bottom bar.
    static constexpr std::uint8_t table[10] = {
        0b1011111,  // 0: all but the middle
        0b0001100,  // 1: the right side
        0b1111001,  // 2
        0b1111100,  // 3
        0b0101110,  // 4
        0b1110110,  // 5
        0b1110111,  // 6
        0b0011100,  // 7
        0b1111111,  // 8
        0b0111110,  // 9
    };
    return value >= 0 && value <= 9 ? table[value] : 0;
}

void CountdownClock::SetDigit(const Digit& digit, int value) {
    // A value outside 0 to 9 gives no bits, so -1 blanks the digit. For 1 the bits are 0001100:
    // segments 2 and 3 get the lit colour, the other five the unlit one.
    const std::uint8_t lit = Segments(value);
    for (int segment = 0; segment < 7; ++segment)
        if (GeneralImage* image = digit[size_t(segment)].Get())
            image->SetColor((lit >> segment) & 1 ? LitColor() : UnlitColor());
}

void CountdownClock::Awake() {
    GeneralUiElement::Awake();
    SetPositionY(HiddenPosition());
}

void CountdownClock::OnDisable() {
    // A slide cut off by hiding the clock ends at once where it was going.
    if (sliding) SetPositionY(slideTarget);
    sliding = false;
}

void CountdownClock::Activate(const CardSymbol* symbolTemplate) {
    if (CardSymbol* old = symbol.Get()) Runtime().Destroy(old->Object());
    symbol.Reset();
    if (symbolTemplate) {
        SceneObject& parent = cardSymbolParent ? *cardSymbolParent.Get() : Object();
        if (CardSymbol* copy = Runtime().Instantiate(*symbolTemplate, &parent)) {
            copy->SetColor(GeneralColors::offWhite);
            copy->SetSizeSmall();
            symbol = copy;
        }
    }
    SetPositionY(HiddenPosition());
    SlideTo(entryPosition_y);
}

void CountdownClock::Abort() {
    // Stopping comes first, since it would also end the slide started next.
    StopAllRoutines();
    SlideTo(HiddenPosition());
    // With lastTime back at -1, the value shown before the abort is drawn again when it is set.
    lastTime = -1;
}

void CountdownClock::Set(std::int32_t time) {
    if (time == lastTime) return;
    // For 12, tens is 1 and units 2; for 7, tens is 0 and the digit is blanked; for -3, units is
    // -3, so both digits are blank.
    const std::int32_t tens = time / 10;
    SetDigit(firstDigit, time >= 10 || time <= -10 ? tens : -1);
    const std::int32_t units = time - 10 * tens;
    SetDigit(secondDigit, units >= 0 ? units : -1);
    lastTime = time;
    if (time <= 4) ScreenSounds::Play(ScreenSounds::Sound::CLOCK_TICK);
}

// Waiting first makes the distance count from where the running slide ends, not from a point on
// its way.
Routine CountdownClock::Move(float distance) {
    while (slide.IsRunning()) co_await NextFrame();
    SlideTo(GetPosition().y + distance);
    if (slide.IsRunning()) co_await slide;
}

void CountdownClock::SlideTo(float y) {
    slide.Stop();
    slideTarget = y;
    sliding = true;
    slide = StartRoutine(Slide(y));
    // If the routine is already over here, there is no slide left for OnDisable to finish.
    if (!slide.IsRunning()) sliding = false;
}

Routine CountdownClock::Slide(float y) {
    Routine step = WaitForMoveY(y - GetPosition().y, moveTime);
    co_await std::move(step);
    SetPositionY(y);
    sliding = false;
}

}  // namespace gs
