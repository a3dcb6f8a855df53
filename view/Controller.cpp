/*
 * Moves the board camera: a rig on the ground carries a tilted camera, so panning moves the rig,
 * rotating turns it and zooming changes the field of view. LateUpdate feeds the input device's
 * gestures through dampers in the order zoom, rotate, pan, then handles the back action and notes
 * when the camera comes to rest. Scripted flights are routines that clear cameraMovement, which
 * makes LateUpdate skip the gestures until they end. Static calls such as SetCameraPosition act on
 * the current instance and do nothing without one.
 */
#include "view/Controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "model/BoardConfig.h"
#include "model/GameManager.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/CustomInputDevice.h"

namespace gs {

namespace {

// tan of half the narrowest and of half the reference field of view.
const float fov_min_tan = std::tan(glm::radians(Controller::fov_min * 0.5f));
const float fov_ref_tan = std::tan(glm::radians(Controller::fov_ref * 0.5f));

// The camera's mounting on the rig: above and behind the rig's foot, looking
// down at it from the distance at which, at the widest zoom, a pan moves the
// board under the middle of the screen as far as the pointer moves.
constexpr float mountPitch = 60.0f;
constexpr float mountDistance = 12.2f;
// Also what Fov answers while there is no camera.
constexpr float initialFov = 60.0f;

// Double taps: the longest pause between the taps, and the zoom speed in degrees per second.
constexpr float doubleTapTime = 0.5f;
constexpr float doubleTapZoomSpeed = 150.0f;
// Yaws within this many degrees of straight snap to straight.
constexpr float rotateZeroZone = 5.0f;

// The action belongs to no rig: it stays set when one rig is destroyed and another takes over.
std::function<void()>& BackAction() {
    static std::function<void()> action;
    return action;
}

CustomInputDevice::IInputDevice* Device() {
    CustomInputDevice* input = CustomInputDevice::Instance();
    return input ? input->inputDevice() : nullptr;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float Controller::dragSpeedLimit = 50.0f;
Handle<Controller> Controller::instance;

Controller& Controller::BuildRig(SceneRuntime& runtime, SceneObject* parent) {
    SceneObject& rig = parent ? parent->AddChild("CameraRig") : runtime.CreateObject("CameraRig");
    SceneObject& eye = rig.AddChild("Main Camera");
    eye.tag = CameraComponent::MAIN_TAG;
    const float pitch = glm::radians(mountPitch);
    // The eye sits 12.2 * sin 60 = 10.57 high and 12.2 * cos 60 = 6.1 behind the foot, so its
    // centre ray, pitched down 60 degrees, meets the ground at the rig's position. Limits and
    // flights can therefore treat that position as the board point looked at.
    eye.SetLocalPosition({0.0f, mountDistance * std::sin(pitch), -mountDistance * std::cos(pitch)});
    eye.SetLocalEulerAngles({mountPitch, 0.0f, 0.0f});
    CameraComponent& camera = eye.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = initialFov;
    Controller& controller = rig.AddComponent<Controller>();
    controller.mainCamera = &camera;
    return controller;
}

// --- Lifecycle ---

void Controller::Awake() {
    // The first rig to wake stays the instance; a later one destroys its own object and leaves the
    // handle alone.
    if (instance && instance.Get() != this) {
        Runtime().Destroy(Object());
        return;
    }
    instance = this;
}

void Controller::Start() {
    if (!mainCamera) mainCamera = CameraComponent::Main(Runtime());
    // SetupCameraLimits may run before Start, when the camera is not yet known; the limit it kept
    // in requestedFovMax is worked out again here.
    fov_max = WidestZoom(requestedFovMax);
    zoomDamper.SetLimits(fov_min, fov_max);
    fov_scaleFactor = ZoomLevel();
}

void Controller::OnDisable() {
    // A flight cut short by the rig going away leaves the gestures on, as a finished one does.
    if (cameraAnimationIsRunning) {
        cameraAnimationIsRunning = false;
        cameraMovement = true;
    }
}

void Controller::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the rig that stays.
    if (instance.Get() == this) instance.Reset();
}

// --- Queries and settings ---

Controller* Controller::Instance() {
    return instance.Get();
}

CameraComponent* Controller::MainCamera() {
    Controller* self = Instance();
    return self ? self->mainCamera.Get() : nullptr;
}

// The object that pans and turns: the camera's parent, or the camera's own object when it has no
// parent.
SceneObject* Controller::Rig() const {
    CameraComponent* camera = mainCamera.Get();
    if (!camera) return nullptr;
    SceneObject* parent = camera->Object().Parent();
    return parent ? parent : &camera->Object();
}

float Controller::Fov() const {
    const CameraComponent* camera = mainCamera.Get();
    return camera ? camera->camera.fieldOfView : initialFov;
}

// Drops values that are not finite but does not clamp. Callers apply their own range: pinching may
// stretch past the limits, flights may not.
void Controller::SetFov(float fov) {
    if (CameraComponent* camera = mainCamera.Get(); camera && std::isfinite(fov))
        camera->camera.fieldOfView = fov;
}

float Controller::RigYaw() const {
    const SceneObject* rig = Rig();
    return rig ? rig->EulerAngles().y : 0.0f;
}

void Controller::SetRigYaw(float yaw) {
    if (SceneObject* rig = Rig(); rig && std::isfinite(yaw)) rig->SetEulerAngles({0.0f, yaw, 0.0f});
}

float Controller::WidestZoom(float fovMax) const {
    // Tall screens see less of the board across, so they may zoom out further.
    int quotient = 0;
    if (const CameraComponent* camera = mainCamera.Get()) {
        const glm::ivec2 size = camera->camera.PixelSize();
        // Whole-number division, so the zoom widens in steps: 1080 x 2400 pixels give 2, 1080 x
        // 1920 give 1 and a landscape screen gives 0.
        quotient = size.y / std::max(size.x, 1);
    }
    float widest = std::max(fov_ref, float(quotient) * fov_ref / defaultRatio);
    // -1 means no limit from the caller. A limit below fov_min is raised to it afterwards, which
    // keeps the bounds of the later clamps in order.
    if (fovMax != -1.0f && std::isfinite(fovMax)) widest = std::min(widest, fovMax);
    return std::max(widest, fov_min);
}

// World units per pixel of pointer motion, growing with the field of view. On a screen 2048 pixels
// high screenScaleFactor is 0.5, so a swipe over the same share of the screen pans equally far on
// any resolution.
float Controller::PixelToWorld() const {
    return screenScaleFactor * Fov() * pixelToWorldScaleFactor_max / fov_ref;
}

void Controller::SetupCameraLimits(const BoardConfig& layout, float fovMax) {
    Controller* self = Instance();
    if (!self) return;
    const int across = layout.GetTileSizeX();
    const int along = layout.GetTileSizeZ();
    // For 10 by 12 tiles x runs from -0.5 to 9.5 and z from 0.5 to 11.5, with the centre at (4.5,
    // 0, 5.5) unless the layout gives its own cameraZ.
    self->boardSizeX_min = -0.5f;
    self->boardSizeX_max = std::max(float(across) - 0.5f, self->boardSizeX_min);
    self->boardSizeZ_min = 0.5f;
    // With no tiles along z the upper bound would be -0.5, below the lower one, and std::clamp
    // needs them in order.
    self->boardSizeZ_max = std::max(float(along) - 0.5f, self->boardSizeZ_min);
    self->xDamper.SetLimits(self->boardSizeX_min, self->boardSizeX_max);
    self->zDamper.SetLimits(self->boardSizeZ_min, self->boardSizeZ_max);
    const float middle = float(along - 1) * 0.5f;
    const float z = layout.cameraZ == -1.0f || !std::isfinite(layout.cameraZ) ? middle : layout.cameraZ;
    self->cameraCenterLocation = glm::vec3(float(across - 1) * 0.5f, 0.0f, z);
    // -1 leaves the widest zoom as it was.
    if (fovMax != -1.0f) {
        self->requestedFovMax = fovMax;
        self->fov_max = self->WidestZoom(fovMax);
        self->zoomDamper.SetLimits(fov_min, self->fov_max);
    }
}

// A point far off the board ends at the edge of the limits plus the pan stretch.
void Controller::SetCameraPosition(float x, float z) {
    Controller* self = Instance();
    if (!self) return;
    if (SceneObject* rig = self->Rig()) {
        rig->SetPosition({x, 0.0f, z});
        self->ClampRig();
    }
}

void Controller::SetCameraPosition() {
    if (Controller* self = Instance())
        SetCameraPosition(self->cameraCenterLocation.x, self->cameraCenterLocation.z);
}

void Controller::SetCameraFov(float fov) {
    if (Controller* self = Instance()) self->SetFov(std::clamp(fov, fov_min, self->fov_max));
}

// A flight writes the same flag and leaves it true at its end, so to keep the gestures off call
// this after the flight.
void Controller::AllowCameraMovement(bool allow) {
    if (Controller* self = Instance()) self->cameraMovement = allow;
}

bool Controller::IsCameraMovementAllowed() {
    const Controller* self = Instance();
    return self && self->cameraMovement;
}

bool Controller::IsCameraAnimationRunning() {
    const Controller* self = Instance();
    return self && self->cameraAnimationIsRunning;
}

int Controller::GetPixelDragThreshold() {
    return CustomInputDevice::DragThreshold();
}

float Controller::GetFovScaleFactor() {
    const Controller* self = Instance();
    return self ? self->ZoomLevel() : 1.0f;
}

// 0 at fov_min, 1 at fov_ref and wider. It is linear in the tangent of half the angle, because the
// extent seen at a given distance grows with that tangent and not with the angle.
float Controller::ZoomLevel() const {
    const float tangent = std::tan(glm::radians(Fov() * 0.5f));
    return std::clamp((tangent - fov_min_tan) / (fov_ref_tan - fov_min_tan), 0.0f, 1.0f);
}

// An empty function removes the action; LateUpdate tests for one before calling.
void Controller::SetBackAction(std::function<void()> action) {
    BackAction() = std::move(action);
}

// --- Flights ---

RoutineHandle Controller::StartFlight(float fovStart, float fovTarget, glm::vec3 start, glm::vec3 target,
                                      float time, float hold) {
    // One flight at a time: a request during a flight, or without a rig, starts nothing and
    // returns an empty handle.
    if (cameraAnimationIsRunning || !Rig()) return {};
    return StartRoutine(Flight(fovStart, fovTarget, start, target, time, hold));
}

Routine Controller::Flight(float fovStart, float fovTarget, glm::vec3 start, glm::vec3 target, float time,
                           float hold) {
    // Both flags change before the first wait, so the gestures are off during the hold too.
    cameraAnimationIsRunning = true;
    cameraMovement = false;
    SetFov(std::clamp(fovStart, fov_min, fov_max));
    if (SceneObject* rig = Rig()) rig->SetPosition(start);
    if (hold > 0.0f) co_await WaitSeconds(hold);

    // The interpolators give increments, which each frame adds to the current pose. The zoom is
    // measured from Fov() because the start value may have been clamped.
    Utility::SInterpVector zoom(glm::vec3(fovTarget - Fov(), 0.0f, 0.0f), time);
    Utility::SInterpVector move(target - start, time);
    while (true) {
        SetFov(std::clamp(Fov() + zoom.GetValue().x, fov_min, fov_max));
        const glm::vec3 step = move.GetValue();
        if (SceneObject* rig = Rig()) rig->Translate(step);
        // Zoom and move share the same time, so the move alone decides the end.
        if (move.IsFinished()) break;
        co_await NextFrame();
    }
    // Sets the exact end pose, since adding up steps can leave small rounding errors.
    SetFov(std::clamp(fovTarget, fov_min, fov_max));
    if (SceneObject* rig = Rig()) rig->SetPosition(target);
    cameraMovement = true;
    cameraAnimationIsRunning = false;
}

void Controller::AnimateCamera_to(float fov, float x, float z, float time) {
    Controller* self = Instance();
    if (!self) return;
    const SceneObject* rig = self->Rig();
    if (!rig) return;
    self->StartFlight(self->Fov(), fov, rig->Position(), {x, 0.0f, z}, time, 0.0f);
}

void Controller::AnimateCamera_center(float time) {
    Controller* self = Instance();
    if (!self) return;
    const glm::vec3 centre = self->cameraCenterLocation;
    AnimateCamera_to(self->fov_max, centre.x, centre.z, time);
}

// Jumps to (x, z), holds for one second, then flies to the board's centre while zooming out to
// fov_max. The awaiting routine goes on when the flight is over.
Routine Controller::WaitForAnimateCamera_from(float x, float z, float fovStart, float time) {
    Controller* self = Instance();
    if (!self) co_return;
    const RoutineHandle flight =
        self->StartFlight(fovStart, self->fov_max, {x, 0.0f, z}, self->cameraCenterLocation, time, 1.0f);
    co_await flight;
}

// Turns by the plain difference: from 90 to a target of 180 it adds 90 degrees in steps. Unlike a
// flight it leaves cameraMovement alone.
Routine Controller::Rotation(float yaw, float time) {
    Utility::SInterp turn(yaw - Utility::AngleInterval360(RigYaw()), time);
    while (true) {
        SetRigYaw(RigYaw() + turn.GetValue());
        if (turn.IsFinished()) break;
        co_await NextFrame();
    }
}

Routine Controller::WaitForAnimateCameraRotation(float yaw, float time) {
    Controller* self = Instance();
    if (!self || !self->Rig()) co_return;
    const RoutineHandle rotation = self->StartRoutine(self->Rotation(yaw, time));
    co_await rotation;
}

// The duration follows the distance: 30 degrees at 150 per second take 0.2 seconds.
Routine Controller::DoubleTapZoom(float target) {
    const float difference = target - Fov();
    Utility::Mover mover = [this](float step) { SetFov(std::clamp(Fov() + step, fov_min, fov_max)); };
    co_await Utility::WaitForSMove(difference, std::abs(difference) / doubleTapZoomSpeed, mover);
}

// --- The frame ---

glm::vec3 Controller::GroundPoint(const glm::vec3& screen) const {
    CameraComponent* camera = mainCamera.Get();
    if (!camera) return glm::vec3(0.0f);
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // The ground is the plane y = 0; a ray along it meets it nowhere and anchors at its origin.
    if (std::abs(ray.direction.y) < 1e-6f) return ray.origin;
    // Solves origin.y + t * direction.y = 0: from height 10 with direction.y at -0.5, t is 20.
    const glm::vec3 point = ray.GetPoint(-ray.origin.y / ray.direction.y);
    return Finite(point) ? point : ray.origin;
}

// The hard bounds, panStretch beyond the limits given to the dampers, so a drag can overshoot the
// board a little. A position that is not finite is replaced first, because clamping NaN gives NaN.
void Controller::ClampRig() {
    SceneObject* rig = Rig();
    if (!rig) return;
    glm::vec3 position = rig->Position();
    if (!Finite(position)) position = cameraCenterLocation;
    position.x = std::clamp(position.x, boardSizeX_min - panStretch, boardSizeX_max + panStretch);
    position.z = std::clamp(position.z, boardSizeZ_min - panStretch, boardSizeZ_max + panStretch);
    rig->SetPosition(position);
}

void Controller::ZoomStep(float zoomAmount, bool zoomActive) {
    SceneObject* rig = Rig();
    CustomInputDevice::IInputDevice* device = Device();
    if (!rig || !device) return;
    const glm::vec3 centre = device->GetTwoFingerCenterPosition();
    // Taken before the zoom for comparison: if the fingers were over x = 4 and are over x = 3.5
    // afterwards, the rig moves by +0.5.
    const glm::vec3 before = GroundPoint(centre);
    const float change = zoomDamper.GetChange(zoomActive, Fov(), zoomAmount / GameManager::ScaleDPI());
    SetFov(std::clamp(Fov() + change, fov_min - zoomMinStretch, fov_max + zoomMaxStretch));
    // The board point under the fingers stays where it is.
    glm::vec3 shift = before - GroundPoint(centre);
    shift.y = 0.0f;
    if (Finite(shift)) rig->Translate(shift);
    // Comes last, so near an edge the board limits win over holding the point under the fingers.
    ClampRig();
}

// cameraAngle keeps the turn made so far, while the rig's yaw may be snapped to 0. At cameraAngle
// 3 an active gesture shows 0; a further change of 4 makes 7, and the rig shows 7. Without the
// separate angle, small turns could not add up to leave the zone.
void Controller::RotateStep(float rotateAmount, bool rotateActive) {
    const float value = Utility::AngleInterval180(RigYaw());
    float angle = cameraAngle + rotateDamper.GetChange(rotateActive, value, rotateAmount);
    if (!std::isfinite(angle)) angle = cameraAngle;
    const float hardLimit = rotateMax + rotateStretch;
    // rotateMax may be overshot by rotateStretch and no further.
    if (angle < -hardLimit || angle > hardLimit) {
        cameraAngle = std::clamp(angle, -hardLimit, hardLimit);
        inCameraRotateClampZeroZone = false;
        SetRigYaw(cameraAngle);
        return;
    }
    cameraAngle = angle;
    if (angle > -rotateZeroZone && angle < rotateZeroZone) {
        if (rotateActive) {
            inCameraRotateClampZeroZone = true;
            SetRigYaw(0.0f);
        } else if (inCameraRotateClampZeroZone) {
            // The gesture ended inside the zone; clearing the flag makes this straightening happen
            // once.
            inCameraRotateClampZeroZone = false;
            rotateDamper.Reset();
            SetRigYaw(0.0f);
        }
        return;
    }
    inCameraRotateClampZeroZone = false;
    SetRigYaw(angle);
}

void Controller::PanStep(bool pointerDown, bool startedOnBoard, const glm::vec3& pointerSpeed) {
    SceneObject* rig = Rig();
    if (!rig) return;
    // A pan starts only with a press on the board, then lasts until release, even while the
    // pointer passes over the interface.
    if (startedOnBoard)
        panning = true;
    else if (!pointerDown)
        panning = false;
    // The board follows the pointer: the rig moves against the pointer's motion.
    const glm::vec3 motion = pointerSpeed * Clock::Current().DeltaTime();
    const float f = PixelToWorld();
    // Screen y becomes z along the ground, and the rig's yaw turns the motion, so the board
    // follows the pointer in a rotated view too.
    const glm::vec3 world = rig->TransformDirection({-motion.x * f, 0.0f, -motion.y * f});
    const glm::vec3 position = rig->Position();
    const float dx = xDamper.GetChange(panning, position.x, world.x);
    const float dz = zDamper.GetChange(panning, position.z, world.z);
    if (std::isfinite(dx) && std::isfinite(dz)) rig->Translate({dx, 0.0f, dz});
    ClampRig();
}

void Controller::DoubleTapCheck() {
    CustomInputDevice::IInputDevice* device = Device();
    const SceneObject* rig = Rig();
    if (!device || !rig || !device->PointerDownStartedThisFrame() || device->PointerOverUi()) return;
    const float now = static_cast<float>(Clock::Current().Time());
    const glm::vec3 pointer = device->GetPointerPosition();
    // With a drag threshold of 10 pixels, the two taps must lie less than 40 apart.
    const float reach = 4.0f * float(GetPixelDragThreshold());
    glm::vec3 rigMotion = rig->Position() - locationCameraLastClick;
    rigMotion.y = 0.0f;
    const float f = PixelToWorld();
    // The rig's travel turned back into pixels, so the same reach rules out taps with a pan
    // between them.
    const float rigPixels = f > 0.0f ? glm::length(rigMotion) / f : 0.0f;
    if (now - timeLastClick < doubleTapTime && glm::distance(pointer, locationLastClick) < reach &&
        rigPixels < reach) {
        // Two zoom routines at once would both drive the field of view.
        doubleTapZoom.Stop();
        const float fov = Fov();
        // Picks the level farther from the present view: with levels of, say, 30 and 60, a view at
        // 40 goes to 60.
        const bool nearLow = std::abs(fov - fov_low_level) < std::abs(fov - fov_high_level);
        doubleTapZoom = StartRoutine(DoubleTapZoom(nearLow ? fov_high_level : fov_low_level));
        // Forgets this tap, so a quick third one begins a new pair instead of zooming back.
        timeLastClick = 0.0f;
        return;
    }
    timeLastClick = now;
    locationLastClick = pointer;
    locationCameraLastClick = rig->Position();
}

void Controller::LateUpdate() {
    // A second rig only waits for its destruction.
    if (instance.Get() != this) return;
    CustomInputDevice::IInputDevice* device = Device();
    // A device gets the camera when it first appears or replaces another, not on every frame.
    if (device && device != cameraHandedTo) {
        device->SetupCamera(mainCamera.Get());
        cameraHandedTo = device;
    }
    if (const CameraComponent* camera = mainCamera.Get())
        screenScaleFactor = 1024.0f / float(std::max(camera->camera.PixelSize().y, 1));

    if (cameraMovement && device) {
        const float zoomAmount = device->Zoom();
        const float rotateAmount = device->Rotate();
        const glm::vec3 pointerSpeed = device->GetPointerSpeed();
        const bool zoomActive = device->IsZoomActive();
        const bool rotateActive = device->IsRotateActive();
        // The order matters: the pan uses the zoom and yaw these steps leave, through PixelToWorld
        // and TransformDirection.
        ZoomStep(zoomAmount, zoomActive);
        RotateStep(rotateAmount, rotateActive);
        PanStep(device->PointerDown(), device->PointerDownStartedThisFrame() && !device->PointerOverUi(),
                pointerSpeed);
        // A pinch or turn between two taps breaks the pair.
        if (zoomActive || rotateActive)
            timeLastClick = 0.0f;
        else if (GameManager::settings().doubleTapZoom)
            DoubleTapCheck();
    }

    // Stands outside the gesture block, so going back works during a flight too.
    if (const Input* input = Input::Current(); input && input->EscapeUp() && BackAction()) BackAction()();
    fov_scaleFactor = ZoomLevel();
    ReportRest();
}

void Controller::ReportRest() {
    const SceneObject* rig = Rig();
    if (!rig) return;
    const glm::vec3 position = rig->Position();
    const float fov = Fov();
    const float yaw = Utility::AngleInterval180(RigYaw());
    // The first call only records the pose, having nothing to compare it with.
    const bool changed = poseKnown && (position != lastPosition || fov != lastFov || yaw != lastYaw);
    poseKnown = true;
    lastPosition = position;
    lastFov = fov;
    lastYaw = yaw;
    if (changed) {
        moving = true;
        return;
    }
    // The first unchanged frame after a movement counts as rest; clearing the flag gives one log
    // line per stop.
    if (!moving) return;
    moving = false;
    if (!GameManager::IsDevelopmentRelease()) return;
    char line[128];
    std::snprintf(line, sizeof line, "Controller: camera at rest at x %.2f z %.2f fov %.1f yaw %.1f",
                  position.x, position.z, fov, yaw);
    Log::Info(line);
}

}  // namespace gs
