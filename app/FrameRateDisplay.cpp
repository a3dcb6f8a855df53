/*
 * Adds up unscaled frame time and, once more than a second has gathered, writes the inverse of the
 * clock's smoothed frame time into the label fetched on waking.
 */
#include "app/FrameRateDisplay.h"

#include <sstream>

#include "model/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/gui/Label.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void FrameRateDisplay::Awake() {
    frameRate = Object().GetComponent<Label>();
}

void FrameRateDisplay::Update() {
    if (!GameManager::IsDevelopmentRelease()) return;
    const Clock& clock = Clock::Current();
    time += clock.UnscaledDeltaTime();
    if (time <= 1.0f) return;
    time = 0.0f;
    Label* label = frameRate.Get();
    const float smoothed = clock.SmoothDeltaTime();
    // A smoothed time of 0.02 shows 50; zero would divide by zero.
    if (!label || smoothed <= 0.0f) return;
    std::ostringstream text;
    text << "Frame rate = " << 1.0f / smoothed;
    label->text = text.str();
}

}  // namespace gs
