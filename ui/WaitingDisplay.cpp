/*
 * Keeps no flag for whether the indicator shows: the active state of its graphics object is the
 * one source. StartDisplay stamps the real time, from which Update derives the spinner's angle and
 * WaitForStop the least time on screen.
 */
#include "ui/WaitingDisplay.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/scene/CloneMap.h"

namespace gs {

void WaitingDisplay::RemapReferences(const CloneMap& map) {
    map.Remap(waitingDisplayGraphics);
    map.Remap(spinner);
    map.Remap(text);
}

void WaitingDisplay::Awake() {
    if (waitingDisplayGraphics) waitingDisplayGraphics->SetActive(false);
}

void WaitingDisplay::Update() {
    if (!IsShown() || !spinner) return;
    // Whole steps since the start, wrapped at 8 because 8 times 45 degrees is a full turn: after
    // 1.3 seconds, floor(10.4) = 10 steps, 10 mod 8 = 2, so the glyph stands at -90 degrees.
    const double steps = std::floor((Clock::Current().RealTime() - startTime) / spinnerStepTime);
    spinner->SetLocalEulerAngles({0.0f, 0.0f, -spinnerStep * float(std::fmod(steps, 8.0))});
}

void WaitingDisplay::StartDisplay(const std::string& newText) {
    startTime = Clock::Current().RealTime();
    SetText(newText);
    if (waitingDisplayGraphics) waitingDisplayGraphics->SetActive(true);
}

void WaitingDisplay::SetText(const std::string& newText) {
    if (text) text->SetText(newText);
}

void WaitingDisplay::StopDisplay() {
    if (waitingDisplayGraphics) waitingDisplayGraphics->SetActive(false);
}

Routine WaitingDisplay::WaitForStop() {
    // The handle is tested again after each frame, because the display may be gone by the time the
    // routine resumes.
    Handle<WaitingDisplay> self(this);
    while (self && self->IsShown()) {
        if (Clock::Current().RealTime() - self->startTime >= minWaitTime) {
            self->StopDisplay();
            co_return;
        }
        co_await NextFrame();
    }
}

bool WaitingDisplay::IsShown() const {
    return waitingDisplayGraphics && waitingDisplayGraphics->ActiveSelf();
}

std::string WaitingDisplay::GetText() const {
    return text ? text->GetText() : std::string();
}

}  // namespace gs
