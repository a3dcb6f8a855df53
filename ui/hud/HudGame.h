#pragma once

namespace gs {

class Board;
class Equipment;
class Player;

// What the HUD asks of the game it shows, which lives above the interface:
// the live board and the person whose turn it is, whether the computer
// players still search, the last round's replay, the antenna-priority
// display, the execution controls, equipment used during programming, and
// leaving the game. The play scene binds one over its play manager; while
// none is bound the HUD's calls find no game and do nothing. Main thread only.
class HudGame {
public:
    virtual ~HudGame() = default;

    // The person of this device whose turn it is, or null.
    virtual Player* MainPlayer() = 0;
    // The live board, or null.
    virtual const Board* MainBoard() = 0;
    // True while the computer players' searches of the round still run.
    virtual bool IsWaitingForAi() = 0;
    // Whether the last round can be replayed, and its replay.
    virtual bool HasReplay() = 0;
    virtual void ReplayMoves() = 0;
    // Starts the antenna's priority display over the live board's playing robots.
    virtual void ShowPriority() = 0;
    // The execution controls: stop after this register, or on without animation.
    virtual void ManualControl_Stop() = 0;
    virtual void ManualControl_FastForward() = 0;
    // Uses an item of the player's during programming.
    virtual void UseCard(const Equipment& equipment, Player& player) = 0;
    // Leaves the game for the main menu.
    virtual void Quit() = 0;
};

}  // namespace gs
