#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "model/UtilityMotion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class BoardConfig;
class CameraComponent;
class SceneObject;
class SceneRuntime;

// The camera rig of a play scene. The board camera hangs on a rig that stands
// on the ground plane: the rig slides over the board (pan), turns about the
// vertical axis (rotate), and the camera's field of view gives the zoom.
// Every frame, after all other updates, the rig turns the pointer gestures of
// CustomInputDevice into motion through spring dampers, so that the view
// stretches softly past its limits and springs back, glides on after a fling
// and snaps back to straight when it is nearly straight. It also flies the
// camera to robots and to the board centre, zooms in and out on a double tap
// (when the settings allow it) and hands the Escape key to the interface's
// back action.
//
// In a development release it logs the camera's pose each time the camera
// comes to rest after it moved ("Controller: camera at rest at x 5.50 z 5.00
// fov 80.0 yaw 0.0"), so that a test driving the running game knows when a
// gesture has played out.
//
// One rig per play scene: the first that wakes is the instance and a second
// destroys its own object. The static operations act on the instance and do
// nothing (or end at once) without one, as in a headless game. Main thread only.
class Controller : public Component {
public:
    // Fling threshold of the drawers and the in-game menu, in scaled canvas units per step.
    static float dragSpeedLimit;

    // Fields of view, degrees.
    static constexpr float fov_ref = 80.0f;
    static constexpr float fov_min = 20.0f;
    static constexpr float fov_low_level = 30.0f;
    static constexpr float fov_high_level = 60.0f;
    // World units per reference pixel at fov_ref.
    static constexpr float pixelToWorldScaleFactor_max = 0.02f;
    // How far the rig may be dragged beyond the pan limits.
    static constexpr float panStretch = 2.0f;
    // Soft yaw limits, and how far a rotation may stretch past them.
    static constexpr float rotateMin = -90.0f;
    static constexpr float rotateMax = 90.0f;
    static constexpr float rotateStretch = 20.0f;
    // How far a zoom may stretch below fov_min and above fov_max.
    static constexpr float zoomMinStretch = 7.5f;
    static constexpr float zoomMaxStretch = 15.0f;
    // Aspect ratio the widest zoom is measured against (16:9).
    static constexpr float defaultRatio = 1.7777778f;

    // Builds a rig in the scene being built (or under `parent`): an object
    // "CameraRig" with this component and the board camera as its child
    // "Main Camera" (tagged "MainCamera") mounted above and behind the rig,
    // looking down at the rig's foot.
    static Controller& BuildRig(SceneRuntime& runtime, SceneObject* parent = nullptr);

    // The rig of the play scene, or null.
    static Controller* Instance();
    // The board camera, or null.
    static CameraComponent* MainCamera();

    // Sets the pan limits and the board centre from a layout; a fovMax other
    // than -1 also caps the widest zoom.
    static void SetupCameraLimits(const BoardConfig& layout, float fovMax);
    // Puts the rig at (x, 0, z), kept within its limits; without arguments at the board centre.
    static void SetCameraPosition(float x, float z);
    static void SetCameraPosition();
    // Sets the field of view, kept within fov_min .. fov_max.
    static void SetCameraFov(float fov);
    // Switches the gestures on or off.
    static void AllowCameraMovement(bool allow);
    static bool IsCameraMovementAllowed();

    // Flies from the current view to (x, 0, z) at `fov` in `time` seconds; a
    // flight asked for while one runs is ignored.
    static void AnimateCamera_to(float fov, float x, float z, float time);
    // Flies to the board centre at the widest zoom.
    static void AnimateCamera_center(float time);
    // Shows the view from (x, 0, z) at `fovStart`, holds it 1 s, then flies to
    // the board centre at the widest zoom in `time` seconds; ends with the flight.
    static Routine WaitForAnimateCamera_from(float x, float z, float fovStart, float time);
    // Turns the rig to `yaw` degrees in `time` seconds, eased; ends when it is there.
    static Routine WaitForAnimateCameraRotation(float yaw, float time);
    // True while a flight runs.
    static bool IsCameraAnimationRunning();

