#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/gui/EventSystem.h"

namespace gs {

// The pointer and key input of one frame, read from SDL2 events: the mouse
// (buttons, position, wheel), every finger touching the screen with its phase
// and motion, the Escape key, and the text and editing keys the interface
// uses. Positions are screen pixels with the origin at the bottom left: SDL's
// window points (origin top left) are flipped and scaled by the ratio of the
// screen's pixels to the window's points, and touch positions (fractions of
// the window) are scaled to the pixels. Mouse events that SDL makes up from
// touches, and touches it makes up from the mouse, are left out, so each
// contact counts once.
//
// A frame: BeginFrame, then the frame's events (PollEvents reads SDL's queue;
// tests hand in events made with the Make* helpers through HandleEvent). Main
// thread only. The most recently created input that still lives is the
// current one, which the pointer device of the game reads.
class Input {
public:
    enum class MouseButton { LEFT, RIGHT, MIDDLE };
    enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

    // One finger on the screen.
    struct Touch {
        // Small and stable while the finger touches: the lowest number free when it went down.
        int fingerId = 0;
        glm::vec2 position{0.0f};
        // Motion in this frame, and the seconds since the finger's previous motion.
        glm::vec2 deltaPosition{0.0f};
        float deltaTime = 0.0f;
        TouchPhase phase = TouchPhase::BEGAN;
        // SDL's touch device and its finger id: a finger is one (device, finger) pair.
        std::int64_t sdlDevice = 0;
        std::int64_t sdlFinger = 0;
    };

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current input, or null when none lives.
    static Input* Current();

    // Sets the screen's size in pixels and the window's size in SDL points.
    void SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowPoints);
    glm::ivec2 ScreenPixels() const { return pixels; }

    // Starts a frame at `realTime` seconds: forgets the presses, releases,
    // wheel motion, text and keys of the last frame and the fingers that
    // lifted in it; the remaining fingers are stationary until they move. A
    // finger that touched and lifted within one frame ends in the next one.
    void BeginFrame(double realTime);
    // Reads every pending SDL event; false once the application was asked to quit.
    bool PollEvents();
    // Takes one event into this frame's state.
    void HandleEvent(const SDL_Event& event);

    glm::vec2 MousePosition() const { return mousePosition; }
    // Held now; went down in this frame; came up in this frame.
    bool GetMouseButton(MouseButton button) const { return held[Index(button)]; }
    bool GetMouseButtonDown(MouseButton button) const { return wentDown[Index(button)]; }
    bool GetMouseButtonUp(MouseButton button) const { return cameUp[Index(button)]; }
    // Where the button last went down (the press's own position, also when the
    // mouse moved on within the same frame).
    glm::vec2 MouseDownPosition(MouseButton button) const { return pressedAt[Index(button)]; }
    // Wheel steps in this frame (positive y: away from the user).
    glm::vec2 MouseScrollDelta() const { return scroll; }
    // True once a mouse has been seen (motion, button or wheel).
    bool MousePresent() const { return mouseSeen; }

    // Fingers in order of touching, the ones that lifted in this frame included.
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches[size_t(index)]; }
    // True when the platform has a touch device, or a touch has been seen.
    bool TouchSupported() const;

    // Escape went down in this frame, is held, came up in this frame.
    bool EscapeDown() const { return escapeDown; }
    bool EscapeHeld() const { return escapeHeld; }
    bool EscapeUp() const { return escapeUp; }
    bool QuitRequested() const { return quit; }

    // The interface's view of this frame: the mouse (while one is present; its
    // left button down when held or pressed in this frame, so a click within
    // one frame still counts) and every finger still touching as pointers, the
    // typed text and the editing keys.
    UiInputFrame UiFrame() const;

    // SDL events as the platform would send them, for tests and replays.
    // Positions are window points (origin top left) and fractions of the window for fingers.
    static SDL_Event MakeMouseMotion(float x, float y);
    static SDL_Event MakeMouseButton(MouseButton button, bool down, float x, float y);
    static SDL_Event MakeMouseWheel(float x, float y);
    static SDL_Event MakeFinger(Uint32 type, std::int64_t finger, float x, float y, float dx = 0,
                                float dy = 0, std::int64_t device = 1);
    static SDL_Event MakeKey(SDL_Keycode key, bool down);
    static SDL_Event MakeText(const char* utf8);

private:
    static int Index(MouseButton button) { return static_cast<int>(button); }
    glm::vec2 WindowToPixels(float x, float y) const;
    glm::vec2 FractionToPixels(float x, float y) const;
    Touch* FindTouch(std::int64_t sdlDevice, std::int64_t sdlFinger);

    glm::ivec2 pixels{1, 1};
    glm::ivec2 points{1, 1};
    double now = 0.0;

    glm::vec2 mousePosition{0.0f};
    bool held[3] = {false, false, false};
    bool wentDown[3] = {false, false, false};
    bool cameUp[3] = {false, false, false};
    glm::vec2 pressedAt[3] = {glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)};
    glm::vec2 scroll{0.0f};
    bool mouseSeen = false;

    std::vector<Touch> touches;
    // Time of each touch's last motion, by position in `touches`.
    std::vector<double> lastMotion;
    // Fingers that lifted in the frame they touched: they end in the next
    // frame, so that every tap is seen down once.
    std::vector<bool> endNextFrame;
    bool touchSeen = false;

    Input* previous = nullptr;

    bool escapeDown = false;
    bool escapeHeld = false;
    bool escapeUp = false;
    bool quit = false;
    std::string text;
    std::vector<UiKey> keys;
};

}  // namespace gs
