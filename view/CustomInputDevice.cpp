/*
 * Turns raw touch or mouse input into one pointer plus zoom and rotation amounts for the camera.
 * The component picks a device when it wakes, and its LateUpdate first lets that device take in
 * the frame and then works out how long the pointer has been held and whether it has moved. Button
 * and finger queries read the current Input at the moment of the call, while gestures, mouse
 * speed, hold time and the moved flag keep the values of the last LateUpdate. The static functions
 * forward to the living instance and fall back to fixed answers without one.
 */
#include "view/CustomInputDevice.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "model/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/gui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/ShortAnimation.h"
#include "widgets/UiPointer.h"

namespace gs {

namespace {

using MouseButton = Input::MouseButton;
using TouchPhase = Input::TouchPhase;

// The unsigned angle between two vectors in degrees; 0 when either is (nearly) zero.
float Angle(const glm::vec2& a, const glm::vec2& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // The negated test also catches a NaN denominator, which a plain less-than would let through.
    if (!(denominator >= 1e-15f)) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

// True when the pointer is over an interface object that is not a robot badge.
bool OverInterface(int pointerId) {
    const EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverGameObject(pointerId, BoardLayers::PAWN_INFO);
}

glm::vec3 Flat(const glm::vec2& point) {
    return {point.x, point.y, 0.0f};
}

// The id the event system gives the mouse.
constexpr int mousePointerId = -1;

}  // namespace

// --- Touch ---

CustomInputDevice::TouchInput::TouchInput(float zoomSpeed) : zoomSpeed(zoomSpeed) {}

glm::vec3 CustomInputDevice::TouchInput::GetPointerPosition() const {
    const Input* input = Input::Current();
    // With no finger or several, the answer is the last position Update saw with exactly one
    // finger, so the pointer does not jump to a second finger.
    if (input && input->TouchCount() == 1) return Flat(input->GetTouch(0).position);
    return previousTouchPosition;
}

glm::vec3 CustomInputDevice::TouchInput::GetPointerSpeed() const {
    const Input* input = Input::Current();
    if (!input || input->TouchCount() != 1) return glm::vec3(0.0f);
    const Input::Touch& touch = input->GetTouch(0);
    // A touch with no elapsed time would divide by zero; otherwise 12 pixels in 0.02 s give 600
    // pixels per second.
    if (!(touch.deltaTime > 0.0f)) return glm::vec3(0.0f);
    return Flat(touch.deltaPosition / touch.deltaTime);
}

bool CustomInputDevice::TouchInput::PointerDown() const {
    const Input* input = Input::Current();
    // The phase is not looked at, so a lone finger that is just ending counts as down and as
    // released in the same frame.
    return input && input->TouchCount() == 1;
}

bool CustomInputDevice::TouchInput::PointerDownStartedThisFrame() const {
    const Input* input = Input::Current();
    return input && input->TouchCount() > 0 && input->GetTouch(0).phase == TouchPhase::BEGAN;
}

bool CustomInputDevice::TouchInput::PointerUpStartedThisFrame() const {
    const Input* input = Input::Current();
    if (!input || input->TouchCount() == 0) return false;
    const TouchPhase phase = input->GetTouch(0).phase;
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED;
}

bool CustomInputDevice::TouchInput::PointerOverUi() const {
    const Input* input = Input::Current();
    return input && input->TouchCount() > 0 && OverInterface(input->GetTouch(0).fingerId);
}

bool CustomInputDevice::TouchInput::Active() const {
    const Input* input = Input::Current();
    return input && input->TouchCount() == 2;
}

void CustomInputDevice::TouchInput::Vote(int vote) {
    // The clamp bounds how long a settled gesture resists a change of mind. From the full weight
    // of 15, 12 opposite votes bring it to 3, which is IDLE, and 19 bring it to -4, which is
    // ROTATION.
    statusWeight = std::clamp(statusWeight + vote, -statusWeightLimit, statusWeightLimit);
    if (statusWeight >= 4)
        twoFingerStatus = TwoFingerStatus::ZOOM;
    else if (statusWeight <= -4)
        twoFingerStatus = TwoFingerStatus::ROTATION;
    else
        twoFingerStatus = TwoFingerStatus::IDLE;
}

void CustomInputDevice::TouchInput::Update() {
    const Input* input = Input::Current();
    const int count = input ? input->TouchCount() : 0;
    // Any count other than two ends the contact: votes and amounts are dropped and the interface
    // check is armed again for the next pair of fingers.
    if (count != 2) {
        statusWeight = 0;
        activeTwoFingerTouch = false;
        firstTwoFingerTouch = true;
        twoFingerStatus = TwoFingerStatus::IDLE;
        zoom = 0.0f;
        rotation = 0.0f;
        if (count == 1) previousTouchPosition = Flat(input->GetTouch(0).position);
        return;
    }

    const Input::Touch& first = input->GetTouch(0);
    const Input::Touch& second = input->GetTouch(1);
    // A contact that begins on the interface belongs to the interface until the fingers lift.
    if (firstTwoFingerTouch) {
        // The check runs once per contact, so fingers that began on the board keep their gesture
        // even when they later slide over the interface.
        firstTwoFingerTouch = false;
        activeTwoFingerTouch = !OverInterface(first.fingerId) && !OverInterface(second.fingerId);
    }
    // A rejected contact casts no votes, so its status stays IDLE; Active() still answers true
    // because it only counts fingers.
    if (!activeTwoFingerTouch) {
        zoom = 0.0f;
        rotation = 0.0f;
        return;
    }

    // The line between the fingers now and one frame ago, the latter rebuilt from the touch
    // deltas. Turn, zoom and vote all come from this pair: a length going from 200 to 220 pixels
    // at a zoom speed of 0.1 proposes -2 degrees.
    const glm::vec2 current = first.position - second.position;
    const glm::vec2 previous =
        (first.position - first.deltaPosition) - (second.position - second.deltaPosition);
    twoFingerCenterPosition = Flat((first.position + second.position) * 0.5f);

    const float turn = Angle(previous, current);
    // Angle has no sign, so the cross product supplies it: positive is counterclockwise on screen.
    // From (100, 0) to (100, 10) the product is 1000 and the turn about +5.7 degrees.
    rotation = previous.x * current.y - previous.y * current.x >= 0.0f ? turn : -turn;
    // Fingers moving apart narrow the field of view.
    zoom = (glm::length(previous) - glm::length(current)) * zoomSpeed;

    // Motion along the line between the fingers votes for a zoom, across it for
    // a rotation; fingers that did not move apart (or lie on one spot) keep
    // the status. A motion exactly along the line is the clearest zoom.
    const glm::vec2 motion = current - previous;
    // A settled gesture votes for itself here and grows firmer while the fingers rest. An
    // undecided one starts over: three zoom votes followed by a still frame leave a weight of 0.
    if (!(std::sqrt(glm::dot(previous, previous) * glm::dot(motion, motion)) >= 1e-15f)) {
        if (twoFingerStatus == TwoFingerStatus::ZOOM)
            Vote(1);
        else if (twoFingerStatus == TwoFingerStatus::ROTATION)
            Vote(-1);
        else
            statusWeight = 0;
        return;
    }
    // The sine is below 0.707 within about 45 degrees of the line in either direction, so pinching
    // and spreading both count as zoom. For a line along x, a motion of (10, 2) votes +1 and (2,
    // 10) votes -1.
    Vote(std::sin(glm::radians(Angle(previous, motion))) < 0.707f ? 1 : -1);
}

// --- Mouse ---

CustomInputDevice::MouseInput::MouseInput(float zoomSpeed) : zoomSpeed(zoomSpeed) {}

glm::vec3 CustomInputDevice::MouseInput::GetPointerPosition() const {
    const Input* input = Input::Current();
    // While the button is up this is the position stored by the last Update, so a caller running
    // earlier in the frame sees the previous frame's point.
    if (input && input->GetMouseButton(MouseButton::LEFT)) return Flat(input->MousePosition());
    return previousMousePosition;
}

bool CustomInputDevice::MouseInput::PointerDown() const {
    const Input* input = Input::Current();
    return input && input->GetMouseButton(MouseButton::LEFT);
}

bool CustomInputDevice::MouseInput::PointerDownStartedThisFrame() const {
    const Input* input = Input::Current();
    return input && input->GetMouseButtonDown(MouseButton::LEFT);
}

bool CustomInputDevice::MouseInput::PointerUpStartedThisFrame() const {
    const Input* input = Input::Current();
    return input && input->GetMouseButtonUp(MouseButton::LEFT);
}

bool CustomInputDevice::MouseInput::PointerOverUi() const {
    return OverInterface(mousePointerId);
}

bool CustomInputDevice::MouseInput::RightDragging() const {
    // The left button takes precedence: holding it suspends the right drag, and Rotate then reads
    // the wheel instead.
    const Input* input = Input::Current();
    return rightDrag && input && input->GetMouseButton(MouseButton::RIGHT) &&
           !input->GetMouseButton(MouseButton::LEFT);
}

bool CustomInputDevice::MouseInput::IsZoomActive() const {
    const Input* input = Input::Current();
    return input && !input->GetMouseButton(MouseButton::LEFT) && input->MouseScrollDelta().y != 0.0f;
}

bool CustomInputDevice::MouseInput::IsRotateActive() const {
    const Input* input = Input::Current();
    if (!input) return false;
    if (input->GetMouseButton(MouseButton::LEFT)) return input->MouseScrollDelta() != glm::vec2(0.0f);
    return RightDragging();
}

float CustomInputDevice::MouseInput::Zoom() const {
    const Input* input = Input::Current();
    if (!input || input->GetMouseButton(MouseButton::LEFT)) return 0.0f;
    const glm::vec2 mouse = input->MousePosition();
    const glm::vec2 view =
        mainCamera ? glm::vec2(mainCamera->camera.PixelSize()) : glm::vec2(input->ScreenPixels());
    // Scrolling with the mouse outside the camera's view proposes no zoom, although IsZoomActive
    // does not make this check. Without a camera the whole screen is the limit.
    const bool inside = mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x < view.x && mouse.y < view.y;
    return inside ? input->MouseScrollDelta().y * zoomSpeed : 0.0f;
}

float CustomInputDevice::MouseInput::Rotate() const {
    const Input* input = Input::Current();
    if (!input) return 0.0f;
    if (input->GetMouseButton(MouseButton::LEFT)) return input->MouseScrollDelta().y * 2.0f;
    if (!RightDragging()) return 0.0f;
    const float width = mainCamera ? float(mainCamera->camera.PixelSize().x) : float(input->ScreenPixels().x);
    // Scaling by the width makes the turn independent of resolution: 192 pixels on a view 1920
    // wide give 18 degrees. The lower bound of 1 avoids a division by zero.
    return rightDragMotion * dragRotationPerWidth / std::max(width, 1.0f);
}

void CustomInputDevice::MouseInput::Update() {
    const Input* input = Input::Current();
    if (!input) {
        mouseSpeed = glm::vec3(0.0f);
        rightDrag = false;
        rightDragMotion = 0.0f;
        return;
    }
    const glm::vec3 position = Flat(input->MousePosition());
    const float frameTime = Clock::Current().DeltaTime();
    // Motion counts from the press on: the way to the press point is no drag.
    const glm::vec3 from = input->GetMouseButtonDown(MouseButton::LEFT)
                               ? Flat(input->MouseDownPosition(MouseButton::LEFT))
                               : previousMousePosition;
    // A frame time of 0 yields no speed instead of a division by zero; 8 pixels in 0.016 s give
    // 500 pixels per second.
    mouseSpeed = input->GetMouseButton(MouseButton::LEFT) && frameTime > 0.0f ? (position - from) / frameTime
                                                                              : glm::vec3(0.0f);

    // Where the press lands decides for the whole drag; the frames in between leave the flag
    // alone, so crossing the interface later does not stop it.
    if (input->GetMouseButtonDown(MouseButton::RIGHT))
        rightDrag = !OverInterface(mousePointerId);
    else if (!input->GetMouseButton(MouseButton::RIGHT))
        rightDrag = false;
    const float rightFrom = input->GetMouseButtonDown(MouseButton::RIGHT)
                                ? input->MouseDownPosition(MouseButton::RIGHT).x
                                : previousMousePosition.x;
    rightDragMotion = rightDrag ? position.x - rightFrom : 0.0f;
    // Must stay last, since the speed and the right drag above are both measured from the old
    // position.
    previousMousePosition = position;
}

void CustomInputDevice::MouseInput::SetupCamera(CameraComponent* camera) {
    mainCamera = camera;
}

// --- The component ---

Handle<CustomInputDevice> CustomInputDevice::instance;

CustomInputDevice* CustomInputDevice::Instance() {
    return instance.Get();
}

void CustomInputDevice::Awake() {
    // A component that wakes later takes over as the instance.
    instance = this;
    // The widgets' timed clicks ask this device whether the pointer moved since it went down.
    UiPointer::Install(&CustomInputDevice::HasMovedSinceLastPointerDown);
    Runtime().KeepAcrossLoads(Object());
    const Input* input = Input::Current();
    // Decided once; when no Input exists at this moment, the mouse device is chosen and stays
    // until SetInputDevice replaces it.
    if (input && input->TouchSupported())
        device = std::make_unique<TouchInput>(fovSpeed_mobile);
    else
        device = std::make_unique<MouseInput>(fovSpeed_pc);
}

void CustomInputDevice::Start() {
    // The cast cuts off the fraction, and the lower bound keeps at least one pixel: a scale of 1.5
    // gives 45, a scale of 0.02 gives 0 and is raised to 1.
    const int threshold = static_cast<int>(30.0f * GameManager::ScaleDPI());
    EventSystem::SetDefaultPixelDragThreshold(std::max(threshold, 1));
}

void CustomInputDevice::OnDestroy() {
    // A component that is no longer the instance must not clear its successor's handle or
    // uninstall the hook the successor uses.
    if (instance.Get() != this) return;
    instance.Reset();
    UiPointer::Install(nullptr);
}

void CustomInputDevice::LateUpdate() {
    if (!device) return;
    // Has to run before the position is read, because the mouse device answers from the position
    // stored here while its button is up.
    device->Update();
    const glm::vec3 position = device->GetPointerPosition();
    const float now = static_cast<float>(Clock::Current().Time());
    if (device->PointerDownStartedThisFrame()) {
        onPointerDownStartPosition = position;
        hasMovedSinceLastPointerDown = false;
        pointerDownStartTime = now;
        pointerDownTime = 0.0f;
        return;
    }
    if (device->PointerDown()) {
        // The flag latches: returning to the press point does not clear it, only a new press does.
        if (glm::distance(position, onPointerDownStartPosition) > float(DragThreshold()))
            hasMovedSinceLastPointerDown = true;
        pointerDownTime = now - pointerDownStartTime;
    } else {
        // A second finger also ends up here, since PointerDown wants exactly one. When one finger
        // lifts again without a new press, the flag stays true while the hold time resumes from
        // the original press.
        hasMovedSinceLastPointerDown = true;
        pointerDownTime = 0.0f;
    }
}

int CustomInputDevice::DragThreshold() {
    const EventSystem* events = EventSystem::Current();
    // Without an event system this is the default that Start has set.
    return events ? events->pixelDragThreshold : EventSystem::DefaultPixelDragThreshold();
}

glm::vec3 CustomInputDevice::GetPointerPosition() {
    const CustomInputDevice* self = Instance();
    return self && self->device ? self->device->GetPointerPosition() : glm::vec3(0.0f);
}

bool CustomInputDevice::PointerDown() {
    const CustomInputDevice* self = Instance();
    return self && self->device && self->device->PointerDown();
}

bool CustomInputDevice::PointerUpStartedThisFrame() {
    const CustomInputDevice* self = Instance();
    return self && self->device && self->device->PointerUpStartedThisFrame();
}

bool CustomInputDevice::PointerOverUi() {
    const CustomInputDevice* self = Instance();
    return self && self->device && self->device->PointerOverUi();
}

float CustomInputDevice::PointerDownTime() {
    const CustomInputDevice* self = Instance();
    return self ? self->pointerDownTime : 0.0f;
}

bool CustomInputDevice::HasMovedSinceLastPointerDown() {
    const CustomInputDevice* self = Instance();
    // The flag changes only in LateUpdate, so earlier in the frame of a press it still holds the
    // true left from when the pointer was up.
    return !self || self->hasMovedSinceLastPointerDown;
}

}  // namespace gs
