#include "ui/TextGameMessage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Lays out every canvas, so that labels sized by their text have their new height.
void UpdateCanvases(const SceneRuntime& runtime) {
    for (Canvas* canvas : Canvas::RootCanvases(runtime)) canvas->UpdateLayout();
}

}  // namespace

TextGameMessage::TextGameMessage(const TextGameMessage& other)
    : CopyableComponent<TextGameMessage, GeneralUiElement>(other),
      gameText(other.gameText),
      minTextHeight(other.minTextHeight) {}

void TextGameMessage::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(gameText);
}

void TextGameMessage::Awake() {
    GeneralUiElement::Awake();
    finalHeight = GetHeight();
    SetPositionY(GetHeight() + entryPosition_y);
}

void TextGameMessage::Setup(const std::string& text) {
    if (gameText) gameText->SetText(text);
    UpdateCanvases(Runtime());
    const Label* label = gameText ? gameText->text.Get() : nullptr;
    const float labelHeight = label ? label->PreferredHeight() : 0.0f;
    finalHeight = std::max(minTextHeight, labelHeight + padding);
    restartingHeight = true;
    heightRoutine.Stop();
    restartingHeight = false;
    heightRoutine = StartRoutine(WaitForHeight(finalHeight));
}

Routine TextGameMessage::WaitForHeight(float target) {
    // Cut off by anything but a new text (the strip hidden or destroyed), the
    // strip takes its height at once and shows its label.
    struct Ending {
        Handle<TextGameMessage> strip;
        float target;
        bool done = false;
        ~Ending() {
            if (done || !strip || strip->restartingHeight) return;
            strip->SetHeight(target);
            if (strip->gameText) strip->gameText->SetAlpha(1.0f);
        }
    } ending{Handle<TextGameMessage>(this), target};
    if (gameText) gameText->SetAlpha(0.0f);
    const float rate = target >= GetHeight() ? moveHeightSpeed : -moveHeightSpeed;
    const float duration = std::abs(target - GetHeight()) / moveHeightSpeed;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float step = Clock::Current().DeltaTime();
        elapsed += step;
        MoveHeight(rate * step);
        co_await NextFrame();
    }
    ending.done = true;
    SetHeight(target);
    if (gameText) gameText->SetAlpha(1.0f);
}

Routine TextGameMessage::Move(float targetPosition, bool active) {
    // The request marks the strip at once, so that whoever asks next sees where
    // it is headed, even while this slide still waits for the one before it.
    shown = active;
    ++pendingSlides;
    // However the slide ends, the next may start; cut off (the strip hidden or
    // destroyed), the last one puts the strip where the last request wanted it.
    struct Pending {
        Handle<TextGameMessage> strip;
        bool sliding = false;
        bool done = false;
        ~Pending() {
            if (!strip) return;
            strip->pendingSlides = std::max(0, strip->pendingSlides - 1);
            if (sliding) strip->moveInProgress = false;
            if (!done && strip->pendingSlides == 0) strip->SetPositionY(strip->RestingPosition());
        }
    } pending{Handle<TextGameMessage>(this)};
    while (moveInProgress) co_await NextFrame();
    moveInProgress = true;
    pending.sliding = true;
    Routine slide = WaitForMoveY(targetPosition - GetPosition().y, moveTime);
    co_await std::move(slide);
    SetPositionY(targetPosition);
    pending.done = true;
}

float TextGameMessage::RestingPosition() const {
    return shown ? entryPosition_y : finalHeight + entryPosition_y;
}

void TextGameMessage::Activate() {
    StartRoutine(Move(entryPosition_y, true));
}

void TextGameMessage::Deactivate() {
    StartRoutine(Move(finalHeight + entryPosition_y, false));
}

}  // namespace gs
