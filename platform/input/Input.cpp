/*
 * Turns a stream of SDL events into per-frame state that can be queried. BeginFrame clears what
 * lasts one frame and advances the touch phases, HandleEvent then applies events one by one, and
 * UiFrame condenses the result into pointers, text and keys. Held buttons, the mouse position and
 * the quit flag carry over between frames. Touches live in three parallel vectors that must grow
 * and shrink together. The Make* helpers build events that pass through the same HandleEvent path.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cstring>

namespace gs {

namespace {
// The inputs that live, oldest first.
std::vector<Input*>& Living() {
    // Built inside the first Input constructor, so it also outlives an Input with static storage.
    static std::vector<Input*> inputs;
    return inputs;
}
}  // namespace

Input::Input() {
    Living().push_back(this);
}

Input::~Input() {
    // Erasing by value lets inputs die in any order: with A, B and C alive, destroying B leaves C
    // current, and destroying C then makes A current.
    std::erase(Living(), this);
}

Input* Input::Current() {
    return Living().empty() ? nullptr : Living().back();
}

void Input::SetScreenSize(glm::ivec2 screenPixels, glm::ivec2 windowPoints) {
    // At least 1 each way, so a zero-sized window cannot cause a division by zero in
    // WindowToPixels.
    pixels = glm::max(screenPixels, glm::ivec2(1));
    points = glm::max(windowPoints, glm::ivec2(1));
}

// With 1600x1200 pixels and 800x600 points, the window point (100, 50) becomes (200, 1100).
glm::vec2 Input::WindowToPixels(float x, float y) const {
    const glm::vec2 scale = glm::vec2(pixels) / glm::vec2(points);
    return glm::vec2(x * scale.x, float(pixels.y) - y * scale.y);
}

glm::vec2 Input::FractionToPixels(float x, float y) const {
    return glm::vec2(x * float(pixels.x), (1.0f - y) * float(pixels.y));
}

// Finds a finger that is still down. Lifted fingers stay listed for a while but are passed over,
// so a new contact reusing the same SDL id gets its own entry. The pointer goes stale once
// `touches` grows or shrinks.
Input::Touch* Input::FindTouch(std::int64_t sdlDevice, std::int64_t sdlFinger) {
    for (size_t i = 0; i < touches.size(); ++i) {
        Touch& touch = touches[i];
        if (touch.sdlDevice == sdlDevice && touch.sdlFinger == sdlFinger && !endNextFrame[i] &&
            touch.phase != TouchPhase::ENDED && touch.phase != TouchPhase::CANCELED)
            return &touch;
    }
    return nullptr;
}

void Input::BeginFrame(double realTime) {
    now = realTime;
    std::fill(std::begin(wentDown), std::end(wentDown), false);
    std::fill(std::begin(cameUp), std::end(cameUp), false);
    scroll = glm::vec2(0.0f);
    escapeDown = false;
    escapeUp = false;
    text.clear();
    keys.clear();
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = touches.size(); i-- > 0;) {
        if (touches[i].phase == TouchPhase::ENDED || touches[i].phase == TouchPhase::CANCELED) {
            touches.erase(touches.begin() + std::ptrdiff_t(i));
            lastMotion.erase(lastMotion.begin() + std::ptrdiff_t(i));
            endNextFrame.erase(endNextFrame.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A tap within one frame is BEGAN in that frame, ENDED in the next and erased in the one
        // after.
        touches[i].phase = endNextFrame[i] ? TouchPhase::ENDED : TouchPhase::STATIONARY;
        endNextFrame[i] = false;
        touches[i].deltaPosition = glm::vec2(0.0f);
    }
}

// Empties the queue even after a quit event; the quit flag is never reset, so later calls return
// false too.
bool Input::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    return !quit;
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouseSeen = true;
            mousePosition = WindowToPixels(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            mouseSeen = true;
            mousePosition = WindowToPixels(float(event.button.x), float(event.button.y));
            int index = -1;
            if (event.button.button == SDL_BUTTON_LEFT) index = Index(MouseButton::LEFT);
            if (event.button.button == SDL_BUTTON_RIGHT) index = Index(MouseButton::RIGHT);
            if (event.button.button == SDL_BUTTON_MIDDLE) index = Index(MouseButton::MIDDLE);
            // Other buttons still update the mouse position, but have no slot in the state arrays.
            if (index < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A repeated press without a release changes nothing, so the press position stays that
            // of the first. A press and release in one frame set both flags and leave the button
            // not held.
            if (down && !held[index]) {
                wentDown[index] = true;
                pressedAt[index] = mousePosition;
            }
            if (!down && held[index]) cameUp[index] = true;
            held[index] = down;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            mouseSeen = true;
            // SDL reports flipped scrolling with reversed signs; this restores the usual
            // direction. Several wheel events in a frame add up.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            scroll += glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip;
            break;
        }
        case SDL_FINGERDOWN: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            touchSeen = true;
            if (FindTouch(event.tfinger.touchId, event.tfinger.fingerId)) break;
            Touch touch;
            touch.sdlDevice = event.tfinger.touchId;
            touch.sdlFinger = event.tfinger.fingerId;
            // Takes the lowest free number: with 0 and 2 in use, the new finger gets 1. A finger
            // that ended this frame keeps its number until the next BeginFrame.
            while (std::any_of(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == touch.fingerId; }))
                ++touch.fingerId;
            touch.position = FractionToPixels(event.tfinger.x, event.tfinger.y);
            touch.phase = TouchPhase::BEGAN;
            touches.push_back(touch);
            lastMotion.push_back(now);
            endNextFrame.push_back(false);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            Touch* touch = FindTouch(event.tfinger.touchId, event.tfinger.fingerId);
            if (!touch) break;
            // A lift carries a position too, so its last bit of motion is counted before the phase
            // changes.
            const glm::vec2 position = FractionToPixels(event.tfinger.x, event.tfinger.y);
            const size_t index = size_t(touch - touches.data());
            if (position != touch->position) {
                touch->deltaPosition += position - touch->position;
                touch->deltaTime = float(now - lastMotion[index]);
                lastMotion[index] = now;
                touch->position = position;
                // BEGAN must survive motion in the same frame, or readers would miss the start of
                // the touch.
                if (touch->phase != TouchPhase::BEGAN) touch->phase = TouchPhase::MOVED;
            }
            if (event.type == SDL_FINGERUP) {
                // Ending at once would overwrite BEGAN before anyone saw it, so the end is put off
                // to the next BeginFrame.
                if (touch->phase == TouchPhase::BEGAN)
                    endNextFrame[index] = true;
                else
                    touch->phase = TouchPhase::ENDED;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE) {
                // Key repeat does not count as a new Escape press, yet repeats still reach `keys`
                // below, so holding Backspace keeps deleting.
                if (down && !event.key.repeat) escapeDown = true;
                if (!down && escapeHeld) escapeUp = true;
                escapeHeld = down;
            }
            if (!down) break;
            switch (key) {
                case SDLK_BACKSPACE:
                    keys.push_back(UiKey::BACKSPACE);
                    break;
                case SDLK_DELETE:
                    keys.push_back(UiKey::DELETE);
                    break;
                case SDLK_LEFT:
                    keys.push_back(UiKey::LEFT);
                    break;
                case SDLK_RIGHT:
                    keys.push_back(UiKey::RIGHT);
                    break;
                case SDLK_HOME:
                    keys.push_back(UiKey::HOME);
                    break;
                case SDLK_END:
                    keys.push_back(UiKey::END);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    keys.push_back(UiKey::RETURN);
                    break;
                case SDLK_ESCAPE:
                    keys.push_back(UiKey::ESCAPE);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_TEXTINPUT:
            // The length is bounded by the array, so text without a terminator is not read past
            // its end.
            text.append(event.text.text, strnlen(event.text.text, sizeof(event.text.text)));
            break;
        default:
            break;
    }
}

bool Input::TouchSupported() const {
    // A touch already seen answers without SDL, which matters for events handed in directly;
    // devices are counted only once video is initialised.
    return touchSeen || (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0);
}

UiInputFrame Input::UiFrame() const {
    UiInputFrame frame;
    const int left = Index(MouseButton::LEFT);
    // The id -1 cannot clash with fingers, whose ids start at 0.
    if (mouseSeen) frame.pointers.push_back({-1, mousePosition, held[left] || wentDown[left], scroll, false});
    // A lifted finger is left out, so its release shows as a pointer that has vanished.
    for (const Touch& touch : touches)
        if (touch.phase != TouchPhase::ENDED && touch.phase != TouchPhase::CANCELED)
            frame.pointers.push_back({touch.fingerId, touch.position, true, glm::vec2(0.0f), true});
    frame.text = text;
    frame.keys = keys;
    return frame;
}

// Zeroed fields leave `which` at 0, so HandleEvent does not take it for a touch-made mouse event.
// Fractions are cut: 10.7 becomes 10.
SDL_Event Input::MakeMouseMotion(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = int(x);
    event.motion.y = int(y);
    return event;
}

SDL_Event Input::MakeMouseButton(MouseButton button, bool down, float x, float y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button == MouseButton::LEFT    ? SDL_BUTTON_LEFT
                          : button == MouseButton::RIGHT ? SDL_BUTTON_RIGHT
                                                         : SDL_BUTTON_MIDDLE;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = int(x);
    event.button.y = int(y);
    return event;
}

SDL_Event Input::MakeMouseWheel(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = int(x);
    event.wheel.y = int(y);
    // HandleEvent reads these precise values; the integer fields would turn a step of 0.5 into 0.
    event.wheel.preciseX = x;
    event.wheel.preciseY = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// HandleEvent works out motion from successive positions and ignores dx and dy. A device equal to
// SDL_MOUSE_TOUCHID would be dropped.
SDL_Event Input::MakeFinger(Uint32 type, std::int64_t finger, float x, float y, float dx, float dy,
                            std::int64_t device) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.dx = dx;
    event.tfinger.dy = dy;
    event.tfinger.pressure = 1.0f;
    return event;
}

SDL_Event Input::MakeKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event Input::MakeText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The last byte stays zero from the initialisation, so longer text is cut but still
    // terminated.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

}  // namespace gs
