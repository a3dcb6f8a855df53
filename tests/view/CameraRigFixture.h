#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Settings.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneRuntime.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"
#include "view/ShortAnimation.h"

namespace gs::test {

// A play scene's pointer and camera on a 1280 x 720 screen at 50 frames a
// second: the input reads the SDL events a test queues, the event system and
// screen canvases with a button and a robot badge take them, the pointer
// device and the camera rig turn them into camera motion. Nothing is drawn:
// the camera's target only gives it the screen's size. Positions are screen
// pixels with the origin at the bottom left.
struct CameraRigScene {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;
    // The button's and the badge's squares, 100 pixels wide.
    static constexpr glm::vec2 BUTTON{100, 100};
    static constexpr glm::vec2 BADGE{300, 100};

    ManualClock clock{0.02};
    ScopedClock scopedClock{clock};
    Input input;
    SceneRuntime runtime;
    std::vector<SDL_Event> queued;
    // The game's settings while the scene lives (double taps zoom when a test says so).
    Settings settings;

    CustomInputDevice* device = nullptr;
    EventSystem* events = nullptr;
    Controller* rig = nullptr;
    CameraComponent* camera = nullptr;
    std::shared_ptr<RenderTexture> screen = std::make_shared<RenderTexture>(WIDTH, HEIGHT);

    CameraRigScene() {
        GameSettings::Use(&settings);
        GameManager::SetScreenDpi(96.0f);
        input.SetScreenSize({WIDTH, HEIGHT}, {WIDTH, HEIGHT});
        runtime.inputHook = [this] {
            input.BeginFrame(clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
        };
        device = &runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();

        Canvas::SetScreenSize({float(WIDTH), float(HEIGHT)});
        SceneObject& canvas = runtime.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Square(canvas, "Button", BUTTON, 0);
        // A robot badge is a canvas of its own on the badges' layer.
        SceneObject& badge = runtime.CreateObject("BadgeCanvas");
        badge.layer = BoardLayers::PAWN_INFO;
        badge.AddComponent<Canvas>();
        Square(badge, "Badge", BADGE, BoardLayers::PAWN_INFO);
        events = &runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
        events->inputSource = [this] { return input.UiFrame(); };

        rig = &Controller::BuildRig(runtime);
        camera = rig->mainCamera.Get();
        camera->camera.targetTexture = screen;
        runtime.Step();
    }
    ~CameraRigScene() {
        Canvas::SetScreenSize({0.0f, 0.0f});
        GameSettings::Use(nullptr);
        GameManager::SetScreenDpi(96.0f);
    }

    // A 100-pixel square of the canvas centred on a screen point, on a layer.
    static void Square(SceneObject& canvas, const char* name, glm::vec2 centre, int layer) {
        SceneObject& object = canvas.AddChild(name);
        object.layer = layer;
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = centre - glm::vec2(WIDTH, HEIGHT) * 0.5f;
        rect.sizeDelta = {100, 100};
        object.AddComponent<UiImage>();
    }

    // SDL's window points (origin top left) of a screen pixel.
    static glm::vec2 Points(glm::vec2 pixel) { return {pixel.x, float(HEIGHT) - pixel.y}; }

    // One frame with these events.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        queued.insert(queued.end(), events.begin(), events.end());
        runtime.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The mouse, by screen pixels.
    static SDL_Event MouseMove(glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeMouseMotion(p.x, p.y);
    }
    static SDL_Event MouseButton(Input::MouseButton button, bool down, glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeMouseButton(button, down, p.x, p.y);
    }
    // Presses a button at `from`, moves to `to` in `steps` frames, and
    // releases unless `hold`.
    void Drag(Input::MouseButton button, glm::vec2 from, glm::vec2 to, int steps, bool hold = false) {
        Frame({MouseMove(from)});
        Frame({MouseButton(button, true, from)});
        for (int i = 1; i <= steps; ++i) Frame({MouseMove(glm::mix(from, to, float(i) / float(steps)))});
        if (!hold) Frame({MouseButton(button, false, to)});
    }
    void Wheel(glm::vec2 at, float steps) { Frame({MouseMove(at), Input::MakeMouseWheel(0, steps)}); }

    // A finger, by screen pixels.
    static SDL_Event Finger(Uint32 type, std::int64_t finger, glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeFinger(type, finger, p.x / float(WIDTH), p.y / float(HEIGHT));
    }
    // Makes the pointer a touch screen.
    void UseTouch() { device->SetInputDevice(std::make_unique<CustomInputDevice::TouchInput>(0.1f)); }

    SceneObject& RigObject() const { return *rig->Rig(); }
    glm::vec3 RigPosition() const { return rig->Rig()->Position(); }
    float Fov() const { return camera->camera.fieldOfView; }
    // The rig's yaw in -180 .. 180.
    float Yaw() const {
        const float yaw = rig->Rig()->EulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }
    // The ground point under a screen pixel.
    glm::vec3 Ground(glm::vec2 pixel) const {
        const Ray ray = camera->ScreenPointToRay(pixel);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    // The screen pixel of a world point.
    glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
};

}  // namespace gs::test
