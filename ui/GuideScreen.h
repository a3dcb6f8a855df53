#pragma once

#include <functional>
#include <string>

#include "platform/scene/Routine.h"

namespace gs {

class Pawn;
class Player;
class TextPopUp;

// The in-game screen's part in scripted play: the guided programming step in
// which a person lays the cards a script dealt, the tap anywhere that closes
// an explanation, the text pop-ups, the removal of a robot's entry from the
// player information, and the puzzle mode's level labels, damage counter,
// level buttons and end screen. The guided play managers talk to the person
// only through this role and the round roles (RoundScreens); the screen words
// what it shows. Main thread only.
class GuideScreen {
public:
    // A button's action; empty for none.
    using Action = std::function<void()>;

    // What the puzzle mode shows of the level being played.
    struct PuzzleLabels {
        // The collection's title and the level's display name.
        std::string collectionName;
        std::string levelName;
        // The round limit, shown unless `hideRounds`.
        int maxRounds = 0;
        bool hideRounds = true;
        // Development releases: a press on the level name skips to the next level; empty for none.
        Action skipLevel;
    };

    virtual ~GuideScreen() = default;

    // --- Guided programming ---
    // The person lays the dealt hand of `player` into the registers, without a
    // clock, until Execute; with `fastPlay` Execute is offered as soon as the
    // first register holds a card and the empty registers stay empty. Ends
    // once Execute was pressed; the cards laid are then reported by the
    // programming role's GetCardsInRegister.
    virtual Routine WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) = 0;
    // Ends once the person has tapped anywhere on the screen.
    virtual Routine WaitForScreenPress() = 0;
    // Makes every register slot blink (true) or stop.
    virtual void HighLightAllRegister(bool status) = 0;
    // Leaves the programming state: the register row cleared, the hand drawer
    // closed and the action buttons cleared; a guided selection or a screen
    // press still awaited ends.
    virtual void Abort() = 0;

    // --- Pop-ups and player information ---
    // A new text pop-up in the pop-up layer for the caller to fill and
    // destroy; null when the screen shows none.
    virtual TextPopUp* DisplayTextPopUpMessage() = 0;
    // Removes the robot's entry (and badge) from the player information.
    virtual void RemovePlayerInfo(const Pawn& pawn) = 0;
    // Enables (true) or disables the info drawer; a disabled drawer closes and ignores drags.
    virtual void ButtonDrawerStatus(bool status) = 0;
    // Shows (true) or hides the info drawer.
    virtual void ButtonDrawerHide(bool status) = 0;

    // --- Puzzle mode ---
    // Shows the level's labels in the upper right corner.
    virtual void ShowPuzzleLevel(const PuzzleLabels& labels) = 0;
    // Shows the damage the robot has taken in this attempt with the health
    // symbol; 0 hides both.
    virtual void ShowPuzzleDamage(int damage) = 0;
    // Shows the previous-level, next-level and restart buttons; a button with
    // an action is offered, one without is shown disabled.
    virtual void ActivatePuzzleLevelController(Action previous, Action next, Action restart) = 0;
    // Shows (true) or hides the three level buttons.
    virtual void ActivatePuzzleLevelController(bool status) = 0;
    // The puzzle end screen with `stars` (1 to 3) lit one after another and
    // the next-level and restart actions (next may be empty); it also ends a
    // running programming step as Execute does.
    virtual void DisplayPuzzleEndMenu(int stars, Action next, Action restart) = 0;
};

}  // namespace gs
