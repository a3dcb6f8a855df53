#pragma once

#include <functional>

#include "platform/gui/PointerEvents.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class GeneralButton;
class RaycastBlockerUI;
class SceneObject;
class TestingCommands;

// The in-game menu: a panel that slides in from the left edge over a
// full-screen click catcher that darkens as the panel opens. It quits the
// game, shows the help overlay, replays the last round, shows the robots'
// priority, locates the player's robot and its next checkpoint, and switches
// the trail and the suggested path of the people's robots; in development
// releases it also offers the developer commands. A tap on the catcher, a
// command or a drag to the left closes it; the panel follows the finger while
// dragged and a release slides it to the nearer end, or the way it was flung.
// Its presses are reported to the analytics service.
//
// The commands that belong to the in-game screen (help, replay, priority,
// locating, quitting, the error log) are actions the screen hands it; the
// display switches and the developer commands are those of the classic play
// manager, found when the menu starts (TestingCommands). Outside the classic
// mode the player-function buttons stay disabled whatever the screen asks.
// Positions are the panel's anchored x: 0 fully open, `closedPosition` fully
// closed. Main thread only.
class InGameMenu : public CopyableComponent<InGameMenu, GeneralUiElement>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class State { CLOSED = 0, OPEN = 1 };

    // Seconds of a slide.
    static constexpr float slideTime = 0.3f;
    // How far beyond the screen's edge the closed panel lies.
    static constexpr float closedMargin = 5.0f;
    // The catcher's darkness when the panel is fully open.
    static constexpr float blockerAlpha = 0.5f;

    // What the menu's commands do on the in-game screen; an empty action does nothing.
    struct Actions {
        // Leaves the game for the main menu (the play manager's Quit).
        std::function<void()> quit;
        // The in-game screen's buttons.
        std::function<void()> help;
        std::function<void()> replay;
        std::function<void()> priority;
        std::function<void()> localizePlayer;
        std::function<void()> localizeCheckpoint;
        // Opens the on-screen error log.
        std::function<void()> displayLogs;
    };

    State state = State::CLOSED;
    Handle<RaycastBlockerUI> raycastBlocker;
    Handle<GeneralButton> quitButton;
    Handle<GeneralButton> helpButton;
    Handle<GeneralButton> replayButton;
    Handle<GeneralButton> priorityButton;
    Handle<GeneralButton> locatePlayerButton;
    Handle<GeneralButton> locateCheckpointButton;
    Handle<GeneralButton> showRobotBreadCrumbsButton;
    Handle<GeneralButton> showAiPathButton;
    Handle<GeneralButton> hightlightInnerWallsButton;
    // Holds the developer buttons, each named after its operation (see DevCommand).
    Handle<SceneObject> devButtonsParent;
    float closedPosition = 0.0f;
    // The x change of the last drag step, in canvas units.
    float dragSpeed = 0.0f;
    // The menu may be used; while false, opening it quits the game.
    bool active = true;
    // The player-function buttons follow the screen's enable and disable requests.
    bool functionButtonsIsActive = true;
    // The classic play manager's commands, found when the menu starts; null in other modes.
    TestingCommands* playManager = nullptr;
    Actions actions;

    InGameMenu() = default;
    // A copy takes the wiring and the actions, not a running slide.
    InGameMenu(const InGameMenu& other);

    // Slides open while active; while not active it quits the game instead.
    void Open();
    // Slides closed while active.
    void Close();
    bool IsOpen() const { return state == State::OPEN; }
    void SetActive(bool status);
    // The replay button usable (symbol off-white) or not (light grey); ignored
    // while `functionButtonsIsActive` is false.
    void SetReplayButtonActive(bool status);
    // The same for the priority and both locate buttons; ignored while
    // `functionButtonsIsActive` is false.
    void SetActivationButtonsActive(bool status);
    // The same for replay, priority, both locate buttons and both display
    // switches; ignored while `functionButtonsIsActive` is false.
    void SetFunctionButtonsActive(bool status);
    // How far the panel is open, 0 to 1.
    float GetOpenScreenStatus() const;

    // The buttons' commands.
    void Quit_Callback();
    void Help_Callback();
    void Replay_Callback();
    void Priority_Callback();
    void LocatePlayer_Callback();
    void LocateCheckpoint_Callback();
    void BreadCrumbs_Callback();
    void AiPath_Callback();
    // The developer commands, by operation name ("Win_Callback", "GoShopping",
    // ...); each but "GivePlayerDamage" first closes the menu. False for an unknown name.
    bool DevCommand(const std::string& operation);

    // The panel follows a drag; its release slides it open or closed.
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Slides to the state; after a drag along the ease-out curve.
    void MoveToPosition(State newState, bool afterDrag);
    Routine Slide(float distance, bool afterDrag);
    void UpdateBlocker();
    // Closes after a command, while active.
    void CloseAfterCommand();
    void SetButtonActive(GeneralButton* button, bool status);
    // Canvas units per screen pixel across.
    float ScreenScaleX() const;

    RoutineHandle slide;
};

}  // namespace gs
