/*
 * Checks how raw SDL events become mouse, touch, key and text state for one frame, and how that
 * state reaches the interface. Synthetic events pass through a fixture that opens a frame and then
 * hands them to Input, so a test reads the state between two Frame() calls. That order matters: a
 * button going down, a scroll or an ended touch is gone after the next BeginFrame(). Positions are
 * expected in pixels with y counted upward from the bottom, while SDL counts it downward. One test
 * reads SDL's own queue, and the last one feeds the frames to an event system with a button.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiImage.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {
namespace {

using Button = Input::MouseButton;
using Phase = Input::TouchPhase;

// A 200 x 100 pixel screen in a window of 100 x 50 points (a high-density display).
struct InputFixture {
    Input input;
    double time = 0.0;
    // The sizes give two pixels per point on both axes. A frame is already open at time 0, so the
    // first Frame() with the default step runs at 0.1.
    InputFixture() {
        input.SetScreenSize({200, 100}, {100, 50});
        input.BeginFrame(time);
    }
    // BeginFrame() has to come before the events, because it ends what lasted one frame and sets
    // the time the events are measured by. Events are handled in list order, which matters when a
    // press shares a frame with a move or a release. An empty list still advances to a new frame.
    void Frame(std::initializer_list<SDL_Event> events, double step = 0.1) {
        time += step;
        input.BeginFrame(time);
        for (const SDL_Event& event : events) input.HandleEvent(event);
    }
};

// A window point is doubled and its y is taken from the screen height: (10, 5) gives x = 20 and y
// = 100 - 10 = 90.
TEST(Input, MouseIsFlippedAndScaledToPixels) {
    InputFixture f;
    f.Frame({Input::MakeMouseMotion(10, 5)});
    EXPECT_EQ(f.input.MousePosition(), glm::vec2(20, 90));
    EXPECT_FALSE(f.input.GetMouseButton(Button::LEFT));

    f.Frame({Input::MakeMouseButton(Button::LEFT, true, 50, 50), Input::MakeMouseMotion(60, 40)});
    // The press at (50, 50) is kept as (100, 0), although the motion after it in the same frame
    // takes the pointer on to (120, 20).
    EXPECT_EQ(f.input.MouseDownPosition(Button::LEFT), glm::vec2(100, 0)) << "where it was pressed";
    EXPECT_EQ(f.input.MousePosition(), glm::vec2(120, 20));
    EXPECT_TRUE(f.input.GetMouseButtonDown(Button::LEFT));
    EXPECT_TRUE(f.input.GetMouseButton(Button::LEFT));
    EXPECT_FALSE(f.input.GetMouseButton(Button::RIGHT));
    // Wheel steps within a frame add up, 1 + 2 = 3, and the next frame counts from zero again.
    f.Frame({Input::MakeMouseWheel(0, 1), Input::MakeMouseWheel(0, 2)});
    EXPECT_FALSE(f.input.GetMouseButtonDown(Button::LEFT));
    EXPECT_TRUE(f.input.GetMouseButton(Button::LEFT));
    EXPECT_EQ(f.input.MouseScrollDelta(), glm::vec2(0, 3));
    // A button event carries a position too, so the release alone moves the pointer from (120, 20)
    // back to (100, 0).
    f.Frame({Input::MakeMouseButton(Button::LEFT, false, 50, 50)});
    EXPECT_EQ(f.input.MousePosition(), glm::vec2(100, 0));
    EXPECT_TRUE(f.input.GetMouseButtonUp(Button::LEFT));
    EXPECT_FALSE(f.input.GetMouseButton(Button::LEFT));
    EXPECT_EQ(f.input.MouseScrollDelta(), glm::vec2(0));

    // Mouse events that SDL makes up from touches are not a second pointer.
    SDL_Event fromTouch = Input::MakeMouseButton(Button::LEFT, true, 1, 1);
    // If this event counted, the left button would be held and the pointer would jump to (2, 98).
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    f.Frame({fromTouch});
    EXPECT_FALSE(f.input.GetMouseButton(Button::LEFT));
    EXPECT_EQ(f.input.MousePosition(), glm::vec2(100, 0));
}

TEST(Input, TouchesHavePhasesDeltasAndSmallIds) {
    InputFixture f;
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::BEGAN);
    EXPECT_EQ(f.input.GetTouch(0).position, glm::vec2(100, 50));
    EXPECT_EQ(f.input.GetTouch(0).fingerId, 0);
    EXPECT_TRUE(f.input.TouchSupported());

    // SDL's finger numbers 77 and 12 become 0 and 1. The fraction (0, 0) is the top left corner,
    // hence y = 100.
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 12, 0.0f, 0.0f)});
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::STATIONARY);
    EXPECT_EQ(f.input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(f.input.GetTouch(1).position, glm::vec2(0, 100));

    f.Frame({}, 0.1);
    // The finger goes from pixel (100, 50) to (120, 60). It went down at time 0.1 and this frame
    // is at 0.35, so the delta time is 0.25 and not the step of 0.05.
    f.Frame({Input::MakeFinger(SDL_FINGERMOTION, 77, 0.6f, 0.4f)}, 0.05);
    const Input::Touch& moved = f.input.GetTouch(0);
    EXPECT_EQ(moved.phase, Phase::MOVED);
    EXPECT_NEAR(moved.deltaPosition.x, 20, 1e-3);
    EXPECT_NEAR(moved.deltaPosition.y, 10, 1e-3);
    EXPECT_NEAR(moved.deltaTime, 0.25f, 1e-5) << "seconds since the finger last moved (it went down)";

    // A lifted finger stays listed as ENDED for this one frame, so that the release can be read,
    // and drops out at the next BeginFrame().
    f.Frame({Input::MakeFinger(SDL_FINGERUP, 77, 0.6f, 0.4f)});
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::ENDED);
    EXPECT_EQ(f.input.GetTouch(0).deltaPosition, glm::vec2(0));
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 99, 0.1f, 0.1f)});
    ASSERT_EQ(f.input.TouchCount(), 2);
    // Finger 12 has moved from index 1 to index 0 but kept its id. Follow a finger across frames
    // by fingerId, never by index.
    EXPECT_EQ(f.input.GetTouch(0).fingerId, 1) << "the lifted finger is gone";
    EXPECT_EQ(f.input.GetTouch(1).fingerId, 0) << "its number is free again";

    // Touches that SDL makes up from the mouse are left out; unknown fingers are ignored.
    SDL_Event fromMouse = Input::MakeFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    f.Frame({fromMouse, Input::MakeFinger(SDL_FINGERUP, 1234, 0.5f, 0.5f)});
    EXPECT_EQ(f.input.TouchCount(), 2);
}

TEST(Input, FingersOfTwoTouchDevicesAreApart) {
    InputFixture f;
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, 0, 0, 1),
             Input::MakeFinger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, 0, 0, 2)});
    ASSERT_EQ(f.input.TouchCount(), 2) << "the same SDL finger number on another device is another finger";
    EXPECT_EQ(f.input.GetTouch(1).sdlDevice, 2);
    // Only the finger of device 2 moves, to (40, 90), so a finger is matched by device and number
    // together.
    f.Frame({Input::MakeFinger(SDL_FINGERMOTION, 0, 0.2f, 0.1f, 0, 0, 2)});
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::STATIONARY);
    EXPECT_EQ(f.input.GetTouch(1).position, glm::vec2(40, 90));
}

// Destroying the newest Input makes the one before it current again. The final null also needs
// every other Input in the process to be gone.
TEST(Input, TheNewestLivingInputIsCurrent) {
    auto outer = std::make_unique<Input>();
    {
        Input inner;
        EXPECT_EQ(Input::Current(), &inner);
    }
    EXPECT_EQ(Input::Current(), outer.get());
    outer.reset();
    EXPECT_EQ(Input::Current(), nullptr);
}

TEST(Input, TapWithinOneFrameIsSeenDownThenUp) {
    InputFixture f;
    // Both presses begin and end before the state is read once, so the release is held back a
    // frame; otherwise the interface would never see them down.
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), Input::MakeFinger(SDL_FINGERUP, 4, 0.5f, 0.5f),
             Input::MakeMouseButton(Button::LEFT, true, 5, 5),
             Input::MakeMouseButton(Button::LEFT, false, 5, 5)});
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::BEGAN);
    UiInputFrame frame = f.input.UiFrame();
    ASSERT_EQ(frame.pointers.size(), 2u);
    EXPECT_TRUE(frame.pointers[0].down) << "the mouse click";
    EXPECT_TRUE(frame.pointers[1].down && frame.pointers[1].touch) << "the tap";

    f.Frame({});
    EXPECT_EQ(f.input.GetTouch(0).phase, Phase::ENDED);
    frame = f.input.UiFrame();
    // The touch list still holds the ended tap here, but the interface gets just one pointer, and
    // it is not down.
    ASSERT_EQ(frame.pointers.size(), 1u);
    EXPECT_FALSE(frame.pointers[0].down);
    f.Frame({});
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(Input, EscapeEditingKeysAndText) {
    InputFixture f;
    f.Frame({Input::MakeKey(SDLK_ESCAPE, true), Input::MakeKey(SDLK_BACKSPACE, true),
             Input::MakeKey(SDLK_a, true), Input::MakeText("h\xC3\xA9"), Input::MakeText("!")});
    EXPECT_TRUE(f.input.EscapeDown());
    EXPECT_TRUE(f.input.EscapeHeld());
    const UiInputFrame frame = f.input.UiFrame();
    EXPECT_EQ(frame.text, "h\xC3\xA9!");
    // The letter key is missing from the list because letters arrive as text events, which are
    // joined in order.
    EXPECT_EQ(frame.keys, (std::vector<UiKey>{UiKey::ESCAPE, UiKey::BACKSPACE}));
    SDL_Event repeat = Input::MakeKey(SDLK_ESCAPE, true);
    repeat.key.repeat = 1;
    f.Frame({repeat});
    EXPECT_FALSE(f.input.EscapeDown()) << "a held key repeating is no new press";
    EXPECT_TRUE(f.input.EscapeHeld());
    EXPECT_TRUE(f.input.UiFrame().text.empty());
    EXPECT_FALSE(f.input.EscapeUp());
    f.Frame({Input::MakeKey(SDLK_ESCAPE, false)});
    EXPECT_FALSE(f.input.EscapeHeld());
    EXPECT_TRUE(f.input.EscapeUp());
    f.Frame({});
    EXPECT_FALSE(f.input.EscapeUp()) << "released once";
    f.Frame({SDL_Event{SDL_QUIT}});
    EXPECT_TRUE(f.input.QuitRequested());
}

TEST(Input, PollReadsSdlsQueue) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    InputFixture f;
    SDL_Event escape = Input::MakeKey(SDLK_ESCAPE, true);
    SDL_Event finger = Input::MakeFinger(SDL_FINGERDOWN, 8, 0.25f, 0.75f);
    SDL_PushEvent(&escape);
    SDL_PushEvent(&finger);
    // Events pushed to the queue are copied by SDL and wait there until PollEvents(), so the frame
    // can be opened after the pushes.
    f.input.BeginFrame(1.0);
    EXPECT_TRUE(f.input.PollEvents());
    EXPECT_TRUE(f.input.EscapeDown());
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).position, glm::vec2(50, 25));
    SDL_Event quit{SDL_QUIT};
    SDL_PushEvent(&quit);
    EXPECT_FALSE(f.input.PollEvents());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(Input, FramesDriveTheInterface) {
    ManualClock clock;
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    Canvas::SetScreenSize({200, 100});
    SceneObject& root = runtime.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& buttonObject = root.AddChild("button");
    // Centred on the screen, the button covers x from 80 to 120 and y from 40 to 60; both pointers
    // land on (100, 50).
    buttonObject.AddComponent<RectTransform>().sizeDelta = {40, 20};
    buttonObject.AddComponent<UiImage>();
    int clicks = 0;
    // The qualified name is needed because the alias Button in the unnamed namespace hides the
    // interface class.
    buttonObject.AddComponent<gs::Button>().onClick.AddListener([&] { ++clicks; });
    EventSystem& events = runtime.CreateObject("EventSystem").AddComponent<EventSystem>();

    InputFixture f;
    events.inputSource = [&] { return f.input.UiFrame(); };
    // The button is at the screen centre: window point (50, 25), finger fraction (0.5, 0.5).
    f.Frame({Input::MakeMouseButton(Button::LEFT, true, 50, 25),
             Input::MakeMouseButton(Button::LEFT, false, 50, 25)});
    runtime.Step();
    // The release of the one-frame click reaches the interface only in this empty frame, so the
    // click needs a second Step().
    f.Frame({});
    runtime.Step();
    EXPECT_EQ(clicks, 1);
    f.Frame({Input::MakeFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    runtime.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    f.Frame({Input::MakeFinger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    runtime.Step();
    EXPECT_EQ(clicks, 2);
    // The size is set through a static call and would otherwise carry over into later tests.
    Canvas::SetScreenSize({0, 0});
}

}  // namespace
}  // namespace gs