    // The drag threshold of the interface's event system, in pixels.
    static int GetPixelDragThreshold();
    // The zoom level: 0 at fov_min, 1 at fov_ref.
    static float GetFovScaleFactor();

    // What Escape released on the board does (the interface's back button); none by default.
    static void SetBackAction(std::function<void()> action);

    // The widest zoom, degrees.
    float FovMax() const { return fov_max; }
    // The accumulated yaw of the gestures, degrees.
    float CameraAngle() const { return cameraAngle; }
    // The board centre and the pan limits of the rig.
    glm::vec3 CameraCenterLocation() const { return cameraCenterLocation; }
    float BoardSizeXMin() const { return boardSizeX_min; }
    float BoardSizeXMax() const { return boardSizeX_max; }
    float BoardSizeZMin() const { return boardSizeZ_min; }
    float BoardSizeZMax() const { return boardSizeZ_max; }
    // The object the camera hangs on.
    SceneObject* Rig() const;

    // The board camera; the rig is its parent. Set by the scene (BuildRig), or
    // else the scene's main camera when the component starts.
    Handle<CameraComponent> mainCamera;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Handle<Controller> instance;

    // Per-frame steps of the gestures.
    void ZoomStep(float zoomAmount, bool zoomActive);
    void RotateStep(float rotateAmount, bool rotateActive);
    void PanStep(bool pointerDown, bool startedOnBoard, const glm::vec3& pointerSpeed);
    void DoubleTapCheck();

    // The ground point under a screen point, or the ray's origin when the ray misses the ground.
    glm::vec3 GroundPoint(const glm::vec3& screen) const;
    // Keeps the rig within the pan limits stretched by panStretch.
    void ClampRig();
    // World units per screen pixel of pan at the current zoom.
    float PixelToWorld() const;
    float Fov() const;
    void SetFov(float fov);
    float ZoomLevel() const;
    float RigYaw() const;
    void SetRigYaw(float yaw);
    float WidestZoom(float fovMax) const;
    // Logs the pose once when the camera has come to rest (development releases).
    void ReportRest();

    Routine Flight(float fovStart, float fovTarget, glm::vec3 start, glm::vec3 target, float time,
                   float hold);
    Routine DoubleTapZoom(float target);
    Routine Rotation(float yaw, float time);
    RoutineHandle StartFlight(float fovStart, float fovTarget, glm::vec3 start, glm::vec3 target, float time,
                              float hold);

    // The pointer device the camera was last handed to.
    const void* cameraHandedTo = nullptr;

    float fov_max = fov_ref;
    // The widest zoom a game mode asked for (-1: none).
    float requestedFovMax = -1.0f;
    float fov_scaleFactor = 1.0f;

    float timeLastClick = 0.0f;
    glm::vec3 locationLastClick{0.0f};
    glm::vec3 locationCameraLastClick{0.0f};
    RoutineHandle doubleTapZoom;

    float screenScaleFactor = 1.0f;
    float cameraAngle = 0.0f;
    bool inCameraRotateClampZeroZone = false;
    bool cameraAnimationIsRunning = false;
    glm::vec3 cameraCenterLocation{0.0f};

    Utility::SpringDamper zoomDamper{"Zoom", fov_min, fov_ref, 8.0f, 0.8f, 1.0f};
    Utility::SpringDamper rotateDamper{"Rotate", rotateMin, rotateMax, 8.0f, 0.8f, 0.7f};
    Utility::SpringDamper xDamper{"panX", -0.5f, 10.0f, 8.0f, 0.9f, 1.5f};
    Utility::SpringDamper zDamper{"panZ", -0.5f, 10.0f, 8.0f, 0.9f, 1.5f};

    float boardSizeX_min = -0.5f;
    float boardSizeX_max = 10.5f;
    float boardSizeZ_min = -0.5f;
    float boardSizeZ_max = 15.5f;

    bool cameraMovement = true;
    bool panning = false;

    // The pose of the previous frame (position, field of view, yaw) and whether it was changing.
    glm::vec3 lastPosition{0.0f};
    float lastFov = 0.0f;
    float lastYaw = 0.0f;
    bool poseKnown = false;
    bool moving = false;
};

}  // namespace gs
