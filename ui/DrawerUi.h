#pragma once

#include <string>

#include "platform/gui/PointerEvents.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/InfoDrawerContent.h"
#include "widgets/GeneralImage.h"

namespace gs {

class RectTransform;
class SceneObject;

// The info drawer at the bottom of the screen: a panel that rests CLOSED,
// OPEN or FULL (up to the top of its parent) and that the player drags
// between them; a release picks the next state from where the drawer is and
// how fast it was moving (a fling). It shows the robots' information, hands
// the badges the action of each state, cross-fades the small and the large
// view as it rises, and blinks a not-allowed sign where FULL is refused. The
// action buttons ride on its top edge. The drawer is an image, which takes the
// pointer events.
//
// Heights are in canvas units. Every state move slides from where the drawer
// is to its state's height and replaces the move before it, so a move always
// ends at its own state's height; a drag stops the running move.
class DrawerUi : public CopyableComponent<DrawerUi, GeneralImage>,
                 public IPointerDownHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    enum class State { CLOSED = 0, OPEN = 1, FULL = 2, DRAG = 3 };

    // Seconds of every state move.
    static constexpr float fullDrawerTime = 0.3f;
    static constexpr float offsetRight = -2.0f;
    static constexpr float offsetLeft = -2.0f;
    static constexpr float drawerBottomSize = 500.0f;
    // How far the FULL drawer reaches beyond its parent's top.
    static constexpr float drawerSizeOutsideTop = 5.0f;
    // How far past OPEN a drag may go while FULL is not allowed.
    static constexpr float notAllowedDragLimit = 300.0f;
    // The drag increment, in canvas units per event, above which a release is a fling.
    static constexpr float dragSpeedLimit = 50.0f;
    // The not-allowed sign's blink step and duration, seconds.
    static constexpr float notAllowedBlink = 0.15f;
    static constexpr float notAllowedTime = 1.5f;

    State state = State::OPEN;
    State stateMemory = State::OPEN;
    bool stateMemorySet = false;
    Handle<InfoDrawerContent> playerInfo;
    // Catches the pointer over the contents while the drawer is nearly closed.
    Handle<GeneralImage> buttonBlocker;
    // Where the not-allowed sign shows.
    Handle<SceneObject> notAllowedParent;
    float closedHeight = 70.0f;
    float openHeight = 330.0f;
    // The drawer reacts to drags.
    bool active = true;
    // FULL may be entered.
    bool allowedFullScreen = true;

    DrawerUi() = default;
    // A copy takes the settings, not the running move or the drag.
    DrawerUi(const DrawerUi& other);

    // The name of a state, as the log and the analytics write it.
    static std::string StateName(State state);
    // The fader value for a share t of the way: 1 up to a fifth of the way, then down to 0.
    static float Fader(float t);

    // Moves to the state: the badges' action, then a slide of 0.3 s to its
    // height, easing in and out, or only out after a fling (`speed`). Nothing
    // happens while the drawer's object is inactive.
    void SetState(State newState, bool speed);
    // SetState unless already in that state; Full blinks the not-allowed sign
    // instead when FULL is not allowed.
    void Open();
    void Close();
    void Full();
    // Whether the drawer is FULL.
    bool IsFullScreen() const { return state == State::FULL; }
    // Lets the drawer react to drags or not; a drawer made inactive closes.
    void SetActive(bool status);
    // Shows or hides the drawer's object.
    void Hide(bool status);
    // Remembers the state, and goes back to it while it is remembered.
    void SaveStateMemory();
    void ResetStateMemory();
    // The drawer's y plus its height held between the CLOSED and OPEN heights:
    // the line the action buttons ride on.
    float DrawerEdgePosition() const;
    // The height of FULL: up to the parent's top and a little beyond.
    float FullHeight() const { return fullHeight; }
    // The state a release at height `h` moving in `direction` (-1, 0, +1)
    // leads to; `refused` is set when it met a FULL that is not allowed.
    State NextState(float h, int direction, bool& refused) const;
    // Blinks the not-allowed sign for 1.5 s (one sign at a time).
    Routine WaitForNotAllowed();

    // A touch drops the enlarged equipment card; a drag moves the drawer with
    // the pointer and its release picks the next state.
    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    // Settles in its state, so that its contents show as that height wants.
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    float ComputeFullHeight() const;
    float TargetHeight(State target) const;
    void UpdateFaders();
    void ShowNotAllowed();
    // Canvas units per screen pixel, vertically.
    float ScreenScaleY() const;
    Routine Slide(State target, float distance, bool speed);

    float fullHeight = 0.0f;
    float fullDropHeight = 0.0f;
    float dragSpeed = 0.0f;
    bool dragAborted = false;
    bool notAllowedShowing = false;
    // The running state move, and whether one was under way.
    RoutineHandle move;
    bool moving = false;
};

}  // namespace gs
