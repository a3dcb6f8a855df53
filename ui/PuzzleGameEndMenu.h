#pragma once

#include <array>
#include <functional>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/EndMenu.h"

namespace gs {

class CardSymbol;
class GeneralButton;
class RaycastBlockerUI;

// The puzzle result screen: up to three stars light up one after another,
// each spinning once, turning golden and popping, with the star sound; the
// buttons offer the next level, the level again and the way back to the main
// menu. Next and restart are offered only with their actions, and either
// hides the screen (the action decides what follows), stopping the stars that
// are still to come; the way back always works. A new showing starts its
// stars afresh. Main thread only.
class PuzzleGameEndMenu : public CopyableComponent<PuzzleGameEndMenu, EndMenu> {
public:
    using ButtonCallback = std::function<void()>;

    // Seconds of a star's spin and of each half of its pop, and the pop's scale.
    static constexpr float spinTime = 0.5f;
    static constexpr float popTime = 0.1f;
    static constexpr float popScale = 1.8f;
    // The next button's text when there is no next level.
    static constexpr float disabledTextAlpha = 0.3f;

    Handle<RaycastBlockerUI> raycastBlocker;
    Handle<GeneralButton> nextLevelButton;
    Handle<GeneralButton> restartLevelButton;
    Handle<GeneralButton> exitButton;
    std::array<Handle<CardSymbol>, 3> starsOnText;
    // Next or restart was pressed in this showing.
    bool buttonPressed = false;
    ButtonCallback restartCallback;
    ButtonCallback nextCallback;

    PuzzleGameEndMenu() = default;
    // A copy takes the wiring, not a showing.
    PuzzleGameEndMenu(const PuzzleGameEndMenu& other);

    // Shows the screen with `stars` (0 to 3) and the two optional actions.
    void Activate(int stars, ButtonCallback next, ButtonCallback restart);
    // True while stars are still lighting up.
    bool StarsRunning() const { return starAnimation.IsRunning(); }

    void RemapReferences(const CloneMap& map) override;

protected:
    // Shows the blocker and wires the buttons; no preload of the main menu.
    void Awake() override;

private:
    Routine StarAnimation(int stars);
    Routine WaitForPress();
    void Next();
    void Restart();

    RoutineHandle starAnimation;
    RoutineHandle pressWait;
};

}  // namespace gs
