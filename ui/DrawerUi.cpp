/*
 * Runs a drawer whose height is its position: CLOSED, OPEN and FULL are heights, and `state` names
 * the one it rests at or is heading for. Requests and finished drags go through SetState, which
 * replaces the running move by a Slide to the new height; a drag stops the move and changes the
 * height directly. LateUpdate measures the full height anew every frame. UpdateFaders derives both
 * information alphas from the height alone, so it has to follow height changes.
 */
#include "ui/DrawerUi.h"

#include <algorithm>
#include <cmath>

#include "model/UtilityMotion.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "view/PrefabManager.h"
#include "widgets/CardSymbol.h"

namespace gs {

// The running move, the drag and the measured full heights are not taken over; Awake measures the
// heights for the copy.
DrawerUi::DrawerUi(const DrawerUi& other)
    : CopyableComponent<DrawerUi, GeneralImage>(other),
      state(other.state),
      stateMemory(other.stateMemory),
      stateMemorySet(other.stateMemorySet),
      playerInfo(other.playerInfo),
      buttonBlocker(other.buttonBlocker),
      notAllowedParent(other.notAllowedParent),
      closedHeight(other.closedHeight),
      openHeight(other.openHeight),
      active(other.active),
      allowedFullScreen(other.allowedFullScreen) {}

void DrawerUi::RemapReferences(const CloneMap& map) {
    GeneralImage::RemapReferences(map);
    map.Remap(playerInfo);
    map.Remap(buttonBlocker);
    map.Remap(notAllowedParent);
}

std::string DrawerUi::StateName(State state) {
    switch (state) {
        case State::CLOSED:
            return "CLOSED";
        case State::OPEN:
            return "OPEN";
        case State::FULL:
            return "FULL";
        case State::DRAG:
            break;
    }
    return "DRAG";
}

float DrawerUi::Fader(float t) {
    if (t < 0.0f) return 1.0f;
    return std::clamp((1.0f - std::min(t, 1.0f)) * 1.25f, 0.0f, 1.0f);
}

void DrawerUi::Awake() {
    GeneralImage::Awake();
    fullHeight = ComputeFullHeight();
    fullDropHeight = fullHeight - drawerSizeOutsideTop;
}

void DrawerUi::Start() {
    // Brings height, callbacks and faders in line with the initial state. DRAG is no resting
    // state, so it starts as OPEN.
    SetState(state == State::DRAG ? State::OPEN : state, false);
}

float DrawerUi::ComputeFullHeight() const {
    const float parentHeight = rect ? rect->ParentRect().size.y : 0.0f;
    // The way from the drawer's y to the parent's top edge, plus the part that lies above it: a
    // parent of 1000, a y of 100 and 40 outside give 940, and fullDropHeight is then 900.
    return parentHeight - GetPosition().y + drawerSizeOutsideTop;
}

float DrawerUi::TargetHeight(State target) const {
    switch (target) {
        case State::CLOSED:
            return closedHeight;
        case State::OPEN:
            return openHeight;
        case State::FULL:
            return fullHeight;
        case State::DRAG:
            break;
    }
    return GetHeight();
}

void DrawerUi::LateUpdate() {
    if (buttonBlocker) buttonBlocker->Enable(GetHeight() < (closedHeight + openHeight) * 0.5f);
    const float newFullHeight = ComputeFullHeight();
    // A FULL drawer follows a resized parent; a move on its way there lands on the new height.
    if (state == State::FULL && newFullHeight != fullHeight && !move.IsRunning()) SetHeight(newFullHeight);
    // Stored only after the comparison above, which needs the height measured before.
    fullHeight = newFullHeight;
    fullDropHeight = fullHeight - drawerSizeOutsideTop;
}

void DrawerUi::OnDisable() {
    // A move cut off by hiding the drawer ends at once where it was going.
    if (moving) {
        SetHeight(TargetHeight(state));
        UpdateFaders();
        moving = false;
    }
}

void DrawerUi::SetState(State newState, bool speed) {
    // A hidden drawer ignores the request and keeps its old state.
    if (!Object().ActiveInHierarchy()) return;
    if (newState == State::DRAG) {
        Log::Warning("DrawerUi: a drawer does not rest in the DRAG state");
        return;
    }
    if (InfoDrawerContent* content = playerInfo.Get()) {
        if (newState == State::FULL)
            content->SetPawnInfoCallbackInventory();
        else if (newState == State::OPEN)
            content->SetPawnInfoCallbackLocation();
        else
            content->SetPawnInfoCallbackNull();
    }
    // The state changes before the move, so a second Open during the slide does nothing and
    // OnDisable knows where to finish.
    state = newState;
    move.Stop();
    move = StartRoutine(Slide(newState, TargetHeight(newState) - GetHeight(), speed));
    UpdateFaders();
}

Routine DrawerUi::Slide(State target, float distance, bool speed) {
    moving = true;
    Handle<DrawerUi> self(this);
    Utility::Mover mover = [self](float step) {
        if (self) self->MoveHeight(step);
    };
    std::function<void()> after = [self] {
        if (self) self->UpdateFaders();
    };
    Routine slide =
        speed ? Utility::WaitForHalfSMove(distance, fullDrawerTime, std::move(mover), std::move(after))
              : Utility::WaitForSMove(distance, fullDrawerTime, std::move(mover), std::move(after));
    co_await std::move(slide);
    // The target height is asked for again, as the full height may have changed during the move.
    // Setting it also removes any rounding left by the steps.
    SetHeight(TargetHeight(target));
    UpdateFaders();
    moving = false;
}

void DrawerUi::Open() {
    if (state != State::OPEN) SetState(State::OPEN, false);
}

void DrawerUi::Close() {
    if (state != State::CLOSED) SetState(State::CLOSED, false);
}

void DrawerUi::Full() {
    if (!allowedFullScreen) {
        ShowNotAllowed();
        return;
    }
    if (state != State::FULL) SetState(State::FULL, false);
}

void DrawerUi::SetActive(bool status) {
    active = status;
    if (status) return;
    if (state != State::CLOSED) SetState(State::CLOSED, false);
    if (buttonBlocker) buttonBlocker->Enable(true);
}

void DrawerUi::Hide(bool status) {
    Object().SetActive(status);
}

void DrawerUi::SaveStateMemory() {
    stateMemory = state;
    stateMemorySet = true;
    Log::Info("DrawerUi: Saving memory to " + StateName(state));
}

void DrawerUi::ResetStateMemory() {
    if (!stateMemorySet) return;
    Log::Info("DrawerUi: Resetting memory to " + StateName(stateMemory));
    // The memory is not cleared here, so it can be restored repeatedly until a finished drag drops
    // it.
    SetState(stateMemory, false);
}

float DrawerUi::DrawerEdgePosition() const {
    // Held between the closed and the open height, so the edge does not follow the drawer on to
    // FULL: with y 0 and heights of 100 and 400, a height of 900 gives 400.
    return GetPosition().y + std::clamp(GetHeight(), closedHeight, std::max(closedHeight, openHeight));
}

void DrawerUi::UpdateFaders() {
    InfoDrawerContent* content = playerInfo.Get();
    if (!content) return;
    const float height = GetHeight();
    // A share of the way between two heights; with no way between them, before or after it.
    auto share = [height](float from, float to) {
        if (to - from <= 0.0f) return height >= to ? 1.0f : -1.0f;
        return (height - from) / (to - from);
    };
    // At the open height the large value is 1 and the small one 0; towards FULL the large one
    // falls, towards CLOSED the small one rises.
    content->SetLargeInfoAlpha(Fader(share(openHeight, fullHeight)));
    content->SetSmallInfoAlpha(Fader(share(closedHeight, openHeight)));
}

DrawerUi::State DrawerUi::NextState(float h, int direction, bool& refused) const {
    refused = false;
    if (direction == 0) {
        // A slow release takes the nearest height. With heights of 100, 400 and 1000, a release at
        // 200 goes to CLOSED, at 300 to OPEN and at 800 to FULL.
        if (std::abs(h - closedHeight) < std::abs(h - openHeight)) return State::CLOSED;
        if (std::abs(h - fullDropHeight) < std::abs(h - openHeight)) return State::FULL;
        return State::OPEN;
    }
    if (h < closedHeight) return State::CLOSED;
    if (h < openHeight) return direction > 0 ? State::OPEN : State::CLOSED;
    if (h < fullDropHeight) {
        // A flick from between OPEN and FULL goes all the way: up to FULL, or down past OPEN to
        // CLOSED.
        if (allowedFullScreen) return direction > 0 ? State::FULL : State::CLOSED;
        refused = true;
        return State::OPEN;
    }
    if (allowedFullScreen) return State::FULL;
    refused = true;
    return state;
}

float DrawerUi::ScreenScaleY() const {
    // The outermost canvas draws the drawer; its scale turns pixels into canvas units.
    const Canvas* canvas = Object().GetComponentInParent<Canvas>(true);
    for (const Canvas* above = canvas; above;) {
        canvas = above;
        // Searching on from the parent steps past the canvas just found.
        const SceneObject* parent = above->Object().Parent();
        above = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    }
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // At a scale of 2, 10 pixels are 5 canvas units.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void DrawerUi::OnPointerDown(PointerEventData&) {
    if (InfoDrawerContent* content = playerInfo.Get()) content->ClearEquipmentLargeItem();
}

void DrawerUi::OnBeginDrag(PointerEventData&) {
    if (!active) return;
    Log::Info("DrawerUi: Begin dragging drawer");
    if (state != State::FULL)
        if (InfoDrawerContent* content = playerInfo.Get()) content->DisplayMainPawn();
    dragAborted = false;
    dragSpeed = 0.0f;
    // The finger takes the drawer from wherever a running move had brought it.
    move.Stop();
    moving = false;
}

void DrawerUi::OnDrag(PointerEventData& event) {
    if (!active || dragAborted) return;
    dragSpeed = event.delta.y * ScreenScaleY();
    MoveHeight(dragSpeed);
    if (!allowedFullScreen && GetHeight() > openHeight + notAllowedDragLimit) {
        // Held at the limit before SetState, so the slide back starts there. With dragAborted set,
        // the rest of this drag, its end included, does nothing.
        SetHeight(openHeight + notAllowedDragLimit);
        dragAborted = true;
        SetState(State::OPEN, false);
        ShowNotAllowed();
        UpdateFaders();
        return;
    }
    SetHeight(std::clamp(GetHeight(), closedHeight, std::max(closedHeight, fullHeight)));
    UpdateFaders();
}

void DrawerUi::OnEndDrag(PointerEventData&) {
    if (!active || dragAborted) return;
    // Only the last event's movement counts as the flick; up to dragSpeedLimit either way it is a
    // plain release, direction 0.
    const int direction = std::abs(dragSpeed) > dragSpeedLimit ? (dragSpeed > 0.0f ? 1 : -1) : 0;
    bool refused = false;
    const State next = NextState(GetHeight(), direction, refused);
    if (refused) ShowNotAllowed();
    SetState(next, true);
    Analytics::CustomEvent("DrawerDrag", {{"state", StateName(next)}});
    // The drag has chosen a new state, so a saved one no longer applies.
    stateMemorySet = false;
}

void DrawerUi::ShowNotAllowed() {
    if (!notAllowedShowing && IsActiveAndEnabled()) StartRoutine(WaitForNotAllowed());
}

Routine DrawerUi::WaitForNotAllowed() {
    if (notAllowedShowing) co_return;
    PrefabManager* registry = PrefabManager::Instance();
    SceneObject* original = registry ? Runtime().FindTemplate(registry->gui.symbols.NotAllowed) : nullptr;
    const CardSymbol* symbol = original ? original->GetComponent<CardSymbol>() : nullptr;
    if (!symbol) {
        Log::Warning("DrawerUi: no not-allowed symbol to show");
        co_return;
    }
    SceneObject& parent = notAllowedParent ? *notAllowedParent.Get() : Object();
    CardSymbol* sign = Runtime().Instantiate(*symbol, &parent);
    if (!sign) co_return;
    sign->SetSizeLarge();
    // However the blinking ends (the drawer hidden or destroyed too), the sign goes with it.
    struct Showing {
        Handle<DrawerUi> drawer;
        Handle<SceneObject> sign;
        ~Showing() {
            if (drawer) drawer->notAllowedShowing = false;
            if (SceneObject* object = sign.Get()) object->Runtime().Destroy(*object);
        }
    } showing{Handle<DrawerUi>(this), Handle<SceneObject>(sign->Object())};
    // Set only once there is a sign, as the early returns above must leave a later call free to
    // try again.
    notAllowedShowing = true;
    const double start = Clock::Current().Time();
    bool visible = true;
    // The time is checked before each wait, so the last blink may run over: with a limit of 1
    // second and blinks of 0.3 it ends at about 1.2.
    while (Clock::Current().Time() - start < notAllowedTime) {
        co_await WaitSeconds(notAllowedBlink);
        visible = !visible;
        if (showing.sign) showing.sign->SetActive(visible);
    }
}

}  // namespace gs
