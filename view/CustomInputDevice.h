#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class CameraComponent;
class Input;

// The game's one pointer: a single finger on a touch screen, or the left
// mouse button on a desktop. It lives for the whole run (its object survives
// scene loads), picks a touch or a mouse device when it wakes, and gives the
// rest of the game one view of the pointer: where it is, whether it is down,
// went down or came up in this frame, how fast it moves, whether it is over
// the interface (robot badges do not count), how long it has been held and
// whether it moved since it went down. For the camera rig it also turns two
// fingers, or the mouse wheel and the right button, into zoom and rotation.
//
// It reads the current Input (the newest living one) and the current event
// system, and updates itself after all other updates of a frame, before the
// camera rig. Main thread only.
class CustomInputDevice : public Component {
public:
    // One kind of pointer hardware as the game sees it.
    class IInputDevice {
    public:
        virtual ~IInputDevice() = default;
        // Screen pixels, origin at the bottom left, z 0.
        virtual glm::vec3 GetPointerPosition() const = 0;
        // Pixels per second.
        virtual glm::vec3 GetPointerSpeed() const = 0;
        // The screen point a zoom or a rotation turns about.
        virtual glm::vec3 GetTwoFingerCenterPosition() const = 0;
        virtual bool PointerDown() const = 0;
        virtual bool PointerDownStartedThisFrame() const = 0;
        virtual bool PointerUpStartedThisFrame() const = 0;
        // Over an interface object other than a robot badge.
        virtual bool PointerOverUi() const = 0;
        virtual bool IsZoomActive() const = 0;
        virtual bool IsRotateActive() const = 0;
        // A two-finger or wheel gesture is going on.
        virtual bool Active() const = 0;
        // The change of the field of view proposed in this frame, degrees (negative: closer).
        virtual float Zoom() const = 0;
        // The change of the camera's yaw proposed in this frame, degrees.
        virtual float Rotate() const = 0;
        // Called once per frame, after all other updates.
        virtual void Update() = 0;
        // Hands over the board camera.
        virtual void SetupCamera(CameraComponent* camera) = 0;
    };

    // The fingers of a touch screen: one finger is the pointer, two fingers zoom
    // (moving apart or together) or rotate (turning about each other). Which of
    // the two a contact does is voted on frame by frame, so a wobble does not
    // switch it.
    class TouchInput : public IInputDevice {
    public:
        enum class TwoFingerStatus { IDLE = 0, ZOOM = 1, ROTATION = 2 };

        explicit TouchInput(float zoomSpeed);
        glm::vec3 GetPointerPosition() const override;
        glm::vec3 GetPointerSpeed() const override;
        glm::vec3 GetTwoFingerCenterPosition() const override { return twoFingerCenterPosition; }
        bool PointerDown() const override;
        bool PointerDownStartedThisFrame() const override;
        bool PointerUpStartedThisFrame() const override;
        bool PointerOverUi() const override;
        bool IsZoomActive() const override { return twoFingerStatus == TwoFingerStatus::ZOOM; }
        bool IsRotateActive() const override { return twoFingerStatus == TwoFingerStatus::ROTATION; }
        bool Active() const override;
        float Zoom() const override { return IsZoomActive() ? zoom : 0.0f; }
        float Rotate() const override { return IsRotateActive() ? rotation : 0.0f; }
        void Update() override;
        void SetupCamera(CameraComponent*) override {}

        TwoFingerStatus Status() const { return twoFingerStatus; }
        int StatusWeight() const { return statusWeight; }

        // The vote beyond which a contact zooms (positive) or rotates (negative).
        static constexpr int statusWeightLimit = 15;

    private:
        void Vote(int vote);

        float zoomSpeed;
        float zoom = 0.0f;
        float rotation = 0.0f;
        glm::vec3 previousTouchPosition{0.0f};
        glm::vec3 twoFingerCenterPosition{0.0f};
        int statusWeight = 0;
        // The contact passed its first-frame check (neither finger on the interface).
        bool activeTwoFingerTouch = false;
        bool firstTwoFingerTouch = true;
        TwoFingerStatus twoFingerStatus = TwoFingerStatus::IDLE;
    };

    // The mouse: the left button is the pointer; the wheel zooms about the
    // pointer, or rotates while the left button is held; dragging with the
    // right button pressed on the board rotates.
    class MouseInput : public IInputDevice {
    public:
        explicit MouseInput(float zoomSpeed);
        glm::vec3 GetPointerPosition() const override;
        glm::vec3 GetPointerSpeed() const override { return mouseSpeed; }
        glm::vec3 GetTwoFingerCenterPosition() const override { return GetPointerPosition(); }
        bool PointerDown() const override;
        bool PointerDownStartedThisFrame() const override;
        bool PointerUpStartedThisFrame() const override;
        bool PointerOverUi() const override;
        bool IsZoomActive() const override;
        bool IsRotateActive() const override;
        bool Active() const override { return IsZoomActive() || IsRotateActive(); }
        float Zoom() const override;
        float Rotate() const override;
        void Update() override;
        void SetupCamera(CameraComponent* camera) override;

        // Yaw degrees of a right-button drag across the whole width of the camera's view.
        static constexpr float dragRotationPerWidth = 180.0f;

    private:
        bool RightDragging() const;

        glm::vec3 previousMousePosition{0.0f};
        glm::vec3 mouseSpeed{0.0f};
        float zoomSpeed;
        Handle<CameraComponent> mainCamera;
        // A right-button drag that began on the board, and its motion in this frame.
        bool rightDrag = false;
        float rightDragMotion = 0.0f;
    };

    // The device of the run, or null before one has woken.
    static CustomInputDevice* Instance();

    // The pointer as the rest of the game reads it; without a device there is
    // no pointer (never down, never over the interface, not held, moved).
    static glm::vec3 GetPointerPosition();
    static bool PointerDown();
    static bool PointerUpStartedThisFrame();
    static bool PointerOverUi();
    // Seconds the pointer has been down (0 while up).
    static float PointerDownTime();
    // True once the pointer has moved more than the drag threshold since it went down, and while it is up.
    static bool HasMovedSinceLastPointerDown();
    // The drag threshold of the current event system, in pixels.
    static int DragThreshold();

    // The device chosen when this component woke.
    IInputDevice* inputDevice() const { return device.get(); }
    // Replaces the device (a touch device on a desktop, for tests).
    void SetInputDevice(std::unique_ptr<IInputDevice> replacement) { device = std::move(replacement); }

    // Zoom speeds of the mouse and the touch device.
    float fovSpeed_pc = 1.0f;
    float fovSpeed_mobile = 0.1f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static Handle<CustomInputDevice> instance;

    std::unique_ptr<IInputDevice> device;
    glm::vec3 onPointerDownStartPosition{0.0f};
    bool hasMovedSinceLastPointerDown = true;
    float pointerDownStartTime = 0.0f;
    float pointerDownTime = 0.0f;
};

}  // namespace gs
