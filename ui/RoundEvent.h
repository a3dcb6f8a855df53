#pragma once

#include <string>

namespace gs {

// Something the round engine tells the people at the device, with its
// figures: the round reports the event, and each screen words it in its own
// texts (RoundTexts gives the game's wording). Hand-over notices name whose
// turn it is, game messages what happened, the waiting display whom an online
// wait is for, and the online end panel who left the match.
struct RoundEvent {
    enum class Kind {
        // Hand-over notices: the named person's turn to program, to choose a
        // weapon, to choose its respawn pose, or at a workshop.
        PROGRAMMING_TURN,
        WEAPON_TURN,
        RESPAWN_TURN,
        WORKSHOP_TURN,
        // Game messages.
        // How to choose a respawn pose on the overlay.
        RESPAWN_HINT,
        // The named robot came back on the board.
        RESPAWNED,
        // The named robot was destroyed, or finished the race.
        DESTROYED,
        FINISHED,
        // The person's holster holds `count` items, the most it may: no workshop window.
        HOLSTER_FULL,
        // The programming time ran out and the free registers were filled at random.
        TIMER_EXPIRED,
        // A game saved while the programming time ran was resumed with random registers.
        RESUMED_WITH_TIMER,
        // The waiting display of an online wait: for the programs, for the
        // computer players' search, for the actions of the start step, for
        // the weapons, respawn pose or workshop items of `count` players (the
        // named one when it is one).
        WAITING_FOR_PROGRAMS,
        WAITING_FOR_COMPUTERS,
        WAITING_FOR_ACTIONS,
        WAITING_FOR_WEAPONS,
        WAITING_FOR_SPAWN,
        WAITING_FOR_ITEMS,
        // The online end panel: the named player left the match and the game
        // goes on, or this device lost the game server and the game ends.
        PLAYER_DROPPED,
        DISCONNECTED,
    };

    Kind kind;
    // The player or robot the event names; empty when it names none.
    std::string name = {};
    // The uid of the robot the event is about; empty when it is about none.
    std::string robot = {};
    // How many: the players waited for, or the holster's room.
    int count = 0;
};

}  // namespace gs
